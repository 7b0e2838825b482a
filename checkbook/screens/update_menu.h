// The update menu (main-menu F1) and its add command: checks and deposits entered one after the
// other into the first free slots of the checkbook file.
#pragma once

#include "checkbook/book/state.h"

namespace checkbook {

// Add, modify or delete transactions until 4 is chosen; the caller then draws the main menu.
void updateMenu(CheckbookState& st);
// Asks for a date, then for transactions until an empty date is given; each confirmed one is
// written into the next free slot (and its check printed when the option is on).
void addTransactions(CheckbookState& st);

}  // namespace checkbook
