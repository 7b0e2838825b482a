// The form settings of the right column and the line-spacing screen: the questions with their
// limits, the bytes of every setting, the paper width on the printer channel.
#include <gtest/gtest.h>

#include "tests/prnsetup/prnsetup_support.h"

using namespace conlib;
using namespace prnsetup_test;

namespace {
const std::string crlf = bytes({13, 10});

// The right column's text of a row (from column 40).
std::string right(const ScriptRun& r, int n) {
    std::string bytesOfRow = r.screen.rowBytes(n).substr(39);
    return bytesOfRow.substr(0, bytesOfRow.find_last_not_of(' ') + 1);
}

// Colours of the right column of a row, from column 40.
std::string rightColours(const ScriptRun& r, int n) {
    std::string all = colours(r, n);
    const std::string left = "7/0*39 ";
    if (all == "7/0*80") return "7/0*41";
    if (all.rfind(left, 0) == 0) return all.substr(left.size());
    return "<left half not plain> " + all;
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}
}  // namespace

namespace {
struct SettingCase {
    const char* keys;
    std::string sent;
    int row;
    const char* shown;  // the right column's text of that row
    bool bright;
};
const SettingCase settingCases[] = {
    {"{Shift-F1}72{Enter}", bytes({27, 67, 72}), 3, "Sft  F1) Number of lines set is 72", true},
    {"{Shift-F1}66{Enter}", bytes({27, 67, 66}), 3, "Sft  F1) Number of lines set is 66", false},
    {"{Shift-F1}0{Enter}", bytes({27, 67, 0}), 3, "Sft  F1) Number of lines set is 0", true},
    // Rounded down to a byte, shown as typed.
    {"{Shift-F1}72.9{Enter}", bytes({27, 67, 72}), 3, "Sft  F1) Number of lines set is 72.9", true},
    {"{Shift-F1}{Enter}", bytes({27, 67, 66}), 3, "Sft  F1) Number of lines set is 66", false},
    {"{Shift-F2}12{Enter}", bytes({27, 67, 0, 12}), 5, "Sft  F2) Number of inches set is 12", true},
    {"{Shift-F2}{Enter}", bytes({27, 67, 0, 11}), 5, "Sft  F2) Number of inches set is 11", false},
    {"{Shift-F3}0{Enter}", bytes({27, 79}), 7, "Sft  F3) Skip over perforation is off", false},
    // The remembered skip number is 0 when the program starts.
    {"{Shift-F3}{Enter}", bytes({27, 79}), 7, "Sft  F3) Skip over perforation is off", false},
    {"{Shift-F3}6{Enter}", bytes({27, 78, 6}), 7, "Sft  F3) Skip over perforation is 6", true},
    {"{Shift-F3}70{Enter}", bytes({27, 78, 70}), 3, "Sft  F1) Number of lines set is 70", true},
    {"{Shift-F5}", bytes({27, 85, 1, 13, 10}), 11, "Sft  F5) Unidirectional printing is on", true},
    {"{Shift-F5}{Shift-F5}", bytes({27, 85, 1, 13, 10, 27, 85, 0, 13, 10}), 11,
     "Sft  F5) Unidirectional printing is off", false},
    {"{Shift-F6}132{Enter}", "", 13, "Sft  F6) Paper width is 132", true},
    {"{Shift-F6}80{Enter}", "", 13, "Sft  F6) Paper width is 80", false},
    {"{Shift-F7}", bytes({27, 56, 13, 10}), 15, "Sft  F7) Paper-Out Switch is on", true},
    {"{Shift-F7}{Shift-F7}", bytes({27, 56, 13, 10, 27, 57, 13, 10}), 15, "Sft  F7) Paper-Out Switch is off",
     false},
    {"{Shift-F8}", bytes({140}), 17, "Sft  F8) Do a form feed", false},
    {"{Shift-F8}{Shift-F8}", bytes({140, 140}), 17, "Sft  F8) Do a form feed", false},
};
}  // namespace

TEST(PrnsetupFormSettings, EachSettingSendsItsBytesAndShowsItsState) {
    for (const auto& c : settingCases) {
        SCOPED_TRACE(c.keys);
        Prnsetup p;
        auto r = p.run(c.keys);
        EXPECT_EQ(r.reason, EndReason::ScriptEnd);
        EXPECT_EQ(p.printedAfterStart(), c.sent);
        EXPECT_EQ(right(r, c.row), c.shown);
        std::string colour = c.bright ? "15/0*" : "7/0*";
        EXPECT_EQ(rightColours(r, c.row).rfind(colour, 0), 0u) << rightColours(r, c.row);
        // The question and its answer are gone from the ask row.
        EXPECT_EQ(right(r, 22), "");
    }
}

TEST(PrnsetupFormSettings, OnlyTheFormLengthSetLastStaysAwayFromItsStartValue) {
    Prnsetup p;
    auto lines = p.run("{Shift-F1}72{Enter}");
    EXPECT_EQ(right(lines, 3), "Sft  F1) Number of lines set is 72");
    EXPECT_EQ(rightColours(lines, 3), "15/0*35 7/0*6");
    EXPECT_EQ(right(lines, 5), "Sft  F2) Number of inches set is 11");
    EXPECT_EQ(rightColours(lines, 5), "7/0*41");

    Prnsetup q;
    auto inches = q.run("{Shift-F1}72{Enter}{Shift-F2}12{Enter}");
    EXPECT_EQ(q.printedAfterStart(), bytes({27, 67, 72, 27, 67, 0, 12}));
    EXPECT_EQ(right(inches, 3), "Sft  F1) Number of lines set is 66");
    EXPECT_EQ(rightColours(inches, 3), "7/0*41");
    EXPECT_EQ(right(inches, 5), "Sft  F2) Number of inches set is 12");
    EXPECT_EQ(rightColours(inches, 5), "15/0*36 7/0*5");

    Prnsetup b;
    auto back = b.run("{Shift-F2}12{Enter}{Shift-F1}60{Enter}");
    EXPECT_EQ(right(back, 3), "Sft  F1) Number of lines set is 60");
    EXPECT_EQ(right(back, 5), "Sft  F2) Number of inches set is 11");
}

TEST(PrnsetupFormSettings, QuestionsStandOnTheAskRowWithAQuestionMark) {
    const std::pair<const char*, const char*> cases[] = {
        {"{Shift-F1}", "Number of lines on the form?"},
        {"{Shift-F2}", "Number of inches on the form?"},
        {"{Shift-F3}", "Number of lines to skip?"},
        {"{Shift-F6}", "Number of columns on the paper?"},
    };
    for (const auto& [key, question] : cases) {
        SCOPED_TRACE(key);
        Prnsetup p;
        auto r = p.run(std::string(key) + "12");
        EXPECT_EQ(right(r, 22), std::string(question) + " 12");
        EXPECT_EQ(p.printedAfterStart(), "");
    }
}

namespace {
struct LimitCase {
    const char* key;
    const char* tooMuch;
    const char* message;
    const char* atLimit;
    std::string sent;  // for the answer at the limit
    int row;
    const char* shown;
};
const LimitCase limitCases[] = {
    {"{Shift-F1}", "90", "Number of lines must be less than 85", "85", bytes({27, 67, 85}), 3,
     "Sft  F1) Number of lines set is 85"},
    {"{Shift-F1}", "85.5", "Number of lines must be less than 85", "85", bytes({27, 67, 85}), 3,
     "Sft  F1) Number of lines set is 85"},
    {"{Shift-F2}", "23", "Number of inches must be less than 22", "22", bytes({27, 67, 0, 22}), 5,
     "Sft  F2) Number of inches set is 22"},
    {"{Shift-F3}", "86", "Number of lines must be less than 85", "85", bytes({27, 78, 85}), 7,
     "Sft  F3) Skip over perforation is 85"},
    {"{Shift-F6}", "232", "Number of columns must be less than 232", "231", "", 13,
     "Sft  F6) Paper width is 231"},
};
}  // namespace

TEST(PrnsetupFormSettings, ANumberAboveTheLimitGetsItsMessageAndTheQuestionAgain) {
    for (const auto& c : limitCases) {
        SCOPED_TRACE(std::string(c.key) + c.tooMuch);
        Prnsetup p;
        auto refused = p.run(std::string(c.key) + c.tooMuch + "{Enter}");
        EXPECT_EQ(right(refused, 23), c.message);
        EXPECT_EQ(rightColours(refused, 23).rfind("15/0*", 0), 0u) << rightColours(refused, 23);
        EXPECT_EQ(right(refused, 22)
                      .rfind(std::string(c.key) == "{Shift-F6}" ? "Number of columns" : "Number of ", 0),
                  0u);
        EXPECT_EQ(p.printedAfterStart(), "");

        // ENTER alone keeps the refused number, which is refused again.
        Prnsetup q;
        auto again = q.run(std::string(c.key) + c.tooMuch + "{Enter}{Enter}");
        EXPECT_EQ(right(again, 23), c.message);
        EXPECT_EQ(q.printedAfterStart(), "");

        Prnsetup a;
        auto accepted = a.run(std::string(c.key) + c.tooMuch + "{Enter}" + c.atLimit + "{Enter}");
        EXPECT_EQ(a.printedAfterStart(), c.sent);
        EXPECT_EQ(right(accepted, c.row), c.shown);
        EXPECT_EQ(right(accepted, 23), "");  // the redraw clears the message row
        EXPECT_EQ(right(accepted, 22), "");
    }
}

TEST(PrnsetupFormSettings, ALimitMessageReplacesAConflictMessageWhole) {
    // The conflict message blinks on the message row while the number is asked for; the limit
    // message must leave no blinking cell of it, not even a blank.
    struct Case {
        const char* keys;
        const char* message;
        const char* colours;  // from column 40
    };
    const Case cases[] = {
        // "Double strike and superscript illegal" is one longer than the lines message.
        {"{F2}{F8}{Shift-F1}90{Enter}", "Number of lines must be less than 85", "15/0*36 7/0*5"},
        // "Double strike and compressed illegal " ends in a blinking blank.
        {"{F2}{F4}{Shift-F1}90{Enter}", "Number of lines must be less than 85", "15/0*36 7/0*5"},
        {"{F2}{F4}{Shift-F2}23{Enter}", "Number of inches must be less than 22", "15/0*37 7/0*4"},
        {"{F2}{F8}{Shift-F3}86{Enter}", "Number of lines must be less than 85", "15/0*36 7/0*5"},
        {"{F2}{F8}{Shift-F6}232{Enter}", "Number of columns must be less than 232", "15/0*39 7/0*2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Prnsetup p;
        auto r = p.run(c.keys);
        EXPECT_EQ(right(r, 23), c.message);
        EXPECT_EQ(rightColours(r, 23), c.colours);
    }
}

TEST(PrnsetupFormSettings, SkipAboveTheFormLengthLengthensTheForm) {
    Prnsetup p;
    auto r = p.run("{Shift-F3}100{Enter}70{Enter}");
    EXPECT_EQ(p.printedAfterStart(), bytes({27, 78, 70}));
    EXPECT_EQ(right(r, 3), "Sft  F1) Number of lines set is 70");
    EXPECT_EQ(right(r, 7), "Sft  F3) Skip over perforation is 70");
    EXPECT_EQ(rightColours(r, 7), "15/0*38 7/0*3");  // a blank, the digits and two blanks

    Prnsetup q;
    auto shorter = q.run("{Shift-F1}40{Enter}{Shift-F3}20{Enter}");
    EXPECT_EQ(right(shorter, 3), "Sft  F1) Number of lines set is 40");
}

TEST(PrnsetupFormSettings, ANonNumericAnswerIsAskedAgainWithRedoFromStart) {
    Prnsetup p;
    auto waiting = p.run("{Shift-F1}7X{Enter}");
    // The message and the question again stand where the cursor went: rows 23 and 24.
    EXPECT_EQ(row(waiting, 23).rfind("?Redo from start  ", 0), 0u) << row(waiting, 23);
    EXPECT_EQ(row(waiting, 24).rfind("Number of lines on the form? ", 0), 0u) << row(waiting, 24);
    EXPECT_EQ(p.printedAfterStart(), "");

    Prnsetup q;
    auto r = q.run("{Shift-F1}7X{Enter}72{Enter}");
    EXPECT_EQ(q.printedAfterStart(), bytes({27, 67, 72}));
    EXPECT_EQ(right(r, 3), "Sft  F1) Number of lines set is 72");
}

TEST(PrnsetupFormSettings, AfterAnAnswerThatLeftTheAskRowTheMainScreenStandsAlone) {
    // "?Redo from start" and the second question scroll the screen; an answer longer than the
    // row runs onto the next. Either way nothing of the old screen may stay, least of all a
    // second, stale row of settings.
    std::string expected = startScreen();
    const std::string before = "Number of lines set is 66";
    expected.replace(expected.find(before), before.size(), "Number of lines set is 72");
    const std::vector<std::string> scripts = {
        "{Shift-F1}7X{Enter}72{Enter}",
        "{Shift-F1}A{Enter}B{Enter}72{Enter}",
        "{Shift-F1}" + blanks(50) + "72{Enter}",
        "{Shift-F1}90{Enter}7X{Enter}72{Enter}",
    };
    for (const std::string& keys : scripts) {
        SCOPED_TRACE(keys);
        Prnsetup p;
        auto r = p.run(keys);
        EXPECT_EQ(screenText(r.screen), expected);
        EXPECT_EQ(p.printedAfterStart(), bytes({27, 67, 72}));
        EXPECT_EQ(colours(r, 3), "7/0*39 15/0*35 7/0*6");
    }
}

TEST(PrnsetupFormSettings, BytesWithoutALineEndCountTowardsThePrinterWidth) {
    // 80 form feeds fill a line of the start width; the channel then ends it by itself.
    Prnsetup p;
    p.run(repeated("{Shift-F8}", 81));
    EXPECT_EQ(p.printedAfterStart(), std::string(80, '\x8c') + crlf + "\x8c");
}

namespace {
struct WidthCase {
    const char* answer;
    int feeds;
    std::string sent;
};
const WidthCase widthCases[] = {
    {"132", 133, std::string(132, '\x8c') + crlf + "\x8c"},
    {"10", 21, repeated(std::string(10, '\x8c') + crlf, 2) + "\x8c"},
    {"231", 232, std::string(231, '\x8c') + crlf + "\x8c"},
    // The channel keeps the low 8 bits: 0 breaks after every printable byte, -1 is 255 (never).
    {"0", 2, repeated("\x8c" + crlf, 2)},
    {"-1", 300, std::string(300, '\x8c')},
    {"-255", 2, repeated("\x8c" + crlf, 2)},
    {"5.9", 6, std::string(5, '\x8c') + crlf + "\x8c"},
};
}  // namespace

TEST(PrnsetupFormSettings, PaperWidthSendsNothingAndSetsThePrinterLineWidth) {
    for (const auto& c : widthCases) {
        SCOPED_TRACE(c.answer);
        Prnsetup p;
        auto r = p.run(std::string("{Shift-F6}") + c.answer + "{Enter}" + repeated("{Shift-F8}", c.feeds));
        EXPECT_EQ(p.printedAfterStart(), c.sent);
        const std::string sign = c.answer[0] == '-' ? "" : " ";
        EXPECT_EQ(right(r, 13), "Sft  F6) Paper width is" + sign + c.answer);
    }
}

TEST(PrnsetupFormSettings, PaperWidthSurvivesTheReset) {
    Prnsetup p;
    auto r = p.run("{Shift-F6}10{Enter}{Esc}" + repeated("{Shift-F8}", 11));
    EXPECT_EQ(p.printedAfterStart(), resetBytes + std::string(10, '\x8c') + crlf + "\x8c");
    EXPECT_EQ(right(r, 13), "Sft  F6) Paper width is 80");
    EXPECT_EQ(rightColours(r, 13), "7/0*41");
}

TEST(PrnsetupFormSettings, ANarrowWidthBreaksCommandsLikeAnyOtherBytes) {
    // Width 2: "C" and the byte 72 are printable, so the command is broken after them.
    Prnsetup p;
    p.run("{Shift-F6}2{Enter}{Shift-F1}72{Enter}");
    EXPECT_EQ(p.printedAfterStart(), bytes({27, 67, 72, 13, 10}));
}

TEST(PrnsetupFormSettings, AShorterValueLeavesNothingOfALongerOne) {
    // The screen is drawn over itself: what a longer value left must be cleared.
    struct Case {
        const char* keys;
        int row;
        const char* shown;
    };
    const Case cases[] = {
        {"{Shift-F6}231{Enter}{Shift-F6}3{Enter}", 13, "Sft  F6) Paper width is 3"},
        {"{Shift-F6}12.25{Enter}{Shift-F6}-1{Enter}{Shift-F6}80{Enter}", 13, "Sft  F6) Paper width is 80"},
        {"{Shift-F1}72.5{Enter}{Shift-F1}9{Enter}", 3, "Sft  F1) Number of lines set is 9"},
        {"{Shift-F2}12.5{Enter}{Shift-F2}2{Enter}", 5, "Sft  F2) Number of inches set is 2"},
        {"{Shift-F3}0.125{Enter}{Shift-F3}5{Enter}", 7, "Sft  F3) Skip over perforation is 5"},
        {"{Shift-F3}70{Enter}{Shift-F3}0{Enter}", 7, "Sft  F3) Skip over perforation is off"},
        // "1/8 in." is longer than "normal".
        {"{Shift-F4}{F2}{Enter}{Esc}", 9, "Sft  F4) Vertical Line Spacing is normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Prnsetup p;
        auto r = p.run(c.keys);
        EXPECT_EQ(right(r, c.row), c.shown);
    }
}

TEST(PrnsetupFormSettings, AValueTooLongForItsRowLeavesNothingOnTheNextOnceItChanges) {
    // " .1234567 " does not fit after the inches label and goes to the next row, column 1.
    Prnsetup p;
    auto wrapped = p.run("{Shift-F2}0.1234567{Enter}");
    EXPECT_EQ(row(wrapped, 6), " .1234567");
    Prnsetup q;
    auto r = q.run("{Shift-F2}0.1234567{Enter}{Shift-F2}12{Enter}");
    EXPECT_EQ(row(r, 6), "");
    EXPECT_EQ(right(r, 5), "Sft  F2) Number of inches set is 12");
    Prnsetup s;
    auto skip = s.run("{Shift-F3}12.3456{Enter}{Shift-F3}5{Enter}");
    EXPECT_EQ(row(skip, 8), "");
    EXPECT_EQ(right(skip, 7), "Sft  F3) Skip over perforation is 5");
}

// ---------------------------------------------------------------------------------------------
// The line-spacing screen.

TEST(PrnsetupLineSpacing, ShiftF4ShowsTheSpacingScreenWithOneSixthOn) {
    Prnsetup p;
    auto r = p.run("{Shift-F4}");
    EXPECT_EQ(p.printedAfterStart(), "");
    testing_support::expectGolden("prnsetup_line_spacing", screenText(r.screen));
    EXPECT_EQ(colours(r, 3), "7/0*4 15/0*44 7/0*32");
    EXPECT_EQ(colours(r, 5), "7/0*80");
    EXPECT_EQ(colours(r, 7), "7/0*80");
    EXPECT_EQ(colours(r, 20), "7/0*4 15/0*31 7/0*45");
    EXPECT_EQ(colours(r, 21), "7/0*4 15/0*29 7/0*47");
    EXPECT_EQ(colours(r, 22), "7/0*4 15/0*18 7/0*58");
    EXPECT_FALSE(r.screen.cursorVisible);
}

namespace {
struct SpacingCase {
    const char* keys;
    std::string sent;
    bool sixth, eighth, seventyTwo;
    const char* label;  // on the main screen after ENTER
};
const SpacingCase spacingCases[] = {
    {"{F1}", bytes({27, 50, 13, 10}), true, false, false, "normal"},
    {"{F2}", bytes({27, 48, 13, 10}), false, true, false, "1/8 in."},
    {"{F3}", bytes({27, 49, 13, 10}), false, false, true, "7/72 in"},
    {"{F2}{F3}", bytes({27, 48, 13, 10, 27, 49, 13, 10}), false, false, true, "7/72 in"},
    {"{F3}{F1}", bytes({27, 49, 13, 10, 27, 50, 13, 10}), true, false, false, "normal"},
    {"{F5}", "", false, false, false, "normal"},
    // F4..F10 (and the letters they stand for) only switch 1/6 off; S does not end the program.
    {"{F2}{F9}", bytes({27, 48, 13, 10}), false, true, false, "1/8 in."},
    {"{F3}S", bytes({27, 49, 13, 10}), false, false, true, "7/72 in"},
    {"{F10}", "", false, false, false, "normal"},
    {"L", bytes({27, 49, 13, 10}), false, false, true, "7/72 in"},
    // Keys outside 1..10 do nothing.
    {"AZ{Shift-F1}{Up}", "", true, false, false, "normal"},
};
std::string spacingRow(const char* text, bool on) { return blanks(4) + text + (on ? "on " : "off"); }
}  // namespace

TEST(PrnsetupLineSpacing, FunctionKeysChooseTheSpacing) {
    for (const auto& c : spacingCases) {
        SCOPED_TRACE(c.keys);
        Prnsetup p;
        auto r = p.run(std::string("{Shift-F4}") + c.keys);
        EXPECT_EQ(r.reason, EndReason::ScriptEnd);
        EXPECT_EQ(p.printedAfterStart(), c.sent);
        EXPECT_EQ(row(r, 1), blanks(9) + "Printer Line Spacing");
        EXPECT_EQ(r.screen.rowBytes(3).substr(0, 48),
                  spacingRow("F1) Line spacing set at 1/6 inch         ", c.sixth));
        EXPECT_EQ(r.screen.rowBytes(5).substr(0, 48),
                  spacingRow("F2) Line spacing set at 1/8 inch         ", c.eighth));
        EXPECT_EQ(r.screen.rowBytes(7).substr(0, 48),
                  spacingRow("F3) Line spacing set at 7/72 inch        ", c.seventyTwo));
        EXPECT_EQ(colours(r, 3), c.sixth ? "7/0*4 15/0*44 7/0*32" : "7/0*80");
        EXPECT_EQ(colours(r, 5), c.eighth ? "7/0*4 15/0*44 7/0*32" : "7/0*80");
        EXPECT_EQ(colours(r, 7), c.seventyTwo ? "7/0*4 15/0*44 7/0*32" : "7/0*80");

        Prnsetup m;
        auto back = m.run(std::string("{Shift-F4}") + c.keys + "{Enter}");
        EXPECT_EQ(right(back, 9), std::string("Sft  F4) Vertical Line Spacing is ") + c.label);
        bool bright = std::string(c.label) != "normal";
        EXPECT_EQ(rightColours(back, 9), bright ? "15/0*41" : "7/0*41");
    }
}

TEST(PrnsetupLineSpacing, EnterReturnsToTheWholeMainScreen) {
    const std::string start = startScreen();
    Prnsetup p;
    auto r = p.run("{Shift-F4}{Enter}");
    EXPECT_EQ(screenText(r.screen), start);
    EXPECT_EQ(p.printedAfterStart(), "");

    Prnsetup q;
    auto eighth = q.run("{Shift-F4}{F2}{Enter}");
    std::string expected = start;
    const std::string before = "Vertical Line Spacing is normal";
    expected.replace(expected.find(before), before.size(), "Vertical Line Spacing is 1/8 in.");
    EXPECT_EQ(screenText(eighth.screen), expected);
    // Back on the main screen the keys are the main screen's again.
    Prnsetup k;
    auto ended = k.run("{Shift-F4}{Enter}S");
    EXPECT_EQ(ended.reason, EndReason::Exit);
}

TEST(PrnsetupLineSpacing, EscResetsThePrinterAndEverySetting) {
    const std::string start = startScreen();
    Prnsetup p;
    auto r = p.run("{F1}{Shift-F5}{Shift-F4}{F3}{Esc}");
    EXPECT_EQ(p.printedAfterStart(),
              bytes({27, 69, 13, 10, 27, 85, 1, 13, 10, 27, 49, 13, 10, 27, 64, 13, 10}));
    EXPECT_EQ(screenText(r.screen), start);
    EXPECT_EQ(colours(r, 3), "7/0*80");
    EXPECT_EQ(colours(r, 9), "7/0*80");
}

TEST(PrnsetupLineSpacing, AnyOtherKeyShowsTheCursorUntilTheScreenIsDrawnAgain) {
    Prnsetup p;
    auto shown = p.run("{Shift-F4}A");
    EXPECT_TRUE(shown.screen.cursorVisible);
    Prnsetup q;
    auto hidden = q.run("{Shift-F4}A{F2}");
    EXPECT_FALSE(hidden.screen.cursorVisible);
}

TEST(PrnsetupFormSettings, TheSkipNumberSurvivesTheReset) {
    Prnsetup p;
    auto r = p.run("{Shift-F3}70{Enter}{Esc}{Shift-F3}{Enter}");
    EXPECT_EQ(p.printedAfterStart(), bytes({27, 78, 70}) + resetBytes + bytes({27, 78, 70}));
    EXPECT_EQ(right(r, 7), "Sft  F3) Skip over perforation is 70");

    Prnsetup q;
    auto reset = q.run("{Shift-F3}70{Enter}{Esc}");
    EXPECT_EQ(right(reset, 7), "Sft  F3) Skip over perforation is off");
    EXPECT_EQ(right(reset, 3), "Sft  F1) Number of lines set is 66");
}
