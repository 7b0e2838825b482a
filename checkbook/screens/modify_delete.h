// Changing a transaction item by item, and deleting transactions, addressed by record number.
#pragma once

#include "checkbook/book/state.h"

namespace checkbook {

// Opens the checkbook file, then the numbered modify screen for record after record; each change
// is written at once and the record keeps its date unless the date itself is changed. Item 9
// prints the record's check and asks for the next record. P returns to the update menu; a
// record number below 1 goes to the full main menu.
void modifyTransactions(CheckbookState& st);
// Behind the deletion warning: every record number confirmed with F9 (or 9) is overwritten with
// the deleted form, its slot kept, until a record number below 1 returns to the update menu.
void deleteTransactions(CheckbookState& st);

}  // namespace checkbook
