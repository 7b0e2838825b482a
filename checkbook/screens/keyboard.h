// The small keyboard operations every checkbook screen uses.
#pragma once

#include <string>
#include <string_view>

#include "conlib/console.h"

namespace checkbook {

// Waits for a key and returns it: one character, or a zero byte and a scan code.
std::string waitForKey();
// F1..F9 deliver "1".."9"; F10 as it is.
void menuSoftKeys();
// F1..F10 deliver their own codes.
void clearSoftKeys();
// clearSoftKeys, then F10 delivers "1".
void promptSoftKeys();
// " Press a key: " in bright white on row 25, the menu's soft keys set; returns the key pressed.
conlib::MenuKey keyPrompt();

}  // namespace checkbook
