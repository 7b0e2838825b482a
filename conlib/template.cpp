#include "conlib/template.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "conlib/error_trap.h"

namespace conlib {

namespace {

// Longest numeric field: integer positions, point and decimals together.
constexpr int maxFieldChars = 24;
// Overflow by more than this many characters switches to the exponential form.
constexpr int plainOverflowLimit = 4;

// A number's magnitude as decimal digits: 0.d1d2d3... times 10^pointPos, i.e. pointPos digits
// stand before the decimal point (pointPos may be 0 or negative for small values).
struct Decimal {
    std::string digits;  // significant digits, the first non-zero ("0" for zero)
    int pointPos = 0;
    bool zero = true;
};

// A single is read as the shortest decimal that turns back into the same single: 2.345f reads
// as 2.345 (its binary value lies just below) and 123456.78f as 123456.78, as the user typed them.
Decimal toDecimal(Cents amount) {
    Decimal d;
    if (amount.count == 0) {
        d.digits = "0";
        return d;
    }
    const std::uint64_t magnitude = amount.count < 0 ? 0 - static_cast<std::uint64_t>(amount.count)
                                                     : static_cast<std::uint64_t>(amount.count);
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size()) - 2;
    d.zero = false;
    return d;
}

Decimal toDecimal(float value) {
    Decimal d;
    float mag = std::fabs(value);
    // Not produced by the programs; kept printable rather than undefined.
    if (std::isnan(mag)) mag = 0;
    if (std::isinf(mag)) mag = FLT_MAX;
    if (mag == 0) {
        d.digits = "0";
        return d;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific);
    // buf is "d[.ddd]e+XX".
    std::string s(buf, res.ptr);
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.pointPos = std::atoi(s.c_str() + e + 1) + 1;
    d.zero = false;
    return d;
}

// Adds one in the last place of a digit string; true when it carried out of the first digit
// (the string then reads "1000..." with one digit more).
bool incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The first count (>= 0) digits of d (zeros beyond its own), rounded half away from zero on the
// next one. A carry out of the first digit adds a digit in front, and pointPos follows it.
std::string roundedHead(const Decimal& d, int count, int& pointPos) {
    std::string digits = d.digits;
    if (digits.size() < static_cast<std::size_t>(count) + 1) digits.resize(count + 1, '0');
    std::string head = digits.substr(0, count);
    pointPos = d.pointPos;
    if (digits[count] >= '5' && incrementDigits(head)) ++pointPos;
    return head;
}

// The value rounded to `decimals` places: integer digits without leading zeros ("" for an
// integer part of 0) and exactly `decimals` decimal digits.
void fixedDigits(Decimal d, int decimals, std::string& intDigits, std::string& decDigits) {
    intDigits.clear();
    decDigits.assign(decimals, '0');
    if (d.zero) return;
    // Put leading zeros in front so at least the integer part is covered by the digit string.
    if (d.pointPos < 0) {
        d.digits.insert(0, static_cast<std::size_t>(-d.pointPos), '0');
        d.pointPos = 0;
    }
    int pointPos = 0;
    std::string head = roundedHead(d, d.pointPos + decimals, pointPos);
    intDigits = head.substr(0, pointPos);
    decDigits = head.substr(pointPos);
    std::size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? "" : intDigits.substr(firstNonZero);
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// "%" then the value laid out with the field's integer positions as digits before the point,
// its decimals after it and a two-digit exponent: the form for values far too wide.
std::string exponentialOverflow(const NumericField& f, const Decimal& d, bool negative) {
    int before = f.integerPositions - 1 - (f.floatingDollar ? 1 : 0);
    if (before < 0) before = 0;
    if (before + f.decimals == 0) before = 1;  // at least one significant digit
    int pointPos = 0;
    std::string head = roundedHead(d, before + f.decimals, pointPos);
    // A carry made one digit too many: it is a zero at the end.
    head.resize(static_cast<std::size_t>(before) + static_cast<std::size_t>(f.decimals));
    int exponent = pointPos - before;

    std::string out = "%";
    out += negative ? '-' : ' ';
    if (f.floatingDollar) out += '$';
    out += head.substr(0, before);
    if (f.point) out += '.' + head.substr(before);
    int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// The template's character at i, or 0 past its end.
char charAt(std::string_view tpl, std::size_t i) { return i < tpl.size() ? tpl[i] : '\0'; }

// A number field from i (at "#", ".#", "$$" or "**"): its positions, and i past it.
NumericField readNumericField(std::string_view tpl, std::size_t& i) {
    auto at = [&](std::size_t k) { return charAt(tpl, k); };
    NumericField f;
    if (tpl[i] == '*') {
        f.asteriskFill = true;
        f.integerPositions = 2;
        i += 2;
        if (at(i) == '$') {  // "**$": fill and a floating dollar
            f.floatingDollar = true;
            ++f.integerPositions;
            ++i;
        }
    } else if (tpl[i] == '$') {
        f.floatingDollar = true;
        f.integerPositions = 2;
        i += 2;
    }
    while (at(i) == '#' || at(i) == ',') {
        if (at(i) == ',') f.thousands = true;
        ++f.integerPositions;
        ++i;
    }
    if (at(i) == '.') {
        f.point = true;
        ++i;
        while (at(i) == '#') {
            ++f.decimals;
            ++i;
        }
    }
    return f;
}

}  // namespace

ParsedTemplate parseTemplate(std::string_view tpl) {
    ParsedTemplate parsed;
    auto addLiteral = [&](char c) {
        if (parsed.pieces.empty() || parsed.pieces.back().kind != TemplatePiece::Kind::Literal)
            parsed.pieces.push_back(TemplatePiece{});
        parsed.pieces.back().literal += c;
    };
    auto addField = [&](TemplatePiece&& piece) {
        parsed.pieces.push_back(std::move(piece));
        parsed.hasField = true;
    };
    auto at = [&](std::size_t k) { return charAt(tpl, k); };

    std::size_t i = 0;
    while (i < tpl.size()) {
        char c = tpl[i];
        bool dollars = c == '$' && at(i + 1) == '$';
        bool stars = c == '*' && at(i + 1) == '*';
        if (c == '#' || (c == '.' && at(i + 1) == '#') || dollars || stars) {
            NumericField f = readNumericField(tpl, i);
            if (f.integerPositions + (f.point ? 1 : 0) + f.decimals > maxFieldChars)
                parsed.fieldTooLong = true;
            TemplatePiece piece;
            piece.kind = TemplatePiece::Kind::Number;
            piece.number = f;
            addField(std::move(piece));
            continue;
        }
        if (c == '\\') {
            std::size_t j = i + 1;
            while (at(j) == ' ') ++j;
            if (at(j) == '\\') {
                TemplatePiece piece;
                piece.kind = TemplatePiece::Kind::FixedText;
                piece.width = static_cast<int>(j - i + 1);
                addField(std::move(piece));
                i = j + 1;
                continue;
            }
        }
        if (c == '&') {
            TemplatePiece piece;
            piece.kind = TemplatePiece::Kind::WholeText;
            addField(std::move(piece));
            ++i;
            continue;
        }
        addLiteral(c);
        ++i;
    }
    return parsed;
}

namespace {
// The sign follows the value, not its rounding: -0.001 shows as "-0.00".
std::string layOut(const NumericField& f, const Decimal& d, bool negative) {
    std::string intDigits, decDigits;
    fixedDigits(d, f.decimals, intDigits, decDigits);
    std::string intText = f.thousands ? groupThousands(intDigits) : intDigits;
    std::string front;
    if (negative) front += '-';
    if (f.floatingDollar) front += '$';
    std::string tail = f.point ? "." + decDigits : "";

    int needed = static_cast<int>(front.size() + intText.size());
    if (needed > f.integerPositions) {
        if (needed - f.integerPositions > plainOverflowLimit) return exponentialOverflow(f, d, negative);
        return "%" + front + intText + tail;
    }
    int fill = f.integerPositions - needed;
    // An integer part of 0 shows as "0" when a position is free for it.
    if (intDigits.empty() && fill > 0) {
        --fill;
        intText = "0";
    }
    return std::string(static_cast<std::size_t>(fill), f.asteriskFill ? '*' : ' ') + front + intText + tail;
}
}  // namespace

std::string formatNumberField(const NumericField& f, float value) {
    return layOut(f, toDecimal(value), value < 0);
}

std::string formatNumberField(const NumericField& f, Cents amount) {
    return layOut(f, toDecimal(amount), amount.count < 0);
}

namespace {
// The programs print the same few templates over and over (a report line per record): each is
// parsed once and kept, in a small table indexed by the template's hash.
const ParsedTemplate& parsedTemplate(std::string_view tpl) {
    struct Slot {
        bool used = false;
        std::string text;
        ParsedTemplate parsed;
    };
    static std::array<Slot, 64> slots;
    Slot& slot = slots[std::hash<std::string_view>{}(tpl) % slots.size()];
    if (!slot.used || slot.text != tpl) {
        slot.parsed = parseTemplate(tpl);
        slot.text = std::string(tpl);
        slot.used = true;
    }
    return slot.parsed;
}
}  // namespace

std::string formatTemplateRaw(std::string_view tpl, const Values& values, int& errorCode) {
    errorCode = 0;
    if (values.empty()) return "";
    const ParsedTemplate& parsed = parsedTemplate(tpl);
    if (!parsed.hasField || parsed.fieldTooLong) {
        errorCode = err::IllegalFunctionCall;
        return "";
    }
    using Kind = TemplatePiece::Kind;
    const auto& pieces = parsed.pieces;
    std::string out;
    std::size_t pos = 0;
    for (const Value& value : values) {
        // Literals up to the next field; past the end the template starts over.
        for (;;) {
            if (pos == pieces.size()) pos = 0;
            if (pieces[pos].kind != Kind::Literal) break;
            out += pieces[pos++].literal;
        }
        const TemplatePiece& field = pieces[pos++];
        if (field.kind == Kind::Number) {
            if (const float* number = std::get_if<float>(&value)) {
                out += formatNumberField(field.number, *number);
            } else if (const Cents* amount = std::get_if<Cents>(&value)) {
                out += formatNumberField(field.number, *amount);
            } else {
                errorCode = err::TypeMismatch;
                return "";
            }
        } else {
            const std::string* text = std::get_if<std::string>(&value);
            if (!text) {
                errorCode = err::TypeMismatch;
                return "";
            }
            if (field.kind == Kind::WholeText) {
                out += *text;
            } else {
                std::string cell = text->substr(0, static_cast<std::size_t>(field.width));
                cell.resize(static_cast<std::size_t>(field.width), ' ');
                out += cell;
            }
        }
        // Literals after the field, up to the following field or the end.
        while (pos < pieces.size() && pieces[pos].kind == Kind::Literal) out += pieces[pos++].literal;
    }
    return out;
}

std::string formatTemplate(std::string_view tpl, const Values& values, std::source_location loc) {
    std::string out;
    trapped(loc, [&] {
        int code = 0;
        out = formatTemplateRaw(tpl, values, code);
        return code;
    });
    return out;
}

void printTemplate(Channel ch, std::string_view tpl, const Values& values, Sep sep,
                   std::source_location loc) {
    std::string text = formatTemplate(tpl, values, loc);
    printWithoutRoomCheck(ch, text, sep, loc);
}

}  // namespace conlib
