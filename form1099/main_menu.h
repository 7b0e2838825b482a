// The main menu, and the program's top-level loop that every jump and error report comes
// back to.
#pragma once

#include "form1099/state.h"

namespace form1099 {

// The main menu and its commands; does not return (F6 ends the program).
[[noreturn]] void mainMenu(RunState& st);

// Runs the program from place until it must continue at another place, which it returns.
Place runFrom(RunState& st, Place place);

// The whole program.
void run();

}  // namespace form1099
