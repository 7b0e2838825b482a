// Numbers on disk: the 4-byte binary single format, and whole numbers taken from singles.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace conlib {

// The 4 bytes of value (error 6 when too large to encode).
std::string encodeSingle(float value, std::source_location loc = std::source_location::current());
// The value of the first 4 bytes (error 5 for fewer than 4).
float decodeSingle(std::string_view bytes, std::source_location loc = std::source_location::current());
// Rounded down toward minus infinity; error 6 outside -32768..32767.
int wholeNumber(float value, std::source_location loc = std::source_location::current());

// Without the trap: false when the value cannot be encoded.
bool encodeSingleRaw(float value, char out[4]);
float decodeSingleRaw(const char in[4]);
// Without the trap: false when value rounds down outside -32768..32767.
bool wholeNumberRaw(float value, int& out);

}  // namespace conlib
