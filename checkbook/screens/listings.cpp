#include "checkbook/screens/listings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "checkbook/book/records.h"
#include "checkbook/screens/pick_lists.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr Channel out = channel(reportChannel);

// Printer pages hold 51 transaction lines; six empty lines stand between them.
constexpr int printerPageLines = 50;
constexpr int pageGap = 6;

// How one pass over a report's transactions is printed.
enum class Pass {
    Screen,    // under a heading, a page at a time, with the report prompt after each page
    PrintAll,  // on the printer after {A}: under the heading, without pages or prompts
    Reprint,   // on the printer after the prompt: three empty lines on top, gaps between pages
};

void emptyLines(int n) {
    for (int i = 0; i < n; ++i) printText(out, "");
}

// The transaction line of the record now in the buffer, which is record r.
void printRecordLine(int r) {
    const TransactionFields& f = transactionFields();
    printTemplate(out, transactionLine,
                  {static_cast<float>(r), fieldText(f.number), fieldText(f.payee), fieldText(f.date),
                   readMoney(f.checkAmount), readMoney(f.depositAmount)});
}

// After a line on the printer: the gap once a page is full.
void printerPaging(int& lines) {
    if (lines > printerPageLines) {
        emptyLines(pageGap);
        lines = 0;
    }
}

// The top of a pass: the heading on a cleared screen page, or three empty lines on paper.
void reportTop(const CheckbookState& st, const Report& r, Pass pass) {
    if (pass != Pass::Reprint) {
        clearScreen();
        listHeader(st, r);
    } else {
        emptyLines(3);
    }
}

// A screen page is full: after ENTER the next page starts under a fresh heading.
void nextScreenPage(const CheckbookState& st, const Report& r) {
    clearScreen();
    listHeader(st, r);
}

// Every entry from the first; a page prompt answered with F10 or {A} starts again on the printer.
void listFromStart(CheckbookState& st, Report& r, Pass pass) {
    for (bool again = true; again;) {
        again = false;
        reportTop(st, r, pass);
        int lines = 0;
        for (int i = 1; i <= r.list.entryCount; ++i) {
            const int record = r.list.entries[static_cast<std::size_t>(i)].record;
            getRecord(checkbookChannel, static_cast<float>(record));
            printRecordLine(record);
            ++lines;
            if (pass == Pass::Reprint) {
                printerPaging(lines);
                continue;
            }
            if (pass == Pass::PrintAll) continue;
            if (lines >= 14) {
                if (onPrinter(askDestination(r))) {
                    pass = Pass::Reprint;
                    again = true;
                    break;
                }
                nextScreenPage(st, r);
                lines = 0;
            }
        }
    }
    if (r.list.listFull) printText(out, listFullNote);
}

}  // namespace

void emptyList(TransactionList& list) {
    list.entryCount = 0;
    list.listFull = false;
}

void appendListEntry(TransactionList& list, std::string_view key, int record) {
    if (list.entryCount >= listCapacity) {
        list.listFull = true;
        return;
    }
    ++list.entryCount;
    list.entries[static_cast<std::size_t>(list.entryCount)] = {std::string(key), record};
}

void sortListEntries(TransactionList& list) {
    // Stable: entries with the same number keep the order of their records.
    auto first = list.entries.begin() + 1;
    std::stable_sort(first, first + list.entryCount,
                     [](const ListEntry& a, const ListEntry& b) { return sortsBelow(a.key, b.key); });
}

Destination askDestination(Report& report) {
    const Destination d = chooseReportDestination(report.printAllOffered);
    if (d == Destination::PrintAll) report.printAll = true;
    return d;
}

void listHeader(const CheckbookState& st, const Report& report) {
    printText(out, "");
    tabTo(out, 20);
    printText(out, report.title);
    if (report.byAccount) {
        const LedgerEntry& e = ledgerEntry(st, report.account);
        printTemplate(out, "                       ## - &", {static_cast<float>(e.recordNumber), e.name});
    } else {
        printText(out, "");
    }
    printText(out, "");
    printText(out, "Rec  Check ");
    printText(out, "No.  Num     Pay To                              Date           Check   Deposit");
    printText(out, "");
}

void printTransactionList(CheckbookState& st, Report& report) {
    clearScreen();
    // After {A} the report channel stays on the printer.
    if (!report.printAll) reportToScreen();
    listFromStart(st, report, report.printAll ? Pass::PrintAll : Pass::Screen);
}

void reprintListOnPrinter(CheckbookState& st, Report& report) { listFromStart(st, report, Pass::Reprint); }

void listByRecordRange(CheckbookState& st) {
    clearScreen();
    float first = 0;
    float last = 0;
    reportToScreen();
    const Report listing{.title = "Listing ALL Checks/Deposits"};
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
    const int start = before < 0                                         ? 0
                      : before > static_cast<float>(highestRecordNumber) ? highestRecordNumber
                                                                         : static_cast<int>(before);
    const TransactionFields& f = transactionFields();
    for (Pass pass = Pass::Screen;; pass = Pass::Reprint) {
        openCheckbookFile(st);
        reportTop(st, listing, pass);
        int lines = 0;
        bool again = false;
        for (int r = start + 1; r <= highestRecordNumber; ++r) {
            getRecord(checkbookChannel, static_cast<float>(r));
            const std::string number = fieldText(f.number);
            if (allBytes(number, 15)) continue;
            if (static_cast<float>(r) > last || allBytes(number, 0)) break;
            if (readMoney(f.checkAmount) < 1 && readMoney(f.depositAmount) < 1) continue;
            printRecordLine(r);
            ++lines;
            if (pass == Pass::Reprint) {
                printerPaging(lines);
                continue;
            }
            if (lines >= 17) {
                if (onPrinter(chooseReportDestination())) {
                    again = true;
                    break;
                }
                nextScreenPage(st, listing);
                lines = 0;
            }
        }
        if (again) continue;
        if (!onPrinter(chooseReportDestination())) return;
    }
}

}  // namespace checkbook
