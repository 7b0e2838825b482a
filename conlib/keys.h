// Key values and their names. One table serves the terminal's decoder and the test scripts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conlib {

// Scan codes of extended keys.
namespace scan {
inline constexpr int F1 = 59;       // F1..F10 = 59..68
inline constexpr int ShiftF1 = 84;  // Shift-F1..Shift-F8 = 84..91
inline constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
                     Ins = 82, Del = 83, CtrlEnd = 117, CtrlHome = 119, CtrlLeft = 115, CtrlRight = 116;
}  // namespace scan

// The key value of an extended key: a zero byte, then the scan code.
std::string extendedKey(int scanCode);
// Scan code of an extended key value, or -1.
int scanCodeOf(std::string_view key);

struct KeyName {
    std::string_view name;  // "F1", "Shift-F3", "Esc", "Enter", "Ctrl-End", ...
    std::string value;      // its key value
};
// Every named key.
const std::vector<KeyName>& keyNames();
// The key value of a name (case-insensitive), if it names a key.
std::optional<std::string> keyByName(std::string_view name);

// Splits a key script into key values: plain text is one key per character (UTF-8 turned into
// CP437), {Name} is a named key, {{ is a literal "{".
std::vector<std::string> parseKeyScript(std::string_view script);

}  // namespace conlib
