// Start-up, the choice of data drive and checkbook, the main menu and its key dispatch.
#pragma once

#include "checkbook/book/state.h"

namespace checkbook {

// Runs the checkbook manager from start-up until Esc at the main menu.
void run();
// Prepares the screen, reads the data drive from DRIVE.DAT and loads the tables.
void startUp(CheckbookState& st);
// The main menu entered at place: drawn whole, or only its key wait. Returns never: the
// program ends by Esc, and other places are reached by jumps.
[[noreturn]] void mainMenu(CheckbookState& st, Place entry);

}  // namespace checkbook
