// The back end for users: ncursesw on a real terminal.
#pragma once

#include "conlib/backend.h"

namespace conlib {

// Whether standard input is a terminal, the one place keys can come from.
bool keyboardIsTerminal();
// Whether standard output is a terminal, the one place the screen can be drawn.
bool screenIsTerminal();
// Takes over the terminal (raw keys, colours, no echo, Esc without delay) and returns the back
// end that draws on it. Until it is closed, every signal that would end the program restores
// the terminal first.
Backend openTerminal();
// Gives the terminal back as it was. Safe to call more than once.
void closeTerminal();
// Whether a signal (SIGTERM, SIGHUP, SIGQUIT, ...) asked the program to end (checked by readKey).
bool terminalSignalled();
// The number of the signal that asked the program to end, or 0.
int terminalSignal();

}  // namespace conlib
