// Reports by ledger account: one account (F9) and all accounts (F8), their totals and shares,
// Print All with the page byte, and the printer.
#include <gtest/gtest.h>

#include "checkbook/screens/account_reports.h"
#include "conlib/scripted.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook_records;

namespace {

const std::string plainPrompt = "Print report ══> {F10}        Continue ══> {ENTER}      Main Menu ══> {Esc}";
const std::string printAllPrompt =
    "Print Report ══> {F10}   Print All ══> {A}   Con't ══> {ENTER}   Menu ══> {Esc}";
const std::string title = "Listing ALL Checks/Deposits";
const std::string pageByte = "\x8C";

std::string right(const std::string& text, int width) {
    return blanks(width - static_cast<int>(text.size())) + text;
}

std::string individualTotals(const std::string& checks, const std::string& deposits) {
    return "            Totals for this Account" + blanks(24) + right(checks, 9) + " " + right(deposits, 10);
}

std::string accountTotals(const std::string& name, const std::string& checks, const std::string& deposits) {
    return "             Totals for Account " + padded(name, 19) + blanks(8) + right(checks, 9) + " " +
           right(deposits, 10);
}

std::string percents(const std::string& checks, const std::string& deposits) {
    return "             Percent of Total" + blanks(33) + right(checks, 6) + blanks(5) + right(deposits, 6);
}

// The heading's account line: the number in columns 24-25, " - ", the name as stored.
std::string accountLine(int number, const std::string& name) {
    return blanks(23) + right(std::to_string(number), 2) + " - " + padded(name, 30);
}

// The lines of the report book, by record.
std::string bookLine(int record) {
    switch (record) {
    case 1:
        return listLine(1, "101", "CITY WATER", "01-05-1991", "25.00", "0.00");
    case 2:
        return listLine(2, "102", "GROCER", "01-07-1991", "200.00", "0.00");
    case 3:
        return listLine(3, "D1", "PAYROLL", "01-10-1991", "0.00", "1,000.00");
    case 5:
        return listLine(5, "103", "GAS STATION", "01-12-1991", "75.00", "0.00");
    case 6:
        return listLine(6, "104", "HARDWARE", "01-15-1991", "100.00", "0.00");
    case 7:
        return listLine(7, "D2", "BONUS", "01-20-1991", "0.00", "500.00");
    default:
        return "";
    }
}

// One account's report as printed after its heading (or the three empty lines): its lines,
// the totals, the shares.
std::string printedAccount(std::initializer_list<int> records, const std::string& totals,
                           const std::string& shares) {
    std::string out;
    for (int r : records) out += bookLine(r) + crlf;
    return out + crlf + totals + crlf + crlf + shares + crlf;
}

}  // namespace

TEST(AccountKey, TheSecondCharacterCountsOnlyWhenItSortsAboveABlank) {
    struct Case {
        const char* code;
        const char* key;
    };
    const Case cases[] = {{"3 ", "3"},    {"31", "31"},         {"12", "12"}, {"  ", " "},
                          {"3\x0F", "3"}, {"\x0F\x0F", "\x0F"}, {"A1", "A1"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(checkbook::accountKey(c.code), c.key) << c.code;
    EXPECT_EQ(checkbook::accountCodeText(7), "7");
    EXPECT_EQ(checkbook::accountCodeText(42), "42");
    EXPECT_EQ(checkbook::accountCodeText(100), " 100");
}

TEST(IndividualAccount, ListsTheAccountWithItsTotalsAndShares) {
    ReportBook b;
    auto r = b.inHome("{F9}3{Enter}");
    EXPECT_EQ(row(r, 2), blanks(20) + title);
    EXPECT_EQ(row(r, 3), blanks(23) + " 3 - AUTO");
    EXPECT_EQ(row(r, 5), "Rec  Check");
    EXPECT_EQ(row(r, 8), bookLine(1));
    EXPECT_EQ(row(r, 9), bookLine(5));
    EXPECT_EQ(row(r, 10), "");
    // Checks of 25.00 and 75.00 out of 400.00: a quarter of all checks.
    EXPECT_EQ(row(r, 11), individualTotals("100.00", "0.00"));
    EXPECT_EQ(row(r, 12), "");
    EXPECT_EQ(row(r, 13), percents("25.00", "0.00"));
    EXPECT_EQ(row(r, 25), plainPrompt);
    testing_support::expectGolden("checkbook_individual_account", screenText(r.screen));

    auto deposits = b.inHome("{F9}4{Enter}");
    EXPECT_EQ(row(deposits, 3), blanks(23) + " 4 - SALARY");
    EXPECT_EQ(row(deposits, 8), bookLine(3));
    EXPECT_EQ(row(deposits, 9), bookLine(7));
    EXPECT_EQ(row(deposits, 11), individualTotals("0.00", "1,500.00"));
    EXPECT_EQ(row(deposits, 13), percents("0.00", "100.00"));

    auto back = b.inHome("{F9}3{Enter}{Enter}");
    EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>");
    EXPECT_EQ(b.printer(), "");
}

TEST(IndividualAccount, F10PrintsTheListTotalsAndSharesAgain) {
    ReportBook b;
    auto r = b.inHome("{F9}1{Enter}{F10}");
    EXPECT_EQ(b.printer(),
              pcTableReset + crlf + crlf + crlf +
                  printedAccount({2, 6}, individualTotals("300.00", "0.00"), percents("75.00", "0.00")));
    EXPECT_EQ(row(r, 25), plainPrompt);
    b.inHome("{F9}1{Enter}{F10}{F10}");
    const std::string once =
        crlf + crlf + crlf +
        printedAccount({2, 6}, individualTotals("300.00", "0.00"), percents("75.00", "0.00"));
    // The earlier run's copy, then two more; each run resets the printer before its first byte.
    EXPECT_EQ(b.printer(), pcTableReset + once + pcTableReset + once + once);
}

TEST(IndividualAccount, TheCodeIsComparedAsTyped) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("ONE") + ledger("TWO") + ledger("THREE"));
    cb.put("HOME", txn("1", "THREE", "", 10, 0, " ", "3") + txn("2", "THIRTY-ONE", "", 30, 0, " ", "31") +
                       txn("3", "SMALL", "", 0.4f, 0, " ", "3") + txn("4", "OTHER", "", 60, 0, " ", "2"));
    auto three = cb.inHome("{F9}3{Enter}");
    EXPECT_EQ(row(three, 8), listLine(1, "1", "THREE", "03-15-1991", "10.00", "0.00"));
    EXPECT_EQ(row(three, 9), "");
    // The check of 0.40 is counted but not listed.
    EXPECT_EQ(row(three, 10), individualTotals("10.40", "0.00"));
    EXPECT_EQ(row(three, 12), percents("10.36", "0.00"));

    auto thirtyOne = cb.inHome("{F9}31{Enter}");
    EXPECT_EQ(row(thirtyOne, 3), blanks(23) + " 0 -");  // no account 31 in the table
    EXPECT_EQ(row(thirtyOne, 8), listLine(2, "2", "THIRTY-ONE", "03-15-1991", "30.00", "0.00"));
    EXPECT_EQ(row(thirtyOne, 10), individualTotals("30.00", "0.00"));

    // 3.0 is not 3: nothing matches, and the heading names account 3, the code's value.
    auto leading = cb.inHome("{F9}3.0{Enter}");
    EXPECT_EQ(row(leading, 3), blanks(23) + " 3 - THREE");
    EXPECT_EQ(row(leading, 8), "");
    EXPECT_EQ(row(leading, 9), individualTotals("0.00", "0.00"));
    EXPECT_EQ(row(leading, 11), percents("0.00", "0.00"));
}

TEST(IndividualAccount, ACheckbookWithoutChecksStillGetsShares) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("INCOME"));
    cb.put("HOME", txn("D1", "PAY", "", 0, 100, " ", "1") + txn("D2", "GIFT", "", 0, 300, " ", "2"));
    auto r = cb.inHome("{F9}1{Enter}");
    EXPECT_EQ(row(r, 10), individualTotals("0.00", "100.00"));
    EXPECT_EQ(row(r, 12), percents("0.00", "25.00"));
    Checkbook empty;
    empty.put("LEDGER.DAT", ledger("INCOME"));
    auto none = empty.inHome("{F9}1{Enter}");
    EXPECT_EQ(row(none, 8), "");
    EXPECT_EQ(row(none, 9), individualTotals("0.00", "0.00"));
    EXPECT_EQ(row(none, 11), percents("0.00", "0.00"));
}

TEST(IndividualAccount, AnEmptyAnswerAtTheListGoesBackToTheMainMenu) {
    ReportBook b;
    auto list = b.inHome("{F9}");
    EXPECT_EQ(row(list, 1), "Account Codes for Accounts");
    EXPECT_EQ(row(list, 5).substr(0, 13), " 1) HOUSEHOLD");
    auto r = b.inHome("{F9}{Enter}");
    EXPECT_EQ(row(r, 7), blanks(31) + "<<< MAIN MENU >>>");
    EXPECT_EQ(b.printer(), "");
}

TEST(AccountReports, APrinterFailureIsReportedByTheErrorHandler) {
    const std::pair<const char*, const char*> cases[] = {{"{F9}3{Enter}{F10}", "offline"},
                                                         {"{F9}3{Enter}{F10}", "paper"},
                                                         {"{F8}A", "offline"},
                                                         {"{F8}{F10}", "fault"}};
    for (const auto& [keys, status] : cases) expectPrinterErrorReported(keys, status);
}

TEST(AllAccounts, ReportsEveryAccountWithAmountsOneAfterTheOther) {
    ReportBook b;
    auto first = b.inHome("{F8}");
    EXPECT_EQ(row(first, 3), blanks(23) + " 1 - HOUSEHOLD");
    EXPECT_EQ(row(first, 8), bookLine(2));
    EXPECT_EQ(row(first, 9), bookLine(6));
    EXPECT_EQ(row(first, 11), accountTotals("HOUSEHOLD", "300.00", "0.00"));
    EXPECT_EQ(row(first, 13), percents("75.00", "0.00"));
    EXPECT_EQ(row(first, 25), printAllPrompt);
    testing_support::expectGolden("checkbook_all_accounts", screenText(first.screen));

    // Account 2 has no transactions: ENTER goes on to account 3.
    auto second = b.inHome("{F8}{Enter}");
    EXPECT_EQ(row(second, 3), blanks(23) + " 3 - AUTO");
    EXPECT_EQ(row(second, 8), bookLine(1));
    EXPECT_EQ(row(second, 9), bookLine(5));
    EXPECT_EQ(row(second, 11), accountTotals("AUTO", "100.00", "0.00"));
    EXPECT_EQ(row(second, 13), percents("25.00", "0.00"));

    auto third = b.inHome("{F8}{Enter}{Enter}");
    EXPECT_EQ(row(third, 3), blanks(23) + " 4 - SALARY");
    EXPECT_EQ(row(third, 11), accountTotals("SALARY", "0.00", "1,500.00"));
    EXPECT_EQ(row(third, 13), percents("0.00", "100.00"));

    auto done = b.inHome("{F8}{Enter}{Enter}{Enter}");
    EXPECT_EQ(row(done, 7), blanks(31) + "<<< MAIN MENU >>>");
    auto esc = b.inHome("{F8}{Esc}");
    EXPECT_EQ(row(esc, 7), blanks(31) + "<<< MAIN MENU >>>");
    EXPECT_EQ(b.printer(), "");
}

TEST(AllAccounts, PrintAllPrintsTheRestWithThePageByteAfterEachAccount) {
    ReportBook b;
    auto r = b.inHome("{F8}A");
    EXPECT_EQ(row(r, 7), blanks(31) + "<<< MAIN MENU >>>");
    const std::string expected =
        pcTableReset + crlf + crlf + crlf +
        printedAccount({2, 6}, accountTotals("HOUSEHOLD", "300.00", "0.00"), percents("75.00", "0.00")) +
        pageByte + listHeading(title, accountLine(3, "AUTO")) +
        printedAccount({1, 5}, accountTotals("AUTO", "100.00", "0.00"), percents("25.00", "0.00")) +
        pageByte + listHeading(title, accountLine(4, "SALARY")) +
        printedAccount({3, 7}, accountTotals("SALARY", "0.00", "1,500.00"), percents("0.00", "100.00")) +
        pageByte;
    EXPECT_EQ(b.printer(), expected);
}

TEST(AllAccounts, F10PrintsOneAccountAndAsksAgain) {
    ReportBook b;
    auto r = b.inHome("{F8}{Enter}{F10}");
    EXPECT_EQ(b.printer(),
              pcTableReset + crlf + crlf + crlf +
                  printedAccount({1, 5}, accountTotals("AUTO", "100.00", "0.00"), percents("25.00", "0.00")));
    EXPECT_EQ(row(r, 25), printAllPrompt);
    // ENTER then goes on to the next account on the screen.
    auto next = b.inHome("{F8}{Enter}{F10}{Enter}");
    EXPECT_EQ(row(next, 3), blanks(23) + " 4 - SALARY");
}

TEST(AllAccounts, PrintAllAtAPagePromptRestartsTheAccountOnThePrinter) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("MANY") + ledger("FEW"));
    std::string bytes;
    for (int i = 1; i <= 20; ++i) bytes += txn(std::to_string(100 + i), "P", "", 1, 0, " ", "1");
    bytes += txn("900", "Q", "", 2, 0, " ", "2");
    cb.put("HOME", bytes);
    auto page = cb.inHome("{F8}");
    EXPECT_EQ(row(page, 21), listLine(14, "114", "P", "03-15-1991", "1.00", "0.00"));
    EXPECT_EQ(row(page, 25), printAllPrompt);
    cb.inHome("{F8}A");
    std::string expected = pcTableReset + crlf + crlf + crlf;
    for (int i = 1; i <= 20; ++i)
        expected += listLine(i, std::to_string(100 + i), "P", "03-15-1991", "1.00", "0.00") + crlf;
    expected += crlf + accountTotals("MANY", "20.00", "0.00") + crlf + crlf + percents("90.91", "0.00") +
                crlf + pageByte;
    expected += listHeading(title, accountLine(2, "FEW")) +
                listLine(21, "900", "Q", "03-15-1991", "2.00", "0.00") + crlf + crlf +
                accountTotals("FEW", "2.00", "0.00") + crlf + crlf + percents("9.09", "0.00") + crlf +
                pageByte;
    EXPECT_EQ(cb.printer(), expected);
}

TEST(AllAccounts, DeletedAccountsAndSmallSumsAreSkipped) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("FIRST") + std::string(30, '\x0F') + std::string(34, ' ') + ledger("THIRD"));
    cb.put("HOME", txn("1", "A", "", 0.5f, 0.5f, " ", "1") + txn("2", "B", "", 0, 0, " ", "2") +
                       txn("3", "C", "", 8, 0, " ", "3"));
    auto r = cb.inHome("{F8}");
    EXPECT_EQ(row(r, 3), blanks(23) + " 3 - THIRD");
    EXPECT_EQ(row(r, 8), listLine(3, "3", "C", "03-15-1991", "8.00", "0.00"));
    EXPECT_EQ(row(r, 12), percents("94.12", "0.00"));  // 8.00 of 8.50
}
