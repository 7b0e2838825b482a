// The one narrow interface between the library and what shows the screen and gives the keys:
// the terminal (ncursesw) for users, a key script for tests.
#pragma once

#include <functional>
#include <string>

namespace conlib {

struct Screen;

struct Backend {
    // Shows the screen model (only what changed need be sent).
    std::function<void(const Screen&)> present;
    // The next raw key value (one character, or a zero byte and a scan code), or "" when none
    // arrives within waitMs milliseconds (0: do not wait; -1: wait until a key arrives).
    // Soft-key texts are applied by the console, not here.
    std::function<std::string(int waitMs)> readKey;
    // A short tone.
    std::function<void()> beep;
};

}  // namespace conlib
