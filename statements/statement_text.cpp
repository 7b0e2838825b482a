#include "statements/statement_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace statements {

namespace {

// The code points of Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

namespace {

// Length of the UTF-8 sequence at s[i] (1 to 4), or 0 when it is malformed, overlong, a
// surrogate or beyond U+10FFFF; the code point in cp.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t least = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        least = 0x80;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        least = 0x800;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        least = 0x10000;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// The code point of the character at raw[i] and its length in bytes: a UTF-8 sequence when utf8
// and well formed, else one Windows-1252 byte.
std::size_t characterAt(std::string_view raw, std::size_t i, bool utf8, char32_t& cp) {
    if (utf8) {
        if (const std::size_t n = utf8Sequence(raw, i, cp)) return n;
    }
    const auto b = static_cast<unsigned char>(raw[i]);
    cp = b >= 0x80 && b < 0xA0 ? windows1252High[b - 0x80] : b;
    if (cp == 0) cp = '?';
    return 1;
}

bool isSpace(char32_t cp) { return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || cp == 0xA0; }
// Characters a terminal acts on rather than shows: the C0 and C1 controls, and the format
// characters that turn the text around them or break its line, so that a statement's payee
// could make the report read otherwise than it is (direction marks, embeddings, overrides and
// isolates; line and paragraph separators; interlinear annotation). Shown as "?".
bool isControl(char32_t cp) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return true;
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x206F) || (cp >= 0xFFF9 && cp <= 0xFFFB);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// Digits to a number; the caller keeps them few enough not to overflow.
std::int64_t digitsValue(std::string_view digits) {
    std::int64_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// Cents of a whole part and a fraction written in digits; none for a part of a cent or an amount
// of a billion dollars or more.
std::optional<conlib::Cents> centsOf(std::string_view whole, std::string_view fraction, bool negative) {
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    if (whole.size() > 9) return std::nullopt;
    std::string_view cents = fraction.substr(0, std::min<std::size_t>(fraction.size(), 2));
    for (char c : fraction.substr(cents.size()))
        if (c != '0') return std::nullopt;
    std::int64_t count = digitsValue(whole) * 100;
    if (!cents.empty()) count += digitsValue(cents) * (cents.size() == 1 ? 10 : 1);
    if (count >= conlib::maxCents) return std::nullopt;
    return conlib::Cents{negative ? -count : count};
}

// A number as OFX writes one: an optional sign, a whole part and, after the first of points, a
// fraction; the parts as written, not yet checked to be digits.
struct SignedNumber {
    bool negative = false;
    std::string_view whole, fraction;
};

SignedNumber signedNumberOf(std::string_view s, std::string_view points) {
    SignedNumber n;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        n.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const std::size_t point = s.find_first_of(points);
    n.whole = s.substr(0, point);
    n.fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    return n;
}

std::optional<conlib::Cents> parseOfxAmount(std::string_view s) {
    const auto [negative, whole, fraction] = signedNumberOf(s, ".,");
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if ((!whole.empty() && !allDigits(whole)) || (!fraction.empty() && !allDigits(fraction)))
        return std::nullopt;
    return centsOf(whole, fraction, negative);
}

// Digits grouped by three with commas ("1,234,567"), or digits alone; the digits without commas.
std::optional<std::string> ungrouped(std::string_view s) {
    if (s.find(',') == std::string_view::npos) {
        if (!s.empty() && !allDigits(s)) return std::nullopt;
        return std::string(s);
    }
    std::string digits;
    bool first = true;
    while (true) {
        const std::size_t comma = s.find(',');
        const std::string_view part = s.substr(0, comma);
        if (!allDigits(part) || (first ? part.size() > 3 : part.size() != 3)) return std::nullopt;
        digits += part;
        first = false;
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return digits;
}

std::optional<conlib::Cents> parseWrittenAmount(std::string_view s) {
    bool negative = false;
    auto sign = [&](std::string_view& t) {
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
            negative = negative || t.front() == '-';
            t.remove_prefix(1);
            t = trimmed(t);
            return true;
        }
        return false;
    };
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = trimmed(s.substr(1, s.size() - 2));
    } else if (!s.empty() && s.back() == '-') {
        negative = true;
        s = trimmed(s.substr(0, s.size() - 1));
    }
    const bool signed1 = sign(s);
    if (!s.empty() && s.front() == '$') s = trimmed(s.substr(1));
    if (!signed1) sign(s);
    const std::size_t point = s.find('.');
    const std::optional<std::string> whole = ungrouped(s.substr(0, point));
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    if (!whole || (whole->empty() && fraction.empty())) return std::nullopt;
    if (!fraction.empty() && !allDigits(fraction)) return std::nullopt;
    return centsOf(*whole, fraction, negative);
}

}  // namespace

bool isUtf8(std::string_view bytes) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // Eight bytes of ASCII at a time, as nearly all of a statement is.
        std::uint64_t word = 0;
        if (bytes.size() - i >= sizeof word) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = utf8Sequence(bytes, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string toUtf8(std::string_view raw, bool utf8) {
    // Plain ASCII, by far the most of any statement, is UTF-8 and Windows-1252 alike.
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        char32_t cp = 0;
        i += characterAt(raw, i, utf8, cp);
        appendUtf8(out, cp);
    }
    return out;
}

std::string statementText(std::string_view raw, bool utf8) {
    // Most texts are printable ASCII with single blanks inside: they stay as they are.
    bool plain = raw.empty() || (raw.front() != ' ' && raw.back() != ' ');
    for (std::size_t i = 0; plain && i < raw.size(); ++i) {
        const char c = raw[i];
        plain = (c > ' ' && c < 0x7F) || (c == ' ' && raw[i - 1] != ' ');
    }
    if (plain) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    bool pendingSpace = false;
    for (std::size_t i = 0; i < raw.size();) {
        char32_t cp = static_cast<unsigned char>(raw[i]);
        if (cp < 0x80)
            ++i;
        else
            i += characterAt(raw, i, utf8, cp);
        if (isSpace(cp)) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        if (cp == 0xFEFF) continue;  // a byte-order mark inside the text says nothing
        if (isControl(cp)) cp = '?';
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else
            appendUtf8(out, cp);
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<conlib::Cents> parseAmount(std::string_view text, AmountStyle style) {
    text = trimmed(text);
    return style == AmountStyle::Ofx ? parseOfxAmount(text) : parseWrittenAmount(text);
}

std::string amountRefusal(std::string_view text, AmountStyle style) {
    text = trimmed(text);
    if (!text.empty() && text.back() == ')') text.remove_suffix(1);
    const std::size_t point = text.find_last_of(style == AmountStyle::Ofx ? ".," : ".");
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (fraction.size() > 2 && allDigits(fraction))
        return "has a part of a cent (" + std::to_string(fraction.size()) +
               " decimals); amounts are read in whole cents";
    return "is not an amount in cents";
}

std::string checkNumberOf(std::string_view text) {
    text = trimmed(text);
    if (!allDigits(text)) return {};
    while (!text.empty() && text.front() == '0') text.remove_prefix(1);
    return std::string(text);
}

namespace {

// The number of the n digits of text at i, or -1 when one of them is no digit.
int digitsAt(std::string_view text, std::size_t i, std::size_t n) {
    int v = 0;
    for (std::size_t k = i; k < i + n; ++k) {
        if (k >= text.size() || !isDigit(text[k])) return -1;
        v = v * 10 + (text[k] - '0');
    }
    return v;
}

// The offset from UTC in seconds of an OFX time zone, "[-5:EST]", "[+5.5]", "[0:GMT]"; none
// when it is no such zone.
std::optional<std::int64_t> zoneOffset(std::string_view rest) {
    if (rest.front() != '[' || rest.back() != ']') return std::nullopt;
    std::string_view zone = rest.substr(1, rest.size() - 2);
    zone = zone.substr(0, zone.find(':'));
    const auto [negative, hours, fraction] = signedNumberOf(zone, ".");
    if (!allDigits(hours) || hours.size() > 2 || (!fraction.empty() && !allDigits(fraction)))
        return std::nullopt;
    std::int64_t minutes = digitsValue(hours) * 60;
    if (!fraction.empty()) minutes += digitsValue(fraction.substr(0, 1)) * 6;
    if (minutes > std::int64_t{14} * 60) return std::nullopt;
    return (negative ? -minutes : minutes) * 60;
}

// The instant of an OFX date's time part, text from its ninth character on ("120000.000[-5:EST]"),
// on day; none when it is no time: four or six digits, any fraction of a second, then any zone
// (none written means UTC).
std::optional<std::int64_t> instantOf(const Day& day, std::string_view text) {
    std::size_t timeDigits = 0;
    while (timeDigits < text.size() && isDigit(text[timeDigits])) ++timeDigits;
    if (timeDigits != 4 && timeDigits != 6) return std::nullopt;
    const std::int64_t hour = digitsAt(text, 0, 2), minute = digitsAt(text, 2, 2);
    const std::int64_t second = timeDigits == 6 ? digitsAt(text, 4, 2) : 0;
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::size_t at = timeDigits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at;
    }
    std::int64_t offsetSeconds = 0;
    if (at < text.size()) {
        const std::optional<std::int64_t> offset = zoneOffset(text.substr(at));
        if (!offset) return std::nullopt;
        offsetSeconds = *offset;
    }
    return daysSinceEpoch(day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
}

}  // namespace

std::optional<OfxDateTime> parseOfxDate(std::string_view text) {
    text = trimmed(text);
    if (text.size() < 8 || digitsAt(text, 0, 8) < 0) return std::nullopt;
    OfxDateTime out;
    out.day = Day{digitsAt(text, 0, 4), digitsAt(text, 4, 2), digitsAt(text, 6, 2)};
    if (!isValidDay(out.day)) return std::nullopt;
    out.instant = instantOf(out.day, text.substr(8));
    return out;
}

std::optional<WrittenDate> parseWrittenDate(std::string_view text) {
    text = trimmed(text);
    // Fields of digits; blanks inside a date ("4/ 1'09") stand for leading zeros.
    std::array<std::string, 3> fields;
    std::array<char, 2> separators{};
    std::size_t f = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (fields[f].size() >= 4) return std::nullopt;
            fields[f] += c;
        } else if (c == ' ' && (fields[f].empty() || f < 2)) {
            if (!fields[f].empty()) return std::nullopt;
        } else if (f < 2 && !fields[f].empty() && (c == '/' || c == '-' || c == '.' || c == '\'')) {
            separators[f] = c;
            ++f;
        } else {
            break;
        }
    }
    // What follows the date may only be a time.
    if (i < text.size() && text[i] != ' ' && text[i] != 'T' && text[i] != 't') return std::nullopt;
    if (f != 2 || fields[2].empty()) return std::nullopt;
    WrittenDate d;
    if (fields[0].size() == 4) {
        if (fields[1].size() > 2 || fields[2].size() > 2 || separators[0] == '\'' || separators[1] == '\'')
            return std::nullopt;
        d.yearFirst = true;
        d.year = static_cast<int>(digitsValue(fields[0]));
        d.first = static_cast<int>(digitsValue(fields[1]));
        d.second = static_cast<int>(digitsValue(fields[2]));
        return d;
    }
    if (fields[0].size() > 2 || fields[1].size() > 2 || separators[0] == '\'') return std::nullopt;
    if (fields[2].size() != 4 && fields[2].size() != 2) return std::nullopt;
    d.first = static_cast<int>(digitsValue(fields[0]));
    d.second = static_cast<int>(digitsValue(fields[1]));
    d.year = static_cast<int>(digitsValue(fields[2]));
    d.dotted = separators[0] == '.' && separators[1] == '.';
    if (fields[2].size() == 2) {
        // An apostrophe before the year is the 2000s; otherwise two digits pivot at 70.
        d.year += separators[1] == '\'' || d.year < 70 ? 2000 : 1900;
    } else if (separators[1] == '\'') {
        return std::nullopt;
    }
    return d;
}

std::optional<Day> dayOf(const WrittenDate& date, DayOrder order) {
    Day d;
    if (date.yearFirst || order == DayOrder::MonthFirst)
        d = Day{date.year, date.first, date.second};
    else if (order == DayOrder::DayFirst)
        d = Day{date.year, date.second, date.first};
    else
        return std::nullopt;
    if (!isValidDay(d)) return std::nullopt;
    return d;
}

void DayOrderEvidence::note(const WrittenDate& date, int line) {
    if (date.yearFirst) return;
    if (date.first > 12 && !dayFirstSeen) {
        dayFirstSeen = true;
        dayFirstLine = line;
    }
    if (date.second > 12 && !monthFirstSeen) {
        monthFirstSeen = true;
        monthFirstLine = line;
    }
}

StatementRead settleDayOrder(DayOrder& order, const DayOrderEvidence& evidence, DayOrder unsettled) {
    if (order != DayOrder::FromFile) return {};
    if (evidence.dayFirstSeen && evidence.monthFirstSeen)
        return statementError("dates in both orders: line " + std::to_string(evidence.dayFirstLine) +
                                  " has the day first, line " + std::to_string(evidence.monthFirstLine) +
                                  " the month first",
                              evidence.dayFirstLine);
    order = evidence.dayFirstSeen     ? DayOrder::DayFirst
            : evidence.monthFirstSeen ? DayOrder::MonthFirst
                                      : unsettled;
    return {};
}

StatementRead unsettledDayOrder(int line) {
    return statementError("the dates could be month first or day first (no day above 12); say which with "
                          "--date-format mm/dd/yyyy or --date-format dd/mm/yyyy",
                          line);
}

}  // namespace statements
