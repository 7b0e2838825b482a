// Output templates: how fields are recognised, how numbers and texts are laid out in them, the
// walk over a list of values, and the errors (through the raw function and through the trap).
#include "conlib/template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/runtime.h"
#include "tests/support.h"

namespace {

using conlib::Value;
using conlib::Values;

// A parsed template in a compact notation: literals in quotes, "N<int>[.<dec>]" for a numeric
// field with "," (thousands), "$" (floating dollar) and "*" (asterisk fill) after it, "T<w>" for a
// fixed text field of width w, "&" for a whole text field.
std::string describe(const conlib::ParsedTemplate& parsed) {
    std::string out;
    for (const auto& p : parsed.pieces) {
        if (!out.empty()) out += ' ';
        switch (p.kind) {
        case conlib::TemplatePiece::Kind::Literal:
            out += '"' + p.literal + '"';
            break;
        case conlib::TemplatePiece::Kind::Number: {
            const auto& f = p.number;
            out += 'N' + std::to_string(f.integerPositions);
            if (f.point) out += '.' + (f.decimals ? std::to_string(f.decimals) : "");
            if (f.thousands) out += ',';
            if (f.floatingDollar) out += '$';
            if (f.asteriskFill) out += '*';
            break;
        }
        case conlib::TemplatePiece::Kind::FixedText:
            out += 'T' + std::to_string(p.width);
            break;
        case conlib::TemplatePiece::Kind::WholeText:
            out += '&';
            break;
        }
    }
    return out;
}

std::string format(std::string_view tpl, const Values& values, int& code) {
    code = -1;  // must be set on every call
    return conlib::formatTemplateRaw(tpl, values, code);
}

// ---------------------------------------------------------------------------------------------
// Recognition

struct ParseCase {
    const char* tpl;
    const char* parsed;
};

const ParseCase parseCases[] = {
    {"##,###.##", "N6.2,"},
    // A single "$" is a literal: the dollar stays at the left edge.
    {"$#,###.##", "\"$\" N5.2,"},
    {"$#,###,###.##", "\"$\" N9.2,"},
    {"$########,.##", "\"$\" N9.2,"},
    {"$$######,.##", "N9.2,$"},
    {"**######.##", "N8.2*"},
    {"**$##.##", "N5.2$*"},
    {"$$", "N2$"},
    {"**", "N2*"},
    {"#######,.##", "N8.2,"},
    {"#############,.##", "N14.2,"},
    {"###.##", "N3.2"},
    {"###", "N3"},
    // A point with no "#" after it still belongs to the field (D = 0).
    {"###.", "N3."},
    {".##", "N0.2"},
    // A comma right after the digits is one more integer position.
    {"##,", "N3,"},
    {"##.##.##", "N2.2 N0.2"},
    {"##) &", "N2 \") \" &"},
    {"##) & &", "N2 \") \" & \" \" &"},
    {"## - &", "N2 \" - \" &"},
    {"& &, &", "& \" \" & \", \" &"},
    {"Date: & &, &  ", "\"Date: \" & \" \" & \", \" & \"  \""},
    {"Total Rents                     ########,.##", "\"Total Rents                     \" N9.2,"},
    {"     ###", "\"     \" N3"},
    {" 1) Date:     \\        \\", "\" 1) Date:     \" T10"},
    {" Ledger Account:     \\ \\   \\                 \\ ", "\" Ledger Account:     \" T3 \"   \" T19 \" \""},
    {"\\\\", "T2"},
    {"\\ \\\\  \\", "T3 T4"},
    // Backslashes not closing a run of blanks are literals.
    {"\\ x\\", "\"\\ x\\\""},
    {"a\\   ", "\"a\\   \""},
    // Single "$", single "*", a point without "#", and "," outside a field are literals.
    {"$5 * a.b ,", "\"$5 * a.b ,\""},
    {", #", "\", \" N1"},
    {"", ""},
};

TEST(TemplateParse, RecognisesFieldsAndLiterals) {
    for (const auto& c : parseCases) {
        EXPECT_EQ(describe(conlib::parseTemplate(c.tpl)), c.parsed) << "template \"" << c.tpl << '"';
    }
}

TEST(TemplateParse, KnowsWhetherThereIsAnyField) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},    {"Hello", false}, {"$ * . \\x", false}, {"&", true},
        {"\\\\", true}, {"x.#", true},    {"$$", true},
    };
    for (auto [tpl, has] : cases)
        EXPECT_EQ(conlib::parseTemplate(tpl).hasField, has) << "template \"" << tpl << '"';
}

TEST(TemplateParse, NumericFieldOfMoreThan24CharactersIsTooLong) {
    const std::pair<std::string, bool> cases[] = {
        {std::string(24, '#'), false},
        {std::string(25, '#'), true},
        {std::string(21, '#') + ".##", false},  // 21 + point + 2 = 24
        {std::string(22, '#') + ".##", true},
        {"$$" + std::string(22, '#'), false},  // both "$" count
        {"**$" + std::string(22, '#'), true},
        {"." + std::string(23, '#'), false},
        {"." + std::string(24, '#'), true},
        {std::string(12, '#') + " " + std::string(12, '#'), false},  // two fields of 12
    };
    for (const auto& [tpl, tooLong] : cases)
        EXPECT_EQ(conlib::parseTemplate(tpl).fieldTooLong, tooLong) << "template \"" << tpl << '"';
}

// ---------------------------------------------------------------------------------------------
// Numbers written into a field

struct NumberCase {
    const char* tpl;
    float value;
    const char* out;
};

const NumberCase numberCases[] = {
    // The programs' templates.
    {"##,###.##", 1234.5f, " 1,234.50"},
    {"##,###.##", -12.5f, "   -12.50"},
    {"##,###.##", 123456.7f, "%123,456.70"},
    {"##,###.##", 0.0f, "     0.00"},
    {"##,###.##", 0.5f, "     0.50"},
    {"$#,###.##", 12.5f, "$   12.50"},
    {"#######,.##", 123456.78f, " 123,456.78"},
    {"$$######,.##", 1234.56f, "   $1,234.56"},
    {"**######.##", 123.45f, "*****123.45"},
    {"###.##", 100.0f, "100.00"},
    {"$#,###.##", 5.0f, "$    5.00"},
    {"$#,###,###.##", 1234567.5f, "$1,234,567.50"},
    {"#############,.##", 12345678.0f, "    12,345,678.00"},
    {"########,.##", 0.01f, "        0.01"},
    // Rounding half away from zero on the value's decimal digits.
    {"##.##", 2.345f, " 2.35"},
    {"##.##", -2.345f, "-2.35"},
    {"##.##", 2.344f, " 2.34"},
    {"##.##", 0.005f, " 0.01"},
    {"##.##", 0.004f, " 0.00"},
    {"##.##", 1e-10f, " 0.00"},
    {"###", 2.5f, "  3"},
    {"###", -2.5f, " -3"},
    {"###", 2.4f, "  2"},
    {"##,###.##", 0.999f, "     1.00"},
    {"##,###.##", 99.995f, "   100.00"},
    // The sign follows the value even when it rounds to 0.
    {"##.##", -0.001f, "-0.00"},
    // Integer part 0: a "0" before the point while a position is free, none otherwise.
    {"##.##", 0.5f, " 0.50"},
    {"##.##", -0.5f, "-0.50"},
    {"#.##", -0.5f, "-.50"},
    {".##", 0.5f, ".50"},
    {"###", 0.0f, "  0"},
    {"##", 0.4f, " 0"},
    {"**##", 0.0f, "***0"},
    {"$$##.##", 0.25f, "  $0.25"},
    // A point with no decimals.
    {"###.", 7.0f, "  7."},
    {"###.", 7.5f, "  8."},
    // Thousands separators count digits from the right, wherever the commas stood.
    {"##,###", 999.0f, "   999"},
    {"##,###", 1000.0f, " 1,000"},
    {"#,###,###", 1234567.0f, "1,234,567"},
    // Fill, sign and dollar in that order.
    {"**######.##", -5.0f, "******-5.00"},
    {"**$##.##", 5.0f, "***$5.00"},
    {"$$######,.##", -1234.56f, "  -$1,234.56"},
    // Plain overflow: "%" and the whole value, up to 4 characters beyond the field.
    {"#,###.##", 9999.999f, "%10,000.00"},
    {"#,###.##", -1234.5f, "%-1,234.50"},
    {"$$##.##", -1234.5f, "%-$1234.50"},
    {"##", 999999.0f, "%999999"},
    {".##", -0.5f, "%-.50"},
    {"##.##", 100.0f, "%100.00"},
    // Exponential overflow: more than 4 characters beyond the field.
    {"##,###.##", 123456789.0f, "% 12345.68E+04"},
    {"##,###.##", -123456789.0f, "%-12345.68E+04"},
    {"##", 9999999.0f, "% 1E+07"},
    {"###", 12345678.0f, "% 12E+06"},
    {"$$##.##", 12345678.0f, "% $12.35E+06"},
    {"##.##", 9999999.0f, "% 1.00E+07"},  // rounding to 3 digits carries
    {"##.##", 999999.9f, "%999999.90"},   // exactly 4 beyond: still the plain form
};

TEST(TemplateNumber, LaysOutNumbersInFields) {
    for (const auto& c : numberCases) {
        int code = 0;
        EXPECT_EQ(format(c.tpl, {c.value}, code), c.out) << "template \"" << c.tpl << "\" value " << c.value;
        EXPECT_EQ(code, 0) << "template \"" << c.tpl << "\" value " << c.value;
    }
}

TEST(TemplateNumber, OutputIsAsLongAsTheFieldUnlessItOverflows) {
    for (const auto& c : numberCases) {
        std::string out = c.out;
        auto parsed = conlib::parseTemplate(c.tpl);
        ASSERT_EQ(parsed.pieces.back().kind, conlib::TemplatePiece::Kind::Number) << c.tpl;
        const auto& f = parsed.pieces.back().number;
        std::size_t fieldChars =
            static_cast<std::size_t>(f.integerPositions + (f.point ? 1 : 0) + f.decimals);
        std::size_t lead = parsed.pieces.size() == 2 ? parsed.pieces[0].literal.size() : 0;
        if (out.find('%') == std::string::npos)
            EXPECT_EQ(out.size(), lead + fieldChars) << c.tpl << " " << c.value;
        else
            EXPECT_GT(out.size(), lead + fieldChars) << c.tpl << " " << c.value;
    }
}

// Every amount of cents a single can tell apart (up to 99,999.99) shows as it was typed.
TEST(TemplateNumber, AmountsShowTheCentsTheyWereTypedWith) {
    const auto field = conlib::parseTemplate("##,###.##").pieces.at(0).number;
    int failures = 0;
    for (long cents = 0; cents < 10000000 && failures < 5; cents += 11) {
        long units = cents / 100;
        std::string digits = std::to_string(units);
        if (units >= 1000) digits.insert(digits.size() - 3, ",");
        std::string frac = std::to_string(100 + cents % 100).substr(1);
        for (int sign : {1, -1}) {
            if (sign < 0 && cents == 0) continue;
            std::string number = (sign < 0 ? "-" : "") + digits + "." + frac;
            std::string expected =
                number.size() > 9 ? "%" + number : std::string(9 - number.size(), ' ') + number;
            float value = static_cast<float>(sign * cents) / 100.0f;
            std::string got = conlib::formatNumberField(field, value);
            if (got != expected) {
                ++failures;
                ADD_FAILURE() << "cents " << sign * cents << ": \"" << got << "\" instead of \"" << expected
                              << '"';
            }
        }
    }
}

// An amount in cents fills a numeric field as a single does, and keeps every cent however
// large it is: where a single would show 858,598.25 for 858,596.68.
TEST(TemplateNumber, AmountsInCentsAreExact) {
    struct Case {
        const char* tpl;
        std::int64_t cents;
        const char* out;
    };
    const Case cases[] = {
        {"$########,.##", 85859668, "$  858,596.68"},
        {"$$######,.##", -155, "      -$1.55"},
        {"###,###.##", 99999999, "999,999.99"},
        {"###,###.##", 1, "      0.01"},
        {"###,###.##", -1, "     -0.01"},
        {"###,###.##", 0, "      0.00"},
        {"########,.##", 91234567, "  912,345.67"},
        {"**######.##", 7777777, "***77777.77"},
        {"##.#", 1255, "12.6"},
        {"##.#", -1245, "%-12.5"},
        {"##", 123456789, "% 1E+06"},
        {"##.##", 1234567890123, "% 1.23E+10"},
        {"#,###,###,###.##", 9999999999999, "%99,999,999,999.99"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conlib::formatTemplate(c.tpl, {conlib::Cents{c.cents}}), c.out) << c.tpl << " " << c.cents;
    }
    // Where a single holds the amount exactly, both show the same.
    for (std::int64_t cents = -10000000; cents <= 10000000; cents += 3137) {
        const float single = static_cast<float>(static_cast<double>(cents) / 100.0);
        EXPECT_EQ(conlib::formatTemplate("$$###,###.##", {conlib::Cents{cents}}),
                  conlib::formatTemplate("$$###,###.##", {single}))
            << cents;
    }
    // In a template among texts and singles.
    EXPECT_EQ(conlib::formatTemplate("& $#,###.## ##", {std::string("TOTAL"), conlib::Cents{123456}, 7.0f}),
              "TOTAL $1,234.56  7");
}

// The nearest cent of a stored single, and of what no record should hold.
TEST(TemplateNumber, NearestCentOfASingle) {
    const std::pair<float, std::int64_t> cases[] = {{12.35f, 1235},
                                                    {-12.35f, -1235},
                                                    {0.0051f, 1},
                                                    {99999.99f, 9999999},
                                                    {131071.99f, 13107199},
                                                    {0, 0},
                                                    {1e30f, conlib::maxCents},
                                                    {-1e30f, -conlib::maxCents},
                                                    {std::nanf(""), 0}};
    for (auto [single, cents] : cases) EXPECT_EQ(conlib::nearestCent(single).count, cents) << single;
}

TEST(TemplateNumber, WriterWorksFromTheParsedField) {
    conlib::NumericField money;
    money.integerPositions = 6;
    money.decimals = 2;
    money.point = true;
    money.thousands = true;
    EXPECT_EQ(conlib::formatNumberField(money, 1234.5f), " 1,234.50");
    money.asteriskFill = true;
    EXPECT_EQ(conlib::formatNumberField(money, 1234.5f), "*1,234.50");
    money.floatingDollar = true;
    EXPECT_EQ(conlib::formatNumberField(money, 1234.5f), "$1,234.50");
    EXPECT_EQ(conlib::formatNumberField(money, 12.5f), "***$12.50");
}

// ---------------------------------------------------------------------------------------------
// Texts and the walk over the values

struct WalkCase {
    const char* tpl;
    Values values;
    const char* out;
};

const std::string date = "03-15-1991";

const WalkCase walkCases[] = {
    {"##) &", {5.0f, std::string("RENT")}, " 5) RENT"},
    {"##) & &", {12.0f, std::string("OFFICE"), std::string("RENT")}, "12) OFFICE RENT"},
    {"& &, &", {std::string("MARCH"), std::string("7"), std::string("1985")}, "MARCH 7, 1985"},
    {"Date: & &, &  ",
     {std::string("MARCH"), std::string("7"), std::string("1985")},
     "Date: MARCH 7, 1985  "},
    {"This routine will DELETE & DATA", {std::string("CHECK")}, "This routine will DELETE CHECK DATA"},
    // Fixed text fields: cut or padded to their width.
    {" 1) Date:     \\        \\", {date}, " 1) Date:     03-15-1991"},
    {"[\\        \\]", {std::string("")}, "[          ]"},
    {"[\\        \\]", {std::string("ABCDEFGHIJKLMNOPQRSTUVWXY")}, "[ABCDEFGHIJ]"},
    {"[\\        \\]", {std::string("SHORT")}, "[SHORT     ]"},
    {"[\\\\]", {std::string("ABC")}, "[AB]"},
    {"[\\\\]", {std::string("X")}, "[X ]"},
    {" Ledger Account:     \\ \\   \\                 \\ ",
     {std::string("1234"), std::string("OFFICE SUPPLIES")},
     " Ledger Account:     123   OFFICE SUPPLIES     "},
    // A whole text field takes the text as it is, also an empty one.
    {"[&]", {std::string("")}, "[]"},
    {"[&]",
     {std::string("A TEXT LONGER THAN ANY FIELD OF THE TEMPLATE")},
     "[A TEXT LONGER THAN ANY FIELD OF THE TEMPLATE]"},
    // More values than fields: the template starts over, literals included.
    {"Item ##;", {1.0f, 2.0f, 3.0f}, "Item  1;Item  2;Item  3;"},
    {"##,###.##", {1234.5f, -12.5f, 0.0f}, " 1,234.50   -12.50     0.00"},
    {"## - &", {3.0f, std::string("ONE"), 4.0f, std::string("TWO")}, " 3 - ONE 4 - TWO"},
    {"<\\ \\>", {std::string("A"), std::string("BCDE")}, "<A  ><BCD>"},
    // After the last value the output ends before the next field.
    {"## and ## end", {1.0f}, " 1 and "},
    {"& &, &", {std::string("MARCH")}, "MARCH "},
    // Nothing to format: nothing written.
    {"##) &", {}, ""},
    {"", {}, ""},
};

TEST(TemplateWalk, FillsValuesInOrder) {
    for (const auto& c : walkCases) {
        int code = 0;
        EXPECT_EQ(format(c.tpl, c.values, code), c.out) << "template \"" << c.tpl << '"';
        EXPECT_EQ(code, 0) << "template \"" << c.tpl << '"';
    }
}

// ---------------------------------------------------------------------------------------------
// Errors

struct ErrorCase {
    std::string tpl;
    Values values;
    int code;
};

const ErrorCase errorCases[] = {
    {"", {1.0f}, 5},
    {"", {std::string("A")}, 5},
    {"Hello", {1.0f}, 5},
    {"$ * . \\ x", {std::string("A")}, 5},
    {std::string(25, '#'), {1.0f}, 5},
    {std::string(22, '#') + ".##", {1.0f}, 5},
    {"## " + std::string(30, '#'), {1.0f}, 5},
    {"##", {std::string("X")}, 13},
    {"&", {1.0f}, 13},
    {"\\  \\", {1.0f}, 13},
    {"##) &", {5.0f, 6.0f}, 13},
    {"##) &", {std::string("RENT"), std::string("5")}, 13},
    {"##", {1.0f, 2.0f, std::string("3")}, 13},
};

TEST(TemplateErrors, ReportsErrorNumberAndNoText) {
    for (const auto& c : errorCases) {
        int code = 0;
        EXPECT_EQ(format(c.tpl, c.values, code), "") << "template \"" << c.tpl << '"';
        EXPECT_EQ(code, c.code) << "template \"" << c.tpl << '"';
    }
}

TEST(TemplateErrors, LongestAllowedFieldFormats) {
    int code = 0;
    EXPECT_EQ(format(std::string(21, '#') + ".##", {5.0f}, code), std::string(20, ' ') + "5.00");
    EXPECT_EQ(code, 0);
}

TEST(TemplateErrors, ValueTooWideIsNotAnError) {
    int code = 0;
    EXPECT_EQ(format("#", {123456789.0f}, code), "% 1E+08");
    EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------------------------------------
// Through the trap and onto a channel

class TemplateTrapTest : public testing_support::LibraryTest {};

TEST_F(TemplateTrapTest, FormatReturnsTheText) {
    EXPECT_EQ(conlib::formatTemplate("##) &", {5.0f, std::string("RENT")}), " 5) RENT");
}

TEST_F(TemplateTrapTest, MismatchWithoutHandlerEndsTheProgram) {
    try {
        conlib::formatTemplate("##", {std::string("X")});
        FAIL() << "no error raised";
    } catch (const conlib::ProgramEnd& end) {
        EXPECT_EQ(end.reason, conlib::EndReason::Fatal);
        EXPECT_EQ(end.message.rfind("Type mismatch", 0), 0u) << end.message;
    }
}

TEST_F(TemplateTrapTest, NoFieldWithoutHandlerEndsTheProgram) {
    try {
        conlib::formatTemplate("Hello", {1.0f});
        FAIL() << "no error raised";
    } catch (const conlib::ProgramEnd& end) {
        EXPECT_EQ(end.reason, conlib::EndReason::Fatal);
        EXPECT_EQ(end.message.rfind("Illegal function call", 0), 0u) << end.message;
    }
}

TEST_F(TemplateTrapTest, HandlerSeesTheErrorAndCanResume) {
    int seen = 0;
    conlib::setErrorHandler([&] {
        seen = conlib::errorNumber();
        conlib::resumeAt(7);
    });
    try {
        conlib::formatTemplate("&", {1.0f});
        FAIL() << "no jump";
    } catch (const conlib::ResumeAt& jump) {
        EXPECT_EQ(jump.place, 7);
    }
    EXPECT_EQ(seen, 13);
}

TEST_F(TemplateTrapTest, RetryFormatsAgain) {
    Values values{std::string("X")};
    int calls = 0;
    conlib::setErrorHandler([&] {
        ++calls;
        values[0] = 5.0f;  // the handler puts things right, then the operation runs again
        conlib::retryFailed();
    });
    EXPECT_EQ(conlib::formatTemplate("##!", values), " 5!");
    EXPECT_EQ(calls, 1);
}

TEST_F(TemplateTrapTest, PrintsOnTheScreen) {
    conlib::printTemplate("Balance: ##,###.##", {1234.5f});
    conlib::printTemplate("##) &", {5.0f, std::string("RENT")}, conlib::Sep::RunOn);
    const auto& s = conlib::screen();
    EXPECT_EQ(s.rowText(1), "Balance:  1,234.50");
    EXPECT_EQ(s.rowText(2), " 5) RENT");
    EXPECT_EQ(s.row, 2);
    EXPECT_EQ(s.col, 9);
}

TEST_F(TemplateTrapTest, PrintsOnThePrinter) {
    conlib::printTemplate(conlib::printerChannel, "Total Rents ########,.##", {1500.0f});
    conlib::printTemplate(conlib::printerChannel, "##) &", {5.0f, std::string("RENT")}, conlib::Sep::RunOn);
    EXPECT_EQ(testing_support::readFile(settings.printer), "Total Rents     1,500.00\r\n 5) RENT");
}

TEST_F(TemplateTrapTest, FailedPrintWritesNothing) {
    EXPECT_THROW(conlib::printTemplate(conlib::printerChannel, "&", {1.0f}), conlib::ProgramEnd);
    EXPECT_EQ(testing_support::readFile(settings.printer), "");
}

}  // namespace
