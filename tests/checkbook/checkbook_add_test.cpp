// The update menu and the add command driven by key scripts: screens, the records written and
// the checks printed.
#include <gtest/gtest.h>

#include "conlib/scripted.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook_records;

namespace {

// Main menu F1, then 1 (add) and the date.
std::string add(const std::string& date) { return "{F1}1" + date + "{Enter}"; }

// The keys of one check typed by name at the payee list: payee, number, purpose, ledger code
// (the list is shown because a typed payee brings none), amount, out code; the summary waits.
std::string check(const std::string& payee, const std::string& number, const std::string& purpose,
                  const std::string& code, const std::string& amount, const std::string& out = "") {
    return payee + "{Enter}" + number + "{Enter}" + purpose + "{Enter}" + code + "{Enter}" + amount +
           "{Enter}" + out + "{Enter}";
}

// The same for a deposit: no check amount, so the deposit is asked.
std::string deposit(const std::string& payee, const std::string& number, const std::string& amount,
                    const std::string& out = "") {
    return payee + "{Enter}" + number + "{Enter}{Enter}{Enter}{Enter}" + amount + "{Enter}" + out + "{Enter}";
}

}  // namespace

TEST(UpdateMenu, ShowsItsItemsAndTheFileAboveTheKeyPrompt) {
    Checkbook cb;
    auto r = cb.inHome("{F1}");
    EXPECT_EQ(row(r, 2), blanks(25) + "<<< UPDATE CHECKBOOK DATA >>>");
    EXPECT_EQ(row(r, 5), blanks(30) + "1) Add New Data");
    EXPECT_EQ(row(r, 7), blanks(30) + "2) Modify Data");
    EXPECT_EQ(row(r, 9), blanks(30) + "3) Delete Data");
    EXPECT_EQ(row(r, 11), blanks(30) + "4) Main Menu");
    for (int n : {1, 3, 4, 6, 8, 10, 12, 22, 24}) EXPECT_EQ(row(r, n), "") << n;
    // The line end after the file name scrolled it from row 24 to row 23.
    EXPECT_EQ(row(r, 23), blanks(59) + "File: A:HOME");
    EXPECT_EQ(rowColours(r.screen, 23), "7/0*59 15/0*12 7/0*9");
    EXPECT_EQ(row(r, 25), " Press a key:");
    testing_support::expectGolden("checkbook_update_menu", screenText(r.screen));
}

TEST(UpdateMenu, OtherKeysBeepAndRedrawAndFourGoesToTheFullMainMenu) {
    Checkbook cb;
    auto r = cb.inHome("{F1}7X");
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(row(r, 5), blanks(30) + "1) Add New Data");
    auto back = cb.inHome("{F1}4");
    EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>");
    EXPECT_EQ(row(back, 24), blanks(49) + "File: A:HOME");
}

TEST(AddTransactions, ACheckAndADepositInAnEmptyCheckbookAreWrittenByteForByte) {
    Checkbook cb;
    auto r = cb.inHome(add("12-25-86") + check("CITY WATER", "", "MARCH BILL", "7", "12.344") + "Y" +
                       deposit("PAYROLL", "D100", "100", "1") + "Y");
    Txn water{"1", "CITY WATER", "MARCH BILL", 12.34f, 0, " ", "7", "12-25-1986"};
    Txn pay{"D100", "PAYROLL", "", 0, 100, "1", "", "12-25-1986"};
    EXPECT_EQ(cb.home(), water.bytes() + pay.bytes());
    EXPECT_EQ(water.bytes().size(), 128u);
    // The amount bytes: 12.34 as a single, then two blanks.
    EXPECT_EQ(cb.home().substr(75, 6), bsf(12.34f) + "  ");
    // The next transaction is offered at the payee list again.
    EXPECT_EQ(row(r, 24), "Payable To/From:");
    EXPECT_EQ(row(r, 25), blanks(54) + "Date: DECEMBER 25, 1986");
    EXPECT_EQ(cb.printer(), "");  // the check-writing option is off
}

TEST(AddTransactions, TheSummaryShowsTheTransactionAndTheRunningBalance) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("HOUSEHOLD") + ledger("UTILITIES"));
    cb.put("HOME", txn("1", "OPENING", "", 0, 100));
    auto r = cb.inHome(add("3-5-86") + check("CITY WATER", "101", "MARCH BILL", "2", "12.5"));
    EXPECT_EQ(row(r, 2), " Check Number:      101");
    EXPECT_EQ(row(r, 4), " Payable To:        CITY WATER");
    EXPECT_EQ(row(r, 6), " Purpose:           MARCH BILL");
    EXPECT_EQ(row(r, 8), " Ledger Account:     2     UTILITIES");
    EXPECT_EQ(row(r, 10), " Amount of Check:                12.50");
    EXPECT_EQ(row(r, 12), " Amount of Deposit:               0.00");
    EXPECT_EQ(row(r, 14), " Out Code: Transaction not received on statement");
    EXPECT_EQ(row(r, 16), " Check Book Balance:             87.50");
    EXPECT_EQ(row(r, 22), blanks(10) + " Is this right (Y/N)?");
    EXPECT_EQ(row(r, 25), blanks(54) + "Date: MARCH 5, 1986");
    for (int n : {1, 3, 5, 7, 9, 11, 13, 15, 17, 21, 23, 24}) EXPECT_EQ(row(r, n), "") << n;
    testing_support::expectGolden("checkbook_add_summary", screenText(r.screen));
    EXPECT_EQ(cb.home(), txn("1", "OPENING", "", 0, 100));  // nothing written yet
}

TEST(AddTransactions, TheOutCodeLineSaysWhatTheRecordWillKeep) {
    struct Case {
        const char* typed;
        const char* line;
        const char* stored;
    };
    const Case cases[] = {
        {"", " Out Code: Transaction not received on statement", " "},
        {"0", " Out Code: Transaction not received on statement", "0"},
        {"1", " Out Code: Transaction received on statement", "1"},
        {"9", " Out Code: Transaction marked with out code 9", "9"},
        {"X", " Out Code: Transaction marked with out code X", "X"},
        {"12", " Out Code: Transaction received on statement", "1"},
    };
    for (const auto& c : cases) {
        Checkbook cb;
        auto r = cb.inHome(add("3-5-86") + check("GAS CO", "5", "", "", "20", c.typed));
        EXPECT_EQ(row(r, 14), c.line) << c.typed;
        cb.inHome(add("3-5-86") + check("GAS CO", "5", "", "", "20", c.typed) + "Y");
        EXPECT_EQ(cb.home().substr(87, 1), c.stored) << c.typed;
    }
}

TEST(AddTransactions, F4ShowsTheBalanceOverTheMenuAfterAdding) {
    Checkbook cb;
    auto r = cb.inHome(add("12-25-86") + check("GROCER", "", "", "", "10") + "Y" +
                       check("GAS", "", "", "", "2.50") + "Y" + deposit("PAY", "", "100") + "Y" +
                       "{Enter}{Enter}4{F4}");
    EXPECT_EQ(row(r, 17), blanks(49) + "Checkbook Balance");
    EXPECT_EQ(row(r, 18), blanks(49) + "$       87.50");
}

TEST(AddTransactions, TheNumberDefaultsToTheRecordNumber) {
    Checkbook cb;
    std::string six;
    for (int k = 1; k <= 6; ++k) six += txn(std::to_string(100 + k), "OLD", "", 1, 0);
    cb.put("HOME", six);
    auto shown = cb.inHome(add("1-15-87") + "ACME{Enter}");
    EXPECT_EQ(row(shown, 1), "ACME" + blanks(46) + "This will be Record #  7");
    EXPECT_EQ(row(shown, 3), "Check or Deposit Number:");
    const std::pair<const char*, const char*> cases[] = {
        {"", "7    "}, {"\"   \"", "7    "}, {"0", "0    "}, {"007", "007  "}};
    for (const auto& [typed, stored] : cases) {
        Checkbook book;
        book.put("HOME", six);
        book.inHome(add("1-15-87") + check("ACME", typed, "", "", "5") + "Y");
        EXPECT_EQ(book.home().substr(6 * 128, 5), stored) << typed;
    }
}

TEST(AddTransactions, AmountsAreRoundedToCentsBeforeTheyAreStored) {
    struct Case {
        const char* typed;
        float stored;
    };
    const Case cases[] = {{"12.344", 12.34f}, {"12.346", 12.35f}, {"7", 7}, {"12.345", 12.35f}};
    for (const auto& c : cases) {
        Checkbook cb;
        cb.inHome(add("1-15-87") + check("ACME", "1", "", "", c.typed) + "Y");
        EXPECT_EQ(cb.home().substr(75, 12), bsf(c.stored) + "  " + bsf(0) + "  ") << c.typed;
    }
    Checkbook cb;
    cb.inHome(add("1-15-87") + deposit("ACME", "1", "-1.006") + "Y");
    EXPECT_EQ(cb.home().substr(75, 12), bsf(0) + "  " + bsf(-1.01f) + "  ");
}

TEST(AddTransactions, APositiveCheckSkipsTheDepositAndZeroOrLessAsksForIt) {
    Checkbook cb;
    auto positive = cb.inHome(add("1-15-87") + "ACME{Enter}{Enter}{Enter}{Enter}50{Enter}");
    EXPECT_EQ(row(positive, 2), "Amount of Check:   50");
    EXPECT_EQ(row(positive, 3), "Out Code (0=Out, 1=Received on statement):");
    auto zero = cb.inHome(add("1-15-87") + "ACME{Enter}{Enter}{Enter}{Enter}{Enter}");
    EXPECT_EQ(row(zero, 3), "Amount of Deposit:");
    // A negative check asks for the deposit too, is stored negative and raises the balance.
    auto negative = cb.inHome(add("1-15-87") + "ACME{Enter}1{Enter}{Enter}{Enter}-20{Enter}5{Enter}{Enter}");
    EXPECT_EQ(row(negative, 10), " Amount of Check:               -20.00");
    EXPECT_EQ(row(negative, 12), " Amount of Deposit:               5.00");
    EXPECT_EQ(row(negative, 16), " Check Book Balance:             25.00");
    cb.inHome(add("1-15-87") + "ACME{Enter}1{Enter}{Enter}{Enter}-20{Enter}5{Enter}{Enter}Y");
    EXPECT_EQ(cb.home().substr(75, 12), bsf(-20) + "  " + bsf(5) + "  ");
}

TEST(AddTransactions, NoTakesTheTransactionBackOutAndOffersTheSameRecord) {
    Checkbook cb;
    auto r =
        cb.inHome(add("1-15-87") + check("ACME", "1", "", "", "40") + "N" + check("BAKER", "", "", "", "10"));
    EXPECT_EQ(row(r, 16), " Check Book Balance:            -10.00");
    EXPECT_EQ(row(r, 2), " Check Number:      1");
    EXPECT_EQ(cb.home(), "");
    auto again = cb.inHome(add("1-15-87") + check("ACME", "1", "", "", "40") + "nBAKER{Enter}");
    EXPECT_EQ(row(again, 1), "BAKER" + blanks(45) + "This will be Record #  1");
}

TEST(AddTransactions, OtherKeysAtTheSummaryShowItAgain) {
    // In September the date line reaches column 80 of the bottom row; the summary shown again
    // must still be the summary.
    for (const char* date : {"1-15-87", "9-30-91"}) {
        Checkbook cb;
        auto once = cb.inHome(add(date) + check("ACME", "1", "RENT", "", "40"));
        auto again = cb.inHome(add(date) + check("ACME", "1", "RENT", "", "40") + "X{F1} ");
        EXPECT_EQ(screenText(again.screen), screenText(once.screen)) << date;
        EXPECT_EQ(row(again, 2), " Check Number:      1") << date;
        EXPECT_EQ(cb.home(), "") << date;
    }
}

TEST(AddTransactions, ConfirmedTransactionsGoIntoTheNextSlotsAfterTheLastRecord) {
    Checkbook cb;
    cb.put("HOME", txn("1", "A", "", 1, 0) + deletedTxn() + txn("3", "C", "", 1, 0));
    auto r = cb.inHome(add("1-15-87") + check("D", "", "", "", "4") + "Y" + "E{Enter}");
    EXPECT_EQ(row(r, 1), "E" + blanks(49) + "This will be Record #  5");
    EXPECT_EQ(cb.home().substr(3 * 128), txn("4", "D", "", 4, 0, " ", "", "01-15-1987"));
    EXPECT_EQ(cb.home().substr(128, 128), deletedTxn());
}

TEST(AddTransactions, APayeeChosenByNumberBringsItsCodeAndSkipsTheLedgerList) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("HOUSEHOLD") + ledger("UTILITIES"));
    cb.put("PAYEE.DAT",
           Payee{"CITY WATER", "1 MAIN ST", "", "SPRINGFIELD", "IL", "62701", "2", "W-77"}.bytes() +
               Payee{"BIG STORE", "", "", "", "", "", "", ""}.bytes() +
               Payee{"FAR AWAY", "", "", "", "", "", "123", ""}.bytes());
    // After the purpose the amount follows on the same screen.
    auto r = cb.inHome(add("1-15-87") + "1{Enter}{Enter}WATER{Enter}");
    EXPECT_EQ(row(r, 1), padded("CITY WATER", 30) + blanks(20) + "This will be Record #  1");
    EXPECT_EQ(row(r, 5), "Purpose: WATER");
    EXPECT_EQ(row(r, 6), "Amount of Check:");
    cb.inHome(add("1-15-87") + "1{Enter}{Enter}WATER{Enter}30{Enter}{Enter}Y");
    EXPECT_EQ(cb.home(), txn("1", "CITY WATER", "WATER", 30, 0, " ", "2", "01-15-1987"));

    // A payee with no default code asks for one.
    Checkbook other;
    other.put("PAYEE.DAT", Payee{"CITY WATER", "", "", "", "", "", "", ""}.bytes() +
                               Payee{"BIG STORE", "", "", "", "", "", "", ""}.bytes());
    auto asked = other.inHome(add("1-15-87") + "2{Enter}{Enter}{Enter}");
    EXPECT_EQ(row(asked, 1), "Account Codes for BIG STORE");
}

TEST(AddTransactions, AThreeDigitDefaultCodeIsKeptAsItsFirstTwoAndTheSummarySaysSo) {
    Checkbook cb;
    std::string accounts;
    for (int k = 1; k <= 123; ++k) accounts += ledger("ACCOUNT " + std::to_string(k));
    cb.put("LEDGER.DAT", accounts);
    cb.put("PAYEE.DAT", Payee{"FAR AWAY", "", "", "", "", "", "123", ""}.bytes());
    auto r = cb.inHome(add("1-15-87") + "1{Enter}{Enter}{Enter}30{Enter}{Enter}");
    EXPECT_EQ(row(r, 8), " Ledger Account:     12    ACCOUNT 12");
    cb.inHome(add("1-15-87") + "1{Enter}{Enter}{Enter}30{Enter}{Enter}Y");
    EXPECT_EQ(cb.home().substr(88, 2), "12");
}

TEST(AddTransactions, TheSummaryShowsTextsAsTheRecordWillKeepThem) {
    Checkbook cb;
    auto r = cb.inHome(add("1-15-87") + check("A PAYEE NAME THAT IS MUCH LONGER THAN FORTY-FIVE LETTERS",
                                              "1234567", "A PURPOSE LONGER THAN TWENTY-FIVE", "", "5"));
    EXPECT_EQ(row(r, 2), " Check Number:      12345");
    EXPECT_EQ(row(r, 4), " Payable To:        A PAYEE NAME THAT IS MUCH LONGER THAN FORTY-F");
    EXPECT_EQ(row(r, 6), " Purpose:           A PURPOSE LONGER THAN TWE");
    cb.inHome(add("1-15-87") +
              check("A PAYEE NAME THAT IS MUCH LONGER THAN FORTY-FIVE LETTERS", "1234567",
                    "A PURPOSE LONGER THAN TWENTY-FIVE", "", "5") +
              "Y");
    EXPECT_EQ(cb.home().substr(0, 75),
              "12345A PAYEE NAME THAT IS MUCH LONGER THAN FORTY-FA PURPOSE LONGER THAN TWE");
}

TEST(AddTransactions, AnInvalidDateIsAskedAgainAndNeverReachesARecord) {
    Checkbook cb;
    auto asked = cb.inHome(add("13-01-1987"));
    EXPECT_EQ(row(asked, 1), "The date was entered as 13-01-1987 and contains an error");
    EXPECT_EQ(row(asked, 5), "What is the DATE?");
    EXPECT_EQ(asked.beeps, 1);
    cb.inHome(add("13-01-1987") + "1-1-87{Enter}" + check("ACME", "1", "", "", "5") + "Y");
    EXPECT_EQ(cb.home(), txn("1", "ACME", "", 5, 0, " ", "", "01-01-1987"));
}

TEST(AddTransactions, AnEmptyDateLeavesTheCommandWithNothingWritten) {
    for (const char* date : {"", "\"   \""}) {
        Checkbook cb;
        auto r = cb.inHome(add(date));
        EXPECT_EQ(row(r, 2), blanks(25) + "<<< UPDATE CHECKBOOK DATA >>>") << date;
        EXPECT_EQ(cb.home(), "") << date;
    }
}

TEST(AddTransactions, ADateWithLeadingZerosOrATwoDigitYearIsADate) {
    const std::pair<const char*, const char*> cases[] = {
        {"01-05-1987", "01-05-1987"}, {"12-22-26", "12-22-2026"}, {"3-1-99", "03-01-1999"}};
    for (const auto& [typed, stored] : cases) {
        Checkbook cb;
        cb.inHome(add(typed) + check("ACME", "", "", "", "5") + "Y");
        EXPECT_EQ(cb.home(), txn("1", "ACME", "", 5, 0, " ", "", stored)) << typed;
    }
}

TEST(AddTransactions, NoPayeeLetsTheUserChangeTheDateForTheSameSlot) {
    Checkbook cb;
    auto asked = cb.inHome(add("1-15-87") + "{Enter}");
    EXPECT_EQ(row(asked, 2), "Date of Check:");
    auto moved = cb.inHome(add("1-15-87") + "{Enter}2-20-87{Enter}");
    EXPECT_EQ(row(moved, 25), blanks(54) + "Date: FEBRUARY 20, 1987");
    cb.inHome(add("1-15-87") + "{Enter}2-20-87{Enter}" + check("ACME", "", "", "", "5") + "Y");
    EXPECT_EQ(cb.home(), txn("1", "ACME", "", 5, 0, " ", "", "02-20-1987"));
    auto left = cb.inHome(add("1-15-87") + "{Enter}{Enter}");
    EXPECT_EQ(row(left, 2), blanks(25) + "<<< UPDATE CHECKBOOK DATA >>>");
}

TEST(AddTransactions, AnAmountThatIsNotANumberIsAskedAgain) {
    Checkbook cb;
    auto r = cb.inHome(add("1-15-87") + "ACME{Enter}1{Enter}{Enter}{Enter}12X{Enter}");
    EXPECT_EQ(row(r, 2), "Amount of Check:   12X");
    EXPECT_EQ(row(r, 3), "?Redo from start");
    EXPECT_EQ(row(r, 4), "Amount of Check:");
    cb.inHome(add("1-15-87") + "ACME{Enter}1{Enter}{Enter}{Enter}12X{Enter}12{Enter}{Enter}Y");
    EXPECT_EQ(cb.home(), txn("1", "ACME", "", 12, 0, " ", "", "01-15-1987"));
}

TEST(AddTransactions, WithTheOptionOnACheckPrintsAfterItIsWrittenAndADepositDoesNot) {
    Checkbook cb;
    cb.put("PAYEE.DAT",
           Payee{"CITY WATER", "1 MAIN ST", "", "SPRINGFIELD", "IL", "62701", "2", "W-77"}.bytes());
    auto r = cb.inHome("P" + add("12-25-86") + "1{Enter}{Enter}WATER{Enter}1234.56{Enter}{Enter}Y");
    EXPECT_EQ(row(r, 3), "Do you want an alignment test? (Y/N/R)");
    EXPECT_EQ(cb.home(), txn("1", "CITY WATER", "WATER", 1234.56f, 0, " ", "2", "12-25-1986"));
    EXPECT_EQ(cb.printer(), "");

    Checkbook printed;
    printed.put("PAYEE.DAT",
                Payee{"CITY WATER", "1 MAIN ST", "", "SPRINGFIELD", "IL", "62701", "2", "W-77"}.bytes());
    printed.inHome("P" + add("12-25-86") + "1{Enter}{Enter}WATER{Enter}1234.56{Enter}{Enter}YN" +
                   deposit("PAYROLL", "", "100") + "Y");
    EXPECT_EQ(printed.printer(),
              pcTableReset + crlf + crlf + blanks(38) + "DECEMBER 25, 1986" + crlf + crlf + crlf + crlf +
                  blanks(10) + "ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND 56 CENTS" + crlf +
                  blanks(49) + "****1234.56" + crlf + crlf + blanks(14) + padded("CITY WATER", 30) + crlf +
                  blanks(14) + padded("1 MAIN ST", 25) + crlf + blanks(14) + padded("SPRINGFIELD", 15) +
                  ", IL  " + padded("62701", 10) + crlf + crlf + blanks(14) +
                  "Account #: " + padded("W-77", 18) + crlf + crlf + crlf + crlf);
    EXPECT_EQ(printed.home().size(), 256u);
}

TEST(AddTransactions, ACheckTypedByNameWithTheOptionOnPrintsSeventeenLines) {
    Checkbook cb;
    cb.inHome("P" + add("1-5-87") + check("CORNER GROCER", "", "", "", "12.345") + "YR" +
              check("BAKER", "", "", "", "3") + "YY N");
    std::string bakerCheck = crlf + crlf + blanks(39) + "JANUARY 5, 1987" + crlf + crlf + crlf + crlf +
                             blanks(10) + "THREE DOLLARS " + crlf + blanks(49) + "*******3.00" + crlf + crlf +
                             blanks(14) + "BAKER" + crlf + blanks(14) + crlf + crlf + crlf + crlf + crlf +
                             crlf + crlf;
    // R printed nothing for the grocer; Y printed the alignment line before the baker's check.
    // The reset goes ahead of the run's first byte, the alignment line, and not again.
    EXPECT_EQ(cb.printer(), pcTableReset + std::string(78, '-') + crlf + bakerCheck);
    EXPECT_EQ(cb.home().substr(128), txn("2", "BAKER", "", 3, 0, " ", "", "01-05-1987"));
}

TEST(AddTransactions, APrinterOffLineIsReportedAndTheWrittenRecordStays) {
    for (const char* status : {"offline", "paper", "fault"}) {
        Checkbook cb;
        cb.put("STATUS", status);
        cb.settings.printerStatus = cb.dir.file("STATUS");
        auto r = cb.inHome("P" + add("12-25-86") + check("CITY WATER", "", "BILL", "", "12.50") + "YN");
        EXPECT_EQ(row(r, 1).rfind("Error in line ", 0), 0u) << status;
        const char* code = std::string(status) == "offline" ? "24"
                           : std::string(status) == "paper" ? "27"
                                                            : "25";
        EXPECT_EQ(row(r, 2), std::string("Error code  ") + code) << status;
        EXPECT_EQ(row(r, 25), " Press a key:") << status;
        EXPECT_EQ(cb.home(), txn("1", "CITY WATER", "BILL", 12.5f, 0, " ", "", "12-25-1986")) << status;
        EXPECT_EQ(cb.printer(), "") << status;
        // A key leads back to the full main menu.
        auto back = cb.inHome("P" + add("12-25-86") + check("CITY WATER", "", "BILL", "", "12.50") + "YN ");
        EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>") << status;
        EXPECT_EQ(cb.home().size(), 256u) << status;  // the second run wrote its record too
    }
}
