// The main screen: start-up, frames, the redraw after every key, the key loop and the reset.
#pragma once

#include <string_view>

#include "prnsetup/state.h"

namespace prnsetup {

// The program: title, then the main screen until S, s, F10 or Del.
void run();

// Start-up after the title (and after every error message): soft keys, printer reset, the
// main screen with every setting but the skip number at its start value, the key loop.
[[noreturn]] void startUp(PrinterSettings& s);

// The function a key stands for: the code of its last character (an extended key's scan
// code) less 73, so "J" and F1 are 1, "S" and F10 are 10, Shift-F1 is 11.
int keyFunctionNumber(std::string_view key);

// Left frame, rows 19..24, columns 1..38 (key help inside).
void drawLeftFrame();
// Right frame, rows 19..21, columns 38..77 (the message heading inside).
void drawRightFrame();
// Everything but the frames, drawn over what stands there.
void drawMainScreen(PrinterSettings& s);
// Escape "@" to the printer, every setting but the skip number back to its start value, and
// the main screen; withRightFrame when coming from a cleared screen.
void resetToDefaults(PrinterSettings& s, bool withRightFrame);

}  // namespace prnsetup
