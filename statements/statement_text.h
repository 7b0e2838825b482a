// The pieces of a statement file that every reader decodes the same way: its text (UTF-8 or
// Windows-1252), amounts, check numbers and the dates banks write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conlib/cp437.h"
#include "conlib/values.h"
#include "statements/statement.h"

namespace statements {

using conlib::appendUtf8;

// Whether the bytes are UTF-8 throughout. Banks write Windows-1252 as often as UTF-8, whatever
// the file says; a file that is not UTF-8 is read as Windows-1252.
bool isUtf8(std::string_view bytes);
// The bytes as UTF-8: kept when utf8, else decoded as Windows-1252 (bytes it has no character
// for become "?"). Nothing else changes.
std::string toUtf8(std::string_view raw, bool utf8);
// A text of the file as UTF-8 (as toUtf8), every run of whitespace made one blank, none at the
// ends, other control characters shown as "?": the C0 and C1 controls, and the characters that
// reorder or break a line on a terminal (U+061C, U+200E, U+200F, U+2028 to U+202E, U+2066 to
// U+206F, U+FFF9 to U+FFFB).
std::string statementText(std::string_view raw, bool utf8);
// The bytes without blanks, tabs or line ends at either end.
std::string_view trimmed(std::string_view text);

// How a kind of file writes its amounts.
enum class AmountStyle {
    Ofx,      // "-1234.56", "+.5", a decimal comma "-12,34"; no grouping
    Written,  // "-$1,234.56", "$-1234.56", "(12.50)", "1234": groups of three, "$", parentheses
};
// The amount in cents; none when the text is no amount, has a part of a cent, or is a billion
// dollars or more.
std::optional<conlib::Cents> parseAmount(std::string_view text, AmountStyle style);
// Why a text parseAmount refused is no amount in cents, for the message after the quoted text:
// "has a part of a cent (3 decimals); amounts are read in whole cents" for a fraction of more
// than two digits, else "is not an amount in cents".
std::string amountRefusal(std::string_view text, AmountStyle style);

// A check number as matching compares it: the digits without blanks and leading zeros. Empty for
// a text that is not digits ("ATM", "DEP") and for 0, which banks write for no number.
std::string checkNumberOf(std::string_view text);

// An OFX date and time, "YYYYMMDD[HHMM[SS[.XXX]]][[offset[:TZ]]]".
struct OfxDateTime {
    Day day;                              // as written, before any time-zone conversion
    std::optional<std::int64_t> instant;  // seconds since 1970 UTC, when a time is written
};
// None when the text does not start with a valid day; a time part that cannot be read leaves the
// instant out, since the day is all that matching uses.
std::optional<OfxDateTime> parseOfxDate(std::string_view text);

// A date with its fields in the order written: "yyyy-mm-dd" (year first), or two fields and a
// four-digit year (or a two-digit one) separated by "/", "-" or ".". A time after it ("12:20",
// "T12:20:17Z") is passed over.
struct WrittenDate {
    bool yearFirst = false;
    bool dotted = false;                  // "dd.mm.yyyy": written with points, as only day-first countries do
    int first = 0, second = 0, year = 0;  // year first: first is the month, second the day
};
std::optional<WrittenDate> parseWrittenDate(std::string_view text);
// The day of a written date in the order given (year-first dates have only one); none when no
// such day exists.
std::optional<Day> dayOf(const WrittenDate& date, DayOrder order);
// What the dates of a file tell about their order: each date whose first field is above 12 says
// day first, each whose second is above 12 says month first.
struct DayOrderEvidence {
    bool dayFirstSeen = false, monthFirstSeen = false;
    int dayFirstLine = 0, monthFirstLine = 0;
    void note(const WrittenDate& date, int line);
};
// The order the dates of a file settle when order is FromFile: an error when they show both
// orders, else the order they show, or unsettled when they show neither. Any other order is
// the one asked for and stays.
StatementRead settleDayOrder(DayOrder& order, const DayOrderEvidence& evidence, DayOrder unsettled);
// The refusal of a file whose dates read either way, for the item on line.
StatementRead unsettledDayOrder(int line);

}  // namespace statements
