// The back end for users: ncursesw on a real terminal.
#pragma once

#include "conlib/backend.h"

namespace conlib {

// Takes over the terminal (raw keys, colours, no echo, Esc without delay) and returns the back
// end that draws on it. Signal handlers restore the terminal on SIGTERM and SIGHUP.
Backend openTerminal();
// Gives the terminal back as it was. Safe to call more than once.
void closeTerminal();
// Whether SIGTERM or SIGHUP asked the program to end (checked by readKey).
bool terminalSignalled();
// The number of the signal that asked the program to end (SIGTERM, SIGHUP, SIGINT), or 0.
int terminalSignal();

}  // namespace conlib
