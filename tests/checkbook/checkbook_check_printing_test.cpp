// Printing a check: the alignment dialogue and the 17 printer lines, byte for byte.
#include <gtest/gtest.h>

#include "checkbook/screens/check_printing.h"
#include "conlib/console.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook;
using checkbook_records::blanks;
using checkbook_records::crlf;
using checkbook_records::padded;
using testing_support::readFile;

namespace {

// The 17 lines of a check: the date line, the words line and the figures as printed, then lines
// 10 to 14 (the name and address block, each already laid out from column 1).
std::string check(const std::string& date, const std::string& words, const std::string& figures,
                  const std::string (&block)[5]) {
    std::string out =
        crlf + crlf + date + crlf + crlf + crlf + crlf + words + crlf + blanks(49) + figures + crlf + crlf;
    for (const auto& line : block) out += line + crlf;
    return out + crlf + crlf + crlf;
}

std::size_t lineCount(const std::string& bytes) {
    std::size_t n = 0;
    for (std::size_t p = bytes.find(crlf); p != std::string::npos; p = bytes.find(crlf, p + 2)) ++n;
    return n;
}

class CheckPrinting : public testing_support::LibraryTest {
protected:
    CheckbookState st;
    CheckDate shown;  // the date line prepare showed, which the check is printed with
    void SetUp() override { LibraryTest::SetUp(); }
    // The library started again on the same directory, as the next run of the program finds
    // it; with emptyPrinter, LPT1.PRN is emptied in between.
    void restartLibrary(bool emptyPrinter) {
        LibraryTest::TearDown();
        if (emptyPrinter) testing_support::writeFile(dir.file("LPT1.PRN"), "");
        LibraryTest::SetUp();
    }
    // A check of amount to payee dated date, printed with the keys given to the dialogue.
    void prepare(const std::string& date, float amount, const std::string& payee) {
        placeCursor(25, 55, 0);
        shown = formatDateLine(st, date);
        st.transaction.checkAmount = amount;
        st.transaction.payee = payee;
    }
    void address(const checkbook_records::Payee& p) {
        Transaction& t = st.transaction;
        t.street = padded(p.street, 25);
        t.street2 = padded(p.street2, 25);
        t.city = padded(p.city, 15);
        t.state = padded(p.state, 2);
        t.zip = padded(p.zip, 10);
        t.accountNumber = padded(p.account, 18);
    }
    std::string printer() { return readFile(dir.file("LPT1.PRN")); }
};

}  // namespace

TEST_F(CheckPrinting, APayeeTypedByNameGetsAnEmptyStreetAndStillSeventeenLines) {
    prepare("12-25-1986", 12.345f, "CITY WATER");
    typeKeys("N");
    printCheck(st, shown);
    const std::string block[5] = {blanks(14) + "CITY WATER", blanks(14), "", "", ""};
    EXPECT_EQ(printer(), check(blanks(38) + "DECEMBER 25, 1986", blanks(10) + "TWELVE DOLLARS AND 35 CENTS",
                               "******12.35", block));
    EXPECT_EQ(lineCount(printer()), 17u);
}

TEST_F(CheckPrinting, EveryCheckIsSeventeenLinesWhateverItsAmount) {
    // Checks one after the other on the forms: the longest words do not push the next one down.
    const float amounts[] = {77777.77f, 12.35f, 73373.73f, 77777.07f, 0};
    std::size_t printed = 0;
    for (std::size_t k = 0; k < std::size(amounts); ++k) {
        prepare("12-25-1986", amounts[k], "SMITH, JONES & CO");
        typeKeys("N");
        printCheck(st, shown);
        EXPECT_EQ(lineCount(printer()), 17 * (k + 1)) << amounts[k];
        if (k == 0) printed = printer().size();
    }
    const std::string block[5] = {blanks(14) + "SMITH, JONES & CO", blanks(14), "", "", ""};
    EXPECT_EQ(printer().substr(0, printed),
              check(blanks(38) + "DECEMBER 25, 1986",
                    blanks(10) + "\x0fSEVENTY-SEVEN THOUSAND SEVEN HUNDRED SEVENTY-SEVEN DOLLARS AND 77 "
                                 "CENTS\x12",
                    "***77777.77", block));
}

TEST_F(CheckPrinting, TheFullAddressBlockWithStreet2CityLineAndAccountNumber) {
    prepare("01-05-1987", 1234.56f, padded("ACME SUPPLY", 30));
    address({"", "1 MAIN ST", "SUITE 5", "SPRINGFIELD", "IL", "62701", "", "ACCT-9"});
    typeKeys("n");
    printCheck(st, shown);
    const std::string block[5] = {
        blanks(14) + padded("ACME SUPPLY", 30),
        blanks(14) + padded("1 MAIN ST", 25),
        blanks(14) + padded("SUITE 5", 25),
        blanks(14) + padded("SPRINGFIELD", 15) + ", IL  " + padded("62701", 10),
        blanks(14) + "Account #: " + padded("ACCT-9", 18),
    };
    EXPECT_EQ(printer(), check(blanks(39) + "JANUARY 5, 1987",
                               blanks(10) + "ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND 56 CENTS",
                               "****1234.56", block));
}

TEST_F(CheckPrinting, BlankOrBlankLedFieldsCountAsEmptyAndAreEmptied) {
    struct Case {
        checkbook_records::Payee p;
        std::string line12, line13, line14;
    };
    const std::string cityLine = blanks(14) + padded("SPRINGFIELD", 15) + ", IL  " + padded("62701", 10);
    const Case cases[] = {
        // street2 stored as blanks: the city line moves up to line 12.
        {{"", "1 MAIN ST", "", "SPRINGFIELD", "IL", "62701", "", "ACCT-9"},
         cityLine,
         "",
         blanks(14) + "Account #: " + padded("ACCT-9", 18)},
        // street2 beginning with a blank is not printed.
        {{"", "1 MAIN ST", " APT 2", "SPRINGFIELD", "IL", "62701", "", ""}, cityLine, "", ""},
        // no city: an empty line in its place; no account number: an empty line 14.
        {{"", "1 MAIN ST", "SUITE 5", "", "IL", "62701", "", " 77"},
         blanks(14) + padded("SUITE 5", 25),
         "",
         ""},
    };
    for (const auto& c : cases) {
        restartLibrary(true);
        prepare("03-05-1986", 50, padded("ACME", 30));
        address(c.p);
        typeKeys("N");
        printCheck(st, shown);
        const std::string block[5] = {blanks(14) + padded("ACME", 30), blanks(14) + padded("1 MAIN ST", 25),
                                      c.line12, c.line13, c.line14};
        EXPECT_EQ(printer(),
                  check(blanks(41) + "MARCH 5, 1986", blanks(10) + "FIFTY DOLLARS ", "******50.00", block))
            << c.p.street2 << "/" << c.p.city;
        // What begins with a blank is emptied in the transaction.
        const Transaction& t = st.transaction;
        EXPECT_EQ(t.street2, c.p.street2.empty() || c.p.street2[0] == ' ' ? "" : padded(c.p.street2, 25));
        EXPECT_EQ(t.city, c.p.city.empty() ? "" : padded(c.p.city, 15));
        EXPECT_EQ(t.accountNumber,
                  c.p.account.empty() || c.p.account[0] == ' ' ? "" : padded(c.p.account, 18));
    }
}

TEST_F(CheckPrinting, VoidAmountsStillPrintTheDateFiguresAndAddress) {
    prepare("12-25-1986", 0, "NOBODY");
    typeKeys("N");
    printCheck(st, shown);
    const std::string block[5] = {blanks(14) + "NOBODY", blanks(14), "", "", ""};
    EXPECT_EQ(printer(), check(blanks(38) + "DECEMBER 25, 1986", "*****VOID*****VOID*****VOID*****",
                               "*******0.00", block));
}

TEST_F(CheckPrinting, TheDialogueOffersTheAlignmentLine) {
    prepare("12-25-1986", 5, "X");
    typeKeys("");
    EXPECT_THROW(printCheck(st, shown), ProgramEnd);
    EXPECT_EQ(screen().rowText(1), "Prepare for printing a check.");
    EXPECT_EQ(screen().rowText(2), "");
    EXPECT_EQ(screen().rowText(3), "Do you want an alignment test? (Y/N/R)");
    EXPECT_EQ(screen().rowText(5), "Y - Yes");
    EXPECT_EQ(screen().rowText(6), "N - No");
    EXPECT_EQ(screen().rowText(7), "R - Return without printing check");
    EXPECT_EQ(printer(), "");
}

TEST_F(CheckPrinting, YPrintsOnlyTheLineOfHyphensAndAsksAgain) {
    prepare("12-25-1986", 5, "X");
    typeKeys("Y");
    EXPECT_THROW(printCheck(st, shown), ProgramEnd);
    EXPECT_EQ(screen().rowText(1),
              "A line of dashes will be printed approximately 1/6 inch above the perforation");
    EXPECT_EQ(screen().rowText(2), "above the first check.");
    EXPECT_EQ(screen().rowText(4), "Press any key to continue.");
    EXPECT_EQ(printer(), "");  // not before the key

    restartLibrary(false);
    typeKeys("Y ");
    EXPECT_THROW(printCheck(st, shown), ProgramEnd);
    EXPECT_EQ(printer(), std::string(78, '-') + crlf);
    EXPECT_EQ(screen().rowText(3), "Do you want an alignment test? (Y/N/R)");

    restartLibrary(true);
    typeKeys("y Yxr");
    printCheck(st, shown);  // R returns
    EXPECT_EQ(printer(), std::string(78, '-') + crlf + std::string(78, '-') + crlf);
}

TEST_F(CheckPrinting, RReturnsWithoutPrintingAndOtherKeysAreIgnored) {
    prepare("12-25-1986", 5, "X");
    typeKeys("QZ{Enter}{F1}R");
    printCheck(st, shown);
    EXPECT_EQ(printer(), "");
    EXPECT_EQ(screen().rowText(3), "Do you want an alignment test? (Y/N/R)");
}

// The whole program: a payee from PAYEE.DAT with CP437 letters, among them the e grave 0x8A
// (a line feed to a printer that takes the upper control codes) and the picture byte 0x0F
// (compressed print). On the check each goes as a letter the printer prints, after the reset
// the run sends ahead of its first byte, and the check keeps its 17 lines.
TEST(CheckPrintingRun, APayeesLettersNeverActAsControlCodesOnTheCheck) {
    checkbook_records::Checkbook cb;
    cb.put("PAYEE.DAT", checkbook_records::Payee{"CAF\x8a M\x9aLLER", "R\x90SIDENCE \x0f", "", "MU\xa5OZ",
                                                 "IL", "62701", "2", "\x8d-77"}
                            .bytes());
    cb.inHome("P{F1}112-25-86{Enter}1{Enter}{Enter}WATER{Enter}1234.56{Enter}{Enter}YN");
    const std::string block[5] = {
        blanks(14) + padded("CAFe MULLER", 30),
        blanks(14) + padded("RESIDENCE *", 25),
        blanks(14) + padded("MU\xa5OZ", 15) + ", IL  " + padded("62701", 10),
        "",
        blanks(14) + "Account #: " + padded("i-77", 18),
    };
    const std::string printed = cb.printer();
    EXPECT_EQ(printed, testing_support::pcTableReset +
                           check(blanks(38) + "DECEMBER 25, 1986",
                                 blanks(10) + "ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND 56 CENTS",
                                 "****1234.56", block));
    EXPECT_EQ(lineCount(printed), 17u);
    // The same payee in a listing on the screen keeps its letters.
    auto list = cb.inHome("{F7}{Enter}{Enter}");
    std::string shown;
    for (int r = 1; r <= 25; ++r) shown += list.screen.rowBytes(r);
    EXPECT_NE(shown.find("CAF\x8a M\x9aLLER"), std::string::npos) << screenText(list.screen);
}
