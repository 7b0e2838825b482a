// Prompted input as the user sees it: the prompt, the typed answer, the re-asking, and the
// values the program keeps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conlib/console.h"
#include "conlib/keys.h"
#include "conlib/runtime.h"
#include "conlib/scripted.h"
#include "tests/support.h"

namespace {

using conlib::NoFlags;
using conlib::NoQuestionMark;
using conlib::screen;
using conlib::StayOnLine;

class PromptTest : public testing_support::LibraryTest {
protected:
    std::string row(int r) const { return screen().rowText(r); }
    void expectCursor(int r, int c) const {
        EXPECT_EQ(screen().row, r);
        EXPECT_EQ(screen().col, c);
    }
};

TEST_F(PromptTest, NumberAnswered) {
    typeKeys("12.5{Enter}");
    float v = -1;
    conlib::promptInput("Amount", NoFlags, v);
    EXPECT_FLOAT_EQ(v, 12.5f);
    EXPECT_EQ(row(1), "Amount? 12.5");
    expectCursor(2, 1);
}

TEST_F(PromptTest, BadNumberReasksWithThePromptAgain) {
    typeKeys("12A{Enter}5{Enter}");
    float v = -1;
    conlib::promptInput("Amount", NoFlags, v);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_EQ(row(1), "Amount? 12A");
    EXPECT_EQ(row(2), "?Redo from start");
    EXPECT_EQ(row(3), "Amount? 5");
    expectCursor(4, 1);
}

TEST_F(PromptTest, ExtraDataReasks) {
    typeKeys("1,2{Enter}3{Enter}");
    float v = -1;
    conlib::promptInput("N", NoFlags, v);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(row(1), "N? 1,2");
    EXPECT_EQ(row(2), "?Redo from start");
    EXPECT_EQ(row(3), "N? 3");
}

TEST_F(PromptTest, OverflowOnItsOwnLineBeforeRedo) {
    typeKeys("1E39{Enter}4{Enter}");
    float v = -1;
    conlib::promptInput("X", NoFlags, v);
    EXPECT_FLOAT_EQ(v, 4.0f);
    EXPECT_EQ(row(1), "X? 1E39");
    EXPECT_EQ(row(2), "Overflow");
    EXPECT_EQ(row(3), "?Redo from start");
    EXPECT_EQ(row(4), "X? 4");
}

TEST_F(PromptTest, EmptyAnswerKeepsEveryValue) {
    typeKeys("{Enter}{Enter}");
    float v = 7;
    std::string s = "prepared";
    conlib::promptInput("Amount", NoFlags, v);
    conlib::promptInput("Payee: ", NoQuestionMark, s);
    EXPECT_FLOAT_EQ(v, 7.0f);
    EXPECT_EQ(s, "prepared");
    EXPECT_EQ(row(1), "Amount?");
    EXPECT_EQ(row(2), "Payee:");
    expectCursor(3, 1);
}

TEST_F(PromptTest, TextLosesItsBlanksAndAQuoteKeepsCommas) {
    typeKeys("  Rent  {Enter}\"Smith, J.\"{Enter}");
    std::string a, b;
    conlib::promptInput("Purpose: ", NoQuestionMark, a);
    conlib::promptInput("Name: ", NoQuestionMark, b);
    EXPECT_EQ(a, "Rent");
    EXPECT_EQ(b, "Smith, J.");
    EXPECT_EQ(row(1), "Purpose:   Rent");
    EXPECT_EQ(row(2), "Name: \"Smith, J.\"");
}

// An answer of one item takes the whole line: a name keeps its commas, an amount may be
// written as on a check; what is still not a number is asked again.
TEST_F(PromptTest, OneItemTakesTheWholeLine) {
    typeKeys("SMITH, JONES & CO{Enter}$1,500.00{Enter}1,50{Enter}2{Enter}");
    std::string name;
    float amount = -1, other = -1;
    conlib::promptInput("Name: ", NoQuestionMark, name);
    conlib::promptInput("Amount", NoFlags, amount);
    conlib::promptInput("Amount", NoFlags, other);
    EXPECT_EQ(name, "SMITH, JONES & CO");
    EXPECT_FLOAT_EQ(amount, 1500.0f);
    EXPECT_FLOAT_EQ(other, 2.0f);
    EXPECT_EQ(row(1), "Name: SMITH, JONES & CO");
    EXPECT_EQ(row(2), "Amount? $1,500.00");
    EXPECT_EQ(row(3), "Amount? 1,50");
    EXPECT_EQ(row(4), "?Redo from start");
    EXPECT_EQ(row(5), "Amount? 2");
}

TEST_F(PromptTest, SeveralTargets) {
    typeKeys("ACME, 250{Enter}");
    std::string name;
    float amount = 0;
    conlib::promptInput("", NoFlags, conlib::Targets{&name, &amount});
    EXPECT_EQ(name, "ACME");
    EXPECT_FLOAT_EQ(amount, 250.0f);
    EXPECT_EQ(row(1), "? ACME, 250");
}

TEST_F(PromptTest, TooFewItemsReasksAndAssignsNothing) {
    typeKeys("ACME{Enter}{Enter}");
    std::string name = "old";
    float amount = -1;
    conlib::promptInput("", NoFlags, conlib::Targets{&name, &amount});
    EXPECT_EQ(name, "old");
    EXPECT_FLOAT_EQ(amount, -1.0f);
    EXPECT_EQ(row(1), "? ACME");
    EXPECT_EQ(row(2), "?Redo from start");
    EXPECT_EQ(row(3), "?");
}

TEST_F(PromptTest, StayOnLineLeavesTheCursorAfterTheAnswer) {
    typeKeys("AB{Enter}");
    std::string s;
    conlib::promptInput("Name: ", NoQuestionMark | StayOnLine, s);
    EXPECT_EQ(s, "AB");
    EXPECT_EQ(row(1), "Name: AB");
    expectCursor(1, 9);
}

TEST_F(PromptTest, StayOnLineRedoStillStartsItsOwnLine) {
    typeKeys("1X{Enter}2{Enter}");
    float v = -1;
    conlib::promptInput("N", StayOnLine, v);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_EQ(row(1), "N? 1X");
    EXPECT_EQ(row(2), "?Redo from start");
    EXPECT_EQ(row(3), "N? 2");
    expectCursor(3, 5);
}

TEST_F(PromptTest, PromptAfterTextOnTheRow) {
    conlib::placeCursor(5, 20, 0);
    conlib::printText("Label", conlib::Sep::RunOn);
    typeKeys("x{Enter}");
    std::string s;
    conlib::promptInput("", NoQuestionMark, s);
    EXPECT_EQ(row(5), std::string(19, ' ') + "Labelx");
    expectCursor(6, 1);
}

TEST_F(PromptTest, PromptLineKeepsCommasAndBlanks) {
    typeKeys("  a, b  {Enter}{Enter}");
    std::string s = "old";
    conlib::promptLine("Memo: ", NoQuestionMark, s);
    EXPECT_EQ(s, "  a, b  ");
    conlib::promptLine("Memo: ", NoQuestionMark, s);
    EXPECT_EQ(s, "  a, b  ") << "an empty line leaves the target";
    EXPECT_EQ(row(1), "Memo:   a, b");
    EXPECT_EQ(row(2), "Memo:");
}

TEST_F(PromptTest, PromptLineWithQuestionMark) {
    typeKeys("\"x\",y{Enter}");
    std::string s;
    conlib::promptLine("Line", NoFlags, s);
    EXPECT_EQ(s, "\"x\",y");
    EXPECT_EQ(row(1), "Line? \"x\",y");
}

TEST_F(PromptTest, FunctionKeyTypesItsSoftText) {
    conlib::setSoftKey(10, "1");
    conlib::setSoftKey(1, "ABC");
    typeKeys("{F10}{Enter}x{F1}y{Enter}");
    float n = -1;
    std::string s;
    conlib::promptInput("Choice: ", NoQuestionMark, n);
    conlib::promptInput("Text: ", NoQuestionMark, s);
    EXPECT_FLOAT_EQ(n, 1.0f);
    EXPECT_EQ(s, "xABCy");
    EXPECT_EQ(row(1), "Choice: 1");
    EXPECT_EQ(row(2), "Text: xABCy");
    EXPECT_EQ(beeps(), 0);
}

TEST_F(PromptTest, FunctionKeyWithoutTextIsRefused) {
    conlib::setSoftKey(2, "");
    typeKeys("a{F2}b{Enter}");
    std::string s;
    conlib::promptInput("", NoQuestionMark, s);
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(beeps(), 1);
}

TEST_F(PromptTest, RefusedKeysBeepAndChangeNothing) {
    typeKeys("A{Up}{Down}{Home}{Ctrl-Home}{Ctrl-B}{Ctrl-F}{LineFeed}B{Enter}");
    std::string s;
    conlib::promptInput("? ", NoQuestionMark, s);
    EXPECT_EQ(s, "AB");
    EXPECT_EQ(beeps(), 7);
    EXPECT_EQ(row(1), "? AB");
}

TEST_F(PromptTest, PromptLineOffersRefusedKeysToTheCaller) {
    // The caller takes PgDn and draws elsewhere in other colours; PgUp it leaves alone.
    std::vector<std::string> offered;
    const conlib::SpareKeys spare = [&offered](const std::string& key) {
        offered.push_back(key);
        if (key != conlib::extendedKey(conlib::scan::PgDn)) return false;
        conlib::setColor(14, 1);
        conlib::showAt(10, 1, "PAGE " + std::to_string(offered.size()));
        conlib::showAt(1, 4, "XX");  // even where the answer stands
        return true;
    };
    conlib::setColor(7, 0);
    typeKeys("AB{PgDn}C{PgUp}D{Enter}");
    std::string s;
    conlib::promptLine("Q", NoFlags, s, spare);
    EXPECT_EQ(s, "ABCD");
    EXPECT_EQ(offered, (std::vector<std::string>{conlib::extendedKey(conlib::scan::PgDn),
                                                 conlib::extendedKey(conlib::scan::PgUp)}));
    EXPECT_EQ(beeps(), 1);  // only PgUp
    EXPECT_EQ(row(1), "Q? ABCD");
    EXPECT_EQ(conlib::rowColours(screen(), 1), "7/0*80");
    EXPECT_EQ(row(10), "PAGE 1");
    EXPECT_EQ(screen().fg, 7);
    EXPECT_EQ(screen().bg, 0);
    expectCursor(2, 1);
    // Keys the editor uses never reach the caller.
    offered.clear();
    typeKeys("A{Left}{Ins}B{Enter}");
    conlib::promptLine("", NoQuestionMark, s, spare);
    EXPECT_EQ(s, "BA");
    EXPECT_TRUE(offered.empty());
}

TEST_F(PromptTest, AnswerStopsAt255Characters) {
    typeKeys(std::string(260, 'x') + "{Enter}");
    std::string s;
    conlib::promptLine("", NoQuestionMark, s);
    EXPECT_EQ(s, std::string(255, 'x'));
    EXPECT_EQ(beeps(), 5);
    EXPECT_EQ(row(1), std::string(80, 'x'));
    EXPECT_EQ(row(2), std::string(80, 'x'));
    EXPECT_EQ(row(3), std::string(80, 'x'));
    EXPECT_EQ(row(4), std::string(15, 'x'));
    expectCursor(5, 1);
}

TEST_F(PromptTest, EditingRedrawsTheAnswer) {
    typeKeys("ABCD{Left}{Left}{Backspace}{End}E{Esc}XY{Left}{Ins}Z{Enter}");
    std::string s;
    conlib::promptInput("Q", NoFlags, s);
    EXPECT_EQ(s, "XZY");
    EXPECT_EQ(row(1), "Q? XZY");
}

TEST_F(PromptTest, ShrinkingAnswerBlanksWhatItCovered) {
    typeKeys("ABCDEF{Backspace}{Backspace}{Backspace}{Enter}");
    std::string s;
    conlib::placeCursor(1, 1, 0);
    conlib::printText("..........", conlib::Sep::RunOn);
    conlib::placeCursor(1, 1, 0);
    conlib::promptInput("", NoQuestionMark, s);
    EXPECT_EQ(s, "ABC");
    // The answer took over the cells it was typed on; the rest of the row was not the answer's.
    EXPECT_EQ(row(1), "ABC   ....");
}

TEST_F(PromptTest, CursorAfterTheAnswerOnEnterAfterEditing) {
    typeKeys("ABCD{Left}{Left}{Left}{Enter}");
    std::string s;
    conlib::promptInput("", NoQuestionMark | StayOnLine, s);
    EXPECT_EQ(s, "ABCD");
    expectCursor(1, 5);
}

TEST_F(PromptTest, AnswerInCurrentColours) {
    conlib::setColor(15, 1);
    typeKeys("ab{Enter}");
    std::string s;
    conlib::promptInput("", NoQuestionMark, s);
    EXPECT_EQ(screen().at(1, 1).fg, 15);
    EXPECT_EQ(screen().at(1, 1).bg, 1);
    EXPECT_EQ(screen().at(1, 2).fg, 15);
}

TEST_F(PromptTest, CursorVisibilityRestored) {
    conlib::placeCursor(3, 1, 0);
    typeKeys("a{Enter}");
    std::string s;
    conlib::promptInput("", NoQuestionMark, s);
    EXPECT_FALSE(screen().cursorVisible);

    conlib::placeCursor(4, 1, 1);
    typeKeys("b{Enter}");
    conlib::promptInput("", NoQuestionMark, s);
    EXPECT_TRUE(screen().cursorVisible);
}

TEST_F(PromptTest, LongAnswerOnRow24ScrollsAndKeepsRow25) {
    conlib::placeCursor(25, 1, 0);
    conlib::printText("bottom line", conlib::Sep::RunOn);
    conlib::placeCursor(24, 1, 0);
    typeKeys(std::string(100, 'a') + "{Backspace}b{Enter}");
    std::string s;
    conlib::promptLine("", NoQuestionMark, s);
    EXPECT_EQ(s, std::string(99, 'a') + "b");
    // Typing into column 80 scrolled once, the line end after ENTER once more.
    EXPECT_EQ(row(22), std::string(80, 'a'));
    EXPECT_EQ(row(23), std::string(19, 'a') + "b");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "bottom line");
    expectCursor(24, 1);
}

TEST_F(PromptTest, RedoAfterScrollingStaysConsistent) {
    conlib::placeCursor(24, 1, 0);
    typeKeys("Q{Enter}7{Enter}");
    float v = -1;
    conlib::promptInput("Amount", NoFlags, v);
    EXPECT_FLOAT_EQ(v, 7.0f);
    EXPECT_EQ(row(21), "Amount? Q");
    EXPECT_EQ(row(22), "?Redo from start");
    EXPECT_EQ(row(23), "Amount? 7");
    expectCursor(24, 1);
}

TEST_F(PromptTest, CapsLockTypesCapitals) {
    conlib::setCapsLock(true);
    typeKeys("abc{Enter}");
    std::string s;
    conlib::promptInput("", NoQuestionMark, s);
    EXPECT_EQ(s, "ABC");
}

TEST_F(PromptTest, CtrlCPrintsBreakAndEndsTheProgram) {
    typeKeys("AB{Ctrl-C}x{Enter}");
    std::string s = "old";
    try {
        conlib::promptInput("Name", NoFlags, s);
        FAIL() << "the input did not end the program";
    } catch (const conlib::ProgramEnd& end) {
        EXPECT_EQ(end.reason, conlib::EndReason::Break);
        EXPECT_EQ(end.message, "*Break*");
    }
    EXPECT_EQ(s, "old");
    EXPECT_EQ(row(1), "Name? AB");
    EXPECT_EQ(row(2), "*Break*");
}

TEST_F(PromptTest, CtrlCAfterEditingLeavesTheWholeAnswerShown) {
    typeKeys("ABC{Left}{Left}{Ctrl-C}");
    std::string s;
    EXPECT_THROW(conlib::promptLine("", NoQuestionMark, s), conlib::ProgramEnd);
    EXPECT_EQ(row(1), "ABC");
    EXPECT_EQ(row(2), "*Break*");
}

}  // namespace
