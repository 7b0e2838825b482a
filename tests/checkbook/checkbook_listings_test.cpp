// Transaction listings: the line and heading, the sort, screen and printer pages, the F10
// restart on the printer, the listing by record range (F7), and a list that is full.
#include <gtest/gtest.h>

#include "checkbook/screens/listings.h"
#include "conlib/scripted.h"
#include "conlib/template.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook_records;

namespace {

const std::string plainPrompt = "Print report ══> {F10}        Continue ══> {ENTER}      Main Menu ══> {Esc}";

// Main-menu F7 with the two record numbers as typed ("" for an empty answer).
std::string listRange(const std::string& first, const std::string& last) {
    return "{F7}" + first + "{Enter}" + last + "{Enter}";
}

// n checks numbered 1001, 1002, ... for payees P1, P2, ..., each of i dollars, in records 1..n.
std::string numberedChecks(int n, const std::string& outCode = " ") {
    std::string bytes;
    for (int i = 1; i <= n; ++i)
        bytes += txn(std::to_string(1000 + i), "P" + std::to_string(i), "", static_cast<float>(i), 0, outCode,
                     "1", "02-01-1991");
    return bytes;
}

std::string numberedLine(int i) {
    return listLine(i, std::to_string(1000 + i), "P" + std::to_string(i), "02-01-1991",
                    std::to_string(i) + ".00", "0.00");
}

// The printed lines of records first..last of numberedChecks, each ended.
std::string numberedLines(int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) out += numberedLine(i) + crlf;
    return out;
}

std::string emptyLines(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += crlf;
    return out;
}

const std::string allTitle = "Listing ALL Checks/Deposits";

}  // namespace

TEST(ListingTexts, TheLineAndTheSeparatorAre79Characters) {
    EXPECT_EQ(checkbook::transactionLine.size(), 79u);
    EXPECT_EQ(checkbook::starLine.size(), 79u);
    int codeOk = 0;
    std::string line = formatTemplateRaw(
        checkbook::transactionLine,
        {12.0f, std::string("101  "), padded("A PAYEE WHOSE NAME IS LONGER THAN THIRTY-THREE", 45),
         std::string("01-05-1991"), 1234.5f, 0.0f},
        codeOk);
    EXPECT_EQ(codeOk, 0);
    // Record 1-3, number 6-10, payee 14-46 (cut to 33), date 49-58, check 60-68, deposit 71-79.
    EXPECT_EQ(line, " 12  101     A PAYEE WHOSE NAME IS LONGER THAN  01-05-1991  1,234.50       0.00");
}

TEST(ListByRecordRange, EmptyAnswersListEveryRecordWithAmountsInRecordOrder) {
    ReportBook b;
    auto r = b.inHome(listRange("", ""));
    EXPECT_EQ(row(r, 1), "");
    EXPECT_EQ(row(r, 2), blanks(20) + allTitle);
    for (int n : {3, 4, 7}) EXPECT_EQ(row(r, n), "") << n;
    EXPECT_EQ(row(r, 5), "Rec  Check");
    EXPECT_EQ(row(r, 6), "No.  Num     Pay To                              Date           Check   Deposit");
    EXPECT_EQ(row(r, 8), listLine(1, "101", "CITY WATER", "01-05-1991", "25.00", "0.00"));
    EXPECT_EQ(row(r, 9), listLine(2, "102", "GROCER", "01-07-1991", "200.00", "0.00"));
    EXPECT_EQ(row(r, 10), listLine(3, "D1", "PAYROLL", "01-10-1991", "0.00", "1,000.00"));
    // The deleted record in slot 4 has no amounts and is not listed.
    EXPECT_EQ(row(r, 11), listLine(5, "103", "GAS STATION", "01-12-1991", "75.00", "0.00"));
    EXPECT_EQ(row(r, 12), listLine(6, "104", "HARDWARE", "01-15-1991", "100.00", "0.00"));
    EXPECT_EQ(row(r, 13), listLine(7, "D2", "BONUS", "01-20-1991", "0.00", "500.00"));
    EXPECT_EQ(row(r, 14), "");
    EXPECT_EQ(row(r, 25), plainPrompt);
    EXPECT_EQ(rowColours(r.screen, 25), "15/0*75 7/0*5");
    testing_support::expectGolden("checkbook_list_all", screenText(r.screen));
    // ENTER at the end prompt: the full main menu.
    auto back = b.inHome(listRange("", "") + "{Enter}");
    EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>");
    EXPECT_EQ(b.printer(), "");
}

TEST(ListByRecordRange, TheRangeChoosesTheRecords) {
    struct Case {
        const char* first;
        const char* last;
        std::vector<int> listed;
    };
    const Case cases[] = {
        {"2", "5", {2, 3, 5}}, {"5", "", {5, 6, 7}}, {"", "3", {1, 2, 3}},
        {"5", "3", {}},        {"9", "", {}},        {"-4", "1", {1}},
        {"6.7", "", {6, 7}},   {"40000", "", {}},    {"1", "99999", {1, 2, 3, 5, 6, 7}},
    };
    ReportBook b;
    for (const auto& c : cases) {
        auto r = b.inHome(listRange(c.first, c.last));
        std::string where = std::string(c.first) + ".." + c.last;
        EXPECT_EQ(row(r, 2), blanks(20) + allTitle) << where;
        for (std::size_t i = 0; i < c.listed.size(); ++i)
            EXPECT_EQ(row(r, 8 + static_cast<int>(i)).substr(0, 3), "  " + std::to_string(c.listed[i]))
                << where;
        EXPECT_EQ(row(r, 8 + static_cast<int>(c.listed.size())), "") << where;
        EXPECT_EQ(row(r, 25), plainPrompt) << where;
    }
}

TEST(ListByRecordRange, OnlyAmountsOfADollarOrMoreAreListed) {
    Checkbook cb;
    cb.put("HOME", txn("1", "SMALL CHECK", "", 0.99f, 0) + txn("2", "DOLLAR DEPOSIT", "", 0, 1) +
                       txn("3", "NEGATIVE", "", -5, 0) + txn("4", "DOLLAR CHECK", "", 1, 0.5f));
    auto r = cb.inHome(listRange("", ""));
    EXPECT_EQ(row(r, 8), listLine(2, "2", "DOLLAR DEPOSIT", "03-15-1991", "0.00", "1.00"));
    EXPECT_EQ(row(r, 9), listLine(4, "4", "DOLLAR CHECK", "03-15-1991", "1.00", "0.50"));
    EXPECT_EQ(row(r, 10), "");
}

TEST(ListByRecordRange, ScreenPagesHold17LinesUnderAFreshHeading) {
    Checkbook cb;
    cb.put("HOME", numberedChecks(40));
    auto first = cb.inHome(listRange("", ""));
    // Seven heading lines and 17 transaction lines: the last line end scrolls the first
    // (empty) heading line away.
    EXPECT_EQ(row(first, 1), blanks(20) + allTitle);
    EXPECT_EQ(row(first, 4), "Rec  Check");
    EXPECT_EQ(row(first, 7), numberedLine(1));
    EXPECT_EQ(row(first, 23), numberedLine(17));
    EXPECT_EQ(row(first, 24), "");
    EXPECT_EQ(row(first, 25), plainPrompt);

    auto second = cb.inHome(listRange("", "") + "{Enter}");
    EXPECT_EQ(row(second, 1), blanks(20) + allTitle);
    EXPECT_EQ(row(second, 7), numberedLine(18));
    EXPECT_EQ(row(second, 23), numberedLine(34));
    EXPECT_EQ(row(second, 25), plainPrompt);

    auto last = cb.inHome(listRange("", "") + "{Enter}{Enter}");
    EXPECT_EQ(row(last, 2), blanks(20) + allTitle);
    EXPECT_EQ(row(last, 8), numberedLine(35));
    EXPECT_EQ(row(last, 13), numberedLine(40));
    EXPECT_EQ(row(last, 14), "");
    EXPECT_EQ(row(last, 25), plainPrompt);  // the end prompt

    auto esc = cb.inHome(listRange("", "") + "{Esc}");
    EXPECT_EQ(row(esc, 7), blanks(31) + "<<< MAIN MENU >>>");
    EXPECT_EQ(cb.printer(), "");
}

TEST(ListByRecordRange, F10AtTheEndPrintsTheRangeWithPrinterPages) {
    Checkbook cb;
    cb.put("HOME", numberedChecks(60));
    auto r = cb.inHome(listRange("", "") + "{Enter}{Enter}{Enter}{F10}");
    // No heading: three empty lines, 51 lines, six empty lines, the other nine.
    EXPECT_EQ(cb.printer(),
              pcTableReset + emptyLines(3) + numberedLines(1, 51) + emptyLines(6) + numberedLines(52, 60));
    EXPECT_EQ(row(r, 24), "Directing output to printer.  Please wait...");
    EXPECT_EQ(row(r, 25), plainPrompt);  // the end prompt comes again
    auto back = cb.inHome(listRange("2", "4") + "{F10}{Enter}");
    EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>");
}

TEST(ListByRecordRange, F10AtAPagePromptPrintsTheWholeRangeFromItsStart) {
    Checkbook cb;
    cb.put("HOME", numberedChecks(40));
    cb.inHome(listRange("3", "38") + "{Enter}{F10}");
    EXPECT_EQ(cb.printer(), pcTableReset + emptyLines(3) + numberedLines(3, 38));
}

TEST(ListByRecordRange, TheEndingNumberIsNeverAskedOverTheBeginningOne) {
    struct Case {
        const char* keys;
        int row;
        std::string text;
    };
    const Case cases[] = {
        {"{F7}", 12, blanks(29) + "Beginning record number:"},
        {"{F7}5{Enter}", 14, blanks(29) + "Ending record number:"},
        // Asked again after "?Redo from start", the beginning number stands on row 14: the
        // next question follows it instead of covering its end.
        {"{F7}X{Enter}12345{Enter}", 14, "Beginning record number: 12345"},
        {"{F7}X{Enter}12345{Enter}", 15, "Ending record number:"},
        {"{F7}X{Enter}Y{Enter}7{Enter}", 17, "Ending record number:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Checkbook cb;
        auto r = cb.inHome(c.keys);
        EXPECT_EQ(row(r, c.row), c.text);
    }
    // Either way the range is the one typed.
    Checkbook cb;
    cb.put("HOME", numberedChecks(5));
    auto r = cb.inHome("{F7}X{Enter}2{Enter}3{Enter}");
    EXPECT_EQ(row(r, 8), numberedLine(2));
    EXPECT_EQ(row(r, 9), numberedLine(3));
    EXPECT_EQ(row(r, 10), "");
}

TEST(ListByRecordRange, APrinterFailureIsReportedByTheErrorHandler) {
    for (const char* status : {"offline", "paper", "fault"})
        expectPrinterErrorReported(listRange("", "") + "{F10}", status);
}

TEST(SortListEntries, KeysSortByteByByteAndEqualKeysKeepTheirOrder) {
    checkbook::TransactionList list;
    checkbook::emptyList(list);
    const char* keys[] = {"99   ", "101  ", "1001 ", "A1   ", "101  ", " 5   ", "10   ", "9    ", "\x82   "};
    for (int i = 0; i < 9; ++i) checkbook::appendListEntry(list, keys[i], i + 1);
    checkbook::sortListEntries(list);
    // " 5", "10", "1001", "101" (2 then 5), "9", "99", "A1", then the code-page letter (byte 130)
    const int expected[] = {6, 7, 3, 2, 5, 8, 1, 4, 9};
    ASSERT_EQ(list.entryCount, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(list.entries[static_cast<std::size_t>(i + 1)].record, expected[i]) << i;
}

TEST(AppendListEntry, AFullListKeepsItsFirst500AndSaysItIsFull) {
    checkbook::TransactionList list;
    checkbook::emptyList(list);
    for (int i = 1; i <= 500; ++i) checkbook::appendListEntry(list, "1    ", i);
    EXPECT_FALSE(list.listFull);
    checkbook::appendListEntry(list, "0    ", 501);
    EXPECT_TRUE(list.listFull);
    EXPECT_EQ(list.entryCount, 500);
    EXPECT_EQ(list.entries[500].record, 500);
    checkbook::emptyList(list);
    EXPECT_EQ(list.entryCount, 0);
    EXPECT_FALSE(list.listFull);
}
