#include "checkbook/keyboard.h"

#include <cstdint>

#include "conlib/console.h"

namespace checkbook {

using namespace conlib;

std::string waitForKey() { return waitKey(); }

void menuSoftKeys() {
    for (int k = 1; k <= 9; ++k) setSoftKey(k, std::string(1, static_cast<char>('0' + k)));
}

void clearSoftKeys() {
    for (int k = 1; k <= 10; ++k) setSoftKey(k, "");
}

void promptSoftKeys() {
    clearSoftKeys();
    setSoftKey(10, "1");
}

MenuKey keyPrompt() {
    setColor(15, 0);
    menuSoftKeys();
    placeCursor(25, 1, 0);
    printText(" Press a key: ", Sep::RunOn);
    MenuKey pressed{waitForKey()};
    int value = 0;
    for (char c : pressed.key) {
        if (c < '0' || c > '9' || value > 3276) break;
        value = value * 10 + (c - '0');
    }
    // The choice is a 16-bit whole number, as the menus have always read it.
    pressed.choice = static_cast<std::int16_t>(value);
    setColor(7, 0);
    menuSoftKeys();
    return pressed;
}

std::string centerText(std::string_view text, int width) {
    int pad = (width - static_cast<int>(text.size())) / 2;
    return std::string(pad > 0 ? static_cast<std::size_t>(pad) : 0, ' ') + std::string(text);
}

void forceCapsLock() {
    if (!capsLock()) setCapsLock(true);
}


}  // namespace checkbook
