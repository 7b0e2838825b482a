// The prompts several commands share: report destination, continue-or-menu, the date check, the
// deletion warning; and the rules by which answers are read.
#include <gtest/gtest.h>

#include "checkbook/book/records.h"
#include "checkbook/screens/balance.h"
#include "checkbook/screens/error_report.h"
#include "checkbook/screens/keyboard.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/keys.h"
#include "conlib/scripted.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook;
using testing_support::readFile;

namespace {

class SharedPrompts : public testing_support::LibraryTest {
protected:
    CheckbookState st;
    std::string dateText;  // a date as typed, handed to applyDate
    std::string row(int r) const { return screen().rowText(r); }
    std::string colours(int r) const { return rowColours(screen(), r); }
    std::string printer() const { return readFile(dir.file("LPT1.PRN")); }
    // Runs op and returns the place a jump from it went to (0 when it returned).
    int placeAfter(const std::function<void()>& op) {
        try {
            op();
        } catch (const ResumeAt& r) {
            return r.place;
        }
        return 0;
    }
};

const char* const plainPrompt = "Print report ══> {F10}        Continue ══> {ENTER}      Main Menu ══> {Esc}";
const char* const printAllPrompt =
    "Print Report ══> {F10}   Print All ══> {A}   Con't ══> {ENTER}   Menu ══> {Esc}";

}  // namespace

TEST(AnswerRules, SortsBelowComparesByteByByte) {
    struct Case {
        const char* text;
        const char* bound;
        bool below;
    };
    const Case cases[] = {
        {"", "1", true},      {" 5", "1", true},       {"0", "1", true},     {"01-15-1987", "1", true},
        {"1", "1", false},    {"1-15-87", "1", false}, {"A", "1", false},    {"12", "A", true},
        {"ACME", "A", false}, {"#5", "A", true},       {"\x80", "A", false}, {"", " ", true},
        {" ", " ", false},    {"5", " ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sortsBelow(c.text, c.bound), c.below) << c.text;
}

TEST(AnswerRules, AnOutCodeBelowOneIsNotReturned) {
    for (const char* code : {"", " ", "0", "-"}) EXPECT_TRUE(notReturned(code)) << code;
    for (const char* code : {"1", "9", "X"}) EXPECT_FALSE(notReturned(code)) << code;
}

TEST(AnswerRules, NumericValueReadsTheNumberATextBeginsWith) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"45", 45},  {"3 BLUE", 3}, {"  7", 7}, {"2.7", 2.7f},    {"-1", -1}, {"+12", 12},
        {"", 0},     {"ACME", 0},   {"#5", 0},  {"1E2", 100},     {"5E", 5},  {"05", 5},
        {"1 2", 12}, {".5", 0.5f},  {"7 ", 7},  {"12-25-86", 12}, {"-", 0},   {"3D1", 30},
    };
    for (const auto& c : cases) EXPECT_EQ(numericValue(c.text), c.value) << c.text;
}

TEST_F(SharedPrompts, ReportPromptWithoutPrintAllStaysOnTheScreenWithEnter) {
    typeKeys("A{F1}x{Enter}");
    EXPECT_EQ(chooseReportDestination(), Destination::Screen);
    EXPECT_EQ(row(25), plainPrompt);
    EXPECT_EQ(colours(25), "15/0*75 7/0*5");
    EXPECT_EQ(screen().fg, 7);
    EXPECT_TRUE(screen().cursorVisible);
    // The report channel is the screen: what is printed on it appears there.
    printText(channel(reportChannel), "ON THE SCREEN");
    EXPECT_EQ(printer(), "");
    // Menu soft keys again.
    EXPECT_EQ(softKey(1), "1");
    EXPECT_EQ(softKey(9), "9");
}

TEST_F(SharedPrompts, F10OrTheDigitOneSendsTheReportToThePrinter) {
    for (const char* key : {"{F10}", "1"}) {
        typeKeys(key);
        EXPECT_EQ(chooseReportDestination(), Destination::Printer) << key;
        EXPECT_EQ(row(24), "Directing output to printer.  Please wait...") << key;
        EXPECT_EQ(softKey(10), "1") << key;
        EXPECT_EQ(softKey(1), "1") << key;
    }
    printText(channel(reportChannel), "ON PAPER");
    EXPECT_EQ(printer(), "ON PAPER\r\n");
}

TEST_F(SharedPrompts, PrintAllIsOfferedOnlyWhenTheCallerSaysSo) {
    typeKeys("a");  // Caps Lock is off here: a small a is not the offer
    EXPECT_THROW(chooseReportDestination(true), ProgramEnd);
    EXPECT_EQ(row(25), printAllPrompt);
    EXPECT_EQ(colours(25), "15/0*79 7/0*1");

    typeKeys("A");
    EXPECT_EQ(chooseReportDestination(true), Destination::PrintAll);
    EXPECT_EQ(row(24), "Directing output to printer.  Please wait...");
    printText(channel(reportChannel), "ALL");
    EXPECT_EQ(printer(), "ALL\r\n");
}

TEST_F(SharedPrompts, EscAtTheReportPromptGoesToTheFullMainMenu) {
    typeKeys("{Esc}");
    EXPECT_EQ(placeAfter([&] { chooseReportDestination(); }), FullMainMenu);
    EXPECT_EQ(softKey(3), "3");
    EXPECT_EQ(screen().fg, 7);
}

TEST_F(SharedPrompts, ContinueOrMenuWaitsForEnterThenClearsTheScreen) {
    setColor(15, 0);
    typeKeys("x{F2}{Enter}");
    printText("REPORT LINE");
    continueOrMenuPrompt();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(25), "");
    EXPECT_TRUE(screen().cursorVisible);
    // The soft keys stay cleared.
    EXPECT_EQ(softKey(1), "");
    EXPECT_EQ(softKey(10), "");

    typeKeys("");
    EXPECT_THROW(continueOrMenuPrompt(), ProgramEnd);
    EXPECT_EQ(row(25), std::string(29, ' ') + "Continue ══> {ENTER}     Main Menu ══> {Esc}");
    EXPECT_EQ(colours(25), "7/0*29 15/0*44 7/0*7");  // in the caller's colours

    typeKeys("{Esc}");
    EXPECT_EQ(placeAfter([&] { continueOrMenuPrompt(); }), FullMainMenu);
}

TEST_F(SharedPrompts, AValidDateIsSetAtOnce) {
    dateText = "1-5-87";
    applyDate(st, dateText);
    EXPECT_EQ(systemDate(), "01-05-1987");
    EXPECT_EQ(beeps(), 0);
    for (const char* typed : {"01/05/1987", "1-5-1987"}) {
        setSystemDate("03-15-1991");
        dateText = typed;
        applyDate(st, dateText);
        EXPECT_EQ(systemDate(), "01-05-1987") << typed;
    }
}

TEST_F(SharedPrompts, AnInvalidDateIsAskedForAgainOnTheDateScreen) {
    dateText = "13-01-1987";
    typeKeys("");
    EXPECT_THROW(applyDate(st, dateText), ProgramEnd);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(row(1), "The date was entered as 13-01-1987 and contains an error");
    EXPECT_EQ(colours(1), "7/0*24 15/0*10 7/0*46");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "Please try again");
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(row(5), "What is the DATE?");
    EXPECT_EQ(systemDate(), "03-15-1991");
}

TEST_F(SharedPrompts, TheDateTypedAgainIsTheOneTried) {
    dateText = "13-01-1987";
    // An empty answer keeps the wrong date, which is refused again; then a good one.
    typeKeys("{Enter}2-30-88{Enter}1-1-87{Enter}");
    applyDate(st, dateText);
    EXPECT_EQ(systemDate(), "01-01-1987");
    EXPECT_EQ(dateText, "1-1-87");
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(row(1), "The date was entered as 2-30-88 and contains an error");
}

TEST_F(SharedPrompts, TheGeneralHandlerIsInForceBeforeAndAfterTheDateStep) {
    dateText = "99-99-99";
    armErrorReport(st);
    typeKeys("3-3-90{Enter} ");
    applyDate(st, dateText);
    EXPECT_EQ(systemDate(), "03-03-1990");
    // The next failure is not a date screen but the error report, which goes to the menu.
    int place = placeAfter([] { setSystemDate("nonsense"); });
    EXPECT_EQ(place, FullMainMenu);
    EXPECT_EQ(row(1), "Error in line " + row(1).substr(14));
    EXPECT_EQ(row(2), "Error code  5");
    EXPECT_EQ(beeps(), 1);
}

TEST_F(SharedPrompts, DeleteWarningScreen) {
    typeKeys("{Enter}");
    EXPECT_FALSE(deleteWarning("Check"));
    EXPECT_EQ(row(3), std::string(25, ' ') + "********** WARNING *********");
    EXPECT_EQ(colours(3), "7/0*25 15/0*29 7/0*26");
    EXPECT_EQ(row(6), std::string(23, ' ') + "This routine will DELETE Check DATA");
    EXPECT_EQ(row(7), std::string(24, ' ') + "pertaining to the Check selected.");
    EXPECT_EQ(row(10), std::string(13, ' ') + "*********************** WARNING *************************");
    EXPECT_EQ(colours(10), "7/0*13 15/0*57 7/0*10");
    EXPECT_EQ(row(12), std::string(21, ' ') + "If you wish to DELETE Record press {F9}");
    EXPECT_EQ(colours(12), "7/0*56 23/0*4 7/0*20");
    EXPECT_EQ(row(14), std::string(38, ' ') + "or");
    EXPECT_EQ(row(16), std::string(33, ' ') + "press {ENTER}");
    EXPECT_TRUE(screen().cursorVisible);
}

TEST_F(SharedPrompts, DeleteWarningIsConfirmedOnlyByF9OrNine) {
    struct Case {
        const char* keys;
        bool confirmed;
    };
    const Case cases[] = {{"{F9}", true},   {"9", true},  {"{Enter}", false},
                          {"{Esc}", false}, {"8", false}, {"Y", false}};
    for (const auto& c : cases) {
        typeKeys(c.keys);
        EXPECT_EQ(deleteWarning("Payee"), c.confirmed) << c.keys;
        EXPECT_EQ(row(6), std::string(23, ' ') + "This routine will DELETE Payee DATA");
    }
    // F9 keeps delivering 9; the other function keys deliver nothing.
    EXPECT_EQ(softKey(9), "9");
    EXPECT_EQ(softKey(1), "");
    EXPECT_EQ(softKey(10), "");
}

TEST_F(SharedPrompts, TheBalanceCountsEveryLiveRecordUpToTheFirstEmptySlot) {
    using checkbook_records::txn;
    st.checkbookFileName = ":HOME";
    computeBalance(st);
    EXPECT_EQ(st.balance.count, 0);
    EXPECT_EQ(row(17), std::string(49, ' ') + "Checkbook Balance");
    EXPECT_EQ(row(18), std::string(49, ' ') + "$        0.00");

    // Every out code counts; a deleted record adds nothing; the first empty slot ends the sum.
    std::string book = txn("1", "A", "", 10, 0, "0") + txn("2", "B", "", 2.5f, 0, "1") +
                       checkbook_records::deletedTxn() + txn("4", "C", "", 0, 100, "X") +
                       std::string(128, '\0') + txn("6", "AFTER THE END", "", 1000, 0);
    testing_support::writeFile(dir.file("HOME"), book);
    computeBalance(st);
    EXPECT_EQ(st.balance.count, 8750);
    EXPECT_EQ(row(18), std::string(49, ' ') + "$       87.50");

    std::string many;
    for (int k = 1; k <= 1501; ++k) many += txn(std::to_string(k), "SHOP", "", 1, 0);
    testing_support::writeFile(dir.file("HOME"), many);
    computeBalance(st);
    EXPECT_EQ(st.balance.count, -150100);
    EXPECT_EQ(row(18), std::string(49, ' ') + "$   -1,501.00");
}
