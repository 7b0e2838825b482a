// The main menu, and the program's top-level loop: the step of each place runs and returns the
// next place; error reports come back to the loop as the error handlers' resume.
#pragma once

#include "form1099/state.h"

namespace form1099 {

// The main menu and the command chosen; returns the next place (F6 ends the program).
Place mainMenu(RunState& st);

// The whole program.
void run();

}  // namespace form1099
