// What the fuzz targets share: a scratch directory standing for every drive, the runtime
// started on a key script whose every presented screen is checked, and the splitting of one
// input into the parts a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conlib/error_trap.h"
#include "conlib/runtime.h"

namespace fuzz {

// Stops the run with a message when a property does not hold (libFuzzer keeps the input).
void require(bool holds, const char* what);

// The bytes of a libFuzzer input.
inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A scratch directory made once per process; empty again at each call.
const std::string& freshDir();
// Writes bytes as the file name in the scratch directory.
void putFile(const std::string& name, std::string_view bytes);
// Settings with every drive and the start directory in the scratch directory, the printer in
// LPT1.PRN there and the clock at 03-15-1991.
conlib::Settings scratchSettings();

// The pieces of data between separators, at most `parts` of them (the last takes the rest).
std::vector<std::string_view> split(std::string_view data, std::string_view separator, std::size_t parts);

// The bytes of a data file described by a part of the input: the part itself, or, for a part
// that starts with "REP:" and a count (two bytes, low first), the rest repeated count times, cut
// at maxBytes. So a short input can stand for a file of more records than a program's tables
// hold.
std::string fileOf(std::string_view part, std::size_t maxBytes);

// Keys typed from bytes: "{Name}" of a named key ("{F4}", "{Enter}", "{Shift-F2}") is that key,
// every other byte but 0 the key of that character; at most maxKeys of them.
std::vector<std::string> keysOf(std::string_view bytes, std::size_t maxKeys);

struct Run {
    conlib::EndReason reason = conlib::EndReason::Exit;
    std::string message;
};

// Runs program on a scripted back end with the keys and the scratch settings. Every screen
// handed to the back end is checked: each cell is drawn as a printable glyph, its colours are
// ones the terminal knows, the cursor is on the screen. Fails when the program keeps polling
// with no key left, and when it leaves by anything but its own ending, a break typed or the end
// of the keys (an error it did not handle, an exception).
Run runProgram(std::vector<std::string> keys, const std::function<void()>& program);

// Starts the runtime on a back end with no keys (a waiting read ends the run), for targets that
// call library operations themselves; stopLibrary() closes everything again.
void startLibrary();
void stopLibrary();

// The error number op raised, 0 for none (conlib::errorOf).
inline int errorFrom(const std::function<void()>& op) { return conlib::errorOf(op); }

}  // namespace fuzz
