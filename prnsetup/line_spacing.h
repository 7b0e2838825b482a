// The line-spacing screen (Shift-F4): 1/6, 1/8 or 7/72 inch, with its own key loop.
#pragma once

#include "prnsetup/state.h"

namespace prnsetup {

// How the screen was left: by ENTER, back to the main screen, or by Esc, which resets the
// printer first.
enum class SpacingExit { Return, Reset };

// Runs the screen until ENTER or Esc. The screen is left cleared but for the left frame, for
// the main screen to be drawn again as the key asks.
SpacingExit lineSpacingScreen(PrinterSettings& s);

}  // namespace prnsetup
