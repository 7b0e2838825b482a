// The 4-byte binary single format of the data files: every 4 bytes of the input decoded and
// encoded again, and taken as an IEEE single, encoded and decoded again.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "conlib/bsf.h"
#include "fuzz/fuzz_support.h"

namespace {

void checkStored(const char in[4]) {
    const float v = conlib::decodeSingleRaw(in);
    fuzz::require(std::isfinite(v), "stored bytes decode to an infinity or not a number");
    char again[4] = {1, 1, 1, 1};
    fuzz::require(conlib::encodeSingleRaw(v, again), "a decoded single cannot be stored again");
    if (static_cast<unsigned char>(in[3]) > 2) {
        fuzz::require(std::memcmp(in, again, 4) == 0, "a stored single changes when stored again");
    } else {
        fuzz::require(v == 0 && !std::signbit(v), "an exponent byte below 3 is not zero");
        fuzz::require(std::memcmp(again, "\0\0\0\0", 4) == 0, "zero is not stored as four zeros");
    }
    int whole = 0;
    if (conlib::wholeNumberRaw(v, whole))
        fuzz::require(static_cast<float>(whole) == std::floor(v), "a whole number is not the floor");
    else
        fuzz::require(!(std::floor(v) >= -32768.0f && std::floor(v) <= 32767.0f),
                      "a whole number in range was refused");
}

void checkValue(float f) {
    char out[4] = {};
    const bool stored = conlib::encodeSingleRaw(f, out);
    const int exponent = static_cast<int>((std::bit_cast<std::uint32_t>(f) >> 23) & 0xFF);
    fuzz::require(stored == (exponent <= 253), "a single was stored (or refused) against its range");
    if (!stored) return;
    const float back = conlib::decodeSingleRaw(out);
    if (exponent == 0)
        fuzz::require(back == 0 && !std::signbit(back), "a tiny single does not come back as zero");
    else
        fuzz::require(std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(f),
                      "a stored single comes back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        char bytes[4];
        std::memcpy(bytes, data + at, 4);
        checkStored(bytes);
        float f = 0;
        std::memcpy(&f, bytes, 4);
        checkValue(f);
    }
    return 0;
}
