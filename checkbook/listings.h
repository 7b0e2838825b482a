// Transaction listings: the line and page heading every report of transactions uses, the
// collected and sorted list printed on the screen or the printer, and the listing of the
// checkbook by record range (main-menu F7).
#pragma once

#include <string_view>

#include "checkbook/state.h"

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

// Empties the list before a scan.
void emptyList(CheckbookState& st);
// Appends the transaction (number field as stored, record number); a full list keeps its 500
// entries and remembers that one was left out, so the report can say so.
void appendListEntry(CheckbookState& st, std::string_view key, int record);
// Sorts the entries by key, byte by byte with trailing blanks; equal keys keep their order.
void sortListEntries(CheckbookState& st);

// The seven-line page heading on the report channel (with the account line in individual-
// account mode); lineCount starts again at 0.
void listHeader(CheckbookState& st);
// Removes the error handler, then prints the heading and the entries on the screen in pages of
// 14 lines (or, after F10 or {A} at a page prompt, the whole list again on the printer).
// Returns after the last entry; the caller prints its totals on the report channel.
void printTransactionList(CheckbookState& st);
// Right after the report prompt sent the report to the printer: the whole list again on it,
// three empty lines at the top instead of the heading, six empty lines after every 51 lines.
void reprintListOnPrinter(CheckbookState& st);

// Main-menu F7: the transactions between two record numbers in record order, 17 lines to a
// screen page, and on the printer after F10. Ends for the main menu.
void listByRecordRange(CheckbookState& st);

}  // namespace checkbook
