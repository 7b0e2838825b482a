// The main screen: start-up, the redraw after every key, the key loop and the reset.
#pragma once

#include "prnsetup/state.h"

namespace prnsetup {

// The program: title, then the main screen until S, s, F10 or Del.
void run();

// Start-up after the title (and after every error message): soft keys, printer reset, the
// main screen with every setting but the skip number at its start value, the key loop.
[[noreturn]] void startUp(PrinterSettings& s);

// Everything but the frames, drawn over what stands there.
void drawMainScreen(PrinterSettings& s);
// Escape "@" to the printer, every setting but the skip number back to its start value, and
// the main screen; withRightFrame when coming from a cleared screen.
void resetToDefaults(PrinterSettings& s, bool withRightFrame);

}  // namespace prnsetup
