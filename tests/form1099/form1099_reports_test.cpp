// The reports menu driven by key scripts: its entry checks (business data, printer), the menu,
// the recipient list and the totals on the screen and on the printer, and their footer.
#include <gtest/gtest.h>

#include <filesystem>

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/scripted.h"
#include "form1099/reports_menu.h"
#include "form1099/state.h"
#include "tests/form1099/form1099_reports_data.h"
#include "tests/form1099/form1099_typing.h"

using namespace conlib;
using namespace form1099_test;
using testing_support::expectGolden;
using testing_support::pcTableReset;
using testing_support::writeFile;

namespace {

const std::string toReports = toMainMenu + "{F2}";
const std::string reportsMenuRow4 = std::string(34, ' ') + "REPORTS MENU";
const std::string mainMenuRow4 = std::string(35, ' ') + "MAIN MENU";
const std::string footer = "Print report ══>  {F10}      Continue ══>  {ENTER}      Main Menu  ══>  {Esc}";
const std::string businessAnswers =
    "1992{Enter}NEW CO{Enter}9 ELM ST{Enter}JOPLIN{Enter}JASPER{Enter}MO{Enter}"
    "64801{Enter}98-7654321{Enter}{Enter}";

// Recipient number k of a long file.
Recipient numbered(int k) {
    Recipient r;
    char name[32], ssn[32];
    std::snprintf(name, sizeof name, "RECIPIENT %04d", k % 10000);
    std::snprintf(ssn, sizeof ssn, "%03d-00-%04d", k % 1000, k % 10000);
    r.name = name;
    r.ssn = ssn;
    return r;
}

std::string fileOf(int count) {
    std::string file;
    for (int k = 1; k <= count; ++k) file += recordOf(numbered(k));
    return file;
}

// A list line as the template lays it out: number, name, social security number.
std::string listLine(int n, const std::string& name, const std::string& ssn) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", n);
    return std::string(5, ' ') + number + std::string(6, ' ') + pad(name, 20) + std::string(5, ' ') +
           pad(ssn, 12) + " ";
}

std::string times(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

const std::string listHeaderBytes = "\r\n\r\n" + std::string(29, ' ') + "LIST RECIPIENT'S ON FILE\r\n\r\n" +
                                    "ID NUMBER     RECIPIENT                SOCIAL SECURITY NUMBER  \r\n\r\n";

// The list of recipients first..last of a numbered file as printed.
std::string printedLines(int first, int last) {
    std::string out;
    for (int k = first; k <= last; ++k) {
        const Recipient r = numbered(k);
        out += listLine(k, r.name, r.ssn) + "\r\n";
    }
    return out;
}

struct OnFile {
    Program p;
    Business business;
    explicit OnFile(const std::string& recipients = "") {
        writeFile(p.dir.file("BUSI.DAT"), businessLine(business));
        writeFile(p.dir.file("RECIP.DAT"), recipients);
        p.settings.printerStatus = p.dir.file("STATUS");
    }
    std::string printed() const { return p.file("LPT1.PRN"); }
    void clearPrinter() const { writeFile(p.dir.file("LPT1.PRN"), ""); }
    TypedRun run(const Typing& t) const {
        printerStatus("ready");
        return runTyped(t, p.settings);
    }
    TypedRun run(const std::string& keys) const { return run(Typing().type(keys)); }
    void printerStatus(const std::string& word) const { writeFile(p.settings.printerStatus, word); }
};

void expectListHeader(const Screen& s, const std::string& context) {
    EXPECT_EQ(row(s, 1), "") << context;
    EXPECT_EQ(row(s, 2), "") << context;
    EXPECT_EQ(row(s, 3), std::string(29, ' ') + "LIST RECIPIENT'S ON FILE") << context;
    EXPECT_EQ(row(s, 4), "") << context;
    EXPECT_EQ(row(s, 5), "ID NUMBER     RECIPIENT                SOCIAL SECURITY NUMBER") << context;
    EXPECT_EQ(row(s, 6), "") << context;
}

void expectFooter(const Screen& s, const std::string& context) {
    EXPECT_EQ(row(s, 25), footer) << context;
    EXPECT_EQ(rowColours(s, 25), "15/0*78 7/0*2") << context;
    EXPECT_FALSE(s.cursorVisible) << context;
}

// Rows 7.. hold list entries first..last of a numbered file; the rows after them up to 23 are
// empty (row 24 is the footer's).
void expectListRows(const Screen& s, int first, int last, const std::string& context) {
    int r = 7;
    for (int k = first; k <= last; ++k, ++r) {
        const Recipient rec = numbered(k);
        EXPECT_EQ(row(s, r), trimmed(listLine(k, rec.name, rec.ssn))) << context << " entry " << k;
    }
    for (; r <= 23; ++r) EXPECT_EQ(row(s, r), "") << context << " row " << r;
}

const std::string totalsTitleRow = "Totals for 1099's on file for ACME CO";

}  // namespace

// ---- the entry and the menu ----

TEST(Form1099ReportsMenu, TheEntryWakesThePrinterAndShowsTheMenu) {
    OnFile s;
    auto r = s.run(toReports);
    expectGolden("form1099_reports_menu", screenText(r.screen));
    EXPECT_EQ(row(r, 4), reportsMenuRow4);
    EXPECT_EQ(row(r, 7), std::string(24, ' ') + "F1  List Recipient's on file");
    EXPECT_EQ(row(r, 10), std::string(24, ' ') + "F3  Print Form 1099 MISC (Continous forms)");
    EXPECT_EQ(row(r, 22), "Data Drive: A");
    EXPECT_EQ(row(r, 25), "Press a Key");
    EXPECT_EQ(rowColours(r.screen, 25), "15/0*12 7/0*68");
    for (int n = 1; n <= 24; ++n) EXPECT_EQ(rowColours(r.screen, n), "7/0*80") << n;
    EXPECT_EQ(s.printed(), pcTableReset + "\r\n\x1b\x39");
    EXPECT_EQ(r.beeps, 0);
}

TEST(Form1099ReportsMenu, KeysOutOfRangeBeepAndShowTheMenuWithoutTheChecks) {
    OnFile s;
    auto r = s.run(toReports + "{F7}{F9}0{Enter}{Esc}{F10}7");
    EXPECT_EQ(r.beeps, 7);
    EXPECT_EQ(row(r, 4), reportsMenuRow4);
    EXPECT_EQ(s.printed(), firstPrinterCheck);
}

TEST(Form1099ReportsMenu, HelpGoesBackToTheMenuAndF6ToTheMainMenu) {
    OnFile s;
    auto help = s.run(toReports + "{F5}");
    EXPECT_EQ(row(help, 1), "This is the Reports Menu.  From this menu, you can make the following");
    auto back = s.run(toReports + "5{Enter}");
    EXPECT_EQ(row(back, 4), reportsMenuRow4);
    EXPECT_EQ(row(back, 22), "Data Drive: A");
    EXPECT_EQ(s.printed(), firstPrinterCheck + firstPrinterCheck);
    auto main = s.run(toReports + "{F6}");
    EXPECT_EQ(row(main, 4), mainMenuRow4);
    auto mainByDigit = s.run(toReports + "6{F2}");
    EXPECT_EQ(row(mainByDigit, 4), reportsMenuRow4);
}

TEST(Form1099ReportsMenu, AMissingBusinessFileIsAskedForThenTheChecksRunAgain) {
    Program p;
    auto input = runTyped(Typing().type(toReports), p.settings);
    EXPECT_EQ(row(input, 1), "Please enter the following information about your business as requested.");
    EXPECT_EQ(p.file("LPT1.PRN"), "");
    auto menu = runTyped(Typing().type(toReports + businessAnswers + "Y"), p.settings);
    EXPECT_EQ(row(menu, 4), reportsMenuRow4);
    EXPECT_EQ(p.file("BUSI.DAT").substr(0, 10), "\"NEW CO\",\"");
    // The printer is tried only once the business data is there.
    EXPECT_EQ(p.file("LPT1.PRN"), firstPrinterCheck);
}

TEST(Form1099ReportsMenu, APrinterNotReadyOnEntryGetsTheMainHandlersMessage) {
    struct Case {
        const char* status;
        int number;
        int row;
        const char* message;
    };
    const Case cases[] = {
        {"offline", 24, 11, "Device Timeout - check your printer"},
        {"fault", 25, 12, "Device Fault - check your printer"},
        {"paper", 27, 10, "Printer is out of paper"},
    };
    for (const Case& c : cases) {
        OnFile s;
        Typing t;
        t.then([&] { s.printerStatus(c.status); }).type(toReports);
        auto r = s.run(t);
        EXPECT_EQ(row(r, 1), "ERROR..........") << c.status;
        EXPECT_EQ(row(r, 3), "Error  " + std::to_string(c.number)) << c.status;
        EXPECT_EQ(row(r, c.row), std::string(9, ' ') + c.message) << c.status;
        EXPECT_EQ(s.printed(), "") << c.status;
        // ENTER: the entry tries again and fails again while the printer stays as it is.
        auto again = s.run(Typing(t).type("{Enter}"));
        EXPECT_EQ(row(again, 3), "Error  " + std::to_string(c.number)) << c.status;
        EXPECT_EQ(row(again, c.row), std::string(9, ' ') + c.message) << c.status;
        // Ready again: the menu.
        auto menu = s.run(Typing(t).then([&] { s.printerStatus("ready"); }).type("{Enter}"));
        EXPECT_EQ(row(menu, 4), reportsMenuRow4) << c.status;
        EXPECT_EQ(s.printed(), firstPrinterCheck) << c.status;
        // Esc starts the program again.
        auto title = s.run(Typing(t).type("{Esc}"));
        EXPECT_EQ(row(title, 6), std::string(34, ' ') + "1985 Version") << c.status;
    }
    OnFile none;
    none.p.settings.printer = "none";
    auto r = none.run(toReports);
    EXPECT_EQ(row(r, 3), "Error  68");
    EXPECT_EQ(row(r, 13), "         Device Unavailable - check your printer");
    auto again = none.run(toReports + "{Enter}");
    EXPECT_EQ(row(again, 3), "Error  68");
}

// ---- the recipient list ----

TEST(Form1099RecipientList, NoRecipientsShowOnlyTheHeaderAndTheFooter) {
    OnFile s;
    auto r = s.run(toReports + "{F1}");
    expectListHeader(r.screen, "empty");
    expectListRows(r.screen, 1, 0, "empty");
    expectFooter(r.screen, "empty");
    EXPECT_EQ(r.polls, 1);
    auto back = s.run(toReports + "{F1}{Enter}");
    EXPECT_EQ(row(back, 4), reportsMenuRow4);
}

TEST(Form1099RecipientList, SeventeenLinesToAScreenPage) {
    OnFile s(fileOf(20));
    auto first = s.run(toReports + "{F1}");
    expectGolden("form1099_list_page", screenText(first.screen));
    expectListHeader(first.screen, "page 1");
    expectListRows(first.screen, 1, 17, "page 1");
    expectFooter(first.screen, "page 1");
    EXPECT_EQ(first.polls, 21);
    auto second = s.run(toReports + "{F1}{Enter}");
    expectListHeader(second.screen, "page 2");
    expectListRows(second.screen, 18, 20, "page 2");
    expectFooter(second.screen, "page 2");
    auto menu = s.run(toReports + "{F1}{Enter}{Enter}");
    EXPECT_EQ(row(menu, 4), reportsMenuRow4);
    // Other keys at the footer do nothing.
    auto ignored = s.run(toReports + "{F1}X2{F1} {Enter}");
    expectListRows(ignored.screen, 18, 20, "ignored keys");
    EXPECT_EQ(ignored.beeps, 0);
    EXPECT_EQ(s.printed(), times(firstPrinterCheck, 4));
}

TEST(Form1099RecipientList, ExactlySeventeenGiveAPageWithOnlyTheHeader) {
    OnFile s(fileOf(17));
    auto second = s.run(toReports + "{F1}{Enter}");
    expectListHeader(second.screen, "17");
    expectListRows(second.screen, 1, 0, "17");
    expectFooter(second.screen, "17");
}

TEST(Form1099RecipientList, TheNumberIsTheRunningPositionAndDeletedOnesAreLeftOut) {
    const Recipient a = numbered(1), b = numbered(2), third = numbered(3);
    const std::string del = deletedFormOf(recordOf(numbered(9)));
    // The list tells records by the social security number: eleven bytes of 0 end it.
    std::string noSsn = recordOf(numbered(7));
    noSsn.replace(87, 11, std::string(11, '\0'));
    struct Case {
        std::string file;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {recordOf(a) + del + recordOf(b) + del + del + recordOf(third), {a.name, b.name, third.name}},
        {del + del, {}},
        {recordOf(a) + std::string(149, '\0') + recordOf(b), {a.name}},
        {recordOf(a) + noSsn + recordOf(b), {a.name}},
    };
    for (const Case& c : cases) {
        OnFile s(c.file);
        auto r = s.run(toReports + "{F1}");
        for (std::size_t k = 0; k < c.names.size(); ++k)
            EXPECT_EQ(row(r, 7 + static_cast<int>(k)).substr(0, 34),
                      "     " + std::string(2, ' ') + std::to_string(k + 1) + std::string(6, ' ') +
                          pad(c.names[k], 20))
                << k;
        EXPECT_EQ(row(r, 7 + static_cast<int>(c.names.size())), "");
    }
}

TEST(Form1099RecipientList, AnEmployerIdentificationNumberIsListedAsStored) {
    Recipient ein = numbered(2);
    ein.ssn = "36-4827719";
    OnFile s(recordOf(numbered(1)) + recordOf(ein) + recordOf(numbered(3)));
    auto r = s.run(toReports + "{F1}");
    EXPECT_EQ(row(r, 7), trimmed(listLine(1, numbered(1).name, numbered(1).ssn)));
    EXPECT_EQ(row(r, 8), trimmed(listLine(2, ein.name, "36-4827719")));
    EXPECT_EQ(row(r, 9), trimmed(listLine(3, numbered(3).name, numbered(3).ssn)));
    EXPECT_EQ(row(r, 10), "");
    s.run(toReports + "{F1}{F10}");
    EXPECT_NE(s.printed().find(listLine(2, ein.name, "36-4827719 ") + "\r\n" +
                               listLine(3, numbered(3).name, numbered(3).ssn) + "\r\n"),
              std::string::npos);
}

TEST(Form1099RecipientList, F10PrintsTheWholeListFiftyLinesToAPage) {
    OnFile s(fileOf(105));
    // F10 at the first screen page: the list from its first entry on the printer.
    auto r = s.run(toReports + "{F1}{F10}");
    EXPECT_EQ(s.printed(), firstPrinterCheck + listHeaderBytes + printedLines(1, 50) + "\x8c" +
                               listHeaderBytes + printedLines(51, 100) + "\x8c" + listHeaderBytes +
                               printedLines(101, 105) + "\x8c");
    // The screen still shows the first page; the footer covers the printer message with
    // cells of code 0.
    expectListRows(r.screen, 1, 17, "after printing");
    EXPECT_EQ(r.screen.rowBytes(24), std::string(45, '\0') + std::string(35, ' '));
    EXPECT_EQ(rowColours(r.screen, 24), "15/0*45 7/0*35");
    expectFooter(r.screen, "after printing");
    // The list was read once.
    EXPECT_EQ(r.polls, 106);

    // F10 once more prints it again; ENTER goes back to the menu.
    s.clearPrinter();
    auto twice = s.run(toReports + "{F1}{F10}{F10}{Enter}");
    const std::string list = listHeaderBytes + printedLines(1, 50) + "\x8c" + listHeaderBytes +
                             printedLines(51, 100) + "\x8c" + listHeaderBytes + printedLines(101, 105) +
                             "\x8c";
    EXPECT_EQ(s.printed(), firstPrinterCheck + list + list);
    EXPECT_EQ(row(twice, 4), reportsMenuRow4);
}

TEST(Form1099RecipientList, F10AtTheLastFooterAndFiftyExactly) {
    OnFile few(fileOf(3));
    few.run(toReports + "{F1}{F10}");
    EXPECT_EQ(few.printed(), firstPrinterCheck + listHeaderBytes + printedLines(1, 3) + "\x8c");

    // A full page is followed by its page break, the header of the next page and, at the end,
    // another page break.
    OnFile fifty(fileOf(50));
    fifty.run(toReports + "{F1}{Enter}{Enter}{F10}");
    EXPECT_EQ(fifty.printed(),
              firstPrinterCheck + listHeaderBytes + printedLines(1, 50) + "\x8c" + listHeaderBytes + "\x8c");
}

TEST(Form1099RecipientList, ThePrinterMessageWhileTheListGoesOut) {
    OnFile s(fileOf(3));
    // The printer fails on the list's first line: the message on row 24 is what the user saw.
    Typing t;
    t.type(toReports + "{F1}").then([&s] { s.printerStatus("offline"); }).type("{F10}");
    auto r = s.run(t);
    EXPECT_EQ(row(r, 1), "ERROR..........");
    EXPECT_EQ(row(r, 3), "Error  24");
    EXPECT_EQ(row(r, 11), "         Device Timeout - check your printer");
    EXPECT_EQ(s.printed(), firstPrinterCheck);
    auto back = s.run(Typing(t).then([&s] { s.printerStatus("ready"); }).type("{Enter}"));
    EXPECT_EQ(row(back, 4), reportsMenuRow4);
    // Each run's entry (after the run's reset), and the entry again after the error.
    EXPECT_EQ(s.printed(), firstPrinterCheck + firstPrinterCheck + printerCheck);
}

TEST(Form1099ReportFooter, F10SaysWhereTheOutputGoesAndLeavesThePrinterChosen) {
    struct Case {
        const char* keys;
        bool printer;
        const char* row24;
    };
    const Case cases[] = {
        {"{F10}", true, "Directing output to printer.  Please wait..."},
        {"1", true, "Directing output to printer.  Please wait..."},
        {"X{F1}2{Enter}", false, ""},
    };
    for (const Case& c : cases) {
        Program p;
        form1099::RunState st;
        std::string f1;
        auto r = runScripted(c.keys, p.settings, [&] {
            form1099::reportFooter(st);
            f1 = softKey(1);
            // What the report prints next goes where the footer said.
            if (st.reportToPrinter) printText(channel(form1099::reportChannel), "NEXT");
        });
        EXPECT_EQ(r.reason, EndReason::Exit) << c.keys;
        EXPECT_EQ(st.reportToPrinter, c.printer) << c.keys;
        EXPECT_EQ(row(r, 24).substr(0, std::string(c.row24).size()), c.row24) << c.keys;
        // The message is in normal colours, the footer bright.
        EXPECT_EQ(rowColours(r.screen, 24), "7/0*80") << c.keys;
        EXPECT_EQ(row(r, 25), footer) << c.keys;
        EXPECT_TRUE(r.screen.cursorVisible) << c.keys;
        EXPECT_EQ(p.file("LPT1.PRN"), c.printer ? "NEXT\r\n" : "") << c.keys;
        // The menu keys are back: F1 gives "1" again.
        EXPECT_EQ(f1, "1") << c.keys;
    }
}

TEST(Form1099RecipientList, EscAtAFooterGoesToTheMainMenu) {
    OnFile s(fileOf(20));
    for (const std::string keys : {"{F1}{Esc}", "{F1}{Enter}{Esc}", "{F1}{F10}{Esc}"}) {
        auto r = s.run(toReports + keys);
        EXPECT_EQ(row(r, 4), mainMenuRow4) << keys;
        EXPECT_EQ(row(r, 25), "Press a Key") << keys;
    }
    // F1 on the main menu gives the recipient menu: the menu keys are back.
    auto keys = s.run(toReports + "{F1}{Esc}{F1}");
    EXPECT_EQ(row(keys, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA");
}

TEST(Form1099RecipientList, IsReadOncePerRun) {
    OnFile s(fileOf(3));
    Typing t;
    t.type(toReports + "{F1}{Enter}").then([&s] { writeFile(s.p.dir.file("RECIP.DAT"), fileOf(1)); });
    auto same = s.run(Typing(t).type("{F1}"));
    expectListRows(same.screen, 1, 3, "same run");
    EXPECT_EQ(same.polls, 4);
    // Start again (Esc at a continue prompt): the list is read anew.
    auto fresh = s.run(Typing(t).type("{F5}{Esc}{Enter}A{F2}{F1}"));
    expectListRows(fresh.screen, 1, 1, "after start again");
}

TEST(Form1099RecipientList, AndTheTotalsAreReadAgainOnceARecipientIsAddedOrChanged) {
    OnFile s(fileOf(3));
    // Listed and totalled, then a fourth recipient added from the recipient menu.
    const std::string seen = toReports + "{F1}{Enter}{F4}{Enter}{F6}";
    const std::string added = "{F1}{F1}" + addAndConfirm(numbered(4)) + "{Enter}{F5}{F2}";
    auto list = s.run(Typing().type(seen + added + "{F1}"));
    expectListRows(list.screen, 1, 4, "after an add");
    OnFile t(fileOf(3));
    auto totals = t.run(Typing().type(seen + added + "{F4}"));
    EXPECT_EQ(row(totals, 5), "Total Rents                         4,938.24");
    // The rent of the first changed to 1.00.
    OnFile u(fileOf(3));
    auto changed = u.run(Typing().type(seen + "{F1}{F2}1{Enter}7{Enter}1{Enter}16{Enter}{F5}{F2}{F4}"));
    EXPECT_EQ(row(changed, 5), "Total Rents                         2,470.12");
}

TEST(Form1099RecipientList, EscWhileReadingGoesToTheReportsMenuEntry) {
    OnFile s(fileOf(20));
    auto r = s.run(Typing().type(toReports + "{F1}").atPoll(5, "{Esc}"));
    EXPECT_EQ(row(r, 4), reportsMenuRow4);
    EXPECT_EQ(s.printed(), firstPrinterCheck + printerCheck);
    // The list was not kept: the next F1 reads it whole.
    auto again = s.run(Typing().type(toReports + "{F1}{F1}").atPoll(5, "{Esc}"));
    expectListRows(again.screen, 1, 17, "read again");
    EXPECT_EQ(again.polls, 5 + 21);
    // Other keys typed while reading are passed over.
    auto other = s.run(Typing().type(toReports + "{F1}").atPoll(3, "X").atPoll(4, "{F10}"));
    expectListRows(other.screen, 1, 17, "other keys");
    expectFooter(other.screen, "other keys");
}

TEST(Form1099RecipientList, GoesOnPastEightHundredRecipients) {
    OnFile s(fileOf(1001));
    auto r = s.run(toReports + "{F1}{F10}");
    EXPECT_EQ(r.polls, 1002);
    const std::string bytes = s.printed();
    // Every recipient is printed, and 1000 no longer fits its three columns.
    EXPECT_NE(bytes.find(listLine(801, numbered(801).name, numbered(801).ssn) + "\r\n" +
                         listLine(802, numbered(802).name, numbered(802).ssn) + "\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find(listLine(999, numbered(999).name, numbered(999).ssn) + "\r\n" + "     %1000      " +
                         pad(numbered(1000).name, 20) + "     " + pad(numbered(1000).ssn, 12) + " \r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("     %1001      " + pad(numbered(1001).name, 20)), std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x8c'), 21);
    // And on the screen, page by page, past entry 800.
    std::string keys = toReports + "{F1}";
    for (int page = 1; page <= 47; ++page) keys += "{Enter}";
    auto screenPage = s.run(keys);
    expectListRows(screenPage.screen, 800, 816, "page 48");
}

// ---- the totals ----

TEST(Form1099Totals, NoRecipientsGiveSevenZeroLines) {
    OnFile s;
    auto r = s.run(toReports + "{F4}");
    EXPECT_EQ(row(r, 1), "");
    EXPECT_EQ(row(r, 2), "");
    EXPECT_EQ(row(r, 3), totalsTitleRow);
    EXPECT_EQ(row(r, 4), "");
    const char* labels[] = {"Total Rents",
                            "Total Royalities",
                            "Total Prizes",
                            "Total Federal Tax Withheld",
                            "Total Fishing Boat",
                            "Total Medical Payments",
                            "Total Nonemployee Compensation"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(row(r, 5 + k), pad(labels[k], 32) + "        0.00") << labels[k];
    for (int n = 12; n <= 24; ++n) EXPECT_EQ(row(r, n), "") << n;
    expectFooter(r.screen, "totals");
    EXPECT_EQ(r.polls, 1);
}

TEST(Form1099Totals, SumEveryBoxOfTheLiveRecipients) {
    // The deleted record keeps its nonemployee compensation, which is not counted.
    OnFile s(recipientFile(fourPayees(), 2));
    auto r = s.run(toReports + "{F4}");
    expectGolden("form1099_totals", screenText(r.screen));
    const std::string expected[] = {
        "Total Rents                     1,001,234.50", "Total Royalities                       10.00",
        "Total Prizes                          750.25", "Total Federal Tax Withheld            105.49",
        "Total Fishing Boat                 12,000.00", "Total Medical Payments                100.00",
        "Total Nonemployee Compensation      3,100.50",
    };
    for (int k = 0; k < 7; ++k) EXPECT_EQ(row(r, 5 + k), expected[k]) << k;
    EXPECT_EQ(row(r, 3), totalsTitleRow);
    EXPECT_EQ(r.polls, 6);
    // "Computing" shows while the file is read.
    EXPECT_EQ(row(r.atPoll.at(1), 1), "Computing 1099 totals ..........");
    auto back = s.run(toReports + "{F4}{Enter}");
    EXPECT_EQ(row(back, 4), reportsMenuRow4);
}

TEST(Form1099Totals, AreExactToTheCentOverManyRecipients) {
    // 800 recipients with cents in every box: sums in single precision would drift by dollars.
    std::string file;
    std::array<long long, 7> cents{};
    for (int k = 1; k <= 800; ++k) {
        Recipient r = numbered(k);
        for (std::size_t box = 0; box < 7; ++box) {
            const long long c = (k * 7919LL * static_cast<long long>(box + 1)) % 999999 + 1;
            r.amounts[box] = std::to_string(c / 100) + "." + std::to_string(100 + c % 100).substr(1);
            cents[box] += c;
        }
        file += recordOf(r);
    }
    OnFile s(file);
    auto r = s.run(toReports + "{F4}");
    const char* labels[] = {"Total Rents",
                            "Total Royalities",
                            "Total Prizes",
                            "Total Federal Tax Withheld",
                            "Total Fishing Boat",
                            "Total Medical Payments",
                            "Total Nonemployee Compensation"};
    for (std::size_t box = 0; box < 7; ++box) {
        std::string whole = std::to_string(cents[box] / 100);
        for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(static_cast<std::size_t>(at), ",");
        const std::string amount = whole + "." + std::to_string(100 + cents[box] % 100).substr(1);
        ASSERT_LE(amount.size(), 12u);
        EXPECT_EQ(row(r, 5 + static_cast<int>(box)),
                  pad(labels[box], 32) + std::string(12 - amount.size(), ' ') + amount)
            << labels[box];
    }
}

TEST(Form1099Totals, F10PrintsTheSameReport) {
    OnFile s(recipientFile(fourPayees(), 2));
    auto r = s.run(toReports + "{F4}{F10}");
    const std::string report = "\r\n\r\nTotals for 1099's on file for ACME CO\r\n\r\n"
                               "Total Rents                     1,001,234.50\r\n"
                               "Total Royalities                       10.00\r\n"
                               "Total Prizes                          750.25\r\n"
                               "Total Federal Tax Withheld            105.49\r\n"
                               "Total Fishing Boat                 12,000.00\r\n"
                               "Total Medical Payments                100.00\r\n"
                               "Total Nonemployee Compensation      3,100.50\r\n";
    EXPECT_EQ(s.printed(), firstPrinterCheck + report);
    EXPECT_EQ(r.screen.rowBytes(24), std::string(45, '\0') + std::string(35, ' '));
    expectFooter(r.screen, "after printing");
    EXPECT_EQ(row(r, 3), totalsTitleRow);
    s.clearPrinter();
    auto twice = s.run(toReports + "{F4}{F10}{F10}{Enter}");
    EXPECT_EQ(s.printed(), firstPrinterCheck + report + report);
    EXPECT_EQ(row(twice, 4), reportsMenuRow4);
    auto esc = s.run(toReports + "{F4}{F10}{Esc}");
    EXPECT_EQ(row(esc, 4), mainMenuRow4);
}

TEST(Form1099Totals, AreComputedOncePerRunButTheNameIsReadEachTime) {
    OnFile s(recipientFile(fourPayees(), 2));
    Typing t;
    t.type(toReports + "{F4}{Enter}").then([&s] {
        writeFile(s.p.dir.file("RECIP.DAT"), "");
        Business other;
        other.name = "OTHER NAME";
        writeFile(s.p.dir.file("BUSI.DAT"), businessLine(other));
    });
    auto r = s.run(Typing(t).type("{F4}"));
    EXPECT_EQ(row(r, 3), "Totals for 1099's on file for OTHER NAME");
    EXPECT_EQ(row(r, 5), "Total Rents                     1,001,234.50");
    EXPECT_EQ(r.polls, 6);
}

TEST(Form1099Totals, EscWhileComputingGoesToTheEntryAndNothingIsKept) {
    OnFile s(recipientFile(fourPayees(), 2));
    auto r = s.run(Typing().type(toReports + "{F4}").atPoll(3, "{Esc}"));
    EXPECT_EQ(row(r, 4), reportsMenuRow4);
    EXPECT_EQ(s.printed(), firstPrinterCheck + printerCheck);
    auto again = s.run(Typing().type(toReports + "{F4}{F4}").atPoll(3, "{Esc}"));
    EXPECT_EQ(row(again, 5), "Total Rents                     1,001,234.50");
    EXPECT_EQ(row(again, 11), "Total Nonemployee Compensation      3,100.50");
}

TEST(Form1099Totals, AMissingBusinessFileIsAskedForAndTheTotalsFollow) {
    OnFile s(recipientFile(fourPayees(), 2));
    Typing t;
    t.type(toReports).then([&s] { std::filesystem::remove(s.p.dir.file("BUSI.DAT")); });
    t.type("{F4}" + businessAnswers + "Y");
    auto r = s.run(t);
    EXPECT_EQ(row(r, 3), "Totals for 1099's on file for NEW CO");
    EXPECT_EQ(row(r, 5), "Total Rents                     1,001,234.50");
    expectFooter(r.screen, "after the input");
    auto back = s.run(Typing(t).type("{Enter}"));
    EXPECT_EQ(row(back, 4), reportsMenuRow4);
}

TEST(Form1099Totals, APrinterOffLineAtF10GoesToTheEntry) {
    OnFile s;
    Typing t;
    t.type(toReports + "{F4}").then([&s] { s.printerStatus("fault"); }).type("{F10}");
    auto r = s.run(t);
    EXPECT_EQ(row(r, 3), "Error  25");
    EXPECT_EQ(row(r, 12), "         Device Fault - check your printer");
    auto back = s.run(Typing(t).then([&s] { s.printerStatus("ready"); }).type("{Enter}"));
    EXPECT_EQ(row(back, 4), reportsMenuRow4);
}
