#include "checkbook/reconciliation.h"

#include <string>

#include "checkbook/listings.h"
#include "checkbook/records.h"
#include "checkbook/shared_prompts.h"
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
void brightContinueOrMenu(CheckbookState& st) {
    setColor(7, 0);
    blankRow(25);
    setColor(15, 0);
    continueOrMenuPrompt(st);
    setColor(7, 0);
}

// The entry phase; returns the number of items entered (slots 1..that).
int enterStatementItems(CheckbookState& st, const PassLabels& labels) {
    for (StatementItem& item : st.statementItems) item = StatementItem{};
    clearScreen();
    setColor(15, 0);
    placeCursor(25, 25, 0);
    printText("Continue ══> `*' and then the ENTER key"_cp, Sep::RunOn);
    placeCursor(1, 1, 0);
    printText("");
    setColor(7, 0);
    for (int i = 1; i <= statementCapacity; ++i) {
        printText(labels.number, Sep::RunOn);
        std::string answer;
        promptInput("", NoFlags, answer);
        if (answer == "*") return i - 1;
        if (nothingTyped(answer)) {
            brightContinueOrMenu(st);
            return i - 1;
        }
        StatementItem& item = st.statementItems[static_cast<std::size_t>(i)];
        // A number longer than the record's field can never match; it is kept as none.
        if (answer.size() <= 5) item.number = answer + std::string(5 - answer.size(), ' ');
        item.amount = 0;
        printText(labels.amount, Sep::RunOn);
        promptInput("", NoFlags, item.amount);
        printText("");
    }
    brightContinueOrMenu(st);
    return statementCapacity;
}

// Marks every transaction that an entered item matches by number and amount; Esc stops at once
// (what is marked stays marked) and goes to the full main menu.
void markMatches(CheckbookState& st, StatementKind kind, int entered) {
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
            StatementItem& item = st.statementItems[static_cast<std::size_t>(i)];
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
void reportUnmatched(CheckbookState& st, const PassLabels& labels, int entered) {
    clearScreen();
    unmatchedHeading(labels);
    int lines = 0;
    for (int i = 1; i <= entered; ++i) {
        const StatementItem& item = st.statementItems[static_cast<std::size_t>(i)];
        if (item.number.empty() || !(item.amount > 0)) continue;
        if (lines == unmatchedPageLines) {
            brightContinueOrMenu(st);
            unmatchedHeading(labels);
            lines = 0;
        }
        printTemplate("\\    \\      $$######,.##", {item.number, item.amount});
        ++lines;
    }
    brightContinueOrMenu(st);
}

// The totals under the outstanding list, on the report channel.
void printOutstandingTotals(const CheckbookState& st) {
    printText(report, "");
    printTemplate(report, "       Totals                                             ###,###.## ###,###.##",
                  {st.outstandingChecks, st.outstandingDeposits});
}

void clearOutstandingValues(CheckbookState& st) {
    st.balance = {};
    st.outstandingChecks = {};
    st.outstandingDeposits = {};
    st.statementBalance = {};
    st.difference = {};
}

}  // namespace

void statementPass(CheckbookState& st, StatementKind kind) {
    const PassLabels labels = labelsOf(kind);
    const int entered = enterStatementItems(st, labels);
    markMatches(st, kind, entered);
    reportUnmatched(st, labels, entered);
}

void reconcileWithStatement(CheckbookState& st) {
    statementPass(st, StatementKind::Checks);
    clearScreen();
    statementPass(st, StatementKind::Deposits);
}

void listOutstanding(CheckbookState& st) {
    clearOutstandingValues(st);
    emptyList(st);
    clearScreen();
    openCheckbookFile(st);
    printText("WORKING......");
    const TransactionFields& f = transactionFields();
    for (;;) {
        getRecord(checkbookChannel);
        const std::string_view number = fieldView(f.number);
        const std::string_view payee = fieldView(f.payee);
        if (allBytes(number, 15) && allBytes(payee, 15)) continue;
        if (allBytes(number, 0) && allBytes(payee, 0)) break;
        const float check = readMoney(f.checkAmount);
        const float deposit = readMoney(f.depositAmount);
        st.balance += nearestCent(deposit) - nearestCent(check);
        // Only a record of no amount at all is left out: a refund or a fee below a dollar is
        // outstanding as much as any check, and the statement will show it.
        if (check == 0 && deposit == 0) continue;
        if (!sortsBelow(fieldView(f.outCode), "1")) continue;
        // A list that is full still counts the transaction in the totals, so the comparison
        // with the statement stays right; the list says that it is not complete.
        st.outstandingChecks += nearestCent(check);
        st.outstandingDeposits += nearestCent(deposit);
        appendListEntry(st, number, lastRecordNumber(checkbookChannel));
    }
    sortListEntries(st);
    st.reportTitle = "Listing Outstanding Checks/Deposits";
    printTransactionList(st);
    printOutstandingTotals(st);
    for (;;) {
        chooseReportDestination(st);
        if (st.lastKey != "1") break;
        reprintListOnPrinter(st);
        printOutstandingTotals(st);
    }
    clearScreen();
    checkAgainstStatement(st);
}

void checkAgainstStatement(CheckbookState& st) {
    for (;;) {
        printTemplate(report, "Checkbook Balance: $#,###,###.##", {st.balance});
        printText(report, "");
        if (st.lastKey == "1") {
            printTemplate(report, "Balance on Statement:  ######,.##", {st.statementBalance});
        } else {
            printText("Balance on Statement: ", Sep::RunOn);
            promptInput("", NoQuestionMark, st.statementBalance);
        }
        printText(report, "");
        st.difference = st.statementBalance - st.balance - st.outstandingChecks + st.outstandingDeposits;
        // Balanced means to the cent: every amount in the sum is exact.
        if (st.difference == Cents{}) {
            printText(report, "Your Checkbook balances");
            brightContinueOrMenu(st);
            break;
        }
        printTemplate(report, "Your checkbook is out of balance by $#,###,###.##", {st.difference});
        chooseReportDestination(st);
        if (st.lastKey != "1") break;
    }
    st.lineCount = 0;
    clearOutstandingValues(st);
}

}  // namespace checkbook
