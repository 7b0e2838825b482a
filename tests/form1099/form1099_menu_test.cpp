// The Form 1099 generator driven by key scripts: title, instructions, data drive, main menu,
// help pages and the shared prompts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "form1099/help_pages.h"
#include "form1099/prompts.h"
#include "tests/form1099/form1099_reports_data.h"
#include "tests/form1099/form1099_test_support.h"

using namespace conlib;
using namespace form1099_test;
using testing_support::expectGolden;
using testing_support::pcTableReset;
using testing_support::writeFile;

namespace {

// Runs one screen function of the program on its own, after the library has started.
ScriptRun runPart(const Program& p, const std::string& keys,
                  const std::function<void(form1099::RunState&)>& part) {
    return runScripted(keys, p.settings, [&] {
        form1099::RunState st;
        part(st);
    });
}

}  // namespace

TEST(Form1099Title, ShowsTheNameInLargeLettersAndTheKeys) {
    Program p;
    auto r = p.run("");
    EXPECT_EQ(r.reason, EndReason::ScriptEnd);
    expectGolden("form1099_title", screenText(r.screen));
    EXPECT_EQ(row(r, 3), "  ╓─╖ ╓─┐ ╓─╖ ╓─╖ ╓─┐ ╖ ╓");
    EXPECT_EQ(row(r, 6), std::string(34, ' ') + "1985 Version");
    EXPECT_EQ(row(r, 25), "    {ENTER} ══> Continue     {I} ══> Instructions");
    EXPECT_EQ(rowColours(r.screen, 3), "7/0*2 15/0*23 7/0*55");
    EXPECT_EQ(rowColours(r.screen, 5), "7/0*2 15/0*23 7/0*55");
    EXPECT_EQ(rowColours(r.screen, 6), "15/0*46 7/0*34");
    EXPECT_EQ(rowColours(r.screen, 25), "7/0*4 15/0*45 7/0*31");
    EXPECT_FALSE(r.screen.cursorVisible);
}

TEST(Form1099Title, OnlyEnterAndIDoAnything) {
    Program p;
    auto r = p.run("XQ {Esc}{F1}{F10}{Up}7");
    EXPECT_EQ(r.keysLeft, 0u);
    EXPECT_EQ(row(r, 6), std::string(34, ' ') + "1985 Version");
    EXPECT_EQ(r.beeps, 0);
}

TEST(Form1099Title, InstructionsWithCapitalOrSmallI) {
    for (const char* key : {"I", "i"}) {
        Program p;
        auto r = p.run(key);
        expectGolden("form1099_instructions", screenText(r.screen));
        EXPECT_EQ(row(r, 2), std::string(37, ' ') + "OSPREY");
        EXPECT_EQ(row(r, 25), std::string(27, ' ') + "Press any key to continue");
        EXPECT_EQ(rowColours(r.screen, 25), "15/0*52 7/0*28");
        EXPECT_EQ(rowColours(r.screen, 4), "7/0*80");
    }
}

TEST(Form1099Title, AnyKeyAfterTheInstructionsAsksForTheDrive) {
    Program p;
    auto r = p.run("IX");
    EXPECT_EQ(row(r, 1), " On which drive is the Data to be stored ? (A, B, C, D):");
    EXPECT_EQ(row(r, 2), "");
}

TEST(Form1099Drive, AnotherKeyIsNamedAndTheQuestionRepeatedBelowIt) {
    struct Case {
        const char* key;
        const char* shown;
    };
    const Case cases[] = {{"X", "X"}, {"E", "E"}, {"1", "1"}, {"-", "-"}};
    for (const Case& c : cases) {
        Program p;
        auto r = p.run(std::string("{Enter}") + c.key);
        EXPECT_EQ(row(r, 1),
                  std::string(" You entered `") + c.shown + "' instead of A, B, C, or D. Please try again.")
            << c.key;
        EXPECT_EQ(row(r, 2), "");
        EXPECT_EQ(row(r, 3), " On which drive is the Data to be stored ? (A, B, C, D):");
        EXPECT_EQ(row(r, 4), "");
    }
}

TEST(Form1099Drive, TwoWrongKeysInARowShowOnlyTheLastMessage) {
    Program p;
    auto r = p.run("{Enter}XY");
    EXPECT_EQ(row(r, 1), " You entered `Y' instead of A, B, C, or D. Please try again.");
    EXPECT_EQ(row(r, 3), " On which drive is the Data to be stored ? (A, B, C, D):");
}

TEST(Form1099Drive, EnterIsShownAsTheLineEndItIs) {
    // The carriage return is printed as it was typed, and on the screen it ends the line.
    Program p;
    auto r = p.run("{Enter}{Enter}");
    EXPECT_EQ(row(r, 1), " You entered `");
    EXPECT_EQ(row(r, 2), "' instead of A, B, C, or D. Please try again.");
    EXPECT_EQ(row(r, 3), "");
    EXPECT_EQ(row(r, 4), " On which drive is the Data to be stored ? (A, B, C, D):");
}

TEST(Form1099Drive, EachDriveLetterIsTakenAndItsRecipientFileUsed) {
    for (char letter : std::string("ABCD")) {
        Program p;
        testing_support::TempDir driveDir;
        p.settings.driveDirs[letter - 'A'] = driveDir.path.string();
        // Small letters arrive as capitals: Caps Lock is on by now.
        const char typed = static_cast<char>(letter - 'A' + 'a');
        auto r = p.run(std::string("{Enter}") + typed + "{F1}");
        EXPECT_EQ(row(r, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA") << letter;
        EXPECT_TRUE(std::filesystem::exists(driveDir.file("RECIP.DAT"))) << letter;
        auto back = p.run(std::string("{Enter}") + typed);
        EXPECT_EQ(row(back, 22), std::string("Data Drive: ") + letter);
    }
}

TEST(Form1099Drive, ADriveWhoseRecipFileHoldsNoRecipientsIsRefusedAndTheFileNeverWritten) {
    // Drive B's RECIP.DAT is a table of text: the drive is refused with its message above the
    // question asked again, and another drive is taken; the text stays byte for byte.
    Program p;
    testing_support::TempDir driveB;
    p.settings.driveDirs[1] = driveB.path.string();
    const std::string text = "name,ssn,rents\nJOHN SMITH,123-45-6789,1234.56\n";
    writeFile(driveB.file("RECIP.DAT"), text);
    for (const char* typed : {"B", "b"}) {
        auto r = p.run(std::string("{Enter}") + typed);
        EXPECT_EQ(row(r, 1), " B:RECIP.DAT is not a recipient file.  Please choose another drive.") << typed;
        EXPECT_EQ(row(r, 2), "") << typed;
        EXPECT_EQ(row(r, 3), " On which drive is the Data to be stored ? (A, B, C, D):") << typed;
    }
    p.run("{Enter}BA{F1}{F1}" + addKeys(Recipient{}) + "Y");
    EXPECT_EQ(p.recipients(), recordOf(Recipient{}));
    auto menu = p.run("{Enter}BA");
    EXPECT_EQ(row(menu, 22), "Data Drive: A");
    EXPECT_EQ(testing_support::readFile(driveB.file("RECIP.DAT")), text);
}

TEST(Form1099Drive, EveryRealRecipientFileIsTakenAsBefore) {
    const std::string record = recordOf(Recipient{});
    Recipient deleted;
    const std::string deletedFirst = deletedFormOf(recordOf(deleted)) + record;
    Recipient business;
    business.ssn = "36-4827719";
    const struct {
        const char* what;
        bool present;
        std::string bytes;
    } cases[] = {
        {"none", false, ""},
        {"empty", true, ""},
        {"a record never written", true, std::string(149, '\0')},
        {"recipients", true, record + record},
        {"a deleted recipient first", true, deletedFirst},
        {"an employer identification number first", true, recordOf(business) + record},
    };
    for (const auto& c : cases) {
        Program p;
        testing_support::TempDir driveB;
        p.settings.driveDirs[1] = driveB.path.string();
        if (c.present) writeFile(driveB.file("RECIP.DAT"), c.bytes);
        auto r = p.run("{Enter}B{F1}");
        EXPECT_EQ(row(r, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA") << c.what;
        EXPECT_EQ(testing_support::readFile(driveB.file("RECIP.DAT")), c.bytes) << c.what;
    }
}

TEST(Form1099MainMenu, IsLaidOutAsItsScreen) {
    Program p;
    auto r = p.run(toMainMenu);
    expectGolden("form1099_main_menu", screenText(r.screen));
    EXPECT_EQ(row(r, 1), std::string(37, ' ') + "OSPREY");
    EXPECT_EQ(row(r, 4), std::string(35, ' ') + "MAIN MENU");
    EXPECT_EQ(row(r, 7), std::string(24, ' ') + "F1  Update Recipient Data Menu");
    EXPECT_EQ(row(r, 16), std::string(24, ' ') + "F6  END");
    EXPECT_EQ(row(r, 22), "Data Drive: A");
    EXPECT_EQ(row(r, 25), "Press a Key");
    EXPECT_EQ(rowColours(r.screen, 25), "15/0*12 7/0*68");
    EXPECT_EQ(rowColours(r.screen, 7), "7/0*80");
    EXPECT_EQ(r.beeps, 0);
}

TEST(Form1099MainMenu, KeysWithoutAChoiceBeepAndRedrawTheMenu) {
    for (const char* key : {"{F7}", "{F8}", "{F9}", "0", "7", "8", "9", "{Enter}", "{Esc}", "{F10}", "X",
                            "{Shift-F1}", "{Up}"}) {
        Program p;
        auto r = p.run(toMainMenu + key);
        EXPECT_EQ(r.beeps, 1) << key;
        EXPECT_EQ(row(r, 4), std::string(35, ' ') + "MAIN MENU") << key;
        EXPECT_EQ(row(r, 25), "Press a Key") << key;
    }
}

TEST(Form1099MainMenu, DigitKeysAreTheFunctionKeys) {
    Program p;
    auto byKey = p.run(toMainMenu + "{F5}");
    auto byDigit = p.run(toMainMenu + "5");
    EXPECT_EQ(screenText(byKey.screen), screenText(byDigit.screen));
    EXPECT_EQ(row(byDigit, 1),
              "This is the Main Menu.  From this menu, you can make the following selections:");
}

TEST(Form1099MainMenu, F2LeadsToTheReportsMenuThroughItsChecks) {
    Program p;
    // No BUSI.DAT: its check asks for the business data first.
    auto input = p.run(toMainMenu + "{F2}");
    EXPECT_EQ(input.beeps, 0);
    EXPECT_EQ(row(input, 1), "Please enter the following information about your business as requested.");
    writeFile(p.dir.file("BUSI.DAT"), businessLine(Business{}));
    for (const char* key : {"{F2}", "2"}) {
        auto r = p.run(toMainMenu + key);
        EXPECT_EQ(r.beeps, 0) << key;
        EXPECT_EQ(row(r, 4), std::string(34, ' ') + "REPORTS MENU") << key;
        EXPECT_EQ(row(r, 25), "Press a Key") << key;
    }
    EXPECT_EQ(p.file("LPT1.PRN"), firstPrinterCheck + firstPrinterCheck);
}

TEST(Form1099MainMenu, F6ClearsTheScreenAndEnds) {
    Program p;
    auto r = p.run(toMainMenu + "{F6}XYZ");
    EXPECT_EQ(r.reason, EndReason::Exit);
    EXPECT_EQ(r.keysLeft, 3u);
    EXPECT_EQ(screenText(r.screen), std::string(24, '\n'));
    EXPECT_EQ(r.screen.row, 5);
    EXPECT_EQ(r.screen.col, 10);
}

TEST(Form1099Help, MainMenuPage) {
    Program p;
    auto r = p.run(toMainMenu + "{F5}");
    expectGolden("form1099_help_main", screenText(r.screen));
    EXPECT_EQ(row(r, 12), "          Input Business Data");
    EXPECT_EQ(row(r, 14), "You must complete the following information as prompted:  YEAR, BUSINESS NAME,");
    EXPECT_EQ(row(r, 15), "ADDRESS, CITY, STATE, ZIPCODE, and EMPLOYER FEDERAL ID NUMBER.");
    EXPECT_EQ(row(r, 19), "Displays the business data");
    EXPECT_EQ(row(r, 25), std::string(18, ' ') + "Continue ══> {ENTER}  Start Again ══> {Esc}");
    EXPECT_EQ(rowColours(r.screen, 25), "15/0*62 7/0*18");
    EXPECT_EQ(rowColours(r.screen, 1), "7/0*80");
}

TEST(Form1099Help, RecipientMenuPage) {
    Program p;
    auto r = p.run(toMainMenu + "{F1}{F4}");
    expectGolden("form1099_help_recipients", screenText(r.screen));
    EXPECT_EQ(row(r, 1), "");
    EXPECT_EQ(row(r, 10), "will ask you for `Recipient Number'.  Enter the appropriate number.*");
    EXPECT_EQ(row(r, 21), "*  If unknown, go to the Reports Menu and run the report `List Recipients.'");
}

TEST(Form1099Help, ReportsMenuPage) {
    Program p;
    auto r = runPart(p, "", [](form1099::RunState&) { form1099::helpPage(form1099::HelpMenu::Reports); });
    expectGolden("form1099_help_reports", screenText(r.screen));
    EXPECT_EQ(row(r, 1), "This is the Reports Menu.  From this menu, you can make the following");
    EXPECT_EQ(row(r, 2), "selections:");
    EXPECT_EQ(row(r, 4), "   List and make a print out of all recipients in the data base with their");
    EXPECT_EQ(row(r, 5), "   SS Numbers.");
    EXPECT_EQ(row(r, 7), "   Print Form 1099 using the IRS furnished, 3 per sheet forms. You must have a");
    EXPECT_EQ(row(r, 8), "   printer on line.");
    EXPECT_EQ(row(r, 14), "Press the Esc key at any time to return to the Reports Menu.");
}

TEST(Form1099Help, EachPageGoesBackToItsMenu) {
    Program p;
    auto main = p.run(toMainMenu + "{F5}{Enter}");
    EXPECT_EQ(row(main, 4), std::string(35, ' ') + "MAIN MENU");
    auto recipients = p.run(toMainMenu + "{F1}{F4}{Enter}");
    EXPECT_EQ(row(recipients, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA");
}

TEST(Form1099ContinuePrompt, F10AndTheDigitOneActAsEnter) {
    for (const char* key : {"{Enter}", "{F10}", "1"}) {
        Program p;
        auto r = p.run(toMainMenu + "{F5}" + key);
        EXPECT_EQ(row(r, 4), std::string(35, ' ') + "MAIN MENU") << key;
    }
}

TEST(Form1099ContinuePrompt, OtherKeysAreIgnored) {
    Program p;
    auto r = p.run(toMainMenu + "{F5}X2{F1}N ");
    EXPECT_EQ(r.keysLeft, 0u);
    EXPECT_EQ(row(r, 1), "This is the Main Menu.  From this menu, you can make the following selections:");
    EXPECT_EQ(r.beeps, 0);
}

TEST(Form1099ContinuePrompt, EscStartsAgainAndTheDriveIsAskedAgain) {
    Program p;
    testing_support::TempDir driveB;
    p.settings.driveDirs[1] = driveB.path.string();
    auto title = p.run(toMainMenu + "{F5}{Esc}");
    EXPECT_EQ(row(title, 6), std::string(34, ' ') + "1985 Version");
    auto drive = p.run(toMainMenu + "{F5}{Esc}{Enter}");
    EXPECT_EQ(row(drive, 1), " On which drive is the Data to be stored ? (A, B, C, D):");
    auto menu = p.run(toMainMenu + "{F5}{Esc}{Enter}B");
    EXPECT_EQ(row(menu, 22), "Data Drive: B");
}

TEST(Form1099ContinuePrompt, YSendsTheAlignmentDotAndAsksAgain) {
    Program p;
    auto r = p.run(toMainMenu + "{F5}Y");
    EXPECT_EQ(p.file("LPT1.PRN"), pcTableReset + ".\r\n");
    EXPECT_EQ(row(r, 23), "A . should be 1/8 inch above top of Form 1099 MISC.  Press {ENTER} to continue");
    EXPECT_EQ(row(r, 10), "Press {Y} if you want an alignment test t  A>");
    EXPECT_EQ(row(r, 25), std::string(18, ' ') + "Continue ══> {ENTER}  Start Again ══> {Esc}");
    // Still in the prompt's bright white.
    EXPECT_EQ(rowColours(r.screen, 23), "15/0*78 7/0*2");
    EXPECT_EQ(rowColours(r.screen, 10), "15/0*40 7/0*40");
    // The printer file keeps the first run's reset and dot; this run adds its own and two dots.
    auto twice = p.run(toMainMenu + "{F5}YY{Enter}");
    EXPECT_EQ(p.file("LPT1.PRN"), pcTableReset + ".\r\n" + pcTableReset + ".\r\n.\r\n");
    EXPECT_EQ(row(twice, 4), std::string(35, ' ') + "MAIN MENU");
}

TEST(Form1099Prompts, CenterTextLeavesTheOddColumnOnTheRight) {
    struct Case {
        const char* text;
        std::size_t blanks;
    };
    const Case cases[] = {
        {"OSPREY", 37}, {"MAIN MENU", 35}, {"1985 Version", 34}, {"", 40}, {"UPDATE RECIPIENT DATA", 29},
        {"X", 39}};
    for (const Case& c : cases)
        EXPECT_EQ(conlib::centerText(c.text), std::string(c.blanks, ' ') + c.text) << c.text;
    EXPECT_EQ(conlib::centerText(std::string(85, 'X')), std::string(85, 'X'));
}

TEST(Form1099Prompts, NumericValueReadsTheNumberATextBeginsWith) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"", 0},
        {" ", 0},
        {"ABC", 0},
        {"12", 12},
        {" 12 ", 12},
        {"1 2", 12},
        {"12ABC", 12},
        {"-3.5", -3.5f},
        {"+7", 7},
        {".25", 0.25f},
        {"1234.56", 1234.56f},
        {"1E3", 1000},
        {"2.5D2", 250},
        {"12E", 12},
        {"1e-2", 0.01f},
        {"3.9", 3.9f},
        {"-", 0},
        {".", 0},
        {"1.2.3", 1.2f},
        {"1,000", 1},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(conlib::numericValue(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(conlib::numericValue("1E40")));
    EXPECT_TRUE(std::isinf(conlib::numericValue(std::string(45, '9'))));
    // A text that rounds to the largest single is that single, as any other number is its
    // nearest single: both programs read it so.
    EXPECT_EQ(conlib::numericValue("3.4028235E38"), std::numeric_limits<float>::max());
    EXPECT_EQ(conlib::numericValue("-3.4028235E38"), -std::numeric_limits<float>::max());
}

class Form1099WholeValue : public testing_support::LibraryTest {};

TEST_F(Form1099WholeValue, RoundsDownAndOverflowsBeyondSixteenBits) {
    EXPECT_EQ(form1099::wholeValue("3.9"), 3);
    EXPECT_EQ(form1099::wholeValue("-2.3"), -3);
    EXPECT_EQ(form1099::wholeValue("32767"), 32767);
    EXPECT_EQ(testing_support::errorFrom([] { form1099::wholeValue("32768"); }), 6);
    EXPECT_EQ(testing_support::errorFrom([] { form1099::wholeValue("1E40"); }), 6);
    EXPECT_EQ(testing_support::errorFrom([] { form1099::wholeValue("X"); }), 0);
}
