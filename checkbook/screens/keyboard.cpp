/*
 * Reads keys and sets what the function keys deliver, so that menus can take F1 to F9 as plain
 * digits.
 */
#include "checkbook/screens/keyboard.h"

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
    // Must follow clearSoftKeys, which empties F10 as well.
    setSoftKey(10, "1");
}

MenuKey keyPrompt() {
    menuSoftKeys();
    MenuKey pressed = promptKey(" Press a key: ");
    menuSoftKeys();
    return pressed;
}

}  // namespace checkbook
