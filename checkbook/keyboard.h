// The small keyboard operations every checkbook screen uses.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/state.h"

namespace checkbook {

// Empties lastKey, then waits for a key and keeps it in lastKey.
void waitForKey(CheckbookState& st);
// F1..F9 deliver "1".."9"; F10 as it is.
void menuSoftKeys();
// F1..F10 deliver their own codes.
void clearSoftKeys();
// clearSoftKeys, then F10 delivers "1".
void promptSoftKeys();
// " Press a key: " in bright white on row 25; the key's leading digits go to menuChoice.
void keyPrompt(CheckbookState& st);
// text preceded by half of (width - its length) blanks.
std::string centerText(std::string_view text, int width);
// Caps Lock on, so letters typed arrive as capitals.
void forceCapsLock();

}  // namespace checkbook
