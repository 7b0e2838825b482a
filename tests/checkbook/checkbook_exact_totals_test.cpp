// Balances and totals over long books, to the cent: books made here in the record layout, the
// exact answer summed here from the cents typed, and the program's screens and printer lines
// compared with it (F4, the add summary, F6's totals and verdict, F9's account totals).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/checkbook/checkbook_records.h"

using namespace conlib;
using namespace checkbook_records;

namespace {

// An amount as a numeric field of the templates shows it: sign, digits grouped by three, the
// two decimals, right-aligned in `positions` places before the point ("%" when it does not
// fit).
std::string shown(std::int64_t cents, int positions) {
    const std::int64_t magnitude = std::llabs(cents);
    std::string whole = std::to_string(magnitude / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    std::string front = (cents < 0 ? "-" : "") + whole;
    const std::string fraction = std::to_string(100 + magnitude % 100).substr(1);
    EXPECT_LE(static_cast<int>(front.size()) - positions, 4) << "beyond the plain overflow form";
    if (static_cast<int>(front.size()) > positions) return "%" + front + "." + fraction;
    return blanks(positions - static_cast<int>(front.size())) + front + "." + fraction;
}

// An amount as a user types it: "-1234.56".
std::string typedAmount(std::int64_t cents) {
    const std::int64_t magnitude = std::llabs(cents);
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
           std::to_string(100 + magnitude % 100).substr(1);
}

// The printer's lines joined: a totals line wider than the paper goes on over the line end.
std::string unbroken(std::string printed) {
    for (std::size_t at = printed.find(crlf); at != std::string::npos; at = printed.find(crlf, at))
        printed.erase(at, crlf.size());
    return printed;
}

// One transaction of a made book, its amounts in cents as typed.
struct Line {
    std::int64_t check = 0, deposit = 0;
    std::string outCode = " ", code = "1";
};

struct Book {
    const char* name;
    std::vector<Line> lines;
    std::vector<int> deletedAfter;  // deleted records follow these lines (by index)
};

void PrintTo(const Book& b, std::ostream* os) { *os << b.name; }

float single(std::int64_t cents) { return static_cast<float>(static_cast<double>(cents) / 100.0); }

// The book's records; a deleted record adds nothing wherever it stands.
std::string recordsOf(const Book& b) {
    std::string bytes;
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        const Line& l = b.lines[i];
        bytes += txn(std::to_string(i + 1), "PAYEE " + std::to_string(i % 97), "", single(l.check),
                     single(l.deposit), l.outCode, l.code, "02-01-1991");
        for (int d : b.deletedAfter)
            if (static_cast<std::size_t>(d) == i) bytes += deletedTxn();
    }
    return bytes;
}

struct Sums {
    std::int64_t balance = 0, outChecks = 0, outDeposits = 0, accountChecks = 0, accountDeposits = 0;
};

Sums sumsOf(const Book& b) {
    Sums s;
    for (const Line& l : b.lines) {
        s.balance += l.deposit - l.check;
        if (l.outCode != "1" && (l.check != 0 || l.deposit != 0)) {
            s.outChecks += l.check;
            s.outDeposits += l.deposit;
        }
        if (l.code == "1") {
            s.accountChecks += l.check;
            s.accountDeposits += l.deposit;
        }
    }
    return s;
}

// 1,500 checks of 1.00, then 100 deposits of 10.00: the records past 1,500 count as well.
Book pastFifteenHundred() {
    Book b{"PastFifteenHundred", {}, {}};
    for (int i = 0; i < 1500; ++i) b.lines.push_back({100, 0, " ", "1"});
    for (int i = 0; i < 100; ++i) b.lines.push_back({0, 1000, " ", "2"});
    return b;
}

// A business over some years: 5,000 transactions with cents, the balance growing to about
// $860,000, where sums in single precision lose cents.
Book growingBusiness() {
    Book b{"GrowingBusiness", {}, {999, 2500}};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int64_t>((seed >> 8) % range);
    };
    for (int i = 0; i < 5000; ++i) {
        Line l;
        if (i % 4 == 0)
            l.deposit = 100000 + next(900000);  // 1,000.00 to 9,999.99
        else
            l.check = 1 + next(150000);  // 0.01 to 1,500.00
        l.outCode = next(10) < 7 ? "1" : " ";
        l.code = std::to_string(1 + next(3));
        b.lines.push_back(l);
    }
    return b;
}

// The largest amount a check can be written for and the smallest, one after the other.
Book extremes() {
    Book b{"Extremes", {}, {0, 5, 6}};
    for (int i = 0; i < 40; ++i) {
        b.lines.push_back({9999999, 0, i % 2 ? "1" : " ", "1"});
        b.lines.push_back({1, 0, " ", "2"});
        b.lines.push_back({0, 9999999, " ", "1"});
        b.lines.push_back({0, 1, "0", "1"});
    }
    return b;
}

class ExactTotals : public ::testing::TestWithParam<Book> {
protected:
    Checkbook cb;
    Sums sums;
    void SetUp() override {
        cb.put("HOME", recordsOf(GetParam()));
        cb.put("LEDGER.DAT", ledger("FIRST") + ledger("SECOND") + ledger("THIRD"));
        sums = sumsOf(GetParam());
    }
};

TEST_P(ExactTotals, F4AndTheAddSummaryShowTheExactBalance) {
    auto f4 = cb.inHome("{F4}");
    EXPECT_EQ(row(f4, 18), blanks(49) + "$" + shown(sums.balance, 9));
    // A check of 0.01 added at the end: the summary's balance is one cent less.
    auto summary = cb.inHome("{F1}11-15-1991{Enter}ACME{Enter}{Enter}{Enter}1{Enter}.01{Enter}{Enter}");
    EXPECT_EQ(row(summary, 16), " Check Book Balance:       " + shown(sums.balance - 1, 8));
}

TEST_P(ExactTotals, F6TotalsAndTheBankStatementAgreeToTheCent) {
    // The bank's statement balance: the book's balance with what is still outstanding undone.
    const std::int64_t statement = sums.balance + sums.outChecks - sums.outDeposits;
    auto r = cb.inHome("{F6}{F10}{Enter}" + typedAmount(statement) + "{Enter}");
    EXPECT_EQ(row(r, 1), "Checkbook Balance: $" + shown(sums.balance, 9));
    EXPECT_EQ(row(r, 5), "Your Checkbook balances");
    const std::string totals =
        "       Totals" + blanks(45) + shown(sums.outChecks, 7) + " " + shown(sums.outDeposits, 7);
    EXPECT_NE(unbroken(cb.printer()).find(totals), std::string::npos) << totals;
    // A cent more on the statement is a cent out of balance.
    Checkbook other;
    other.put("HOME", recordsOf(GetParam()));
    auto off = other.inHome("{F6}{F10}{Enter}" + typedAmount(statement + 1) + "{Enter}");
    EXPECT_EQ(row(off, 5), "Your checkbook is out of balance by $" + shown(1, 9));
}

TEST_P(ExactTotals, F9TotalsOfAnAccountAreExact) {
    cb.inHome("{F9}1{Enter}{F10}");
    const std::string totals = "            Totals for this Account" + blanks(24) +
                               shown(sums.accountChecks, 6) + " " + shown(sums.accountDeposits, 7);
    EXPECT_NE(unbroken(cb.printer()).find(totals), std::string::npos) << totals;
}

INSTANTIATE_TEST_SUITE_P(Books, ExactTotals,
                         ::testing::Values(pastFifteenHundred(), growingBusiness(), extremes()),
                         [](const ::testing::TestParamInfo<Book>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
