// The small keyboard operations every checkbook screen uses.
#pragma once

#include <string>
#include <string_view>


namespace checkbook {

// Waits for a key and returns it: one character, or a zero byte and a scan code.
std::string waitForKey();
// F1..F9 deliver "1".."9"; F10 as it is.
void menuSoftKeys();
// F1..F10 deliver their own codes.
void clearSoftKeys();
// clearSoftKeys, then F10 delivers "1".
void promptSoftKeys();
// A key pressed at a menu, and the number its leading digits make (0 when it has none).
struct MenuKey {
    std::string key;
    int choice = 0;
};
// " Press a key: " in bright white on row 25; returns the key pressed.
MenuKey keyPrompt();
// text preceded by half of (width - its length) blanks.
std::string centerText(std::string_view text, int width);
// Caps Lock on, so letters typed arrive as capitals.
void forceCapsLock();

}  // namespace checkbook
