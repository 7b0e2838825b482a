#include <gtest/gtest.h>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/keys.h"
#include "tests/support.h"

using namespace conlib;
using testing_support::LibraryTest;

struct NumberCase {
    float value;
    const char* text;
};

TEST(NumberText, SevenDigitsNoLeadingZeroExponentWhenNeeded) {
    const NumberCase cases[] = {
        {0, " 0"},
        {80, " 80"},
        {12, " 12"},
        {12.5f, " 12.5"},
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {-3, "-3"},
        {1234567, " 1234567"},
        {12345678, " 1.234568E+07"},
        {10000000, " 1E+07"},
        {0.1f, " .1"},
        {1234.56f, " 1234.56"},
        {1e-7f, " .0000001"},
        {1.5e-8f, " 1.5E-08"},
        {-9999999, "-9999999"},
        {3.402823e38f, " 3.402823E+38"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

class ConsoleTest : public LibraryTest {};

TEST_F(ConsoleTest, PollKeyIsEmptyWhenNothingWaitsAndDeliversExtendedCodes) {
    EXPECT_EQ(pollKey(), "");
    typeKeys("{Shift-F1}{F10}");
    EXPECT_EQ(pollKey(), std::string("\0\x54", 2));
    EXPECT_EQ(pollKey(), std::string("\0\x44", 2));  // F10 with no soft-key text
}

TEST_F(ConsoleTest, SoftKeyTextIsDeliveredOneCharacterPerPollAndCutTo15) {
    setSoftKey(3, "L");
    setSoftKey(1, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(softKey(1), "ABCDEFGHIJKLMNO");
    typeKeys("{F3}{F1}x");
    EXPECT_EQ(pollKey(), "L");
    std::string got;
    for (int i = 0; i < 15; ++i) got += pollKey();
    EXPECT_EQ(got, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(pollKey(), "x");  // Caps Lock not forced
}

TEST_F(ConsoleTest, ForcedCapsLockTurnsTypedLettersIntoCapitals) {
    setCapsLock(true);
    typeKeys("p1");
    EXPECT_EQ(waitKey(), "P");
    EXPECT_EQ(waitKey(), "1");
}

TEST_F(ConsoleTest, CtrlCPrintsBreakOnANewLineAndEnds) {
    placeCursor(3, 10, 0);
    typeKeys("{Ctrl-C}");
    try {
        waitKey();
        FAIL() << "program went on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.reason, EndReason::Break);
    }
    EXPECT_EQ(screen().rowText(4), "*Break*");
}

TEST_F(ConsoleTest, ArgumentsOutOfRangeAreError5) {
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"row 0", [] { placeCursor(0, 1, 0); }},      {"row 26", [] { placeCursor(26, 1, 0); }},
        {"column 81", [] { placeCursor(1, 81, 0); }}, {"cursor flag 2", [] { placeCursor(1, 1, 2); }},
        {"colour 32", [] { setColor(32); }},          {"background 8", [] { setColor(7, 8); }},
        {"width 60", [] { setScreenWidth(60); }},     {"soft key 11", [] { setSoftKey(11, "x"); }},
        {"soft key 0", [] { setSoftKey(0, "x"); }},   {"repeat 256", [] { repeatChar(256, 32); }},
        {"code 256", [] { repeatChar(1, 256); }},     {"blank row 0", [] { blankRow(0); }},
        {"blank row 26", [] { blankRow(26); }},
    };
    for (const auto& c : cases) EXPECT_EQ(testing_support::errorFrom(c.call), 5) << c.what;
}

TEST_F(ConsoleTest, PlaceCursorKeepsOmittedArguments) {
    placeCursor(5, 10, 1);
    placeCursor(std::nullopt, 20, std::nullopt);
    EXPECT_EQ(screen().row, 5);
    EXPECT_EQ(screen().col, 20);
    EXPECT_TRUE(screen().cursorVisible);
}

TEST_F(ConsoleTest, ClearScreenFillsWithTheBackgroundAndHomesTheCursor) {
    setColor(7, 1);
    placeCursor(10, 10, 0);
    clearScreen();
    EXPECT_EQ(screen().row, 1);
    EXPECT_EQ(screen().col, 1);
    EXPECT_EQ(screen().at(25, 80).bg, 1);
    EXPECT_EQ(screen().at(1, 1).ch, ' ');
}

TEST_F(ConsoleTest, BlankRowBlanksAll80CellsInTheCurrentColoursAndNeitherMovesNorScrolls) {
    for (int row : {1, 12, 24, 25}) {
        SCOPED_TRACE(row);
        clearScreen();
        for (int r = 1; r <= 25; ++r) showAt(r, 1, std::string(79, 'x'));
        mutableScreen().put(row, 80, 'y');  // the column a 79-blank write leaves
        setColor(14, 1);
        placeCursor(3, 7, 1);
        blankRow(row);
        for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen().at(row, c), (Cell{' ', 14, 1})) << c;
        // Every other row stands where it was: nothing scrolled.
        for (int r = 1; r <= 25; ++r) {
            if (r == row) continue;
            EXPECT_EQ(screen().rowText(r).substr(0, 79), std::string(79, 'x')) << r;
        }
        EXPECT_EQ(screen().row, 3);
        EXPECT_EQ(screen().col, 7);
        EXPECT_TRUE(screen().cursorVisible);
    }
}

TEST_F(ConsoleTest, RepeatCharGivesCopiesOfTheCode) {
    EXPECT_EQ(repeatChar(3, 205), "\xCD\xCD\xCD");
    EXPECT_EQ(repeatChar(0, 65), "");
}

struct DateCase {
    const char* typed;
    const char* expected;  // nullptr: refused with error 5
};

TEST_F(ConsoleTest, SetSystemDateAcceptsTheDateShapesAndRefusesTheRest) {
    const DateCase cases[] = {
        {"3-5-85", "03-05-1985"},
        {"12/31/1999", "12-31-1999"},
        {"01-01-1980", "01-01-1980"},
        {"2-29-1988", "02-29-1988"},
        {"7/4/2026 extra", "07-04-2026"},
        {"7-4-86x", "07-04-1986"},
        {"2-30-1990", nullptr},
        {"2-29-1989", nullptr},
        {"12-31-1979", nullptr},
        {"13-01-1990", nullptr},
        {"0-10-1990", nullptr},
        {"1.1.1990", nullptr},
        {"1-1-199", nullptr},
        {"", nullptr},
        {"1-1-79", "01-01-2079"},
        {"12-22-26", "12-22-2026"},
        {"1-1-00", "01-01-2000"},
        {"12-31-99", "12-31-1999"},
        {"1-1-80", "01-01-1980"},
        {"2-29-00", "02-29-2000"},
        {"2-29-2100", nullptr},
        {"AB-CD-EFGH", nullptr},
    };
    for (const auto& c : cases) {
        std::string before = systemDate();
        int error = testing_support::errorFrom([&] { setSystemDate(c.typed); });
        EXPECT_EQ(error, c.expected ? 0 : 5) << c.typed;
        EXPECT_EQ(systemDate(), c.expected ? c.expected : before) << c.typed;
    }
}

TEST_F(ConsoleTest, SetSystemDateRawReturnsTheErrorInsteadOfRaisingIt) {
    // No handler is installed: a raised error would end the program.
    EXPECT_EQ(setSystemDateRaw("13-01-1987"), 5);
    EXPECT_EQ(systemDate(), "03-15-1991");
    EXPECT_EQ(setSystemDateRaw("1-5-87"), 0);
    EXPECT_EQ(systemDate(), "01-05-1987");
}

TEST_F(ConsoleTest, ClockStartsAtTheConfiguredDate) { EXPECT_EQ(systemDate(), "03-15-1991"); }
