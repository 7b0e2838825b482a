// The line-spacing screen (Shift-F4): 1/6, 1/8 or 7/72 inch, with its own key loop.
#pragma once

#include "prnsetup/state.h"

namespace prnsetup {

// Runs the screen until ENTER (back to the main screen) or Esc (printer reset first).
void lineSpacingScreen(PrinterSettings& s);

}  // namespace prnsetup
