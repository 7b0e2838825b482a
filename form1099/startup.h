// From the start of the program to the main menu: title, instructions, the data drive.
#pragma once

#include "form1099/state.h"

namespace form1099 {

// A fresh state, the title screen (and the instructions), Caps Lock on and the data drive
// question; returns once a drive A..D is chosen.
void startUp(RunState& st);

}  // namespace form1099
