// What `checkbook reconcile` reports on standard output: the records marked, the statement
// items that matched nothing and why, what the book still has outstanding, and the verdict
// against the statement's ledger balance.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "checkbook/book/transaction_record.h"
#include "checkbook/reconcile/statement_match.h"
#include "statements/statement.h"

namespace checkbook {

// An amount as the report shows it: "-1,234.56".
std::string amountText(conlib::Cents amount);

// The verdict line: "Checkbook balances", or "Checkbook is out of balance by $X" with the
// difference F6 would show.
std::string verdictLine(conlib::Cents difference);

// Record numbers as a message names them, in order, runs joined: "record 7", "records 1 to
// 499", "records 2, 5 and 9 to 12".
std::string recordsText(std::vector<int> records);

struct ReportFacts {
    statements::StatementFormat format = statements::StatementFormat::Ofx1;
    std::string bookName;  // "A:HOUSE"
    int days = 7;          // the window for items without a number
    bool dryRun = false;
    std::vector<std::size_t> alreadyReconciled;  // items an earlier run matched: they mark nothing
    std::string idsNote;                         // a line on the statement ids kept, when they were not used
};

// Writes the whole report, UTF-8, one line end after each line.
void writeReconcileReport(std::ostream& to, const ReportFacts& facts,
                          const statements::StatementAccount& account, const std::vector<BookRecord>& records,
                          const Reconciliation& r);

}  // namespace checkbook
