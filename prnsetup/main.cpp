// The printer set-up utility on the terminal.
#include "conlib/runtime.h"
#include "prnsetup/main_screen.h"

int main() { return conlib::runOnTerminal(prnsetup::run); }
