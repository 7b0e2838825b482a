// The full-screen lists from which a ledger account code or a payee is chosen by number.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/book/state.h"

namespace checkbook {

// Whether an answer at the ledger list chose no account: empty, blank, "0" or anything else
// that sorts below "1".
bool noCodeChosen(std::string_view code);
// The title of a ledger list shown for a payee or payer: its name, or "Accounts" without one.
std::string ledgerListTitle(std::string_view payee);
// Pages of 38 account codes under "Account Codes for " and the title; an answer that chooses
// no code shows the next page. Returns the code as typed, or a single blank when the last page
// was answered with none.
std::string pickLedgerCode(const CheckbookState& st, std::string_view title);
// Empties the address and account number a payee picked by number brings with it.
void clearAddress(Transaction& t);
// Pages of 38 payees; the answer is a name (it begins with a letter) or a payee number, which
// copies that payee's name, address and default ledger code into the transaction. A number that
// names no payee gives an empty payee, address and code.
void pickPayee(CheckbookState& st);

// Entry `number` (rounded down) of the ledger table; an empty entry (record number 0, no name)
// for a number the table cannot hold.
const LedgerEntry& ledgerEntry(const CheckbookState& st, float number);
// The account name of a ledger code's numeric value, as stored; empty for an unknown code.
std::string ledgerName(const CheckbookState& st, std::string_view code);
// The same in a ledger table of its own.
std::string ledgerName(const LedgerTable& ledgers, std::string_view code);
// The entry of the table that a ledger code's numeric value names: record number 0 and no name
// for a code that names none.
const LedgerEntry& ledgerEntryOfCode(const LedgerTable& ledgers, std::string_view code);

}  // namespace checkbook
