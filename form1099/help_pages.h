// The help pages of the main menu, the recipient menu and the reports menu.
#pragma once

#include "form1099/prompts.h"

namespace form1099 {

// The menu whose help page is asked for.
enum class HelpMenu { Main, Recipients, Reports };

// Shows the page of the menu and waits at the continue prompt, whose answer it returns: the
// caller then shows its menu again, or starts the program again.
ContinueChoice helpPage(HelpMenu menu);

}  // namespace form1099
