#include "checkbook/listings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "checkbook/pick_lists.h"
#include "checkbook/records.h"
#include "checkbook/shared_prompts.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr Channel report = channel(reportChannel);

// Printer pages hold 51 transaction lines; six empty lines stand between them.
constexpr float printerPageLines = 50;
constexpr int pageGap = 6;

bool toPrinter(const CheckbookState& st) { return st.lastKey == "1"; }

void emptyLines(int n) {
    for (int i = 0; i < n; ++i) printText(report, "");
}

// The transaction line of the record now in the buffer, which is record r.
void printRecordLine(int r) {
    const TransactionFields& f = transactionFields();
    printTemplate(report, transactionLine,
                  {static_cast<float>(r), fieldText(f.number), fieldText(f.payee), fieldText(f.date),
                   readMoney(f.checkAmount), readMoney(f.depositAmount)});
}

// After a line on the printer: the gap once a page is full.
void printerPaging(CheckbookState& st) {
    if (st.lineCount > printerPageLines) {
        emptyLines(pageGap);
        st.lineCount = 0;
    }
}

// The top of a report: the heading on a cleared screen page, or three empty lines on paper.
void reportTop(CheckbookState& st) {
    st.lineCount = 0;
    if (!toPrinter(st)) {
        clearScreen();
        listHeader(st);
    } else {
        emptyLines(3);
    }
}

// A screen page is full: after ENTER the next page starts under a fresh heading.
void nextScreenPage(CheckbookState& st) {
    clearScreen();
    st.lineCount = 0;
    st.lastKey.clear();
    listHeader(st);
}

// Every entry from the first; a page prompt answered with F10 or {A} starts again on the printer.
void listFromStart(CheckbookState& st) {
    for (bool again = true; again;) {
        again = false;
        reportTop(st);
        for (int i = 1; i <= st.entryCount; ++i) {
            const int r = st.entries[static_cast<std::size_t>(i)].record;
            getRecord(checkbookChannel, static_cast<float>(r));
            printRecordLine(r);
            st.lineCount = st.lineCount + 1;
            if (toPrinter(st)) {
                printerPaging(st);
                continue;
            }
            if (st.printAll) continue;
            if (st.lineCount >= 14) {
                chooseReportDestination(st);
                if (toPrinter(st)) {
                    again = true;
                    break;
                }
                nextScreenPage(st);
            }
        }
    }
    if (st.listFull) printText(report, listFullNote);
}

}  // namespace

void emptyList(CheckbookState& st) {
    st.entryCount = 0;
    st.listFull = false;
}

void appendListEntry(CheckbookState& st, std::string_view key, int record) {
    if (st.entryCount >= listCapacity) {
        st.listFull = true;
        return;
    }
    ++st.entryCount;
    st.entries[static_cast<std::size_t>(st.entryCount)] = {std::string(key), record};
}

void sortListEntries(CheckbookState& st) {
    // Stable: entries with the same number keep the order of their records.
    auto first = st.entries.begin() + 1;
    std::stable_sort(first, first + st.entryCount, [](const ListEntry& a, const ListEntry& b) {
        return sortsBelow(a.key, b.key);
    });
}

void listHeader(CheckbookState& st) {
    st.lineCount = 0;
    printText(report, "");
    tabTo(report, 20);
    printText(report, st.reportTitle);
    if (st.individualAccountMode) {
        const LedgerEntry& e = ledgerEntry(st, st.currentAccount);
        printTemplate(report, "                       ## - &", {static_cast<float>(e.recordNumber), e.name});
    } else {
        printText(report, "");
    }
    printText(report, "");
    printText(report, "Rec  Check ");
    printText(report, "No.  Num     Pay To                              Date           Check   Deposit");
    printText(report, "");
}

void printTransactionList(CheckbookState& st) {
    clearScreen();
    st.lastKey.clear();
    if (!st.printAll) reportToScreen();
    listFromStart(st);
}

void reprintListOnPrinter(CheckbookState& st) {
    st.lastKey = "1";
    listFromStart(st);
}

void listByRecordRange(CheckbookState& st) {
    clearScreen();
    float first = 0;
    float last = 0;
    st.lastKey.clear();
    reportToScreen();
    st.reportTitle = "Listing ALL Checks/Deposits";
    placeCursor(12, 30, 0);
    promptInput("Beginning record number: ", NoQuestionMark, first);
    // After "?Redo from start" the beginning number was given further down, where row 14 may
    // hold it: the next question then follows it rather than being drawn over it.
    if (screen().row == 13) placeCursor(14, 30, 0);
    promptInput("Ending record number: ", NoQuestionMark, last);
    clearScreen();
    if (last == 0) last = 2000;
    // Record numbers are whole: the first one read is the beginning number rounded down (at
    // least record 1).
    const float before = std::floor(first) - 1;
    const int start = before < 0                                          ? 0
                      : before > static_cast<float>(highestRecordNumber) ? highestRecordNumber
                                                                          : static_cast<int>(before);
    const TransactionFields& f = transactionFields();
    for (;;) {
        st.lineCount = 0;
        openCheckbookFile(st);
        reportTop(st);
        bool again = false;
        for (int r = start + 1; r <= highestRecordNumber; ++r) {
            getRecord(checkbookChannel, static_cast<float>(r));
            const std::string number = fieldText(f.number);
            if (allBytes(number, 15)) continue;
            if (static_cast<float>(r) > last || allBytes(number, 0)) break;
            if (readMoney(f.checkAmount) < 1 && readMoney(f.depositAmount) < 1) continue;
            printRecordLine(r);
            st.lineCount = st.lineCount + 1;
            if (toPrinter(st)) {
                printerPaging(st);
                continue;
            }
            if (st.lineCount >= 17) {
                chooseReportDestination(st);
                if (toPrinter(st)) {
                    again = true;
                    break;
                }
                nextScreenPage(st);
            }
        }
        if (again) continue;
        chooseReportDestination(st);
        if (!toPrinter(st)) return;
    }
}

}  // namespace checkbook
