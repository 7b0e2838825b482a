// Output templates: "##,###.##", "$$######,.##", "**######.##", "\   \", "&" and literals,
// into which values are filled in order.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "conlib/channel.h"
#include "conlib/values.h"

namespace conlib {

// The text of the values filled into the template (errors 5 and 13 through the trap).
std::string formatTemplate(std::string_view tpl, const Values& values,
                           std::source_location loc = std::source_location::current());
// Formats and prints on a channel; EndLine or RunOn.
void printTemplate(Channel ch, std::string_view tpl, const Values& values, Sep sep = Sep::EndLine,
                   std::source_location loc = std::source_location::current());
// On the screen.
inline void printTemplate(std::string_view tpl, const Values& values, Sep sep = Sep::EndLine,
                          std::source_location loc = std::source_location::current()) {
    printTemplate(screenChannel, tpl, values, sep, loc);
}

// The formatting without the trap: the text, or the error number (5 or 13) in errorCode.
std::string formatTemplateRaw(std::string_view tpl, const Values& values, int& errorCode);

// The parsed form of a template, kept apart from the writing so that the recognition of fields
// and the layout of numbers can each be checked on their own.
struct NumericField {
    int integerPositions = 0;     // characters before the point: "#", ",", and "$$"/"**"/"**$"
    int decimals = 0;             // "#" after the point
    bool point = false;           // the field has a "."
    bool thousands = false;       // a "," before the point: digits grouped by three
    bool floatingDollar = false;  // "$" printed just before the first digit
    bool asteriskFill = false;    // unused leading positions show "*" instead of blanks
    bool operator==(const NumericField&) const = default;
};

struct TemplatePiece {
    enum class Kind { Literal, Number, FixedText, WholeText };
    Kind kind = Kind::Literal;
    std::string literal;  // Literal: the characters as written (adjacent ones joined)
    NumericField number;  // Number
    int width = 0;        // FixedText: characters the text takes (blanks between "\" + 2)
};

struct ParsedTemplate {
    std::vector<TemplatePiece> pieces;
    bool hasField = false;
    bool fieldTooLong = false;  // a numeric field of more than 24 characters (error 5)
};

// Splits a template into literal runs and fields, left to right.
ParsedTemplate parseTemplate(std::string_view tpl);
// A number laid out in a numeric field; "%" and the wider form when it does not fit.
std::string formatNumberField(const NumericField& field, float value);
// The same for an amount, its cents exact however large it is.
std::string formatNumberField(const NumericField& field, Cents amount);

}  // namespace conlib
