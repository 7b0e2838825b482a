// The full-screen lists from which a ledger account code or a payee is chosen by number.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/state.h"

namespace checkbook {

// Pages of 38 account codes titled with the transaction's payee ("Accounts" when it has none);
// an empty answer shows the next page. Returns with chosenCode as typed, or a single blank when
// the last page was answered with nothing.
void pickLedgerCode(CheckbookState& st);
// Pages of 38 payees; the answer is a name (it begins with a letter) or a payee number, which
// copies that payee's name, address and default ledger code into the transaction. A number that
// names no payee gives an empty payee, address and code.
void pickPayee(CheckbookState& st);

// Entry `number` (rounded down) of the ledger table; an empty entry (record number 0, no name)
// for a number the table cannot hold.
const LedgerEntry& ledgerEntry(const CheckbookState& st, float number);
// The account name of a ledger code's numeric value, as stored; empty for an unknown code.
std::string ledgerName(const CheckbookState& st, std::string_view code);

}  // namespace checkbook
