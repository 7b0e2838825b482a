#include <chrono>
#include <cstdio>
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

}  // namespace

namespace detail {
void startClock(const std::string& date) {
    clockOffsetDays = 0;
    year_month_day start;
    if (!date.empty() && parseDate(date, start)) clockOffsetDays = (sys_days{start} - today()).count();
}
}  // namespace detail

std::string systemDate() {
    year_month_day d{today() + std::chrono::days{clockOffsetDays}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u-%02u-%04d", static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
    return buf;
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
