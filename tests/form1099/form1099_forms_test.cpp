// Form 1099-MISC on the printer, driven by key scripts: the 22-line layout in both sets of
// columns, the sheet prompt after every third IRS form, the pause key of continuous forms, Esc
// between forms, the end screens, and a printer or a BUSI.DAT that fails on the way.
#include <gtest/gtest.h>

#include <filesystem>

#include "conlib/scripted.h"
#include "tests/form1099/form1099_reports_data.h"
#include "tests/form1099/form1099_typing.h"

using namespace conlib;
using namespace form1099_test;
using testing_support::expectGolden;
using testing_support::writeFile;

namespace {

const std::string toReports = toMainMenu + "{F2}";
const std::string reportsMenuRow4 = std::string(34, ' ') + "REPORTS MENU";
const std::string mainMenuRow4 = std::string(35, ' ') + "MAIN MENU";

// A printer line: each text starts at its tab position (counted from 0) or, when the line is
// already that long, right after what stands before it.
std::string placed(const std::vector<std::pair<std::size_t, std::string>>& items) {
    std::string line;
    for (const auto& [p, text] : items) {
        if (line.size() < p) line.resize(p, ' ');
        line += text;
    }
    return line + "\r\n";
}

const std::string emptyLine = "\r\n";

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

// The 22 lines of the form of p for business b, with the first amount column at `amount1`.
std::string formOf(const Business& b, const Payee& p, std::size_t amount1) {
    const Recipient& r = p.r;
    const auto& m = p.printed;
    std::vector<std::pair<std::size_t, std::string>> line18{
        {7, pad(r.city, 15) + pad(r.state, 2) + " " + pad(r.zip, 10)}};
    if (r.directSales == "Y") line18.push_back({65, "X"});
    return repeated(emptyLine, 5) +                                                 // 1-5
           placed({{7, b.name}, {amount1, m[0]}}) +                                 // 6
           placed({{7, b.street}}) +                                                // 7
           placed({{7, b.city + ", " + b.state + " " + b.zip}}) +                   // 8
           placed({{amount1, m[1]}}) +                                              // 9
           emptyLine +                                                              // 10
           placed({{7, b.employerId}, {25, r.ssn}, {amount1, m[2]}, {55, m[3]}}) +  // 11
           emptyLine +                                                              // 12
           placed({{7, pad(r.name, 20)}, {amount1, m[4]}, {55, m[5]}}) +            // 13
           repeated(emptyLine, 2) +                                                 // 14-15
           placed({{7, pad(r.street, 20)}, {amount1, m[6]}}) +                      // 16
           emptyLine +                                                              // 17
           placed(line18) +                                                         // 18
           emptyLine +                                                              // 19
           placed({{7, b.account}}) +                                               // 20
           repeated(emptyLine, 2);                                                  // 21-22
}

std::string irsForm(const Business& b, const Payee& p) { return formOf(b, p, 41); }
std::string continuousForm(const Business& b, const Payee& p) { return formOf(b, p, 42); }

// The printer lines of a stream (each ends with 13, 10).
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(bytes.substr(start, at - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

struct OnFile {
    Program p;
    Business business;
    std::vector<Payee> payees = fourPayees();
    explicit OnFile(std::size_t deletedAfter = 2) {
        writeFile(p.dir.file("BUSI.DAT"), businessLine(business));
        writeFile(p.dir.file("RECIP.DAT"), recipientFile(payees, deletedAfter));
        p.settings.printerStatus = p.dir.file("STATUS");
    }
    std::string printed() const { return p.file("LPT1.PRN"); }
    // Every run starts with the printer ready.
    TypedRun run(const Typing& t) const {
        printerStatus("ready");
        return runTyped(t, p.settings);
    }
    // The printer's status word from now on, also in the middle of a run.
    void printerStatus(const std::string& word) const { writeFile(p.settings.printerStatus, word); }
};

}  // namespace

TEST(Form1099IrsForms, FourLiveRecipientsMakeFourFormsWithTheSheetPromptAfterTheThird) {
    OnFile s;
    const Business& b = s.business;
    const auto& f = s.payees;
    // Up to the sheet prompt: three forms, the deleted record passed over.
    auto sheet = s.run(Typing().type(toReports + "{F2}{Enter}"));
    EXPECT_EQ(sheet.reason, EndReason::ScriptEnd);
    EXPECT_EQ(row(sheet, 1), "Printing 1099 MISC - IRS Supplied Forms");
    EXPECT_EQ(sheet.polls, 4);
    EXPECT_EQ(s.printed(), firstPrinterCheck + irsForm(b, f[0]) + irsForm(b, f[1]) + irsForm(b, f[2]));
    EXPECT_EQ(linesOf(s.printed()).size(), 1u + 66u);

    // On: the fourth form, "Last Employee", and the reports menu entry again.
    writeFile(s.p.dir.file("LPT1.PRN"), "");
    auto last = s.run(Typing().type(toReports + "{F2}{Enter}{Enter}"));
    EXPECT_EQ(row(last, 1), "Last Employee");
    EXPECT_EQ(row(last, 2), "");
    EXPECT_EQ(row(last, 3), "Press {ENTER} to return to the Main Menu");
    EXPECT_EQ(last.polls, 6);
    const std::string forms = irsForm(b, f[0]) + irsForm(b, f[1]) + irsForm(b, f[2]) + irsForm(b, f[3]);
    EXPECT_EQ(s.printed(), firstPrinterCheck + forms);
    EXPECT_EQ(linesOf(forms).size(), 4u * 22u);

    writeFile(s.p.dir.file("LPT1.PRN"), "");
    auto menu = s.run(Typing().type(toReports + "{F2}{Enter}{Enter}X"));
    EXPECT_EQ(row(menu, 4), reportsMenuRow4);
    EXPECT_EQ(s.printed(), firstPrinterCheck + forms + printerCheck);
}

TEST(Form1099IrsForms, TheFirstFormLineByLine) {
    OnFile s;
    s.run(Typing().type(toReports + "{F2}{Enter}"));
    const auto lines = linesOf(s.printed());
    ASSERT_GE(lines.size(), 23u);
    // lines[0] is the run's reset and the printer check's empty line; the form starts after
    // Esc "9".
    EXPECT_EQ(lines[1], "\x1b"
                        "9");
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)], "") << k;
    // Rents of 1234.5 from column 42.
    EXPECT_EQ(lines[6], "       ACME CO" + std::string(27, ' ') + "    1,234.50");
    EXPECT_EQ(lines[7], "       500 FIRST AVE");
    EXPECT_EQ(lines[8], "       SPRINGFIELD, MO 65801");
    EXPECT_EQ(lines[9], std::string(41, ' ') + "       10.00");
    EXPECT_EQ(lines[11], "       12-3456789" + std::string(8, ' ') + "111-11-1111" + std::string(5, ' ') +
                             "        0.00" + "  " + "        5.50");
    EXPECT_EQ(lines[13],
              "       ALICE ADAMS" + std::string(9 + 14, ' ') + "        0.00" + "  " + "      100.00");
    EXPECT_EQ(lines[16], "       1 ALI ST" + std::string(12 + 14, ' ') + "    2,500.00");
    EXPECT_EQ(lines[18], "       AUSTIN         TX 78701-1234" + std::string(30, ' ') + "X");
    EXPECT_EQ(lines[20], "       A-100");
}

TEST(Form1099ContinuousForms, PrintTheSameFormsOneColumnFurtherRightWithoutPauses) {
    OnFile s;
    const Business& b = s.business;
    const auto& f = s.payees;
    auto end = s.run(Typing().type(toReports + "{F3}{Enter}"));
    EXPECT_EQ(row(end, 1), "Last Employee");
    EXPECT_EQ(row(end, 2), "");
    EXPECT_EQ(row(end, 3), "Press {ENTER} to return to the Menu");
    EXPECT_EQ(end.polls, 6);
    const std::string forms =
        continuousForm(b, f[0]) + continuousForm(b, f[1]) + continuousForm(b, f[2]) + continuousForm(b, f[3]);
    EXPECT_EQ(s.printed(), firstPrinterCheck + forms);
    EXPECT_EQ(linesOf(forms).size(), 88u);
    const auto lines = linesOf(forms);
    // Rents of 1234.5 from column 43; the second amount column stays at 56.
    EXPECT_EQ(lines[5], "       ACME CO" + std::string(28, ' ') + "    1,234.50");
    EXPECT_EQ(lines[10], "       12-3456789" + std::string(8, ' ') + "111-11-1111" + std::string(6, ' ') +
                             "        0.00" + " " + "        5.50");

    writeFile(s.p.dir.file("LPT1.PRN"), "");
    auto menu = s.run(Typing().type(toReports + "{F3}{Enter}{Enter}"));
    EXPECT_EQ(row(menu, 4), reportsMenuRow4);
    EXPECT_EQ(s.printed(), firstPrinterCheck + forms + printerCheck);
}

TEST(Form1099Forms, AnEmployerIdentificationNumberIsPrintedAsStored) {
    OnFile s;
    s.payees[1].r.ssn = "36-4827719";
    writeFile(s.p.dir.file("RECIP.DAT"), recipientFile(s.payees, 2));
    const Business& b = s.business;
    const auto& f = s.payees;
    // F2 goes on past the sheet prompt after the third form; F3 stops at its end screen.
    for (const char* keys : {"{F2}{Enter}{Enter}", "{F3}{Enter}"}) {
        writeFile(s.p.dir.file("LPT1.PRN"), "");
        s.run(Typing().type(toReports + keys));
        const bool irs = std::string(keys).substr(0, 4) == "{F2}";
        auto form = [&](const Payee& payee) { return irs ? irsForm(b, payee) : continuousForm(b, payee); };
        EXPECT_EQ(s.printed(), firstPrinterCheck + form(f[0]) + form(f[1]) + form(f[2]) + form(f[3])) << keys;
        // The second form's line 11: the number and the blank stored after it, from column 26.
        const auto lines = linesOf(s.printed());
        ASSERT_GE(lines.size(), 34u) << keys;
        EXPECT_EQ(lines[1 + 22 + 10].substr(0, 41),
                  "       12-3456789" + std::string(8, ' ') + "36-4827719 " + std::string(5, ' '))
            << keys;
    }
}

TEST(Form1099ContinuousForms, TheWorkingScreen) {
    OnFile s;
    auto r = s.run(Typing().type(toReports + "{F3}{Enter}"));
    const Screen& working = r.atPoll.at(1);
    EXPECT_EQ(row(working, 1), "Working ......");
    EXPECT_EQ(row(working, 5), "Press {P} to Pause");
    EXPECT_EQ(row(working, 6), "Press {Esc} to quit");
    for (int n : {2, 3, 4, 7, 8}) EXPECT_EQ(row(working, n), "") << n;
    EXPECT_FALSE(working.cursorVisible);
    // Nothing is shown per form.
    EXPECT_EQ(screenText(r.atPoll.at(6)), screenText(working));
}

TEST(Form1099IrsForms, TheWorkingScreenNamesEachFormAndItsRecordNumber) {
    OnFile s;
    auto r = s.run(Typing().type(toReports + "{F2}{Enter}{Enter}"));
    const Screen& firstSheet = r.atPoll.at(4);  // records 1 and 2 done, 3 deleted
    EXPECT_EQ(row(firstSheet, 1), "Working ......");
    EXPECT_EQ(row(firstSheet, 5), "Press Esc to quit");
    EXPECT_EQ(row(firstSheet, 6), "ALICE ADAMS" + std::string(17, ' ') + " 1");
    EXPECT_EQ(row(firstSheet, 7), "");
    EXPECT_EQ(row(firstSheet, 8), "BOB BROWN" + std::string(19, ' ') + " 2");
    EXPECT_EQ(row(firstSheet, 9), "");
    EXPECT_FALSE(firstSheet.cursorVisible);
    const Screen& secondSheet = r.atPoll.at(6);
    EXPECT_EQ(row(secondSheet, 6), "DAVID DIAZ" + std::string(18, ' ') + " 5");
    EXPECT_EQ(row(secondSheet, 8), "");
}

TEST(Form1099IrsForms, TheSheetPromptAndTheAlignmentScreen) {
    OnFile s;
    auto r = s.run(Typing().type(toReports + "{F2}"));
    expectGolden("form1099_irs_alignment", screenText(r.screen));
    EXPECT_EQ(row(r, 1), "Printing 1099 MISC - IRS Supplied Forms");
    EXPECT_EQ(row(r, 3), "Align top of 1099 with print head and center on printer.");
    EXPECT_EQ(row(r, 5), "Press {ENTER} to continue or {Esc} to return to Main Menu.");
    EXPECT_EQ(row(r, 7), "Align printhead 1/8 inch above top of IRS Form");
    EXPECT_EQ(row(r, 8), "Align printhead 1/8 inch above preforation on continuous forms");
    EXPECT_EQ(row(r, 10), "Press {Y} if you want an alignment test");
    EXPECT_EQ(rowColours(r.screen, 1), "15/0*39 7/0*41");
    EXPECT_EQ(rowColours(r.screen, 3), "7/0*80");
    EXPECT_EQ(rowColours(r.screen, 7), "15/0*46 7/0*34");
    EXPECT_EQ(rowColours(r.screen, 10), "15/0*40 7/0*40");
    EXPECT_EQ(row(r, 25), std::string(18, ' ') + "Continue ══> {ENTER}  Start Again ══> {Esc}");

    auto cont = s.run(Typing().type(toReports + "{F3}"));
    EXPECT_EQ(row(cont, 1), "Printing 1099 MISC - Continuous Forms");
    EXPECT_EQ(row(cont, 8), "Align printhead 1/8 inch above preforation on continuous forms");
    EXPECT_EQ(row(cont, 10), "Press {Y} if you want an alignment test");
}

TEST(Form1099IrsForms, TheAlignmentTestPrintsADotAndAsksAgain) {
    OnFile s;
    auto r = s.run(Typing().type(toReports + "{F2}Y"));
    EXPECT_EQ(s.printed(), firstPrinterCheck + ".\r\n");
    EXPECT_EQ(row(r, 23), "A . should be 1/8 inch above top of Form 1099 MISC.  Press {ENTER} to continue");
    EXPECT_EQ(row(r, 10), "Press {Y} if you want an alignment test");
    writeFile(s.p.dir.file("LPT1.PRN"), "");
    auto twice = s.run(Typing().type(toReports + "{F2}Yy{F10}{Enter}"));
    // Esc "9" and the first dot share a line: three lines, then the four forms.
    EXPECT_EQ(linesOf(s.printed()).size(), 3u + 88u);
    // The dots come before the first form, and F10 goes on as ENTER does.
    EXPECT_EQ(s.printed().substr(0, firstPrinterCheck.size() + 10),
              firstPrinterCheck + ".\r\n.\r\n" + "\r\n\r\n");
    EXPECT_EQ(row(twice, 1), "Last Employee");
}

TEST(Form1099IrsForms, EscAtTheAlignmentScreenStartsTheProgramAgain) {
    for (const char* key : {"{F2}", "{F3}"}) {
        OnFile s;
        auto r = s.run(Typing().type(toReports + key + "{Esc}"));
        EXPECT_EQ(row(r, 6), std::string(34, ' ') + "1985 Version") << key;
        EXPECT_EQ(s.printed(), firstPrinterCheck) << key;
    }
}

TEST(Form1099Forms, EscBetweenFormsFinishesTheFormAndGoesToTheReportsMenuEntry) {
    struct Case {
        const char* command;
        int poll;           // the poll that finds Esc
        std::size_t forms;  // forms printed before it
    };
    const Case cases[] = {{"{F2}", 1, 0}, {"{F2}", 2, 1}, {"{F2}", 4, 2},
                          {"{F2}", 5, 3}, {"{F3}", 3, 2}, {"{F3}", 6, 4}};
    for (const Case& c : cases) {
        OnFile s;
        Typing t;
        t.type(toReports + c.command + "{Enter}").atPoll(c.poll, "{Esc}");
        if (c.poll == 5) t.type("{Enter}");  // the IRS sheet prompt comes before record 5
        auto r = s.run(t);
        const std::string context = std::string(c.command) + " Esc at poll " + std::to_string(c.poll);
        EXPECT_EQ(row(r, 4), reportsMenuRow4) << context;
        EXPECT_EQ(r.polls, c.poll) << context;
        const std::string bytes = s.printed();
        const std::size_t head = firstPrinterCheck.size();
        ASSERT_GE(bytes.size(), head + printerCheck.size()) << context;
        EXPECT_EQ(bytes.substr(0, head), firstPrinterCheck) << context;
        EXPECT_EQ(bytes.substr(bytes.size() - 4), printerCheck) << context;
        EXPECT_EQ(linesOf(bytes.substr(head, bytes.size() - head - 4)).size(), c.forms * 22) << context;
    }
}

TEST(Form1099ContinuousForms, PAtAPollPausesAfterTheCurrentFormUntilAnyKey) {
    for (const char* pause : {"P", "p"}) {
        OnFile s;
        const Business& b = s.business;
        auto paused = s.run(Typing().type(toReports + "{F3}{Enter}").atPoll(2, pause));
        EXPECT_EQ(paused.reason, EndReason::ScriptEnd) << pause;
        EXPECT_EQ(paused.polls, 2) << pause;
        EXPECT_EQ(s.printed(), firstPrinterCheck + continuousForm(b, s.payees[0])) << pause;

        // The key that ends the pause is used for nothing else: not even Esc quits.
        writeFile(s.p.dir.file("LPT1.PRN"), "");
        auto on = s.run(Typing().type(toReports + "{F3}{Enter}{Esc}").atPoll(2, pause));
        EXPECT_EQ(row(on, 1), "Last Employee") << pause;
        EXPECT_EQ(linesOf(s.printed()).size(), 1u + 88u) << pause;
    }
    // On IRS forms P is nothing.
    OnFile s;
    auto irs = s.run(Typing().type(toReports + "{F2}{Enter}").atPoll(2, "P"));
    EXPECT_EQ(row(irs, 1), "Printing 1099 MISC - IRS Supplied Forms");
}

TEST(Form1099Forms, DirectSalesMarksAnXOnlyForY) {
    struct Case {
        const char* flag;
        const char* tail;  // line 18 after the zip code
    };
    const Case cases[] = {{"Y", "                              X"}, {"N", ""}, {" ", ""}, {"y", ""}};
    for (const Case& c : cases) {
        for (const char* command : {"{F2}", "{F3}"}) {
            Program p;
            writeFile(p.dir.file("BUSI.DAT"), businessLine(Business{}));
            Recipient r;
            r.city = "AUSTIN";
            r.state = "TX";
            r.zip = "78701";
            r.directSales = c.flag;
            writeFile(p.dir.file("RECIP.DAT"), recordOf(r));
            runTyped(Typing().type(toReports + command + "{Enter}"), p.settings);
            const auto lines = linesOf(p.file("LPT1.PRN"));
            ASSERT_GE(lines.size(), 20u);
            EXPECT_EQ(lines[18], "       AUSTIN         TX 78701     " + std::string(c.tail))
                << c.flag << command;
        }
    }
}

TEST(Form1099Forms, APlacementAddsNothingWhenTheLineIsAlreadyPastIt) {
    struct Case {
        std::string employerId, name;
        std::string line6, line11;  // with one recipient whose rents and prizes are 0
    };
    const std::string zero = "        0.00";
    const Case cases[] = {
        // 17 characters leave one blank before the social security number at column 26.
        {std::string(17, 'E'), std::string(33, 'N'), "       " + std::string(33, 'N') + " " + zero,
         "       " + std::string(17, 'E') + " 123-45-6789" + "     " + zero + "  " + "        5.50"},
        // 18 characters: the number starts right after, in column 26; 34: rents right after.
        {std::string(18, 'E'), std::string(34, 'N'), "       " + std::string(34, 'N') + zero,
         "       " + std::string(18, 'E') + "123-45-6789" + "     " + zero + "  " + "        5.50"},
        {std::string(25, 'E'), std::string(40, 'N'), "       " + std::string(40, 'N') + zero,
         "       " + std::string(25, 'E') + "123-45-6789" + zero + "        5.50"},
    };
    for (const Case& c : cases) {
        Program p;
        Business b;
        b.employerId = c.employerId;
        b.name = c.name;
        writeFile(p.dir.file("BUSI.DAT"), businessLine(b));
        Recipient r;
        r.amounts = {"0", "0", "0", "5.5", "0", "0", "0"};
        writeFile(p.dir.file("RECIP.DAT"), recordOf(r));
        runTyped(Typing().type(toReports + "{F2}{Enter}"), p.settings);
        const auto lines = linesOf(p.file("LPT1.PRN"));
        ASSERT_GE(lines.size(), 13u);
        EXPECT_EQ(lines[6], c.line6) << c.employerId.size();
        EXPECT_EQ(lines[11], c.line11) << c.employerId.size();
    }
}

TEST(Form1099Forms, AnEmptyAccountNumberPrintsNothingButTheTab) {
    Program p;
    Business b;
    b.account = "";
    writeFile(p.dir.file("BUSI.DAT"), businessLine(b));
    writeFile(p.dir.file("RECIP.DAT"), recordOf(Recipient{}));
    runTyped(Typing().type(toReports + "{F2}{Enter}"), p.settings);
    const auto lines = linesOf(p.file("LPT1.PRN"));
    ASSERT_GE(lines.size(), 23u);
    EXPECT_EQ(lines[20], std::string(7, ' '));
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(lines[22], "");
}

TEST(Form1099Forms, AnEmptyRecipientFileEndsAtOnceWithNothingPrinted) {
    for (const char* command : {"{F2}", "{F3}"}) {
        Program p;
        writeFile(p.dir.file("BUSI.DAT"), businessLine(Business{}));
        auto r = runTyped(Typing().type(toReports + command + "{Enter}"), p.settings);
        EXPECT_EQ(row(r, 1), "Last Employee") << command;
        EXPECT_EQ(r.polls, 1) << command;
        EXPECT_EQ(p.file("LPT1.PRN"), firstPrinterCheck) << command;
        EXPECT_EQ(p.file("RECIP.DAT"), "") << command;
    }
}

// Names from files written elsewhere, with CP437 letters: the e grave 0x8A is a line feed to a
// printer that takes the upper control codes, the picture byte 0x0C a form feed. On the forms
// each goes as a letter the printer prints, and every form keeps its 22 lines.
TEST(Form1099Forms, NamesNeverActAsControlCodesOnTheForms) {
    OnFile s;
    Business b = s.business;
    b.name = "M\x9aLLER & FILS";
    b.city = "S\x8aVILLE";
    std::vector<Payee> f = s.payees;
    f[0].r.name = "JOS\x90 MU\xa5OZ";
    f[0].r.street = "1 RUE DU CAF\x8a";
    f[1].r.city = "\x0cRLEANS";
    writeFile(s.p.dir.file("BUSI.DAT"), businessLine(b));
    writeFile(s.p.dir.file("RECIP.DAT"), recipientFile(f, 2));
    s.run(Typing().type(toReports + "{F3}{Enter}"));
    Business plain = b;
    plain.name = "MULLER & FILS";
    plain.city = "SeVILLE";
    std::vector<Payee> shown = f;
    shown[0].r.name = "JOSE MU\xa5OZ";
    shown[0].r.street = "1 RUE DU CAFe";
    shown[1].r.city = "oRLEANS";
    std::string forms;
    for (const Payee& p : shown) forms += continuousForm(plain, p);
    EXPECT_EQ(s.printed(), firstPrinterCheck + forms);
    EXPECT_EQ(linesOf(forms).size(), 4u * 22u);
}

TEST(Form1099Forms, StartingAgainMakesNoSecondReset) {
    OnFile s;
    // Esc at the alignment screen starts the program again; the reports entry checks the
    // printer once more, with the reset the run already sent.
    auto r = s.run(Typing().type(toReports + "{F2}{Esc}" + toReports));
    EXPECT_EQ(row(r, 4), reportsMenuRow4);
    EXPECT_EQ(s.printed(), firstPrinterCheck + printerCheck);
}

TEST(Form1099Forms, ARecipientBehindAnEmptyRecordIsNeverReached) {
    OnFile s;
    writeFile(s.p.dir.file("RECIP.DAT"),
              recordOf(s.payees[0].r) + std::string(149, '\0') + recordOf(s.payees[1].r));
    s.run(Typing().type(toReports + "{F3}{Enter}"));
    EXPECT_EQ(s.printed(), firstPrinterCheck + continuousForm(s.business, s.payees[0]));
}

TEST(Form1099Forms, APrinterThatGoesOffLineStopsTheFormsAndTheEntryTriesAgain) {
    for (const char* command : {"{F2}", "{F3}"}) {
        OnFile s;
        Typing t;
        // Off line when the second recipient has been read: its form never starts.
        t.type(toReports + command + "{Enter}").onPoll(2, [&s] { s.printerStatus("offline"); });
        auto error = s.run(t);
        EXPECT_EQ(row(error, 1), "ERROR..........") << command;
        EXPECT_EQ(row(error, 3), "Error  24") << command;
        EXPECT_EQ(row(error, 11), "         Device Timeout - check your printer") << command;
        const std::string firstForm = std::string(command) == "{F2}"
                                          ? irsForm(s.business, s.payees[0])
                                          : continuousForm(s.business, s.payees[0]);
        EXPECT_EQ(s.printed(), firstPrinterCheck + firstForm) << command;

        // Still off line: the entry's check leads straight back to the error.
        auto again = s.run(Typing(t).type("{Enter}"));
        EXPECT_EQ(row(again, 3), "Error  24") << command;
        EXPECT_EQ(s.printed(), firstPrinterCheck + firstForm + firstPrinterCheck + firstForm) << command;

        // On line again: the reports menu, and the forms start over from the first recipient.
        writeFile(s.p.dir.file("LPT1.PRN"), "");
        auto back = s.run(Typing(t).then([&s] { s.printerStatus("ready"); }).type("{Enter}"));
        EXPECT_EQ(row(back, 4), reportsMenuRow4) << command;
        EXPECT_EQ(s.printed(), firstPrinterCheck + firstForm + printerCheck) << command;
        writeFile(s.p.dir.file("LPT1.PRN"), "");
        s.run(Typing(t)
                  .then([&s] { s.printerStatus("ready"); })
                  .type(std::string("{Enter}") + command + "{Enter}"));
        EXPECT_EQ(s.printed().substr(0, firstPrinterCheck.size() + firstForm.size() + 4 + firstForm.size()),
                  firstPrinterCheck + firstForm + printerCheck + firstForm)
            << command;
    }
}

TEST(Form1099Forms, OutOfPaperWhileFormsPrintShowsItsMessage) {
    OnFile s;
    auto r = s.run(Typing().type(toReports + "{F2}{Enter}").onPoll(3, [&s] { s.printerStatus("paper"); }));
    EXPECT_EQ(row(r, 3), "Error  27");
    EXPECT_EQ(row(r, 10), "         Printer is out of paper");
    EXPECT_EQ(s.printed(),
              firstPrinterCheck + irsForm(s.business, s.payees[0]) + irsForm(s.business, s.payees[1]));
}

TEST(Form1099Forms, AMissingBusinessFileIsAskedForAndTheFormsGoOn) {
    for (const char* command : {"{F2}", "{F3}"}) {
        OnFile s;
        Typing t;
        // BUSI.DAT is there at the entry and gone when the forms read it.
        t.type(toReports).then([&s] { std::filesystem::remove(s.p.dir.file("BUSI.DAT")); });
        t.type(std::string(command) +
               "1992{Enter}NEW CO{Enter}9 ELM ST{Enter}JOPLIN{Enter}JASPER{Enter}MO{Enter}"
               "64801{Enter}98-7654321{Enter}{Enter}Y");
        auto r = s.run(t);
        const bool irs = std::string(command) == "{F2}";
        EXPECT_EQ(row(r, 1),
                  irs ? "Printing 1099 MISC - IRS Supplied Forms" : "Printing 1099 MISC - Continuous Forms")
            << command;
        Business now;
        now.name = "NEW CO";
        now.street = "9 ELM ST";
        now.city = "JOPLIN";
        now.county = "JASPER";
        now.zip = "64801";
        now.employerId = "98-7654321";
        now.year = "1992";
        now.account = "";
        EXPECT_EQ(s.p.file("BUSI.DAT"), businessLine(now)) << command;
        writeFile(s.p.dir.file("LPT1.PRN"), "");
        s.run(Typing(t).type("{Enter}"));
        const auto lines = linesOf(s.printed());
        ASSERT_GE(lines.size(), 12u) << command;
        EXPECT_EQ(lines[6].substr(0, 13), "       NEW CO") << command;
        EXPECT_EQ(lines[11].substr(0, 17), "       98-7654321") << command;
    }
}

TEST(Form1099Forms, AfterTheFormsTheMenusGoOnAsBefore) {
    OnFile s;
    // Reports menu F6, main menu F1: a new recipient takes the deleted place.
    Recipient e;
    e.name = "EVE EVANS";
    auto r = s.run(Typing().type(toReports + "{F2}{Enter}{Enter}{Enter}{F6}{F1}{F1}" + addAndConfirm(e)));
    EXPECT_EQ(s.p.recipients().substr(2 * 149, 149), recordOf(e));
    // Add goes on with the next place: past the four others.
    EXPECT_EQ(row(r, 1).substr(44), "This will be Recipient #  6");
}
