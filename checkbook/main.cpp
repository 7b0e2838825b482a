// The checkbook manager on the terminal.
#include "checkbook/main_menu.h"
#include "conlib/runtime.h"

int main() { return conlib::runOnTerminal(checkbook::run); }
