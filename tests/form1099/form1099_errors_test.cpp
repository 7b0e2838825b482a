// The two error handlers driven by key scripts: their screens and message rows, where the
// program goes on, and the repair of a missing BUSI.DAT.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "conlib/keys.h"
#include "form1099/error_handling.h"
#include "tests/form1099/form1099_reports_data.h"
#include "tests/form1099/form1099_test_support.h"
#include "tests/form1099/form1099_typing.h"

using namespace conlib;
using namespace form1099_test;
using testing_support::expectGolden;
using testing_support::writeFile;

namespace {

const std::string businessAnswers =
    "1991{Enter}ACME CO{Enter}12 MAIN ST{Enter}SPRINGFIELD{Enter}GREENE{Enter}MO{Enter}"
    "65801{Enter}12-3456789{Enter}{Enter}";

// Every screen the program handed to the back end, in order.
std::vector<std::string> presentedScreens(const std::string& script, const Settings& settings) {
    auto keys = parseKeyScript(script);
    std::size_t next = 0;
    std::vector<std::string> shown;
    Backend b;
    b.present = [&shown](const Screen& s) { shown.push_back(screenText(s)); };
    b.readKey = [&](int waitMs) -> std::string {
        if (next < keys.size()) return keys[next++];
        if (waitMs != 0) throw ProgramEnd{EndReason::ScriptEnd, ""};
        return "";
    };
    b.beep = [] {};
    startRuntime(b, settings);
    try {
        form1099::run();
    } catch (const ProgramEnd&) {
    }
    stopRuntime();
    return shown;
}

// The rows that every error screen starts with.
void expectErrorHead(const ScriptRun& r, int number, const std::string& context) {
    EXPECT_EQ(row(r, 1), "ERROR..........") << context;
    EXPECT_EQ(row(r, 2), "") << context;
    EXPECT_EQ(row(r, 3), "Error  " + std::to_string(number)) << context;
    const std::string line = row(r, 4);
    EXPECT_EQ(line.rfind("Line  ", 0), 0u) << context << ": " << line;
    EXPECT_GT(std::atoi(line.c_str() + 6), 0) << context << ": " << line;
    EXPECT_EQ(row(r, 25), std::string(18, ' ') + "Continue ══> {ENTER}  Start Again ══> {Esc}") << context;
}

// Rows 5 to 24 blank except the given message rows.
void expectOnlyMessageRows(const ScriptRun& r, const std::vector<std::pair<int, std::string>>& rows,
                           const std::string& context) {
    for (int n = 5; n <= 24; ++n) {
        std::string expected;
        for (const auto& [at, text] : rows)
            if (at == n) expected = std::string(9, ' ') + text;
        EXPECT_EQ(row(r, n), expected) << context << " row " << n;
    }
}

const std::string mainMenuRow4 = std::string(35, ' ') + "MAIN MENU";
const std::string reportsMenuRow4 = std::string(34, ' ') + "REPORTS MENU";
const std::string businessInputRow1 =
    "Please enter the following information about your business as requested.";
const std::string recipientMenuRow6 = std::string(29, ' ') + "UPDATE RECIPIENT DATA";

}  // namespace

TEST(Form1099MissingBusinessData, F4LeadsThroughTheErrorToTheInputAndThenShowsIt) {
    Program p;
    const std::string keys = toMainMenu + "{F4}";
    auto input = p.run(keys);
    EXPECT_EQ(row(input, 1), "Please enter the following information about your business as requested.");
    auto shown = presentedScreens(keys, p.settings);
    bool sawError = false;
    for (const std::string& s : shown)
        if (s == "ERROR.........." + std::string(24, '\n')) sawError = true;
    EXPECT_TRUE(sawError) << "the error line was never on the screen";

    auto r = p.run(keys + businessAnswers + "Y");
    EXPECT_EQ(row(r, 2), std::string(31, ' ') + "Your Business Data");
    EXPECT_EQ(row(r, 4), "Current year: 1991");
    EXPECT_EQ(row(r, 6), "Business Name: ACME CO");
    EXPECT_EQ(row(r, 13), "Employer ID Number: 12-3456789");
    EXPECT_EQ(row(r, 17), "Is this right? (Y/N)");
    EXPECT_EQ(p.file("BUSI.DAT"),
              "\"ACME CO\",\"12-3456789\",\"12 MAIN ST\",\"SPRINGFIELD\",\"GREENE\",\"MO\",\"65801\","
              "\"\",\"\",\"1991\",\"\",0,0,0,0,0,0,0,0,0\r\n\x1a");
    std::filesystem::remove(p.dir.file("BUSI.DAT"));
    auto back = p.run(keys + businessAnswers + "YY");
    EXPECT_EQ(row(back, 4), mainMenuRow4);
}

TEST(Form1099MainHandler, PrinterErrorsShowTheirMessageAndGoOn) {
    struct Case {
        const char* status;  // printer status word, or "none" for no printer port
        int number;
        int row;
        const char* message;
    };
    const Case cases[] = {
        {"offline", 24, 11, "Device Timeout - check your printer"},
        {"fault", 25, 12, "Device Fault - check your printer"},
        {"paper", 27, 10, "Printer is out of paper"},
        {"none", 68, 13, "Device Unavailable - check your printer"},
    };
    for (const Case& c : cases) {
        Program p;
        if (std::string(c.status) == "none") {
            p.settings.printer = "none";
        } else {
            p.settings.printerStatus = p.dir.file("STATUS");
            writeFile(p.settings.printerStatus, c.status);
        }
        // The alignment test of the help page's prompt sends to the printer.
        auto r = p.run(toMainMenu + "{F5}Y");
        expectErrorHead(r, c.number, c.status);
        expectOnlyMessageRows(r, {{c.row, c.message}}, c.status);
        EXPECT_EQ(rowColours(r.screen, 1), "7/0*80");
        EXPECT_EQ(p.file("LPT1.PRN"), "") << c.status;
        // It goes on at the reports menu entry, whose first check finds no BUSI.DAT.
        auto after = p.run(toMainMenu + "{F5}Y{Enter}");
        EXPECT_EQ(row(after, 1), businessInputRow1) << c.status;
        EXPECT_EQ(p.file("LPT1.PRN"), "") << c.status;
        // With the business data there the entry tries the printer: still not ready, the
        // same message again; ready, the reports menu.
        writeFile(p.dir.file("BUSI.DAT"), businessLine(Business{}));
        auto still = p.run(toMainMenu + "{F5}Y{Enter}");
        expectErrorHead(still, c.number, c.status);
        expectOnlyMessageRows(still, {{c.row, c.message}}, c.status);
        if (!p.settings.printerStatus.empty()) {
            Typing t;
            t.type(toMainMenu + "{F5}Y").then([&] { writeFile(p.settings.printerStatus, "ready"); });
            auto menu = runTyped(t.type("{Enter}"), p.settings);
            EXPECT_EQ(row(menu, 4), reportsMenuRow4) << c.status;
            EXPECT_EQ(p.file("LPT1.PRN"), firstPrinterCheck) << c.status;
            writeFile(p.settings.printerStatus, c.status);
        }
        auto again = p.run(toMainMenu + "{F5}Y{Esc}");
        EXPECT_EQ(row(again, 6), std::string(34, ' ') + "1985 Version") << c.status;
    }
}

TEST(Form1099MainHandler, TheErrorScreen) {
    Program p;
    p.settings.printerStatus = p.dir.file("STATUS");
    writeFile(p.settings.printerStatus, "offline");
    auto r = p.run(toMainMenu + "{F5}Y");
    // The line number differs from build to build: blank it out before comparing.
    std::string text = screenText(r.screen);
    const auto at = text.find("Line  ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at) - at, "Line  n");
    expectGolden("form1099_main_error", text);
}

TEST(Form1099MainHandler, AnErrorOnTheErrorScreenIsCaughtAgain) {
    Program p;
    p.settings.printerStatus = p.dir.file("STATUS");
    writeFile(p.settings.printerStatus, "offline");
    auto r = p.run(toMainMenu + "{F5}YY");
    EXPECT_EQ(r.reason, EndReason::ScriptEnd);
    expectErrorHead(r, 24, "second");
    expectOnlyMessageRows(r, {{11, "Device Timeout - check your printer"}}, "second");
    // ENTER on the second error screen goes on at the reports menu entry, whose first check
    // finds no BUSI.DAT.
    auto after = p.run(toMainMenu + "{F5}YY{Enter}");
    EXPECT_EQ(row(after, 1), businessInputRow1);
}

TEST(Form1099MainHandler, ABusinessFileThatCannotBeWrittenIsReported) {
    Program p;
    const std::string old =
        "\"OLD\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1990\",\"\",0,0,0,0,0,0,0,0,0\r\n\x1a";
    writeFile(p.dir.file("BUSI.DAT"), old);
    std::filesystem::permissions(p.dir.file("BUSI.DAT"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
    testing_support::Unprivileged user(p.dir.path);
    if (user.failed()) GTEST_SKIP() << "cannot drop the privilege to ignore permissions";
    auto r = p.run(toMainMenu + "{F3}" + businessAnswers + "Y");
    expectErrorHead(r, 57, "write refused");
    expectOnlyMessageRows(r, {}, "write refused");
    EXPECT_EQ(p.file("BUSI.DAT"), old);
    // On at the reports menu entry: the old file is there, the printer answers.
    auto after = p.run(toMainMenu + "{F3}" + businessAnswers + "Y{Enter}");
    EXPECT_EQ(row(after, 4), reportsMenuRow4);
    EXPECT_EQ(p.file("LPT1.PRN"), firstPrinterCheck);
}

TEST(Form1099MainHandler, ADamagedBusinessLineIsReportedWithoutAMessage) {
    Program p;
    writeFile(p.dir.file("BUSI.DAT"), "\"ONLY\",\"A FEW\",\"ITEMS\"\r\n\x1a");
    auto r = p.run(toMainMenu + "{F4}");
    expectErrorHead(r, 62, "short line");
    expectOnlyMessageRows(r, {}, "short line");
}

TEST(Form1099MainHandler, IsInstalledAgainByTheMainMenu) {
    Program p;
    p.settings.printerStatus = p.dir.file("STATUS");
    writeFile(p.settings.printerStatus, "offline");
    // Through the recipient menu and back: the main handler's message for 24 shows.
    auto r = p.run(toMainMenu + "{F1}{F5}{F5}Y");
    expectOnlyMessageRows(r, {{11, "Device Timeout - check your printer"}}, "after recipients");
}

TEST(Form1099RecipientHandler, ARecordNumberAbove32767IsAnOverflow) {
    for (const char* keys : {"{F2}40000{Enter}", "{F3}{F10}99999{Enter}", "{F2}1E9{Enter}"}) {
        Program p;
        auto r = p.run(toMainMenu + "{F1}" + keys);
        expectErrorHead(r, 6, keys);
        expectOnlyMessageRows(r, {}, keys);
        auto after = p.run(toMainMenu + "{F1}" + keys + "{Enter}");
        EXPECT_EQ(row(after, 6), recipientMenuRow6) << keys;
        auto f10 = p.run(toMainMenu + "{F1}" + keys + "{F10}");
        EXPECT_EQ(row(f10, 6), recipientMenuRow6) << keys;
    }
}

TEST(Form1099RecipientHandler, AMissingDataDriveIsNotReady) {
    Program p;
    p.settings.driveDirs[1] = p.dir.file("NO-SUCH-DRIVE");
    auto r = p.run("{Enter}B{F1}");
    expectErrorHead(r, 71, "drive B");
    expectOnlyMessageRows(r, {{15, "Disk not Ready - check your disk drive"}}, "drive B");
    // The menu entry opens the file again, which fails again; Esc starts over.
    auto again = p.run("{Enter}B{F1}{Enter}");
    expectErrorHead(again, 71, "again");
    auto title = p.run("{Enter}B{F1}{Enter}{Esc}{Enter}A");
    EXPECT_EQ(row(title, 22), "Data Drive: A");
}

TEST(Form1099RecipientHandler, AWriteRefusedReturnsToTheRecipientMenu) {
    Program p;
    const std::string one = recordOf(Recipient{});
    writeFile(p.dir.file("RECIP.DAT"), one);
    std::filesystem::permissions(p.dir.file("RECIP.DAT"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    testing_support::Unprivileged user(p.dir.path);
    if (user.failed()) GTEST_SKIP() << "cannot drop the privilege to ignore permissions";
    const std::string keys = toMainMenu + "{F1}{F1}" + addAndConfirm(Recipient{});
    auto r = p.run(keys);
    expectErrorHead(r, 57, "add");
    expectOnlyMessageRows(r, {}, "add");
    auto after = p.run(keys + "{Enter}");
    EXPECT_EQ(row(after, 6), recipientMenuRow6);
    auto del = p.run(toMainMenu + "{F1}{F3}{F10}1{Enter}YES{Enter}");
    expectErrorHead(del, 57, "delete");
    EXPECT_EQ(p.recipients(), one);
}

TEST(Form1099RecipientHandler, ShowsOnlyThePortAndDiskMessages) {
    Program off;
    off.settings.printerStatus = off.dir.file("STATUS");
    writeFile(off.settings.printerStatus, "offline");
    // The alignment test of the delete warning's prompt.
    auto timeout = off.run(toMainMenu + "{F1}{F3}Y");
    expectErrorHead(timeout, 24, "offline");
    expectOnlyMessageRows(timeout, {}, "offline");
    auto back = off.run(toMainMenu + "{F1}{F3}Y{Enter}");
    EXPECT_EQ(row(back, 6), recipientMenuRow6);

    Program none;
    none.settings.printer = "none";
    auto unavailable = none.run(toMainMenu + "{F1}{F3}Y");
    expectErrorHead(unavailable, 68, "none");
    expectOnlyMessageRows(unavailable, {{13, "Device Unavailable - check your printer"}}, "none");
}

TEST(Form1099ErrorScreens, DiskErrorsShowTheirLinesInBothHandlers) {
    struct Case {
        int number;
        std::vector<std::pair<int, std::string>> rows;
    };
    const Case cases[] = {
        {70, {{14, "Disk Write Protect - check your diskette"}}},
        {71, {{15, "Disk not Ready - check your disk drive"}}},
        {72,
         {{16, "Disk Media Error - bad diskette.  Exit immediately"},
          {17, "Copy existing files to new diskette and re-format old diskette"}}},
        {61, {}},
    };
    for (const Case& c : cases) {
        for (bool recipient : {false, true}) {
            Program p;
            auto r = runScripted("", p.settings, [&] {
                form1099::RunState st;
                st.reportedError = c.number;
                st.reportedLine = 321;
                if (recipient)
                    form1099::recipientErrorReport(st);
                else
                    form1099::mainErrorReport(st);
            });
            const std::string context = std::to_string(c.number) + (recipient ? " recipient" : " main");
            expectErrorHead(r, c.number, context);
            EXPECT_EQ(row(r, 4), "Line  321") << context;
            expectOnlyMessageRows(r, c.rows, context);
        }
    }
}

TEST(Form1099ErrorScreens, TheMessageTable) {
    using form1099::errorMessageLines;
    for (int code : {0, 5, 6, 13, 19, 52, 53, 55, 57, 61, 62, 63, 64, 67}) {
        EXPECT_TRUE(errorMessageLines(code, false).empty()) << code;
        EXPECT_TRUE(errorMessageLines(code, true).empty()) << code;
    }
    for (int code : {24, 25, 27}) {
        EXPECT_EQ(errorMessageLines(code, false).size(), 1u) << code;
        EXPECT_TRUE(errorMessageLines(code, true).empty()) << code;
    }
    EXPECT_EQ(errorMessageLines(27, false)[0].row, 10);
    EXPECT_EQ(errorMessageLines(24, false)[0].row, 11);
    EXPECT_EQ(errorMessageLines(25, false)[0].row, 12);
    for (auto [code, at] : {std::pair{68, 13}, std::pair{70, 14}, std::pair{71, 15}}) {
        EXPECT_EQ(errorMessageLines(code, false)[0].row, at);
        EXPECT_EQ(errorMessageLines(code, true)[0].row, at);
        EXPECT_EQ(errorMessageLines(code, true)[0].text, errorMessageLines(code, false)[0].text);
    }
    EXPECT_EQ(errorMessageLines(72, true).size(), 2u);
}
