// The calendar the programs date by (the proleptic Gregorian one, through std::chrono), and the
// "mm-dd-yyyy" text in which every program stores, shows and takes a date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace conlib {

// A day of the calendar.
struct Day {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const Day&) const = default;
};

// Whether the day exists (years 1 to 9999).
bool isValidDay(const Day& d);
// Days from 1970-01-01 to a day that exists (negative before it).
std::int64_t daysSinceEpoch(const Day& d);
// The day as the programs write their dates: "mm-dd-yyyy".
std::string dateText(const Day& d);
// The day of a stored "mm-dd-yyyy" date, exactly so written; none for anything else.
std::optional<Day> dayOfDateText(std::string_view text);

}  // namespace conlib
