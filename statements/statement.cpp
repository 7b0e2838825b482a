#include "statements/statement.h"

#include <cctype>

#include "statements/csv_reader.h"
#include "statements/ofx_reader.h"
#include "statements/qif_reader.h"

namespace statements {

namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool containsNoCase(std::string_view text, std::string_view part) {
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (startsWithNoCase(text.substr(i), part)) return true;
    return false;
}

// The text after a byte-order mark and leading whitespace.
std::string_view content(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    while (!bytes.empty() && std::isspace(static_cast<unsigned char>(bytes.front()))) bytes.remove_prefix(1);
    return bytes;
}

}  // namespace

bool isValidDay(const Day& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

std::int64_t daysSinceEpoch(const Day& d) {
    // Days of the proleptic Gregorian calendar counted in 400-year eras from 1 March 0000.
    const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    const std::int64_t era = y / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = d.month > 2 ? d.month - 3 : d.month + 9;
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + d.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::string bookDateText(const Day& d) {
    auto two = [](int v) {
        return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
    };
    std::string year = std::to_string(d.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return two(d.month) + "-" + two(d.day) + "-" + year;
}

std::optional<Day> dayOfBookDate(std::string_view text) {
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

StatementRead statementError(std::string message, int line) {
    StatementRead r;
    r.error = std::move(message);
    r.errorLine = line;
    return r;
}

std::optional<StatementFormat> statementFormatOf(std::string_view bytes) {
    const std::string_view text = content(bytes);
    if (startsWithNoCase(text, "OFXHEADER")) return StatementFormat::Ofx1;
    if (startsWithNoCase(text, "<?xml") || startsWithNoCase(text, "<?OFX")) {
        if (containsNoCase(text.substr(0, 4096), "<?OFX") || containsNoCase(text.substr(0, 4096), "<OFX"))
            return StatementFormat::Ofx2;
        return std::nullopt;
    }
    // A body without its header, as some banks send it.
    if (startsWithNoCase(text, "<OFX>")) return StatementFormat::Ofx1;
    if (startsWithNoCase(text, "!Type:") || startsWithNoCase(text, "!Account") ||
        startsWithNoCase(text, "!Option:") || startsWithNoCase(text, "!Clear:"))
        return StatementFormat::Qif;
    if (looksLikeCsv(bytes)) return StatementFormat::Csv;
    return std::nullopt;
}

std::string_view formatName(StatementFormat format) {
    switch (format) {
    case StatementFormat::Ofx1:
        return "OFX 1.x";
    case StatementFormat::Ofx2:
        return "OFX 2.x";
    case StatementFormat::Qif:
        return "QIF";
    case StatementFormat::Csv:
        return "CSV";
    }
    return "";
}

StatementRead readStatement(std::string_view bytes, DayOrder order) {
    const std::optional<StatementFormat> format = statementFormatOf(bytes);
    if (!format)
        return statementError(
            "not a statement file this command reads (OFX, QFX, QIF, or CSV with a header row naming a date "
            "and an amount)");
    switch (*format) {
    case StatementFormat::Ofx1:
    case StatementFormat::Ofx2: {
        StatementRead r = readOfx(bytes);
        r.statement.format = *format;
        return r;
    }
    case StatementFormat::Qif:
        return readQif(bytes, order);
    case StatementFormat::Csv:
        return readCsv(bytes, order);
    }
    return statementError("not a statement file");
}

}  // namespace statements
