// The title screen, shown once when the program starts.
#pragma once

namespace prnsetup {

// The boxed name in large letters; returns when ENTER is pressed, every other key ignored.
void titleScreen();

}  // namespace prnsetup
