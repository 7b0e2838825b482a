// Matching statement items with book records: small books in the record layout and the items
// of a statement, and what each item matches (or why it matches nothing); then random books and
// statements, where a second reading of the same statement must mark nothing new.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "checkbook/reconcile/statement_match.h"
#include "conlib/date.h"
#include "statements/statement_text.h"
#include "tests/checkbook/checkbook_records.h"

using namespace checkbook;
using namespace statements;
using checkbook_records::Txn;

namespace {

// An item posted on "yyyy-mm-dd" for an amount in cents (negative: money out).
StatementItem item(const std::string& day, std::int64_t cents, const std::string& number = "") {
    StatementItem i;
    i.posted = Day{std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2))};
    i.amount = conlib::Cents{cents};
    i.checkNumber = checkNumberOf(number);
    return i;
}

// A check (negative cents) or a deposit on "mm-dd-yyyy".
Txn record(const std::string& number, std::int64_t cents, const std::string& date,
           const std::string& outCode = " ") {
    const float amount = static_cast<float>(cents < 0 ? -cents : cents) / 100.0f;
    return Txn{number, "PAYEE " + number, "", cents < 0 ? amount : 0, cents < 0 ? 0 : amount, outCode, "",
               date};
}

std::string bytesOf(const std::vector<Txn>& txns) {
    std::string b;
    for (const Txn& t : txns) b += t.bytes();
    return b;
}

// What each item came to, in statement order: "R2" (record 2 marked), "R2 before" (returned on
// an earlier statement), "amount differs R1", "number taken R1", "none", "no amount".
std::vector<std::string> outcomes(const std::vector<StatementItem>& items,
                                  const std::vector<BookRecord>& records, const Reconciliation& r) {
    std::vector<std::string> out(items.size(), "?");
    for (const ItemMatch& m : r.matches)
        out[m.item] = "R" + std::to_string(records[m.record].record) + (m.alreadyReturned ? " before" : "");
    for (const ItemUnmatched& u : r.unmatched) {
        const std::string rec = u.record ? " R" + std::to_string(records[*u.record].record) : "";
        switch (u.why) {
        case Unmatched::NoAmount:
            out[u.item] = "no amount";
            break;
        case Unmatched::AmountDiffers:
            out[u.item] = "amount differs" + rec;
            break;
        case Unmatched::NumberTaken:
            out[u.item] = "number taken" + rec;
            break;
        case Unmatched::NoRecord:
            out[u.item] = "none";
            break;
        case Unmatched::Pending:
            out[u.item] = "pending";
            break;
        case Unmatched::Reversal:
            out[u.item] = "reversal of " + std::to_string(*u.partner);
            break;
        }
    }
    return out;
}

}  // namespace

TEST(StatementMatch, WhatEachItemMatches) {
    struct Case {
        const char* what;
        std::vector<Txn> book;
        std::vector<StatementItem> items;
        std::vector<std::string> expected;
        int days = defaultMatchDays;
    } cases[] = {
        {"a number, leading zeros and blanks ignored on both sides, however far the dates",
         {record("0101", -5000, "01-02-2009"), record("102", -5000, "06-01-2009")},
         {item("2009-06-01", -5000, " 00101")},
         {"R1"}},
        {"a number whose amount differs: nothing marked, not even a record of that amount",
         {record("101", -5000, "04-01-2009"), record("DEP", -5001, "04-01-2009")},
         {item("2009-04-01", -5001, "101")},
         {"amount differs R1"}},
        {"a number no record has never takes another numbered record: check 101 does not mark 102",
         {record("102", -5000, "04-01-2009")},
         {item("2009-04-03", -5000, "101")},
         {"none"}},
        {"a number no record has: matched by amount and date among the records without a number",
         {record("102", -5000, "04-02-2009"), record("DEP", -5000, "04-01-2009"),
          record("", -5000, "04-09-2009")},
         {item("2009-04-03", -5000, "101"), item("2009-04-03", -5000, "103")},
         {"R2", "R3"}},
        {"the items without a number leave the unnumbered record to the numbered item that needs it",
         {record("102", -5000, "04-03-2009"), record("ATM", -5000, "04-03-2009")},
         {item("2009-04-03", -5000), item("2009-04-03", -5000, "101")},
         {"R1", "R2"}},
        {"the most items paired, not the first item's nearest record: 03-10 and 03-04 against 03-05 and "
         "03-16",
         {record("1", -4000, "03-05-2009"), record("2", -4000, "03-16-2009")},
         {item("2009-03-10", -4000), item("2009-03-04", -4000)},
         {"R2", "R1"}},
        {"among the pairings of as many, the fewest days in all",
         {record("1", -4000, "03-01-2009"), record("2", -4000, "03-05-2009"),
          record("3", -4000, "03-20-2009")},
         {item("2009-03-04", -4000), item("2009-03-06", -4000)},
         {"R1", "R2"}},
        {"pending items mark nothing",
         {record("1", -4000, "03-05-2009")},
         {[] {
             StatementItem i = item("2009-03-05", -4000);
             i.pending = true;
             return i;
         }()},
         {"pending"}},
        {"an item and its reversal mark nothing, not even the refund of the same amount",
         {record("1", -10000, "03-05-2009"), record("2", 10000, "03-07-2009")},
         {[] {
              StatementItem i = item("2009-03-05", -10000);
              i.name = "HARDWARE STORE";
              return i;
          }(),
          [] {
              StatementItem i = item("2009-03-06", 10000);
              i.name = "Reversal: hardware store";
              return i;
          }()},
         {"reversal of 1", "reversal of 0"}},
        {"two opposite amounts alone are no reversal",
         {record("1", -10000, "03-05-2009"), record("2", 10000, "03-07-2009")},
         {[] {
              StatementItem i = item("2009-03-05", -10000);
              i.name = "HARDWARE STORE";
              return i;
          }(),
          [] {
              StatementItem i = item("2009-03-06", 10000);
              i.name = "REFUND";
              return i;
          }()},
         {"R1", "R2"}},
        {"a check's number is not a deposit's",
         {record("7", 5000, "04-01-2009"), record("8", -5000, "04-20-2009")},
         {item("2009-04-01", -5000, "7")},
         {"none"}},
        {"nearest date first, then the lower record number",
         {record("1", -2000, "03-28-2009"), record("2", -2000, "04-03-2009"),
          record("3", -2000, "04-05-2009")},
         {item("2009-04-01", -2000), item("2009-04-01", -2000), item("2009-04-01", -2000),
          item("2009-04-01", -2000)},
         {"R2", "R1", "R3", "none"}},
        {"seven days and not eight",
         {record("1", -2000, "03-24-2009"), record("2", -2000, "04-09-2009")},
         {item("2009-04-01", -2000), item("2009-04-02", -2000)},
         {"none", "R2"}},
        {"eight days when the user says so",
         {record("1", -2000, "03-24-2009")},
         {item("2009-04-01", -2000)},
         {"R1"},
         8},
        {"money in matches a deposit, money out a check",
         {record("1", 5000, "04-01-2009"), record("2", -5000, "04-01-2009")},
         {item("2009-04-01", -5000), item("2009-04-01", 5000)},
         {"R2", "R1"}},
        {"items with a number go first, whatever their place",
         {record("101", -3000, "04-01-2009"), record("102", -3000, "04-10-2009")},
         {item("2009-04-01", -3000), item("2009-04-02", -3000, "101")},
         {"none", "R1"}},
        {"an item twice on a statement takes its record once",
         {record("101", -5000, "04-01-2009")},
         {item("2009-04-01", -5000, "101"), item("2009-04-01", -5000, "101")},
         {"R1", "number taken R1"}},
        {"records returned before match, and write nothing",
         {record("101", -5000, "04-01-2009", "1"), record("2", -2000, "04-01-2009", "1"),
          record("3", -2000, "04-06-2009")},
         {item("2009-04-01", -5000, "101"), item("2009-04-01", -2000)},
         {"R1 before", "R2 before"}},
        {"an item of 0.00", {record("1", -1, "04-01-2009")}, {item("2009-04-01", 0)}, {"no amount"}},
        {"a record after the end of the book is not in it",
         {record("1", -100, "04-01-2009"), Txn{std::string(5, '\0'), std::string(45, '\0'), "", 0, 50},
          record("3", -5000, "04-01-2009")},
         {item("2009-04-01", -5000)},
         {"none"}},
        {"a deleted record and one of no amount match nothing, a skipped slot is passed over",
         {Txn{checkbook_records::fifteens(5), checkbook_records::fifteens(45), "", 50, 0},
          record("2", -5000, "04-01-2009"), record("3", 0, "04-01-2009"), record("4", -5000, "04-01-2009")},
         {item("2009-04-01", -5000), item("2009-04-01", 0)},
         {"R4", "no amount"}},
        {"a record without a date matches by its number only",
         {record("101", -5000, "--"), record("102", -4000, "--")},
         {item("2009-04-01", -5000, "101"), item("2009-04-01", -4000)},
         {"R1", "none"}},
        {"a record with a check and a deposit moves their difference",
         {Txn{"1", "BOTH", "", 10, 60, " ", "", "04-01-2009"}},
         {item("2009-04-01", 5000)},
         {"R1"}},
    };
    for (const Case& c : cases) {
        std::string bytes = bytesOf(c.book);
        if (std::string_view(c.what).starts_with("a deleted"))
            bytes.replace(128, 128, checkbook_records::deletedTxn());
        const std::vector<BookRecord> records = bookRecords(bytes);
        const Reconciliation r = reconcileItems(c.items, records, c.days);
        EXPECT_EQ(outcomes(c.items, records, r), c.expected) << c.what;
    }
}

TEST(StatementMatch, OutstandingAndTheVerdict) {
    // A deposit of 1,000.00 and checks of 50.00 and 12.30; a check of 0.50 returned before. The
    // bank shows the deposit and the check of 50.00: 949.50 from an opening of 0.
    const std::vector<Txn> book = {record("1", 100000, "03-02-2009"), record("101", -5000, "03-30-2009"),
                                   record("102", -1230, "03-31-2009"), record("103", -50, "03-01-2009", "1")};
    const std::vector<BookRecord> records = bookRecords(bytesOf(book));
    const std::vector<StatementItem> items = {item("2009-03-02", 100000), item("2009-04-01", -5000, "101")};
    const Reconciliation r = reconcileItems(items, records, defaultMatchDays);
    EXPECT_EQ(r.balance, conlib::Cents{100000 - 5000 - 1230 - 50});
    ASSERT_EQ(r.outstanding.size(), 1u);
    EXPECT_EQ(records[r.outstanding[0]].record, 3);
    EXPECT_EQ(r.outstandingAmount, conlib::Cents{-1230});
    EXPECT_EQ(outOfBalance(r, conlib::Cents{94950}), conlib::Cents{0});
    EXPECT_EQ(outOfBalance(r, conlib::Cents{94951}), conlib::Cents{1});
    EXPECT_EQ(outOfBalance(r, conlib::Cents{94949}), conlib::Cents{-1});
    // Nothing matched: everything outstanding counts, as F6 counts it.
    const Reconciliation none = reconcileItems({}, records, defaultMatchDays);
    EXPECT_EQ(none.outstanding.size(), 3u);
    EXPECT_EQ(outOfBalance(none, conlib::Cents{-50}), conlib::Cents{0});
}

TEST(StatementMatch, ASecondReadingOfTheSameStatementMarksNothingNew) {
    // Random books and statements with many equal amounts, near dates and shared numbers, so that
    // ties, windows and numbers all come into play.
    std::mt19937 random(2109);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const std::int64_t amounts[] = {-2000, -2000, -5000, -1234, 2000, 100000, -1};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Txn> book;
        const int size = pick(1, 40);
        for (int k = 0; k < size; ++k) {
            const std::int64_t cents = amounts[pick(0, 6)];
            const std::string number = pick(0, 2) == 0 ? "DEP" : std::to_string(pick(100, 115));
            char date[16];
            std::snprintf(date, sizeof date, "04-%02d-2009", pick(1, 28));
            book.push_back(record(number, cents, date, pick(0, 4) == 0 ? "1" : " "));
        }
        std::vector<StatementItem> items;
        const int count = pick(0, 30);
        for (int k = 0; k < count; ++k) {
            char day[16];
            std::snprintf(day, sizeof day, "2009-04-%02d", pick(1, 28));
            items.push_back(item(day, amounts[pick(0, 6)], pick(0, 1) ? std::to_string(pick(100, 115)) : ""));
        }
        const int days = pick(0, 10);
        std::string bytes = bytesOf(book);
        const std::vector<BookRecord> first = bookRecords(bytes);
        const Reconciliation once = reconcileItems(items, first, days);

        // Each item and each record at most once; amounts agree; dates within the days for an
        // item without a number, numbers agree for one matched by number.
        std::set<std::size_t> items1, records1;
        for (const ItemMatch& m : once.matches) {
            EXPECT_TRUE(items1.insert(m.item).second);
            EXPECT_TRUE(records1.insert(m.record).second);
            const BookRecord& rec = first[m.record];
            EXPECT_EQ(rec.deposit - rec.check, items[m.item].amount);
            if (m.byNumber) {
                EXPECT_EQ(checkNumberOf(rec.numberText()), items[m.item].checkNumber);
            } else {
                const auto d = daysSinceEpoch(*conlib::dayOfDateText(rec.dateText())) -
                               daysSinceEpoch(items[m.item].posted);
                EXPECT_LE(d < 0 ? -d : d, days);
            }
        }
        EXPECT_EQ(once.matches.size() + once.unmatched.size(), items.size());

        // Marked as the command marks them, and read again.
        for (const ItemMatch& m : once.matches)
            if (!m.alreadyReturned)
                bytes[static_cast<std::size_t>(first[m.record].record - 1) * 128 + 87] = '1';
        const std::vector<BookRecord> second = bookRecords(bytes);
        const Reconciliation twice = reconcileItems(items, second, days);
        ASSERT_EQ(twice.matches.size(), once.matches.size());
        for (std::size_t k = 0; k < twice.matches.size(); ++k) {
            EXPECT_TRUE(twice.matches[k].alreadyReturned);
            EXPECT_EQ(twice.matches[k].item, once.matches[k].item);
            EXPECT_EQ(twice.matches[k].record, once.matches[k].record);
        }
        EXPECT_EQ(outcomes(items, second, twice).size(), items.size());
        EXPECT_EQ(twice.balance, once.balance);
        EXPECT_EQ(twice.outstandingAmount, once.outstandingAmount);
    }
}
