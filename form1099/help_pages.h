// The help pages of the main menu, the recipient menu and the reports menu.
#pragma once

#include "form1099/prompts.h"
#include "form1099/state.h"

namespace form1099 {

// Shows the page of menuLevel and waits at the continue prompt, whose answer it returns: the
// caller then shows its menu again, or starts the program again.
ContinueChoice helpPage(RunState& st);

}  // namespace form1099
