// The statement ids reconcile keeps beside a book: a statement read twice, then one overlapping
// it, marks exactly its new items; equal items of one file are told apart; the ids file missing,
// damaged or another book's is rebuilt and the run falls back to matching returned records too;
// and with the ids kept, this week's -40.00 marks this week's record, not last week's returned one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "checkbook/reconcile/reconcile_command.h"
#include "checkbook/reconcile/statement_ids.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/checkbook/statement_samples.h"

using namespace checkbook_records;
using namespace statement_samples;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string qifItem(const std::string& day, const std::string& amount, const std::string& payee) {
    return "D" + day + "\r\nT" + amount + "\r\nP" + payee + "\r\n^\r\n";
}

// A book of weekly transfers of 40.00 and two equal coffees on one day.
struct Weekly : Checkbook {
    std::vector<Txn> txns;
    explicit Weekly(std::vector<Txn> t) : txns(std::move(t)) { put("HOUSE", book()); }
    std::string book(const std::vector<int>& returned = {}) const {
        std::string b;
        for (const Txn& t : txns) b += t.bytes();
        for (int r : returned) b[static_cast<std::size_t>(r - 1) * 128 + 87] = '1';
        return b;
    }
    Outcome reconcile(const std::string& statement, std::vector<std::string> options = {}) {
        put("STMT", statement);
        // Its QIF dates have no day above 12: the order is said, as a user must.
        options.insert(options.begin(), {"--date-format", "mm/dd/yyyy"});
        options.push_back("HOUSE");
        options.push_back(dir.file("STMT"));
        std::ostringstream out, err;
        Outcome o;
        o.status = checkbook::reconcileCommand(options, settings, out, err);
        o.out = out.str();
        o.err = err.str();
        return o;
    }
    checkbook::KnownIds ids() const { return checkbook::parseStatementIds(file("HOUSE.RID"), "HOUSE"); }
};

const std::vector<Txn> weeklyBook = {
    {"", "SAVINGS", "", 40, 0, " ", "", "03-02-2009"},  {"", "SAVINGS", "", 40, 0, " ", "", "03-09-2009"},
    {"", "SAVINGS", "", 40, 0, " ", "", "03-16-2009"},  {"", "COFFEE", "", 3.5f, 0, " ", "", "03-10-2009"},
    {"", "COFFEE", "", 3.5f, 0, " ", "", "03-10-2009"},
};

}  // namespace

TEST(StatementIds, AStatementReadTwiceThenAnOverlappingOneMarksExactlyTheNewItems) {
    Weekly w(weeklyBook);
    const std::string first = "!Type:Bank\r\n" + qifItem("03/03/2009", "-40.00", "TRANSFER") +
                              qifItem("03/10/2009", "-3.50", "COFFEE") +
                              qifItem("03/10/2009", "-3.50", "COFFEE");
    // The dry run reads what there is and writes no ids.
    const Outcome dry = w.reconcile(first, {"--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(w.file("HOUSE.RID"), "");
    EXPECT_EQ(w.file("HOUSE"), w.book());

    const Outcome once = w.reconcile(first);
    EXPECT_EQ(once.status, 0) << once.err;
    EXPECT_EQ(w.file("HOUSE"), w.book({1, 4, 5})) << once.out;
    EXPECT_NE(once.out.find("Statement ids: none kept yet"), std::string::npos) << once.out;
    EXPECT_EQ(w.ids().state, checkbook::IdsState::Kept);
    EXPECT_EQ(w.ids().ids.size(), 3U);  // the two coffees are two items

    const Outcome twice = w.reconcile(first);
    EXPECT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(w.file("HOUSE"), w.book({1, 4, 5}));
    EXPECT_NE(twice.out.find("Marked returned (0):\n\nAlready reconciled, marking nothing (3):\n"
                             "  03-03-2009                      -40.00  TRANSFER\n"
                             "  03-10-2009                       -3.50  COFFEE\n"
                             "  03-10-2009                       -3.50  COFFEE\n"),
              std::string::npos)
        << twice.out;

    // The next statement repeats the coffees and adds a third, and two transfers: the transfers
    // mark the next two weeks' records, and the third coffee finds no outstanding record.
    const std::string overlap =
        "!Type:Bank\r\n" + qifItem("03/10/2009", "-3.50", "COFFEE") +
        qifItem("03/10/2009", "-3.50", "COFFEE") + qifItem("03/10/2009", "-40.00", "TRANSFER") +
        qifItem("03/10/2009", "-3.50", "COFFEE") + qifItem("03/17/2009", "-40.00", "TRANSFER");
    const Outcome next = w.reconcile(overlap);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(w.file("HOUSE"), w.book({1, 2, 3, 4, 5})) << next.out;
    EXPECT_NE(next.out.find("Marked returned (2):"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("Already reconciled, marking nothing (2):"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("Statement items that match no record (1):"), std::string::npos) << next.out;
    EXPECT_EQ(w.ids().ids.size(), 5U);
}

TEST(StatementIds, TheWeeklyTransferMarksThisWeeksRecordOnceIdsAreKept) {
    // Last week's transfer returned on an earlier statement; this week's posted nearer to it.
    const std::vector<Txn> book = {{"", "SAVINGS", "", 40, 0, "1", "", "03-02-2009"},
                                   {"", "SAVINGS", "", 40, 0, " ", "", "03-09-2009"}};
    const std::string statement =
        sgmlFile(sgmlStatement("1234567", sgmlItem("XFER", "20090305", "-40.00", "W10", "", "TRANSFER")));
    struct Case {
        const char* what;
        std::string ids;  // the HOUSE.RID there before ("" for none)
        std::vector<int> returned;
        const char* note;  // "" when the ids are used
    } cases[] = {
        {"no ids file: returned records take part", "", {1}, "Statement ids: none kept yet"},
        {"ids of this book", checkbook::statementIdsText("HOUSE", {}), {1, 2}, ""},
        {"ids of another book", checkbook::statementIdsText("OFFICE", {}), {1}, "is the checkbook OFFICE's"},
        {"ids cut short",
         checkbook::statementIdsText("HOUSE", {}).substr(0, 30),
         {1},
         "is damaged and is rebuilt"},
        {"ids not ids",
         "checkbook statement ids 1\nbook HOUSE\nxyz\nend 1\n",
         {1},
         "is damaged and is rebuilt"},
    };
    for (const Case& c : cases) {
        Weekly w(book);
        if (!c.ids.empty()) w.put("HOUSE.RID", c.ids);
        const Outcome o = w.reconcile(statement);
        EXPECT_EQ(o.status, 0) << c.what << o.err;
        EXPECT_EQ(w.file("HOUSE"), w.book(c.returned)) << c.what << "\n" << o.out;
        if (*c.note)
            EXPECT_NE(o.out.find(c.note), std::string::npos) << c.what << "\n" << o.out;
        else
            EXPECT_EQ(o.out.find("Statement ids:"), std::string::npos) << c.what << "\n" << o.out;
        // Whatever was there, the file is this book's afterwards, holding the item that matched.
        EXPECT_EQ(w.ids().state, checkbook::IdsState::Kept) << c.what;
        EXPECT_EQ(w.ids().ids.size(), 1U) << c.what;
    }
}

TEST(StatementIds, ItemIdsAreTheBanksOrTheirFieldsWithTheirPlaceAmongEqualOnes) {
    statements::StatementAccount a;
    a.id = "1";
    statements::StatementItem coffee;
    coffee.posted = {2009, 3, 10};
    coffee.amount = conlib::Cents{-350};
    coffee.name = "COFFEE";
    a.items = {coffee, coffee};
    a.items.back().memo = "";
    statements::StatementItem banked = coffee;
    banked.id = "F1";
    a.items.push_back(banked);
    banked.name = "COFFEE SHOP";  // the bank's id names it, whatever its text
    a.items.push_back(banked);
    const std::vector<std::string> ids = checkbook::statementItemIds(a);
    ASSERT_EQ(ids.size(), 4U);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[2], ids[3]);
    EXPECT_NE(ids[0], ids[2]);
    EXPECT_EQ(checkbook::statementItemIds(a), ids);  // the same file gives the same ids

    const std::string kept = checkbook::statementIdsText("HOUSE", {ids.begin(), ids.end()});
    EXPECT_EQ(checkbook::parseStatementIds(kept, "HOUSE").ids.size(), 3U);
    EXPECT_EQ(checkbook::parseStatementIds(kept.substr(0, kept.size() - 1), "HOUSE").state,
              checkbook::IdsState::Damaged);
    EXPECT_EQ(checkbook::parseStatementIds("", "HOUSE").state, checkbook::IdsState::Damaged);
}
