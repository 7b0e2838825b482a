// Where things stand on the utility's screens, and the few drawing steps and the key numbers
// every screen uses.
#pragma once

#include <string_view>

#include "conlib/console.h"

namespace prnsetup {

inline constexpr int leftColumn = 5;    // print modes, key help
inline constexpr int rightColumn = 40;  // form settings, questions, messages
inline constexpr int askRow = 22;       // numbers are asked for here, at the right column
inline constexpr int messageRow = 23;   // warnings and limit messages, at the right column
inline constexpr int clearWidth = 39;   // blanks that clear the ask and message rows

inline constexpr int normalColour = conlib::colour::white;
inline constexpr int brightColour = conlib::colour::brightWhite;
inline constexpr int blinkingColour = conlib::colour::blinkingWhite;

// Colour 15 when bright, else 7, on black.
void brightWhen(bool bright);
// Blanks the right half of the ask or message row.
void clearRightOfRow(int row);
// Blanks from the cursor to the end of row, when the cursor is still on it: a shorter value
// drawn over a longer one must not leave the old one's tail standing. Ends in normal colours.
void clearRestOfRow(int row);
// "on " or "off": three characters, so one always covers the other.
std::string_view onOffMark(bool on);

// Left frame, rows 19..24, columns 1..38 (key help inside).
void drawLeftFrame();
// Right frame, rows 19..21, columns 38..77 (the message heading inside).
void drawRightFrame();

// The function a key stands for: the code of its last character (an extended key's scan
// code) less 73, so "J" and F1 are 1, "S" and F10 are 10, Shift-F1 is 11.
int keyFunctionNumber(std::string_view key);

}  // namespace prnsetup
