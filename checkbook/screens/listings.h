// Transaction listings: the line and page heading every report of transactions uses, the
// collected and sorted list printed on the screen or the printer, and the listing of the
// checkbook by record range (main-menu F7).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "checkbook/book/state.h"
#include "checkbook/screens/shared_prompts.h"

namespace checkbook {

// One transaction per line: record number (columns 1-3), number (6-10), the first 33
// characters of the payee (14-46), date (49-58), check (60-68) and deposit (71-79).
inline constexpr std::string_view transactionLine =
    "###  \\   \\   \\                               \\  \\        \\ ##,###.##  ##,###.##";
// 40 asterisks separated by blanks: the separator of the maintenance screens.
inline constexpr std::string_view starLine =
    "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";
// Said under a list that could not hold every transaction it was given.
inline constexpr std::string_view listFullNote =
    "Only the first 500 items are listed; the totals include every item.";

// One line of a transaction listing: what it is sorted by and where the transaction is.
struct ListEntry {
    std::string key;  // the transaction's 5-character number as stored
    int record = 0;   // its record number in the checkbook file
};
inline constexpr int listCapacity = 500;

// The transactions a report lists (entries 1..entryCount), collected by its scan.
struct TransactionList {
    std::array<ListEntry, listCapacity + 1> entries{};
    int entryCount = 0;
    bool listFull = false;  // a transaction was left out of the list: it held 500 already
};

// What a report of transactions shows above its list, the list, and whether all of it goes to
// the printer.
struct Report {
    std::string title;
    bool byAccount = false;        // the heading names the account
    float account = 0;             // its code, as the ledger list was answered
    bool printAllOffered = false;  // the report prompts offer {A}
    bool printAll = false;         // {A} was chosen: the rest of the report prints unasked
    TransactionList list{};        // what the report's scan collected
};

// The report prompt of this report; {A} there sets printAll.
Destination askDestination(Report& report);

// Empties the list before a scan.
void emptyList(TransactionList& list);
// Appends the transaction (number field as stored, record number); a full list keeps its 500
// entries and remembers that one was left out, so the report can say so.
void appendListEntry(TransactionList& list, std::string_view key, int record);
// Sorts the entries by key, byte by byte with trailing blanks; equal keys keep their order.
void sortListEntries(TransactionList& list);

// The seven-line page heading on the report channel (with the account line when the report is
// by account).
void listHeader(const CheckbookState& st, const Report& report);
// Prints the heading and the entries on the screen in pages of 14 lines (or, after F10 or {A}
// at a page prompt, the whole list again on the printer); after {A}, on the printer under the
// heading without pages. Returns after the last entry; the caller prints its totals on the
// report channel.
void printTransactionList(CheckbookState& st, Report& report);
// Right after the report prompt sent the report to the printer: the whole list again on it,
// three empty lines at the top instead of the heading, six empty lines after every 51 lines.
void reprintListOnPrinter(CheckbookState& st, Report& report);

// Main-menu F7: the transactions between two record numbers in record order, 17 lines to a
// screen page, and on the printer after F10. Ends for the main menu.
void listByRecordRange(CheckbookState& st);

}  // namespace checkbook
