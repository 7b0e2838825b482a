// Number items as typed or read from a text file, and the value of a text's leading number.
#include "conlib/number_items.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace conlib::detail {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    c = upper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A single holds the value (rounded to the nearest), or the item is too large. Tiny values
// simply become zero.
NumberRead finish(double value, bool negative, float& out) {
    // Halfway between the largest single and the next power of two: from here on a value
    // rounds to infinity.
    constexpr double limit = 0x1p128 - 0x1p103;
    if (!std::isfinite(value) || value >= limit) return NumberRead::Overflow;
    float f = static_cast<float>(value);
    if (f == 0.0f) {
        out = 0.0f;  // no negative zero: it would print as "-0"
        return NumberRead::Ok;
    }
    out = negative ? -f : f;
    return NumberRead::Ok;
}

// &H / &O / & digits after the ampersand.
NumberRead readRadix(std::string_view s, bool negative, float& out) {
    int radix = 8;
    if (!s.empty() && upper(s[0]) == 'H') {
        radix = 16;
        s.remove_prefix(1);
    } else if (!s.empty() && upper(s[0]) == 'O') {
        s.remove_prefix(1);
    }
    if (s.empty()) return NumberRead::Bad;
    double value = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0 || d >= radix) return NumberRead::Bad;
        value = value * radix + d;
    }
    return finish(value, negative, out);
}

// An exponent: E or D, an optional sign, digits (kept from running away on absurd lengths).
// False when exponent is not one.
bool readExponent(std::string_view v, long& exponent) {
    std::size_t i = 0;
    char e = upper(v[i]);
    if (e != 'E' && e != 'D') return false;
    ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        negative = v[i] == '-';
        ++i;
    }
    if (i >= v.size()) return false;
    for (; i < v.size(); ++i) {
        if (!isDigit(v[i])) return false;
        if (exponent < 100000) exponent = exponent * 10 + (v[i] - '0');
    }
    if (negative) exponent = -exponent;
    return true;
}

}  // namespace

NumberRead readNumber(std::string_view item, float& out) {
    std::string s;
    s.reserve(item.size());
    for (char c : item)
        if (c != ' ') s += c;

    std::string_view v(s);
    bool negative = false;
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    if (!v.empty() && v[0] == '&') return readRadix(v.substr(1), negative, out);

    // Mantissa: digits with at most one point, at least one digit.
    std::string mantissa;
    std::size_t i = 0;
    bool point = false;
    int digits = 0;
    for (; i < v.size(); ++i) {
        char c = v[i];
        if (isDigit(c)) {
            ++digits;
            mantissa += c;
        } else if (c == '.' && !point) {
            point = true;
            mantissa += c;
        } else {
            break;
        }
    }
    if (digits == 0) return NumberRead::Bad;

    long exponent = 0;
    if (i < v.size() && !readExponent(v.substr(i), exponent)) return NumberRead::Bad;

    // Decimal place of the first significant digit, to tell overflow from underflow before the
    // conversion (which reports both the same way).
    std::size_t firstSig = mantissa.find_first_not_of("0.");
    if (firstSig == std::string::npos) return finish(0.0, negative, out);
    std::size_t pointAt = mantissa.find('.');
    if (pointAt == std::string::npos) pointAt = mantissa.size();
    long magnitude = firstSig < pointAt ? static_cast<long>(pointAt - firstSig) - 1
                                        : -static_cast<long>(firstSig - pointAt);
    magnitude += exponent;
    if (magnitude > 39) return NumberRead::Overflow;
    if (magnitude < -60) return finish(0.0, negative, out);

    // Locale-independent conversion of the normalised text.
    std::string text = mantissa + "e" + std::to_string(exponent);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return NumberRead::Bad;
    return finish(value, negative, out);
}

NumberRead readCents(std::string_view item, Cents& out) {
    // A plain decimal is taken digit by digit, so that no cent is lost on the way through a
    // single; anything else (an exponent, &H) is read as a number and taken to its cent.
    std::string s;
    for (char c : item)
        if (c != ' ') s += c;
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++i;
    const std::size_t digitsFrom = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    std::string whole = s.substr(digitsFrom, i - digitsFrom);
    std::string fraction;
    if (i < s.size() && s[i] == '.') {
        const std::size_t from = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        fraction = s.substr(from, i - from);
    }
    if (i != s.size() || (whole.empty() && fraction.empty())) {
        float value = 0;
        NumberRead read = readNumber(item, value);
        if (read == NumberRead::Ok) out = nearestCent(value);
        if (read == NumberRead::Ok && std::abs(out.count) >= maxCents) return NumberRead::Overflow;
        return read;
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() > 12) return NumberRead::Overflow;
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    std::int64_t count = 0;
    for (char c : whole + fraction.substr(0, 2)) count = count * 10 + (c - '0');
    // Half a cent and more goes to the next cent, away from zero.
    if (fraction[2] >= '5') ++count;
    if (count >= maxCents) return NumberRead::Overflow;
    out = Cents{negative ? -count : count};
    return NumberRead::Ok;
}

}  // namespace conlib::detail

namespace conlib {

float numericValue(std::string_view text) {
    // Blanks are skipped wherever they stand, as they are when a number is typed.
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    auto digit = [&s](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false;
    for (; digit(i); ++i, digits = true) number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        for (; digit(i); ++i, digits = true) number += s[i];
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "E";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        bool exponentDigits = false;
        for (; digit(j); ++j, exponentDigits = true) exponent += s[j];
        if (exponentDigits) number += exponent;
    }
    // Only the character classes follow the user's locale: the point is always ".". A value too
    // large for a single is infinite, one too small is 0.
    return std::strtof(number.c_str(), nullptr);
}

}  // namespace conlib
