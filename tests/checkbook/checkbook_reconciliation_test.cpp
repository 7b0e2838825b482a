// Reconciliation with the bank statement: marking the returned items (F5) and the outstanding
// list with the comparison of the balances (F6), on screen and on the printer.
#include <algorithm>

#include <gtest/gtest.h>

#include "conlib/scripted.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook_records;

namespace {

const std::string plainPrompt = "Print report ══> {F10}        Continue ══> {ENTER}      Main Menu ══> {Esc}";
const std::string continuePrompt = "Continue ══> {ENTER}     Main Menu ══> {Esc}";
const std::string outstandingTitle = "Listing Outstanding Checks/Deposits";

// Statement items typed at the entry screen: number, then amount.
std::string item(const std::string& number, const std::string& amount) {
    return number + "{Enter}" + amount + "{Enter}";
}

// The marking phase polls the keyboard once for every record it reads (the records of the file
// and the empty slot after them); keys typed meanwhile are used up by it.
std::string duringMarking(int records) { return std::string(static_cast<std::size_t>(records + 1), 'x'); }

// Txn with the out code changed.
Txn returned(Txn t) {
    t.outCode = "1";
    return t;
}

// A line of the unmatched report: the number in 6 characters, 6 blanks, the amount in 12.
std::string unmatched(const std::string& number, const std::string& amount) {
    return padded(number, 6) + blanks(6) + blanks(12 - static_cast<int>(amount.size())) + amount;
}

std::string totalsLine(const std::string& checks, const std::string& deposits) {
    return "       Totals" + blanks(45) + blanks(10 - static_cast<int>(checks.size())) + checks + " " +
           blanks(10 - static_cast<int>(deposits.size())) + deposits;
}

// The outstanding items of the report book, in key order.
const std::string outstandingLines[] = {
    listLine(1, "101", "CITY WATER", "01-05-1991", "25.00", "0.00"),
    listLine(5, "103", "GAS STATION", "01-12-1991", "75.00", "0.00"),
    listLine(6, "104", "HARDWARE", "01-15-1991", "100.00", "0.00"),
    listLine(3, "D1", "PAYROLL", "01-10-1991", "0.00", "1,000.00"),
};

}  // namespace

TEST(Reconcile, TheEntryScreenAsksForNumbersAndAmounts) {
    ReportBook b;
    auto r = b.inHome("{F5}" + item("101", "25"));
    EXPECT_EQ(row(r, 1), "");
    EXPECT_EQ(row(r, 2), "Check Number:   ? 101");
    EXPECT_EQ(row(r, 3), "Check Amount: ? 25");
    EXPECT_EQ(row(r, 4), "");
    EXPECT_EQ(row(r, 5), "Check Number:   ?");
    EXPECT_EQ(row(r, 25), blanks(24) + "Continue ══> `*' and then the ENTER key");
    EXPECT_EQ(rowColours(r.screen, 25), "7/0*24 15/0*39 7/0*17");
    // A amount that is not a number is asked again.
    auto redo = b.inHome("{F5}101{Enter}LOTS{Enter}");
    EXPECT_EQ(row(redo, 4), "?Redo from start");
    EXPECT_EQ(row(redo, 5), "?");  // the label stands before the first question only
}

TEST(Reconcile, MarksExactlyTheMatchingRecordsAndChangesNothingElse) {
    ReportBook b;
    auto r = b.inHome("{F5}" + item("101", "25") + item("103", "75.004") + item("102", "200") +
                      item("104", "100.01") + item("D1", "1000") + "*{Enter}");
    // The check pass: 101 and 103 are marked; 102 was returned already, 104's amount differs,
    // and a check pass never compares deposit amounts.
    EXPECT_EQ(row(r, 1), "No match found .....");
    EXPECT_EQ(row(r, 2), "");
    EXPECT_EQ(row(r, 3), "Check Number:     Amount");
    EXPECT_EQ(row(r, 4), unmatched("102", "$200.00"));
    EXPECT_EQ(row(r, 5), unmatched("104", "$100.01"));
    EXPECT_EQ(row(r, 6), unmatched("D1", "$1,000.00"));
    EXPECT_EQ(row(r, 7), "");
    EXPECT_EQ(row(r, 25), blanks(29) + continuePrompt);
    EXPECT_EQ(rowColours(r.screen, 25), "7/0*29 15/0*44 7/0*7");
    EXPECT_EQ(b.record(1), returned(b.water).bytes());
    EXPECT_EQ(b.record(2), b.grocer.bytes());
    EXPECT_EQ(b.record(3), b.payroll.bytes());
    EXPECT_EQ(b.record(4), deletedTxn());
    EXPECT_EQ(b.record(5), returned(b.gas).bytes());
    EXPECT_EQ(b.record(6), b.hardware.bytes());
    EXPECT_EQ(b.record(7), b.bonus.bytes());
    EXPECT_EQ(b.home().size(), 7u * 128);
}

TEST(Reconcile, TheDepositPassFollowsAndMarksDeposits) {
    ReportBook b;
    const std::string keys = "{F5}" + item("101", "25") + "*{Enter}" + duringMarking(ReportBook::records) +
                             "{Enter}" + item("D1", "1000") + item("D2", "500") + "*{Enter}";
    auto r = b.inHome(keys);
    EXPECT_EQ(row(r, 3), "Deposit Number:   Amount");
    EXPECT_EQ(row(r, 4), unmatched("D2", "$500.00"));  // D2 was returned already
    EXPECT_EQ(b.record(1), returned(b.water).bytes());
    EXPECT_EQ(b.record(3), returned(b.payroll).bytes());
    EXPECT_EQ(b.record(7), b.bonus.bytes());
    // ENTER after the deposit pass: the full main menu.
    auto back = b.inHome("{F5}*{Enter}" + duringMarking(ReportBook::records) + "{Enter}*{Enter}" +
                         duringMarking(ReportBook::records) + "{Enter}");
    EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>");
}

TEST(Reconcile, TheDepositEntryScreen) {
    ReportBook b;
    auto r = b.inHome("{F5}*{Enter}" + duringMarking(ReportBook::records) + "{Enter}" + item("D1", "1000"));
    EXPECT_EQ(row(r, 2), "Deposit Number: ? D1");
    EXPECT_EQ(row(r, 3), "Deposit Amount: ? 1000");
    EXPECT_EQ(row(r, 25), blanks(24) + "Continue ══> `*' and then the ENTER key");
}

TEST(Reconcile, TheMatchRule) {
    struct Case {
        std::string number, amount;
        bool marks;
    };
    const Case cases[] = {
        {"123", "45.67", true},     {"123", "45.674", true},  {"123", "45.666", true},
        {"123", "45.68", false},    {"0123", "45.67", false}, {"12", "45.67", false},
        {"123456", "45.67", false}, {"123", "", false},
    };
    for (const auto& c : cases) {
        Checkbook cb;
        const Txn t{"123", "BANK", "", 45.67f, 0};
        cb.put("HOME", t.bytes());
        cb.inHome("{F5}" + item(c.number, c.amount) + "*{Enter}");
        EXPECT_EQ(cb.home(), c.marks ? returned(t).bytes() : t.bytes()) << c.number << " " << c.amount;
    }
}

TEST(Reconcile, AnAmountFieldOfZeroBytesIsNeverCompared) {
    // Check amount 0 written by the program (the single 0 and two blanks) can match an item of
    // 0; a field of six zero bytes (or six bytes of value 15) is passed over.
    Checkbook cb;
    const std::string written = txn("55", "WRITTEN", "", 0, 9);
    std::string zeros = txn("55", "ZEROS", "", 0, 9);
    zeros.replace(75, 6, std::string(6, '\0'));
    std::string fifteen = txn("55", "FIFTEENS", "", 0, 9);
    fifteen.replace(75, 6, fifteens(6));
    cb.put("HOME", zeros + fifteen + written);
    cb.inHome("{F5}" + item("55", "0") + item("55", "0") + "*{Enter}");
    std::string marked = written;
    marked[87] = '1';
    EXPECT_EQ(cb.home(), zeros + fifteen + marked);
}

TEST(Reconcile, EachItemMatchesOnceAndReturnedRecordsAreNeverCompared) {
    Checkbook cb;
    const Txn a{"7", "FIRST", "", 10, 0};
    const Txn done{"7", "RETURNED", "", 10, 0, "1"};
    const Txn b{"7", "SECOND", "", 10, 0};
    const Txn c{"7", "THIRD", "", 10, 0};
    cb.put("HOME", a.bytes() + done.bytes() + b.bytes() + c.bytes());
    auto r = cb.inHome("{F5}" + item("7", "10") + item("7", "10") + "*{Enter}");
    EXPECT_EQ(cb.home(), returned(a).bytes() + done.bytes() + returned(b).bytes() + c.bytes());
    // Screen of the marking phase is gone; the unmatched report lists nothing.
    EXPECT_EQ(row(r, 4), "");

    Checkbook again;
    again.put("HOME", done.bytes());
    auto left = again.inHome("{F5}" + item("7", "10") + "*{Enter}");
    EXPECT_EQ(row(left, 4), unmatched("7", "$10.00"));
    EXPECT_EQ(again.home(), done.bytes());
}

TEST(Reconcile, LongNumbersAndAmountsOfNothingAreNotReported) {
    Checkbook cb;
    cb.put("HOME", txn("1", "X", "", 5, 0));
    auto r = cb.inHome("{F5}" + item("1234567", "20") + item("55", "") + item("56", "-3") + item("57", "4") +
                       "*{Enter}");
    EXPECT_EQ(row(r, 3), "Check Number:     Amount");
    EXPECT_EQ(row(r, 4), unmatched("57", "$4.00"));
    EXPECT_EQ(row(r, 5), "");
}

TEST(Reconcile, EscDuringMarkingStopsAtOnceAndKeepsWhatIsMarked) {
    ReportBook b;
    // Esc polled while record 2 is read: record 1 is marked, record 5 is not.
    auto r = b.inHome("{F5}" + item("101", "25") + item("103", "75") + "*{Enter}" + "x{Esc}");
    EXPECT_EQ(b.record(1), returned(b.water).bytes());
    EXPECT_EQ(b.record(5), b.gas.bytes());
    EXPECT_EQ(row(r, 7), blanks(31) + "<<< MAIN MENU >>>");
}

TEST(Reconcile, AnEmptyNumberEndsEntryAfterTheBrightPrompt) {
    for (const char* end : {"{Enter}", "\"   \"{Enter}"}) {
        ReportBook b;
        auto r = b.inHome("{F5}" + item("101", "25") + end);
        // The prompt alone: nothing of the entry hint it replaces.
        EXPECT_EQ(row(r, 25), blanks(29) + continuePrompt) << end;
        EXPECT_EQ(rowColours(r.screen, 25), "7/0*29 15/0*44 7/0*7") << end;
        EXPECT_EQ(b.record(1), b.water.bytes()) << end;
        // Esc there: the full main menu, nothing written.
        auto esc = b.inHome("{F5}" + item("101", "25") + end + "{Esc}");
        EXPECT_EQ(row(esc, 7), blanks(31) + "<<< MAIN MENU >>>") << end;
        EXPECT_EQ(b.record(1), b.water.bytes()) << end;
        // ENTER there: marking.
        b.inHome("{F5}" + item("101", "25") + end + "{Enter}");
        EXPECT_EQ(b.record(1), returned(b.water).bytes()) << end;
    }
}

TEST(Reconcile, ANumberWithALeadingZeroIsANumber) {
    Checkbook cb;
    cb.put("HOME", txn("0123", "BANK", "", 45.67f, 0) + txn("-5", "FEE", "", 2, 0));
    cb.inHome("{F5}" + item("0123", "45.67") + item("-5", "2") + "*{Enter}");
    EXPECT_EQ(cb.home(), txn("0123", "BANK", "", 45.67f, 0, "1") + txn("-5", "FEE", "", 2, 0, "1"));
}

TEST(Reconcile, AStarFirstSkipsToAnEmptyReport) {
    ReportBook b;
    auto r = b.inHome("{F5}*{Enter}");
    EXPECT_EQ(row(r, 1), "No match found .....");
    EXPECT_EQ(row(r, 3), "Check Number:     Amount");
    EXPECT_EQ(row(r, 4), "");
    EXPECT_EQ(b.home(), ReportBook().home());
}

TEST(Reconcile, AfterFiveHundredItemsMarkingFollowsTheBrightPrompt) {
    Checkbook cb;
    cb.put("HOME", txn("500", "LAST", "", 5, 0) + txn("501", "NEVER", "", 5, 0));
    std::string keys = "{F5}";
    for (int i = 1; i <= 500; ++i) keys += item(std::to_string(i), "5");
    // No 501st number is asked: the bright prompt waits.
    auto r = cb.inHome(keys);
    EXPECT_EQ(row(r, 25), blanks(29) + continuePrompt);
    EXPECT_EQ(row(r, 24), "");
    EXPECT_EQ(row(r, 23), "");
    EXPECT_EQ(row(r, 22), "Check Amount: ? 5");
    cb.inHome(keys + "{Enter}");
    EXPECT_EQ(cb.home(), returned(Txn{"500", "LAST", "", 5, 0}).bytes() + txn("501", "NEVER", "", 5, 0));
}

TEST(Reconcile, TheUnmatchedReportIsShownTwentyLinesAPage) {
    // Items 101, 102, ... of 2.00 that match nothing; the book's one record and the empty slot
    // after it are polled while marking.
    struct Case {
        int items;
        int pages;
    };
    const Case cases[] = {{1, 1}, {20, 1}, {21, 2}, {45, 3}};
    auto enters = [](int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += "{Enter}";
        return keys;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        Checkbook cb;
        cb.put("HOME", txn("1", "X", "", 5, 0));
        std::string keys = "{F5}";
        for (int i = 1; i <= c.items; ++i) keys += item(std::to_string(100 + i), "2");
        keys += "*{Enter}" + duringMarking(1);
        for (int p = 1; p <= c.pages; ++p) {
            SCOPED_TRACE(p);
            auto r = cb.inHome(keys + enters(p - 1));
            EXPECT_EQ(row(r, 1), "No match found .....");
            EXPECT_EQ(row(r, 2), "");
            EXPECT_EQ(row(r, 3), "Check Number:     Amount");
            const int first = (p - 1) * 20 + 1;
            const int last = std::min(c.items, p * 20);
            for (int i = first; i <= last; ++i)
                EXPECT_EQ(row(r, 4 + i - first), unmatched(std::to_string(100 + i), "$2.00")) << i;
            for (int n = 4 + last - first + 1; n <= 24; ++n) EXPECT_EQ(row(r, n), "") << n;
            EXPECT_EQ(row(r, 25), blanks(29) + continuePrompt);
            EXPECT_EQ(rowColours(r.screen, 25), "7/0*29 15/0*44 7/0*7");
        }
        // ENTER after the last page: the deposit pass.
        auto next = cb.inHome(keys + enters(c.pages));
        EXPECT_EQ(row(next, 2), "Deposit Number: ?");
        // Esc at a page: the full main menu, no deposit pass.
        auto esc = cb.inHome(keys + "{Esc}");
        EXPECT_EQ(row(esc, 7), blanks(31) + "<<< MAIN MENU >>>");
        EXPECT_EQ(cb.home(), txn("1", "X", "", 5, 0));
    }
}

TEST(ListOutstanding, ListsTheOutstandingItemsInKeyOrderWithTheirTotals) {
    ReportBook b;
    auto r = b.inHome("{F6}");
    EXPECT_EQ(row(r, 2), blanks(20) + outstandingTitle);
    EXPECT_EQ(row(r, 3), "");
    EXPECT_EQ(row(r, 5), "Rec  Check");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row(r, 8 + i), outstandingLines[i]) << i;
    EXPECT_EQ(row(r, 12), "");
    EXPECT_EQ(row(r, 13), totalsLine("200.00", "1,000.00"));
    EXPECT_EQ(row(r, 25), plainPrompt);
    testing_support::expectGolden("checkbook_outstanding", screenText(r.screen));
}

TEST(ListOutstanding, SaysWhetherTheStatementBalances) {
    struct Case {
        const char* statement;
        std::string verdict;
    };
    // Balance 1,100.00; outstanding checks 200.00 and deposits 1,000.00: the statement should
    // show 300.00, to the cent (what is typed is taken to its nearest cent).
    const Case cases[] = {
        {"300", "Your Checkbook balances"},
        {"$300.00", "Your Checkbook balances"},
        {"300.004", "Your Checkbook balances"},
        {"299.995", "Your Checkbook balances"},
        {"300.005", "Your checkbook is out of balance by $        0.01"},
        {"299.99", "Your checkbook is out of balance by $       -0.01"},
        {"300.02", "Your checkbook is out of balance by $        0.02"},
        {"299.98", "Your checkbook is out of balance by $       -0.02"},
        {"", "Your checkbook is out of balance by $     -300.00"},
    };
    for (const auto& c : cases) {
        ReportBook b;
        auto r = b.inHome("{F6}{Enter}" + std::string(c.statement) + "{Enter}");
        EXPECT_EQ(row(r, 1), "Checkbook Balance: $    1,100.00") << c.statement;
        EXPECT_EQ(row(r, 2), "") << c.statement;
        EXPECT_EQ(row(r, 3), *c.statement ? "Balance on Statement: " + std::string(c.statement)
                                          : "Balance on Statement:")
            << c.statement;
        EXPECT_EQ(row(r, 4), "") << c.statement;
        EXPECT_EQ(row(r, 5), c.verdict) << c.statement;
        const bool balanced = c.verdict == "Your Checkbook balances";
        EXPECT_EQ(row(r, 25), balanced ? blanks(29) + continuePrompt : plainPrompt) << c.statement;
        auto back = b.inHome("{F6}{Enter}" + std::string(c.statement) + "{Enter}{Enter}");
        EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>") << c.statement;
        EXPECT_EQ(b.printer(), "") << c.statement;
    }
}

TEST(ListOutstanding, F10PrintsTheOutOfBalanceResultLines) {
    ReportBook b;
    auto r = b.inHome("{F6}{Enter}300.02{Enter}{F10}");
    EXPECT_EQ(b.printer(), pcTableReset + "Checkbook Balance: $    1,100.00" + crlf + crlf +
                               "Balance on Statement:      300.02" + crlf + crlf +
                               "Your checkbook is out of balance by $        0.02" + crlf);
    // The prompt comes again; ENTER then ends at the main menu.
    EXPECT_EQ(row(r, 25), plainPrompt);
    auto back = b.inHome("{F6}{Enter}300.02{Enter}{F10}{Enter}");
    EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>");
    EXPECT_EQ(b.home(), ReportBook().home());
}

TEST(ListOutstanding, F10ReprintsTheListAndTotalsOnThePrinter) {
    ReportBook b;
    auto r = b.inHome("{F6}{F10}");
    std::string expected = pcTableReset + crlf + crlf + crlf;
    for (const auto& line : outstandingLines) expected += line + crlf;
    expected += crlf + totalsLine("200.00", "1,000.00") + crlf;
    EXPECT_EQ(b.printer(), expected);
    EXPECT_EQ(row(r, 25), plainPrompt);
    // ENTER then goes on to the statement balance on the screen.
    auto next = b.inHome("{F6}{F10}{Enter}");
    EXPECT_EQ(row(next, 1), "Checkbook Balance: $    1,100.00");
    EXPECT_EQ(row(next, 3), "Balance on Statement:");
}

TEST(ListOutstanding, SmallAndNegativeAmountsAreOutstandingLikeAnyOther) {
    Checkbook cb;
    cb.put("HOME", txn("1", "FEE", "", 0.5f, 0) + txn("2", "RENT", "", 10, 0) + deletedTxn() +
                       txn("3", "BACK", "", 4, 0, "1") + txn("4", "ODD", "", 6, 0, "9") +
                       txn("5", "REFUND", "", -5, 0) + txn("6", "NOTHING", "", 0, 0) +
                       txn("7", "INTEREST", "", 0, 0.25f));
    auto r = cb.inHome("{F6}");
    EXPECT_EQ(row(r, 8), listLine(1, "1", "FEE", "03-15-1991", "0.50", "0.00"));
    EXPECT_EQ(row(r, 9), listLine(2, "2", "RENT", "03-15-1991", "10.00", "0.00"));
    EXPECT_EQ(row(r, 10), listLine(6, "5", "REFUND", "03-15-1991", "-5.00", "0.00"));
    EXPECT_EQ(row(r, 11), listLine(8, "7", "INTEREST", "03-15-1991", "0.00", "0.25"));
    EXPECT_EQ(row(r, 12), "");
    EXPECT_EQ(row(r, 13), totalsLine("5.50", "0.25"));
    auto balance = cb.inHome("{F6}{Enter}{Enter}");
    EXPECT_EQ(row(balance, 1), "Checkbook Balance: $      -15.25");
    // The bank has cleared the returned check of 4.00 and the odd one of 6.00 only.
    auto balanced = cb.inHome("{F6}{Enter}-10{Enter}");
    EXPECT_EQ(row(balanced, 5), "Your Checkbook balances");
}

TEST(ListOutstanding, WithNothingOutstandingTheListHasOnlyItsHeading) {
    Checkbook cb;
    cb.put("HOME", txn("1", "PAID", "", 40, 0, "1") + txn("2", "IN", "", 0, 100, "1"));
    auto r = cb.inHome("{F6}");
    EXPECT_EQ(row(r, 2), blanks(20) + outstandingTitle);
    EXPECT_EQ(row(r, 8), "");
    EXPECT_EQ(row(r, 9), totalsLine("0.00", "0.00"));
    auto balanced = cb.inHome("{F6}{Enter}60{Enter}");
    EXPECT_EQ(row(balanced, 5), "Your Checkbook balances");
}

TEST(ListOutstanding, ScreenPagesHold14LinesAndF10RestartsOnThePrinter) {
    Checkbook cb;
    std::string bytes;
    for (int i = 1; i <= 60; ++i) bytes += txn(std::to_string(100 + i), "P" + std::to_string(i), "", 1, 0);
    cb.put("HOME", bytes);
    auto line = [](int i) {
        return listLine(i, std::to_string(100 + i), "P" + std::to_string(i), "03-15-1991", "1.00", "0.00");
    };
    auto first = cb.inHome("{F6}");
    EXPECT_EQ(row(first, 2), blanks(20) + outstandingTitle);
    EXPECT_EQ(row(first, 8), line(1));
    EXPECT_EQ(row(first, 21), line(14));
    EXPECT_EQ(row(first, 22), "");
    EXPECT_EQ(row(first, 25), plainPrompt);
    auto second = cb.inHome("{F6}{Enter}");
    EXPECT_EQ(row(second, 2), blanks(20) + outstandingTitle);
    EXPECT_EQ(row(second, 8), line(15));
    EXPECT_EQ(row(second, 21), line(28));

    cb.inHome("{F6}{Enter}{F10}");
    std::string expected = pcTableReset + crlf + crlf + crlf;
    for (int i = 1; i <= 51; ++i) expected += line(i) + crlf;
    expected += crlf + crlf + crlf + crlf + crlf + crlf;
    for (int i = 52; i <= 60; ++i) expected += line(i) + crlf;
    expected += crlf + totalsLine("60.00", "0.00") + crlf;
    EXPECT_EQ(cb.printer(), expected);
}

TEST(ListOutstanding, ExactlyFourteenEntriesEndWithAnEmptyPageHeading) {
    Checkbook cb;
    std::string bytes;
    for (int i = 1; i <= 14; ++i) bytes += txn(std::to_string(100 + i), "P", "", 1, 0);
    cb.put("HOME", bytes);
    auto r = cb.inHome("{F6}{Enter}");
    EXPECT_EQ(row(r, 2), blanks(20) + outstandingTitle);
    EXPECT_EQ(row(r, 8), "");
    EXPECT_EQ(row(r, 9), totalsLine("14.00", "0.00"));
    EXPECT_EQ(row(r, 25), plainPrompt);
}

TEST(ListOutstanding, AFullListSaysSoAndItsTotalsCountEveryItem) {
    Checkbook cb;
    std::string bytes;
    for (int i = 1; i <= 503; ++i) bytes += txn(std::to_string(10000 + i), "P", "", 2, 0);
    cb.put("HOME", bytes);
    cb.inHome("{F6}{F10}");
    const std::string printed = cb.printer();
    // 500 lines, the note, the totals of all 503 items.
    std::size_t lines = 0;
    for (std::size_t p = printed.find("  P  "); p != std::string::npos; p = printed.find("  P  ", p + 1))
        ++lines;
    EXPECT_EQ(lines, 500u);
    EXPECT_NE(printed.find(listLine(500, "10500", "P", "03-15-1991", "2.00", "0.00") + crlf +
                           "Only the first 500 items are listed; the totals include every item." + crlf +
                           crlf + totalsLine("1,006.00", "0.00") + crlf),
              std::string::npos);
    EXPECT_EQ(printed.find("10501"), std::string::npos);
    // On the screen the note follows the last page.
    std::string keys = "{F6}";
    for (int page = 0; page < 35; ++page) keys += "{Enter}";
    auto r = cb.inHome(keys);
    EXPECT_EQ(row(r, 7 + 500 - 35 * 14), listLine(500, "10500", "P", "03-15-1991", "2.00", "0.00"));
    EXPECT_EQ(row(r, 8 + 500 - 35 * 14),
              "Only the first 500 items are listed; the totals include every item.");
}

TEST(ListOutstanding, APrinterFailureIsReportedByTheErrorHandler) {
    for (const char* keys : {"{F6}{F10}", "{F6}{Enter}5{Enter}{F10}"})
        expectPrinterErrorReported(keys, "offline");
}
