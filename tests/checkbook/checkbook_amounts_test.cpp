// Amounts rounded to cents, written out in words, and dates spelled out for checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "checkbook/screens/balance.h"
#include "checkbook/screens/check_printing.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook;
using testing_support::readFile;

namespace {

class Amounts : public testing_support::LibraryTest {
protected:
    CheckbookState st;
    std::size_t printed = 0;
    void SetUp() override { LibraryTest::SetUp(); }
    // What reached the printer since the last call.
    std::string newOutput() {
        std::string all = readFile(dir.file("LPT1.PRN"));
        std::string fresh = all.substr(printed);
        printed = all.size();
        return fresh;
    }
    // The words line of a check for amount, as the printer receives it.
    std::string wordsLine(float amount) {
        amountInWords(amount);
        printText(printerChannel, "");
        return newOutput();
    }
};

const std::string from11(10, ' ');
const std::string voidText = "*****VOID*****VOID*****VOID*****";

}  // namespace

TEST(RoundToCents, RoundsToTheNearestCentWithHalfCentsUpInSinglePrecision) {
    struct Case {
        float amount, expected;
    };
    const Case cases[] = {
        {12.344f, 12.34f},     {12.346f, 12.35f},      {7, 7},
        {-1.004f, -1.00f},     {-1.006f, -1.01f},      {12.345f, 12.35f},
        {0.005f, 0.01f},       {-0.005f, 0},           {0, 0},
        {1234.564f, 1234.56f}, {65535.99f, 65535.99f}, {0.994f, 0.99f},
        {2.675f, 2.68f},       {100000, 100000},
    };
    for (const auto& c : cases) EXPECT_EQ(roundToCents(c.amount), c.expected) << c.amount;
}

TEST(RoundToCents, LargeAmountsKeepTheCentsTheyWereTypedWith) {
    // Scaling such a single by 100 in single precision would put a cent on them (and make
    // 99,999.99 a void check of 100,000.00).
    const std::pair<float, float> cases[] = {
        {65536.02f, 65536.02f}, {90000.01f, 90000.01f}, {99999.99f, 99999.99f},
        {65536.01f, 65536.01f}, {9999.995f, 10000.0f},  {-65536.02f, -65536.02f},
    };
    for (auto [typed, kept] : cases) EXPECT_EQ(roundToCents(typed), kept) << typed;
}

TEST(RoundToCents, EveryAmountTypedWithThreeDecimalsGoesToItsNearestCent) {
    for (int cents = -300000; cents <= 300000; cents += 7) {
        for (int third = 0; third <= 9; ++third) {
            int magnitude = std::abs(cents);
            char typed[32], expected[32];
            std::snprintf(typed, sizeof typed, "%s%d.%02d%d", cents < 0 ? "-" : "", magnitude / 100,
                          magnitude % 100, third);
            // Half a cent goes to the larger value.
            int nearest = cents < 0 ? (third > 5 ? magnitude + 1 : magnitude)
                                    : (third >= 5 ? magnitude + 1 : magnitude);
            std::snprintf(expected, sizeof expected, "%s%d.%02d", cents < 0 && nearest ? "-" : "",
                          nearest / 100, nearest % 100);
            EXPECT_EQ(roundToCents(std::strtof(typed, nullptr)), std::strtof(expected, nullptr)) << typed;
        }
    }
}

TEST_F(Amounts, RoundToCentsOfAnythingButANumberIsAnOverflow) {
    EXPECT_EQ(testing_support::errorFrom([] { roundToCents(std::numeric_limits<float>::infinity()); }), 6);
    EXPECT_EQ(testing_support::errorFrom([] { roundToCents(std::numeric_limits<float>::quiet_NaN()); }), 6);
    EXPECT_EQ(testing_support::errorFrom([] { roundToCents(1e37f); }), 0);
    EXPECT_EQ(roundToCents(3.4e38f), 3.4e38f);
}

TEST_F(Amounts, WordsUpTo99) {
    struct Case {
        int n;
        const char* words;
    };
    const Case cases[] = {
        {45, "FORTY-FIVE "},   {20, "TWENTY "},   {30, "THIRTY "},      {7, "SEVEN "},
        {1, "ONE "},           {19, "NINETEEN "}, {21, "TWENTY-ONE "},  {29, "TWENTY-NINE "},
        {39, "THIRTY-NINE "},  {50, "FIFTY "},    {67, "SIXTY-SEVEN "}, {78, "SEVENTY-EIGHT "},
        {83, "EIGHTY-THREE "}, {90, "NINETY "},   {99, "NINETY-NINE "}, {11, "ELEVEN "},
        {10, "TEN "},          {12, "TWELVE "},
    };
    for (const auto& c : cases) {
        wordsUpTo99(c.n);
        printText(printerChannel, "");
        EXPECT_EQ(newOutput(), c.words + std::string("\r\n")) << c.n;
    }
}

TEST_F(Amounts, AmountInWordsFollowsTheExamples) {
    struct Case {
        float amount;
        std::string line;  // without the line end
    };
    const Case cases[] = {
        {1234.56f, from11 + "ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND 56 CENTS"},
        {20.01f, from11 + "TWENTY DOLLARS AND 1 CENT"},
        {1.00f, from11 + "ONE DOLLAR "},
        {0.45f, from11 + "DOLLARS  45 CENTS"},
        {5000.00f, from11 + "FIVE THOUSAND DOLLARS "},
        {1000.00f, from11 + "ONE THOUSAND DOLLARS "},
        {1001.00f, from11 + "ONE THOUSAND ONE DOLLAR "},
        {100.00f, from11 + "ONE HUNDRED DOLLARS "},
        {101.00f, from11 + "ONE HUNDRED ONE DOLLAR "},
        {99.99f, from11 + "NINETY-NINE DOLLARS AND 99 CENTS"},
        {0.01f, from11 + "DOLLARS  1 CENT"},
        {12.345f, from11 + "TWELVE DOLLARS AND 35 CENTS"},
        {2.00f, from11 + "TWO DOLLARS "},
        {21.50f, from11 + "TWENTY-ONE DOLLARS AND 50 CENTS"},
        {1.01f, from11 + "ONE DOLLAR AND 1 CENT"},
        {0.004f, voidText},  // rounds to 0
        {20000.00f, from11 + "TWENTY THOUSAND DOLLARS "},
        {12345.67f, from11 + "TWELVE THOUSAND THREE HUNDRED FORTY-FIVE DOLLARS AND 67 CENTS"},
    };
    for (const auto& c : cases) EXPECT_EQ(wordsLine(c.amount), c.line + "\r\n") << c.amount;
}

TEST_F(Amounts, AmountsOfZeroOrLessAndFromAHundredThousandAreVoid) {
    struct Case {
        float amount;
        std::string line;
    };
    const Case cases[] = {
        {0, voidText},
        {-5.00f, voidText},
        {-0.01f, voidText},
        {100000.00f, from11 + voidText},
        {250000.00f, from11 + voidText},
        {1e20f, from11 + voidText},
    };
    for (const auto& c : cases) EXPECT_EQ(wordsLine(c.amount), c.line + "\r\n") << c.amount;
}

TEST_F(Amounts, NinetyNineThousandOddDollarsAreWrittenOutNotVoidedOrLost) {
    // A single near 100,000 is coarser than the half-cent allowance: x999.99 must not be
    // counted a thousand too high (which left a negative rest to write out).
    struct Case {
        float amount;
        std::string line;
    };
    const Case cases[] = {
        {65999.99f, from11 + "SIXTY-FIVE THOUSAND NINE HUNDRED NINETY-NINE DOLLARS AND 99 CENTS"},
        {99999.98f, from11 + "NINETY-NINE THOUSAND NINE HUNDRED NINETY-NINE DOLLARS AND 98 CENTS"},
        {99999.99f, from11 + "NINETY-NINE THOUSAND NINE HUNDRED NINETY-NINE DOLLARS AND 99 CENTS"},
        {70999.99f, from11 + "SEVENTY THOUSAND NINE HUNDRED NINETY-NINE DOLLARS AND 99 CENTS"},
        {66000.00f, from11 + "SIXTY-SIX THOUSAND DOLLARS "},
    };
    for (const auto& c : cases) EXPECT_EQ(wordsLine(c.amount), c.line + "\r\n") << c.amount;
}

TEST_F(Amounts, WordsThatWouldReachTheEightiethColumnArePrintedCompressed) {
    // A printer line ends at its 80th character: the longest amounts take 80 and 81 columns
    // and go in compressed print (SI ... DC2), the next longest stay as they are.
    struct Case {
        float amount;
        std::string line;
    };
    const Case cases[] = {
        {73373.73f, from11 + "\x0fSEVENTY-THREE THOUSAND THREE HUNDRED SEVENTY-THREE DOLLARS AND 73 "
                             "CENTS\x12"},
        {77777.77f, from11 + "\x0fSEVENTY-SEVEN THOUSAND SEVEN HUNDRED SEVENTY-SEVEN DOLLARS AND 77 "
                             "CENTS\x12"},
        {77777.07f, from11 + "\x0fSEVENTY-SEVEN THOUSAND SEVEN HUNDRED SEVENTY-SEVEN DOLLARS AND 7 "
                             "CENTS\x12"},
        {77767.77f, from11 + "SEVENTY-SEVEN THOUSAND SEVEN HUNDRED SIXTY-SEVEN DOLLARS AND 77 CENTS"},
    };
    for (const auto& c : cases) EXPECT_EQ(wordsLine(c.amount), c.line + "\r\n") << c.amount;
    // The printer's own line end is back for what follows.
    printText(printerChannel, std::string(85, 'X'));
    EXPECT_EQ(newOutput(), std::string(80, 'X') + "\r\n" + std::string(5, 'X') + "\r\n");
}

TEST_F(Amounts, FormatDateLineSpellsTheMonthAndDropsTheDaysLeadingZero) {
    struct Case {
        const char* date;
        const char* shown;
        const char* month;
        const char* day;
        const char* year;
    };
    const Case cases[] = {
        {"03-05-1986", "Date: MARCH 5, 1986", "MARCH", "5", "1986"},
        {"12-25-1986", "Date: DECEMBER 25, 1986", "DECEMBER", "25", "1986"},
        {"01-05-1987", "Date: JANUARY 5, 1987", "JANUARY", "5", "1987"},
        {"02-10-1990", "Date: FEBRUARY 10, 1990", "FEBRUARY", "10", "1990"},
        {"04-30-1991", "Date: APRIL 30, 1991", "APRIL", "30", "1991"},
        {"05-01-1991", "Date: MAY 1, 1991", "MAY", "1", "1991"},
        {"06-20-1991", "Date: JUNE 20, 1991", "JUNE", "20", "1991"},
        {"07-04-1991", "Date: JULY 4, 1991", "JULY", "4", "1991"},
        {"08-15-1991", "Date: AUGUST 15, 1991", "AUGUST", "15", "1991"},
        {"09-09-1991", "Date: SEPTEMBER 9, 1991", "SEPTEMBER", "9", "1991"},
        {"10-31-1991", "Date: OCTOBER 31, 1991", "OCTOBER", "31", "1991"},
        {"11-11-1991", "Date: NOVEMBER 11, 1991", "NOVEMBER", "11", "1991"},
        // Not a month: the name of the call before stays.
        {"13-01-1992", "Date: NOVEMBER 1, 1992", "NOVEMBER", "1", "1992"},
        {"00-07-1993", "Date: NOVEMBER 7, 1993", "NOVEMBER", "7", "1993"},
        // A blank before the day counts like a zero.
        {"12- 8-1986", "Date: DECEMBER 8, 1986", "DECEMBER", "8", "1986"},
    };
    for (const auto& c : cases) {
        clearScreen();
        placeCursor(5, 50, 0);
        const CheckDate d = formatDateLine(st, c.date);
        EXPECT_EQ(screen().rowText(5), std::string(49, ' ') + c.shown) << c.date;
        EXPECT_EQ(screen().col, 50 + static_cast<int>(std::string(c.shown).size()) + 2) << c.date;
        EXPECT_EQ(d.monthName, c.month) << c.date;
        EXPECT_EQ(d.dayText, c.day) << c.date;
        EXPECT_EQ(d.yearText, c.year) << c.date;
    }
}

TEST_F(Amounts, FormatDateLineOfTheFirstCallWithNoMonthShowsNoName) {
    placeCursor(1, 1, 0);
    formatDateLine(st, "13-05-1986");
    EXPECT_EQ(screen().rowText(1), "Date:  5, 1986");
    // A text too short to be a date shows what it has instead of failing.
    placeCursor(2, 1, 0);
    formatDateLine(st, "");
    EXPECT_EQ(screen().rowText(2), "Date:  ,");
}
