// The main screen and the eight print modes: what each key sends, what the screen shows, the
// conflict warnings, the key rule that maps characters to functions, the reset and the end.
#include <gtest/gtest.h>

#include "tests/prnsetup/prnsetup_support.h"

using namespace conlib;
using namespace prnsetup_test;

TEST(PrnsetupMainScreen, StartUpResetsThePrinterAndShowsEveryModeOff) {
    Prnsetup p;
    auto r = p.run("");
    EXPECT_EQ(r.reason, EndReason::ScriptEnd);
    EXPECT_EQ(p.printed(), resetBytes);
    testing_support::expectGolden("prnsetup_main_screen", screenText(r.screen));
    EXPECT_EQ(row(r, 1), blanks(9) + "Printer Font Set" + blanks(19) + "Printer Form Length Set");
    // Everything off and normal; the key help and the heading bright.
    for (int n = 3; n <= 17; n += 2) EXPECT_EQ(colours(r, n), "7/0*80") << "row " << n;
    EXPECT_EQ(colours(r, 20), "7/0*4 15/0*30 7/0*20 15/0*8 7/0*18");
    EXPECT_EQ(colours(r, 21), "7/0*4 15/0*28 7/0*48");
    EXPECT_EQ(colours(r, 22), "7/0*4 15/0*17 7/0*59");
    EXPECT_FALSE(r.screen.cursorVisible);
}

TEST(PrnsetupMainScreen, SoftKeysDeliverTheLettersJToS) {
    Prnsetup p;
    std::string seen;
    runScripted("{Enter}", p.settings, [&] {
        try {
            prnsetup::run();
        } catch (const ProgramEnd&) {
            for (int k = 1; k <= 10; ++k) seen += softKey(k);
            throw;
        }
    });
    EXPECT_EQ(seen, "JKLMNOPQRS");
}

namespace {
struct ModeCase {
    const char* key;
    int row;
    const char* label;
    std::string on;
    std::string off;
};

const ModeCase modeCases[] = {
    {"{F1}", 3, "F1) Emphasized print ", bytes({27, 69}), bytes({27, 70})},
    {"{F2}", 5, "F2) Double Strike print ", bytes({27, 71}), bytes({27, 72})},
    {"{F3}", 7, "F3) Double Width print ", bytes({27, 87, 1}), bytes({27, 87, 0})},
    {"{F4}", 9, "F4) Compressed print ", bytes({15}), bytes({18})},
    {"{F5}", 11, "F5) Italics print ", bytes({27, 52}), bytes({27, 53})},
    {"{F6}", 13, "F6) Underline ", bytes({27, 45, 1}), bytes({27, 45, 0})},
    {"{F7}", 15, "F7) Subscript ", bytes({27, 83, 1}), bytes({27, 84})},
    {"{F8}", 17, "F8) Superscript ", bytes({27, 83, 0}), bytes({27, 84})},
};
const std::string crlf = bytes({13, 10});
}  // namespace

TEST(PrnsetupPrintModes, EachKeySwitchesItsModeAndSendsItsSequenceAsAPrinterLine) {
    for (const auto& c : modeCases) {
        SCOPED_TRACE(c.key);
        const std::size_t width = std::string(c.label).size() + 3;
        {
            Prnsetup p;
            auto r = p.run(c.key);
            EXPECT_EQ(p.printedAfterStart(), c.on + crlf);
            EXPECT_EQ(row(r, c.row).substr(0, 4 + width), blanks(4) + c.label + "on ");
            EXPECT_EQ(colours(r, c.row),
                      "7/0*4 15/0*" + std::to_string(width) + " 7/0*" + std::to_string(76 - width));
        }
        {
            Prnsetup p;
            auto r = p.run(std::string(c.key) + c.key);
            EXPECT_EQ(p.printedAfterStart(), c.on + crlf + c.off + crlf);
            EXPECT_EQ(row(r, c.row).substr(0, 4 + width), blanks(4) + c.label + "off");
            EXPECT_EQ(colours(r, c.row), "7/0*80");
        }
    }
}

TEST(PrnsetupPrintModes, F1TwiceSendsEmphasizedOnThenOff) {
    Prnsetup p;
    auto once = p.run("{F1}");
    EXPECT_EQ(colours(once, 3), "7/0*4 15/0*24 7/0*52");
    Prnsetup q;
    auto twice = q.run("{F1}{F1}");
    EXPECT_EQ(q.printed(), resetBytes + bytes({27, 69, 13, 10, 27, 70, 13, 10}));
    EXPECT_EQ(screenText(twice.screen), startScreen());
}

TEST(PrnsetupPrintModes, EndingOneScriptLeavesTheOtherMarkedOn) {
    Prnsetup p;
    auto r = p.run("{F7}{F8}{F7}");
    EXPECT_EQ(p.printedAfterStart(), bytes({27, 83, 1, 13, 10, 27, 83, 0, 13, 10, 27, 84, 13, 10}));
    EXPECT_EQ(row(r, 15).substr(0, 21), "    F7) Subscript off");
    EXPECT_EQ(row(r, 17).substr(0, 23), "    F8) Superscript on ");
    EXPECT_EQ(colours(r, 17), "7/0*4 15/0*19 7/0*57");
}

namespace {
struct ConflictCase {
    const char* keys;
    const char* visible;  // "" when no warning stands
};
const ConflictCase conflictCases[] = {
    {"{F4}{F2}", "Double strike and compressed illegal "},
    {"{F7}{F8}", "Superscript and subscript illegal    "},
    {"{F2}{F7}", "Double strike and subscript illegal  "},
    {"{F2}{F8}", "Double strike and superscript illegal"},
    {"{F3}{F8}", "Double width and superscript illegal "},
    {"{F3}{F7}", "Double width and subscript illegal   "},
    // Several apply: the last in the order of testing is the one left.
    {"{F2}{F7}{F8}", "Double strike and superscript illegal"},
    {"{F2}{F4}{F3}{F7}", "Double width and subscript illegal   "},
    {"{F4}{F2}{F7}", "Double strike and subscript illegal  "},
    // A warning goes when one of its modes goes off.
    {"{F4}{F2}{F2}", ""},
    {"{F7}{F8}{F8}", ""},
    // Modes that may be combined.
    {"{F1}{F2}{F3}{F5}{F6}", ""},
    {"{F4}{F7}", ""},
};
const std::string frameSides = "║" + blanks(36) + "║";
}  // namespace

TEST(PrnsetupPrintModes, ConflictMessagesBlinkAtRow23Column40) {
    for (const auto& c : conflictCases) {
        SCOPED_TRACE(c.keys);
        Prnsetup p;
        auto r = p.run(c.keys);
        std::string message = c.visible;
        if (message.empty()) {
            EXPECT_EQ(row(r, 23), frameSides);
            EXPECT_EQ(colours(r, 23), "7/0*80");
        } else {
            const std::string shown = message.substr(0, message.find_last_not_of(' ') + 1);
            EXPECT_EQ(row(r, 23), frameSides + " " + shown);
            EXPECT_EQ(colours(r, 23), "7/0*39 23/0*37 7/0*4");
        }
    }
}

TEST(PrnsetupPrintModes, AWarningKeepsTheModesOnAndTheirCodesSent) {
    Prnsetup p;
    auto r = p.run("{F4}{F2}");
    EXPECT_EQ(p.printedAfterStart(), bytes({15, 13, 10, 27, 71, 13, 10}));
    EXPECT_EQ(row(r, 5).substr(0, 31), "    F2) Double Strike print on ");
    EXPECT_EQ(row(r, 9).substr(0, 28), "    F4) Compressed print on ");
}

namespace {
// Keys that act as another key because of the code of their last character.
struct SameAsCase {
    const char* key;
    const char* sameAs;
};
const SameAsCase sameAsCases[] = {
    {"J", "{F1}"},
    {"K", "{F2}"},
    {"L", "{F3}"},
    {"M", "{F4}"},
    {"N", "{F5}"},
    {"O", "{F6}"},
    {"P", "{F7}"},
    {"Q", "{F8}"},
    {"{Left}", "{F2}"},
    {"{Right}", "{F4}"},
    {"{End}", "{F6}"},
    {"{Down}", "{F7}"},
    {"{PgDn}", "{F8}"},
    {"T72{Enter}", "{Shift-F1}72{Enter}"},
    {"X", "{Shift-F5}"},
    {"Y132{Enter}", "{Shift-F6}132{Enter}"},
    {"[", "{Shift-F8}"},
    {"Z", "{Shift-F7}"},
    {"U12{Enter}", "{Shift-F2}12{Enter}"},
    {"V70{Enter}", "{Shift-F3}70{Enter}"},
};
}  // namespace

TEST(PrnsetupKeys, TypedCapitalsAndExtendedKeysActLikeTheirFunctionKeys) {
    const std::string start = startScreen();
    for (const auto& c : sameAsCases) {
        SCOPED_TRACE(c.key);
        Prnsetup typed, function;
        auto a = typed.run(c.key);
        auto b = function.run(c.sameAs);
        EXPECT_NE(function.printed() + screenText(b.screen), resetBytes + start);
        EXPECT_EQ(typed.printed(), function.printed());
        EXPECT_EQ(screenText(a.screen), screenText(b.screen));
    }
}

TEST(PrnsetupKeys, KeysOutsideTheFunctionsChangeNothingAndSendNothing) {
    const std::string start = startScreen();
    // F9 and R (9); codes below 74; 19, 20 and beyond; small letters; Ins (82) is 9.
    for (const char* key : {"{F9}", "R", "I", "A", "1", " ", "{Enter}", "{Up}", "{Home}", "{PgUp}", "\\", "]",
                            "j", "q", "z", "{Ins}", "{Ctrl-End}", "{Tab}"}) {
        SCOPED_TRACE(key);
        Prnsetup p;
        auto r = p.run(key);
        EXPECT_EQ(r.reason, EndReason::ScriptEnd);
        EXPECT_EQ(p.printed(), resetBytes);
        EXPECT_EQ(screenText(r.screen), start);
    }
}

TEST(PrnsetupKeys, SAndF10AndDelEndTheProgramOnAClearScreen) {
    for (const char* key : {"S", "s", "{F10}", "{Del}"}) {
        SCOPED_TRACE(key);
        Prnsetup p;
        auto r = p.run(std::string(key) + "{F1}");
        EXPECT_EQ(r.reason, EndReason::Exit);
        EXPECT_EQ(r.keysLeft, 1u);
        EXPECT_EQ(screenText(r.screen), std::string(24, '\n'));
        EXPECT_EQ(p.printed(), resetBytes);
    }
}

TEST(PrnsetupReset, EscSendsTheResetAndShowsEveryEntryInItsInitialState) {
    Prnsetup p;
    auto r = p.run("{F1}{F3}{F4}{F2}{Shift-F1}72{Enter}{Shift-F5}{Shift-F7}{Shift-F3}12{Enter}"
                   "{Shift-F6}132{Enter}{Shift-F4}{F2}{Enter}{Esc}");
    const std::string all = p.printed();
    ASSERT_GE(all.size(), resetBytes.size());
    EXPECT_EQ(all.substr(all.size() - resetBytes.size()), resetBytes);
    EXPECT_EQ(screenText(r.screen), startScreen());
    for (int n = 1; n <= 25; ++n) {
        if (n == 20 || n == 21 || n == 22) continue;  // the key help is bright
        EXPECT_EQ(colours(r, n), "7/0*80") << "row " << n;
    }
}
