// The title screen and the one error handler: a printer that is off line, faulty, out of paper
// or absent, and a negative number, all get the message; each key tries the reset again.
#include <gtest/gtest.h>

#include "tests/prnsetup/prnsetup_support.h"

using namespace conlib;
using namespace prnsetup_test;

namespace {
// Rows 18 and 20..23 as the message leaves them over the main screen.
void expectMessageOverMainScreen(const ScriptRun& r) {
    EXPECT_EQ(row(r, 18), blanks(16) + "ERROR");
    // Inside the left frame, whose sides stay.
    EXPECT_EQ(row(r, 20).rfind("║ Please check to see if your printer║", 0), 0u) << row(r, 20);
    EXPECT_EQ(row(r, 21).rfind("║ is on line and contains paper.     ╠", 0), 0u) << row(r, 21);
    EXPECT_EQ(row(r, 22), "║" + blanks(36) + "║");
    EXPECT_EQ(row(r, 23), "║ Press any key to continue" + blanks(10) + "║");
}
}  // namespace

TEST(PrnsetupTitle, TheTitleWaitsForEnterAndIgnoresEveryOtherKey) {
    Prnsetup p;
    auto r = p.runFromTitle("{F1}A{Esc}{Shift-F1} s{F10}{Del}{Up}");
    EXPECT_EQ(r.reason, EndReason::ScriptEnd);
    EXPECT_EQ(r.keysLeft, 0u);
    testing_support::expectGolden("prnsetup_title", screenText(r.screen));
    EXPECT_EQ(colours(r, 1), "7/0*80");
    EXPECT_EQ(colours(r, 3), "7/0*12 15/0*25 7/0*43");
    EXPECT_EQ(colours(r, 6), "7/0*27 15/0*25 7/0*28");
    EXPECT_EQ(colours(r, 25), "7/0*29 15/0*20 7/0*31");
    EXPECT_FALSE(r.screen.cursorVisible);
    // The printer is not touched before ENTER.
    EXPECT_EQ(p.printed(), "");

    Prnsetup q;
    q.runFromTitle("{F1}A{Enter}");
    EXPECT_EQ(q.printed(), resetBytes);
}

TEST(PrnsetupNotReady, APrinterThatIsNotReadyGetsTheMessageOverTheTitle) {
    // A status word, or "" for no printer port at all (CONLIB_PRINTER=none).
    for (const char* status : {"offline", "fault", "paper", "busy", ""}) {
        SCOPED_TRACE(status);
        Prnsetup p;
        if (*status) {
            p.setStatus(status);
            p.settings.printerStatus = p.statusFile();
        } else {
            p.settings.printer = "none";
        }
        auto title = p.runFromTitle("");
        EXPECT_EQ(row(title, 18), "    ║" + blanks(73) + "║");

        auto r = p.run("");
        EXPECT_EQ(r.reason, EndReason::ScriptEnd);
        testing_support::expectGolden("prnsetup_not_ready", screenText(r.screen));
        EXPECT_EQ(p.printed(), "");

        // Every key tries the reset again, which fails again.
        auto again = p.run("x{F1}{Enter}");
        EXPECT_EQ(again.keysLeft, 0u);
        EXPECT_EQ(screenText(again.screen), screenText(r.screen));
        EXPECT_EQ(p.printed(), "");
    }
}

TEST(PrnsetupNotReady, WhenThePrinterIsReadyAgainOneKeyBringsTheMainScreenBack) {
    const std::string start = startScreen();
    // The printer comes on line before key k; the main screen needs exactly k + 1 keys.
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Prnsetup p;
        p.setStatus("offline");
        p.settings.printerStatus = p.statusFile();
        auto ready = [&p] { p.setStatus("ready"); };
        auto early = p.runWithActions(std::string(k, 'x'), {{k, ready}});
        EXPECT_EQ(row(early, 23).rfind("  Press any key to continue", 0), 0u) << row(early, 23);
        EXPECT_EQ(p.printed(), "");

        p.setStatus("offline");
        auto r = p.runWithActions(std::string(k + 1, 'x'), {{k, ready}});
        EXPECT_EQ(screenText(r.screen), start);
        EXPECT_EQ(p.printed(), resetBytes);
    }
}

TEST(PrnsetupNotReady, OutOfPaperWhileSwitchingAModeRestartsWithEveryModeOff) {
    const std::string start = startScreen();
    Prnsetup p;
    p.settings.printerStatus = p.statusFile();
    auto paper = [&p] { p.setStatus("paper"); };

    auto message = p.runWithActions("{F1}{F3}{F2}", {{2, paper}});
    expectMessageOverMainScreen(message);
    EXPECT_EQ(row(message, 3).substr(0, 28), "    F1) Emphasized print on ");
    // The failed sequence is lost.
    EXPECT_EQ(p.printed(), resetBytes + bytes({27, 69, 13, 10, 27, 87, 1, 13, 10}));

    Prnsetup q;
    q.settings.printerStatus = q.statusFile();
    auto paperQ = [&q] { q.setStatus("paper"); };
    auto readyQ = [&q] { q.setStatus("ready"); };
    auto r = q.runWithActions("{F1}{F3}{F2}x", {{2, paperQ}, {3, readyQ}});
    EXPECT_EQ(screenText(r.screen), start);
    for (int n = 3; n <= 17; n += 2) EXPECT_EQ(colours(r, n), "7/0*80") << "row " << n;
    EXPECT_EQ(q.printed(), resetBytes + bytes({27, 69, 13, 10, 27, 87, 1, 13, 10}) + resetBytes);
}

TEST(PrnsetupNotReady, TheMessageLeavesNothingOfTheKeyHelpItIsDrawnOver) {
    // The printer stops at the key's printer line; the message stands inside the left frame,
    // whose right side is the main screen's "╠" on row 21 and a plain side elsewhere.
    struct Case {
        const char* keys;
        const char* row21;
    };
    const Case cases[] = {
        {"{F1}", "║ is on line and contains paper.     ╠"},
        // The spacing screen's "{Esc}   ══> Reset to Defaults" reaches one column further.
        {"{Shift-F4}{F2}", "║ is on line and contains paper.     ║"},
        {"{Shift-F4}{F3}{F1}", "║ is on line and contains paper.     ║"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Prnsetup p;
        p.settings.printerStatus = p.statusFile();
        const std::size_t last = parseKeyScript(c.keys).size() - 1;
        auto r = p.runWithActions(c.keys, {{last, [&p] { p.setStatus("offline"); }}});
        EXPECT_EQ(row(r, 18), blanks(16) + "ERROR");
        EXPECT_EQ(row(r, 20).rfind("║ Please check to see if your printer║", 0), 0u) << row(r, 20);
        EXPECT_EQ(row(r, 21).rfind(c.row21, 0), 0u) << row(r, 21);
        EXPECT_EQ(row(r, 22), "║" + blanks(36) + "║");
        EXPECT_EQ(row(r, 23), "║ Press any key to continue" + blanks(10) + "║");
        // Nothing bright of the key help is left either.
        for (int n = 21; n <= 23; ++n) EXPECT_EQ(colours(r, n), "7/0*80") << "row " << n;
    }
}

TEST(PrnsetupNotReady, ANegativeNumberLeadsToTheSameMessageAndARestart) {
    const std::string start = startScreen();
    for (const char* keys : {"{Shift-F1}-5{Enter}", "{Shift-F1}-0.5{Enter}", "{Shift-F2}-1{Enter}",
                             "{Shift-F3}-2{Enter}", "{F1}{Shift-F5}{Shift-F1}-85{Enter}"}) {
        SCOPED_TRACE(keys);
        Prnsetup p;
        auto message = p.run(keys);
        expectMessageOverMainScreen(message);

        Prnsetup q;
        auto r = q.run(std::string(keys) + "x");
        EXPECT_EQ(screenText(r.screen), start);
        std::string all = q.printed();
        ASSERT_GE(all.size(), 2 * resetBytes.size());
        EXPECT_EQ(all.rfind(resetBytes), all.size() - resetBytes.size());
        // Nothing of the failed command reached the printer.
        EXPECT_EQ(all.find(bytes({27, 67})), std::string::npos);
        EXPECT_EQ(all.find(bytes({27, 78})), std::string::npos);
    }
}

TEST(PrnsetupNotReady, TheRestartKeepsTheSkipNumberAndThePaperWidth) {
    Prnsetup p;
    auto r = p.run("{Shift-F3}70{Enter}{Shift-F6}10{Enter}{Shift-F1}-5{Enter}x");
    EXPECT_EQ(screenText(r.screen), startScreen());

    Prnsetup q;
    auto after = q.run("{Shift-F3}70{Enter}{Shift-F6}10{Enter}{Shift-F1}-5{Enter}x{Shift-F3}{Enter}"
                       "{Shift-F8}{Shift-F8}");
    EXPECT_EQ(q.printed(),
              resetBytes + bytes({27, 78, 70}) + resetBytes + bytes({27, 78, 70}) + bytes({140, 140}));
    EXPECT_EQ(after.screen.rowText(7).substr(39), "Sft  F3) Skip over perforation is 70");

    // The width of 10 still breaks the line after the restart: "N", 70 and the form feeds count.
    Prnsetup w;
    w.run("{Shift-F6}10{Enter}{Shift-F1}-5{Enter}x" + std::string() +
          "{Shift-F8}{Shift-F8}{Shift-F8}{Shift-F8}{Shift-F8}{Shift-F8}{Shift-F8}{Shift-F8}"
          "{Shift-F8}{Shift-F8}{Shift-F8}");
    EXPECT_EQ(w.printed(), resetBytes + resetBytes + std::string(10, '\x8c') + bytes({13, 10, 140}));
}

TEST(PrnsetupNotReady, TheMessageStandsInTheColoursThatAreCurrent) {
    Prnsetup p;
    p.settings.printer = "none";
    auto r = p.run("");
    for (int n : {18, 20, 21, 23}) EXPECT_EQ(colours(r, n), "7/0*80") << "row " << n;
}
