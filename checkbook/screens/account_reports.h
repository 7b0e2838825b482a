// Reports by ledger account: one account's transactions with their totals and their share of
// all checks and deposits (main-menu F9), and the same for every account in turn (F8).
#pragma once

#include <string>
#include <string_view>

#include "checkbook/book/state.h"
#include "checkbook/screens/listings.h"
#include "conlib/values.h"

namespace checkbook {

// The account a two-character ledger code belongs to: both characters when the second one
// sorts above a blank, else the first alone ("7 " is account 7, "12" account 12). A part of
// ledgerCode itself.
std::string_view accountKey(std::string_view ledgerCode);
// The code text F8 reports account a under: its digits ("7"); from 100 on a blank and the
// digits, which no record's code can equal.
std::string accountCodeText(int account);

// The sums of one account's checks and deposits and of the whole checkbook's, exact to the cent.
struct AccountTotals {
    conlib::Cents allChecks, allDeposits, accountChecks, accountDeposits;
};

// Lists the account's transactions (code text as typed or built) in list and sums the account's
// and the whole checkbook's checks and deposits.
AccountTotals scanAccount(CheckbookState& st, std::string_view codeText, TransactionList& list);
// On the report channel: the totals line (a template and its values), then the percent of all
// checks and of all deposits that the account's totals make up.
void printAccountTotals(AccountTotals totals, std::string_view totalsLine, const conlib::Values& values);

// Main-menu F9: the account chosen from the ledger list. Ends for the main menu.
void individualAccountReport(CheckbookState& st);
// Main-menu F8: every account from 1 to the highest live code that has amounts; Print All ({A})
// sends the rest to the printer, each account followed by the page byte. Ends for the main menu.
void allAccountsReport(CheckbookState& st);

}  // namespace checkbook
