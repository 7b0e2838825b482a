// Values that flow through templates, text files and prompted input: a number is a single, an
// amount summed or compared to the cent is a count of cents.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace conlib {

// An amount of money in whole cents. Sums of amounts are kept in these, so that a balance
// over thousands of records is exact where a single would drift.
struct Cents {
    std::int64_t count = 0;
    auto operator<=>(const Cents&) const = default;
    Cents& operator+=(Cents o) {
        count += o.count;
        return *this;
    }
    Cents& operator-=(Cents o) {
        count -= o.count;
        return *this;
    }
    friend Cents operator+(Cents a, Cents b) { return a += b; }
    friend Cents operator-(Cents a, Cents b) { return a -= b; }
};

// Amounts beyond this (a billion dollars) are no amounts the programs keep; a damaged record
// is held there, so that a sum of 32,767 of them cannot overflow.
inline constexpr std::int64_t maxCents = 100'000'000'000;

// The nearest cent of a stored single (a half cent away from zero); not a number counts as 0.
inline Cents nearestCent(float amount) {
    const double cents = static_cast<double>(amount) * 100.0;
    if (std::isnan(cents)) return {};
    if (cents >= static_cast<double>(maxCents)) return {maxCents};
    if (cents <= -static_cast<double>(maxCents)) return {-maxCents};
    return {std::llround(cents)};
}

// An amount as plain decimal text: an optional minus, the dollars, a point and two digits of
// cents, exactly ("-1234.05"), with no thousands separators.
inline std::string centsText(Cents amount) {
    const std::int64_t c = amount.count;
    const std::int64_t dollars = c < 0 ? -(c / 100) : c / 100;
    const std::int64_t cents = c < 0 ? -(c % 100) : c % 100;
    return (c < 0 ? "-" : "") + std::to_string(dollars) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

// A number (single precision), a text (CP437 bytes) or an exact amount.
using Value = std::variant<float, std::string, Cents>;
using Values = std::vector<Value>;

// A variable that an input fills: a text, a number or an amount read to the cent as typed.
using Target = std::variant<std::string*, float*, Cents*>;
using Targets = std::vector<Target>;

// How a print statement ends: a line end, nothing, or a move to the next 14-column print zone.
enum class Sep { EndLine, RunOn, NextZone };

}  // namespace conlib
