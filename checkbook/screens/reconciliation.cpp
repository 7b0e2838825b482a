#include "checkbook/screens/reconciliation.h"

#include <string>
#include <vector>

#include "checkbook/book/records.h"
#include "checkbook/book/transaction_record.h"
#include "checkbook/screens/listings.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr Channel report = channel(reportChannel);

// A check or deposit typed from the bank statement.
struct StatementItem {
    std::string number;  // padded with blanks to 5 characters; empty when typed longer
    float amount = 0;
};
// The items of one pass, 1..500 (0 unused).
constexpr int statementCapacity = 500;
using StatementItems = std::vector<StatementItem>;
// The marking phase reads at most this many records.
constexpr int markedRecordsLimit = 5000;
// The unmatched items a screen page holds: rows 4 to 23, under the heading, above the row whose
// line end would scroll the heading away.
constexpr int unmatchedPageLines = 20;

struct PassLabels {
    const char* number;
    const char* amount;
};

PassLabels labelsOf(StatementKind kind) {
    if (kind == StatementKind::Checks) return {"Check Number:   ", "Check Amount: "};
    return {"Deposit Number: ", "Deposit Amount: "};
}

// The continue-or-menu prompt in bright white, alone on row 25 (the entry hint stood there),
// then normal white again.
void brightContinueOrMenu() {
    setColor(colour::white, colour::black);
    blankRow(25);
    setColor(colour::brightWhite, colour::black);
    continueOrMenuPrompt();
    setColor(colour::white, colour::black);
}

// The entry phase; returns the number of items entered (slots 1..that).
int enterStatementItems(StatementItems& items, const PassLabels& labels) {
    items.assign(statementCapacity + 1, StatementItem{});
    clearScreen();
    setColor(colour::brightWhite, colour::black);
    placeCursor(25, 25, 0);
    printText("Continue ══> `*' and then the ENTER key"_cp, Sep::RunOn);
    placeCursor(1, 1, 0);
    printText("");
    setColor(colour::white, colour::black);
    for (int i = 1; i <= statementCapacity; ++i) {
        printText(labels.number, Sep::RunOn);
        std::string answer;
        promptInput("", NoFlags, answer);
        if (answer == "*") return i - 1;
        if (nothingTyped(answer)) {
            brightContinueOrMenu();
            return i - 1;
        }
        StatementItem& item = items[static_cast<std::size_t>(i)];
        // A number longer than the record's field can never match; it is kept as none.
        if (answer.size() <= 5) item.number = answer + std::string(5 - answer.size(), ' ');
        item.amount = 0;
        printText(labels.amount, Sep::RunOn);
        promptInput("", NoFlags, item.amount);
        printText("");
    }
    brightContinueOrMenu();
    return statementCapacity;
}

// Marks every transaction that an entered item matches by number and amount; Esc stops at once
// (what is marked stays marked) and goes to the full main menu.
void markMatches(const CheckbookState& st, StatementItems& items, StatementKind kind, int entered) {
    openCheckbookFile(st);
    clearScreen();
    printText("Writing from Statement to Checkbook");
    printText("");
    const TransactionFields& f = transactionFields();
    const conlib::Field& compared = kind == StatementKind::Checks ? f.checkAmount : f.depositAmount;
    for (int r = 1; r <= markedRecordsLimit; ++r) {
        getRecord(checkbookChannel, static_cast<float>(r));
        if (pollKey() == "\x1b") jumpTo(FullMainMenu);
        const std::string number = fieldText(f.number);
        if (allBytes(number, 0)) return;
        if (fieldText(f.outCode) == "1" || allBytes(number, 15)) continue;
        const std::string amountBytes = fieldText(compared);
        if (allBytes(amountBytes, 0) || allBytes(amountBytes, 15)) continue;
        const float a = readMoney(compared);
        const float low = a - 0.005f;
        const float high = a + 0.005f;
        for (int i = 1; i <= entered; ++i) {
            StatementItem& item = items[static_cast<std::size_t>(i)];
            if (!(item.amount > low && item.amount < high) || item.number != number) continue;
            setField(f.outCode, "1");
            putRecord(checkbookChannel, static_cast<float>(r));
            printText(number);
            // Emptied, so that it cannot match a second transaction.
            item = StatementItem{};
            break;
        }
    }
}

// The unmatched report's heading, at the top of each of its pages.
void unmatchedHeading(const PassLabels& labels) {
    printText("No match found .....");
    printText("");
    printText(std::string(labels.number) + "  Amount");
}

// The items that are left after marking, with a number and an amount above 0, a screen page at
// a time: ENTER shows the next page under the heading again, Esc goes to the main menu.
void reportUnmatched(const StatementItems& items, const PassLabels& labels, int entered) {
    clearScreen();
    unmatchedHeading(labels);
    int lines = 0;
    for (int i = 1; i <= entered; ++i) {
        const StatementItem& item = items[static_cast<std::size_t>(i)];
        if (item.number.empty() || !(item.amount > 0)) continue;
        if (lines == unmatchedPageLines) {
            brightContinueOrMenu();
            unmatchedHeading(labels);
            lines = 0;
        }
        printTemplate("\\    \\      $$######,.##", {item.number, item.amount});
        ++lines;
    }
    brightContinueOrMenu();
}

// The totals under the outstanding list, on the report channel.
void printOutstandingTotals(const OutstandingSums& sums) {
    printText(report, "");
    printTemplate(report, "       Totals                                             ###,###.## ###,###.##",
                  {sums.checks, sums.deposits});
}

}  // namespace

void statementPass(CheckbookState& st, StatementKind kind) {
    const PassLabels labels = labelsOf(kind);
    StatementItems items;
    const int entered = enterStatementItems(items, labels);
    markMatches(st, items, kind, entered);
    reportUnmatched(items, labels, entered);
}

void reconcileWithStatement(CheckbookState& st) {
    statementPass(st, StatementKind::Checks);
    clearScreen();
    statementPass(st, StatementKind::Deposits);
}

void listOutstanding(CheckbookState& st) {
    OutstandingSums sums;
    Report listing{.title = "Listing Outstanding Checks/Deposits"};
    clearScreen();
    openCheckbookFile(st);
    printText("WORKING......");
    const TransactionFields& f = transactionFields();
    for (;;) {
        getRecord(checkbookChannel);
        const std::string_view number = fieldView(f.number);
        const float check = readMoney(f.checkAmount);
        const float deposit = readMoney(f.depositAmount);
        const OutstandingRole role =
            outstandingRole(number, fieldView(f.payee), check, deposit, fieldView(f.outCode));
        if (role == OutstandingRole::PassedOver) continue;
        if (role == OutstandingRole::EndOfBook) break;
        sums.balance += nearestCent(deposit) - nearestCent(check);
        if (role != OutstandingRole::Outstanding) continue;
        // A list that is full still counts the transaction in the totals, so the comparison
        // with the statement stays right; the list says that it is not complete.
        sums.checks += nearestCent(check);
        sums.deposits += nearestCent(deposit);
        appendListEntry(listing.list, number, lastRecordNumber(checkbookChannel));
    }
    sortListEntries(listing.list);
    printTransactionList(st, listing);
    printOutstandingTotals(sums);
    while (onPrinter(askDestination(listing))) {
        reprintListOnPrinter(st, listing);
        printOutstandingTotals(sums);
    }
    clearScreen();
    checkAgainstStatement(sums);
}

void checkAgainstStatement(const OutstandingSums& sums) {
    // Typed on the screen first; after F10 the same balance is printed on paper.
    Cents statementBalance;
    for (Destination to = Destination::Screen;;) {
        printTemplate(report, "Checkbook Balance: $#,###,###.##", {sums.balance});
        printText(report, "");
        if (onPrinter(to)) {
            printTemplate(report, "Balance on Statement:  ######,.##", {statementBalance});
        } else {
            printText("Balance on Statement: ", Sep::RunOn);
            promptInput("", NoQuestionMark, statementBalance);
        }
        printText(report, "");
        const Cents difference = statementBalance - sums.balance - sums.checks + sums.deposits;
        // Balanced means to the cent: every amount in the sum is exact.
        if (difference == Cents{}) {
            printText(report, "Your Checkbook balances");
            brightContinueOrMenu();
            break;
        }
        printTemplate(report, "Your checkbook is out of balance by $#,###,###.##", {difference});
        to = chooseReportDestination();
        if (!onPrinter(to)) break;
    }
}

}  // namespace checkbook
