// The Form 1099 generator on the terminal.
#include "conlib/runtime.h"
#include "form1099/main_menu.h"

int main() { return conlib::runOnTerminal(form1099::run); }
