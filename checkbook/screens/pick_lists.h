// The full-screen lists from which a ledger account code or a payee is chosen by number.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/book/ledger_codes.h"
#include "checkbook/book/state.h"

namespace checkbook {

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

}  // namespace checkbook
