#include "conlib/date.h"

#include <chrono>
#include <ctime>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/runtime_parts.h"

namespace conlib {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days the programs' clock stands ahead of (or behind) the machine's own date.
long clockOffsetDays = 0;

sys_days today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return sys_days{year_month_day{std::chrono::year{local.tm_year + 1900},
                                   std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                   std::chrono::day{static_cast<unsigned>(local.tm_mday)}}};
}

// Reads up to maxDigits digits at text[i]; the count read goes to n.
int readDigits(std::string_view text, std::size_t& i, int maxDigits, int& n) {
    int value = 0;
    n = 0;
    while (i < text.size() && n < maxDigits && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++n;
    }
    return value;
}

// month, separator, day, separator, year of 2 or 4 digits; the rest is ignored. Two digits
// are a year of the clock's range: 80-99 mean 19yy, 00-79 mean 20yy.
bool parseDate(std::string_view text, year_month_day& out) {
    std::size_t i = 0;
    int n = 0;
    int month = readDigits(text, i, 2, n);
    if (n == 0 || i >= text.size() || (text[i] != '-' && text[i] != '/')) return false;
    ++i;
    int day = readDigits(text, i, 2, n);
    if (n == 0 || i >= text.size() || (text[i] != '-' && text[i] != '/')) return false;
    ++i;
    int year = readDigits(text, i, 4, n);
    if (n == 2)
        year += year >= 80 ? 1900 : 2000;
    else if (n != 4)
        return false;
    if (year < 1980 || year > 2099) return false;
    out = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                         std::chrono::day{static_cast<unsigned>(day)}};
    return out.ok();
}

// The day as std::chrono takes it; only for a month of 1 to 12 and a day of 1 to 31, which its
// types keep whole.
year_month_day chronoDay(const Day& d) {
    return year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                          std::chrono::day{static_cast<unsigned>(d.day)}};
}

}  // namespace

bool isValidDay(const Day& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 &&
           chronoDay(d).ok();
}

std::int64_t daysSinceEpoch(const Day& d) { return sys_days{chronoDay(d)}.time_since_epoch().count(); }

std::string dateText(const Day& d) {
    auto two = [](int v) {
        return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
    };
    std::string year = std::to_string(d.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return two(d.month) + "-" + two(d.day) + "-" + year;
}

std::optional<Day> dayOfDateText(std::string_view text) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) {
        int v = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const Day d{number(6, 4), number(0, 2), number(3, 2)};
    if (!isValidDay(d)) return std::nullopt;
    return d;
}

namespace detail {
void startClock(const std::string& date) {
    clockOffsetDays = 0;
    year_month_day start;
    if (!date.empty() && parseDate(date, start)) clockOffsetDays = (sys_days{start} - today()).count();
}
}  // namespace detail

std::string systemDate() {
    const year_month_day d{today() + std::chrono::days{clockOffsetDays}};
    return dateText(Day{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                        static_cast<int>(static_cast<unsigned>(d.day()))});
}

int setSystemDateRaw(std::string_view text) {
    year_month_day wanted;
    if (!parseDate(text, wanted)) return err::IllegalFunctionCall;
    clockOffsetDays = (sys_days{wanted} - today()).count();
    return 0;
}

void setSystemDate(std::string_view text, Loc loc) {
    trapped(loc, [&] { return setSystemDateRaw(text); });
}

}  // namespace conlib
