// The prompted-input parser: an answer line split into items and assigned to text and number
// targets, and the reading of one number item.
//
// Input: a count byte (1..8 targets), a kinds byte (bit k set: target k is a number), then the
// line typed.
#include <cmath>
#include <cstdlib>
#include <string>

#include "conlib/items.h"
#include "conlib/number_items.h"
#include "fuzz/fuzz_support.h"

namespace {

using conlib::detail::NumberRead;

bool digit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal syntax that the C library reads the same way: sign, digits with at most one
// point, an exponent with E. Anything else (blanks, D, &H) has no such twin.
bool plainDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size() && (digit(s[i]) || (s[i] == '.' && !point)); ++i) {
        if (s[i] == '.')
            point = true;
        else
            ++digits;
    }
    if (digits == 0) return false;
    if (i == s.size()) return true;
    if (s[i] != 'e' && s[i] != 'E') return false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!digit(s[i])) return false;
    return true;
}

void checkNumber(std::string_view item) {
    float out = 12345.0f;
    const NumberRead r = conlib::detail::readNumber(item, out);
    if (r == NumberRead::Ok) {
        fuzz::require(std::isfinite(out), "a number read as infinite or not a number");
        fuzz::require(!(out == 0 && std::signbit(out)), "a number read as minus zero");
    } else {
        fuzz::require(out == 12345.0f, "a number that failed to read changed its target");
    }
    if (!plainDecimal(item) || item.size() > 400) return;
    const std::string text(item);
    const float twin = static_cast<float>(std::strtod(text.c_str(), nullptr));
    if (std::isinf(twin)) {
        fuzz::require(r == NumberRead::Overflow, "a number beyond the single range did not overflow");
    } else {
        fuzz::require(r == NumberRead::Ok && out == twin, "a plain decimal read differently");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t count = data[0] % 8 + 1;
    const unsigned kinds = data[1];
    const std::string_view line = fuzz::bytesOf(data + 2, size - 2);

    std::vector<std::string> texts(count, "unchanged");
    std::vector<float> numbers(count, -7.5f);
    conlib::Targets targets;
    for (std::size_t k = 0; k < count; ++k) {
        if (kinds & (1u << k))
            targets.emplace_back(&numbers[k]);
        else
            targets.emplace_back(&texts[k]);
    }
    const conlib::detail::LineRead r = conlib::detail::assignAnswer(line, targets);
    for (std::size_t k = 0; k < count; ++k) {
        const bool number = kinds & (1u << k);
        if (r != conlib::detail::LineRead::Ok) {
            fuzz::require(texts[k] == "unchanged" && numbers[k] == -7.5f,
                          "a line that was not accepted changed a target");
        } else if (number) {
            fuzz::require(std::isfinite(numbers[k]), "an accepted number is not finite");
        } else {
            fuzz::require(texts[k].size() <= line.size(), "an accepted text is longer than the line");
        }
    }
    // Each item of the line on its own, and the whole line as one item.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        checkNumber(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    checkNumber(line);
    return 0;
}
