// The back end for tests: keys from a script, the screen as a snapshot. The run ends cleanly
// when the program waits for a key and none is left.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "conlib/runtime.h"
#include "conlib/screen.h"

namespace conlib {

struct ScriptRun {
    Screen screen;        // the screen when the run ended
    EndReason reason;     // ScriptEnd when the keys ran out
    std::string message;  // last words of a program that ended itself
    int beeps = 0;
    std::size_t keysLeft = 0;
};

// Runs program on the scripted back end with keys (see parseKeyScript) and settings.
ScriptRun runScripted(std::string_view keys, const Settings& settings, const std::function<void()>& program);

// The 25 rows as UTF-8 text, trailing blanks removed, joined by "\n".
std::string screenText(const Screen& screen);
// Colours of a row, one "fg/bg" per run of equal cells: "15/0*17 7/0*63" (colour*count).
std::string rowColours(const Screen& screen, int row);

}  // namespace conlib
