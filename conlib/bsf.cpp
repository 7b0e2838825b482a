#include "conlib/bsf.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "conlib/error_trap.h"

namespace conlib {

// The binary single shares sign and mantissa with the IEEE single; only the exponent moves
// (binary single exponent = IEEE biased exponent + 2) and zero is an exponent byte of 0.

bool encodeSingleRaw(float value, char out[4]) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = bits >> 31;
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    const std::uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent > 253) {  // includes infinities and NaNs
        return false;
    }
    if (exponent == 0) {  // zero and denormals: too small for the binary single
        out[0] = out[1] = out[2] = out[3] = 0;
        return true;
    }
    out[0] = static_cast<char>(mantissa & 0xFF);
    out[1] = static_cast<char>((mantissa >> 8) & 0xFF);
    out[2] = static_cast<char>((sign << 7) | ((mantissa >> 16) & 0x7F));
    out[3] = static_cast<char>(exponent + 2);
    return true;
}

float decodeSingleRaw(const char in[4]) {
    const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])); };
    const std::uint32_t exponent = b(3);
    if (exponent <= 2) {  // 0 is zero; 1 and 2 have no normal IEEE counterpart
        return 0.0f;
    }
    const std::uint32_t sign = b(2) >> 7;
    const std::uint32_t mantissa = ((b(2) & 0x7F) << 16) | (b(1) << 8) | b(0);
    return std::bit_cast<float>((sign << 31) | ((exponent - 2) << 23) | mantissa);
}

std::string encodeSingle(float value, std::source_location loc) {
    std::string out(4, '\0');
    trapped(loc, [&] { return encodeSingleRaw(value, out.data()) ? 0 : err::Overflow; });
    return out;
}

float decodeSingle(std::string_view bytes, std::source_location loc) {
    trapped(loc, [&] { return bytes.size() < 4 ? err::IllegalFunctionCall : 0; });
    return decodeSingleRaw(bytes.data());
}

bool wholeNumberRaw(float value, int& out) {
    // Record numbers in a pass are whole already: no rounding call for them.
    if (value >= -32768.0f && value <= 32767.0f) {
        const int whole = static_cast<int>(value);
        if (static_cast<float>(whole) == value) {
            out = whole;
            return true;
        }
    }
    const float down = std::floor(value);
    if (!(down >= -32768.0f && down <= 32767.0f)) {  // also rejects NaN
        return false;
    }
    out = static_cast<int>(down);
    return true;
}

int wholeNumber(float value, std::source_location loc) {
    int out = 0;
    trapped(loc, [&] { return wholeNumberRaw(value, out) ? 0 : err::Overflow; });
    return out;
}

}  // namespace conlib
