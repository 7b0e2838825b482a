// Modifying transactions item by item and deleting them, driven by key scripts.
#include <gtest/gtest.h>

#include <random>

#include "conlib/scripted.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook_records;

namespace {

// A checkbook of three transactions dated 01-15-1987 (the clock says 03-15-1991); the second
// has filler bytes of its own, which every write must keep.
struct Book : Checkbook {
    Txn first{"101", "CITY WATER", "MARCH BILL", 12.5f, 0, "0", "2", "01-15-1987"};
    Txn second{"102", "GROCER", "FOOD", 40, 0, "1", "1", "01-16-1987"};
    Txn third{"D7", "PAYROLL", "", 0, 900, " ", "", "01-17-1987"};
    Book() {
        second.filler = "FILLER" + std::string(21, '\x01');
        put("LEDGER.DAT", ledger("HOUSEHOLD") + ledger("UTILITIES"));
        put("HOME", first.bytes() + second.bytes() + third.bytes());
    }
    std::string record(int n) const { return home().substr(static_cast<std::size_t>(n - 1) * 128, 128); }
};

// Update menu, modify, record n.
std::string modify(int n) { return "{F1}2" + std::to_string(n) + "{Enter}"; }

}  // namespace

TEST(ModifyTransactions, ShowsTheRecordAsANumberedList) {
    Book b;
    auto r = b.inHome(modify(1));
    EXPECT_EQ(row(r, 1), blanks(30) + "MODIFY CHECKBOOK DATA");
    EXPECT_EQ(row(r, 3), blanks(32) + "Record Number:  1");
    EXPECT_EQ(row(r, 5), " 1) Date:     01-15-1987" + blanks(25) + "Date: JANUARY 15, 1987");
    EXPECT_EQ(row(r, 7), " 2) Pay To:   CITY WATER");
    EXPECT_EQ(row(r, 9), " 3) Purpose:  MARCH BILL");
    EXPECT_EQ(row(r, 11), " 4) Check or Deposit Number:        101");
    EXPECT_EQ(row(r, 13), " 5) Amount of Check:              $   12.50");
    EXPECT_EQ(row(r, 14), " 6) Amount of Deposit:            $    0.00");
    EXPECT_EQ(row(r, 16), " 7) Out code (0=out,1=returned):    0");
    EXPECT_EQ(row(r, 17), " 8) General Ledger Code:            2   UTILITIES");
    EXPECT_EQ(row(r, 18), " 9) Print this check");
    EXPECT_EQ(row(r, 20), " {A} ══> ANOTHER Check");
    EXPECT_EQ(row(r, 21), " {P} ══> PREVIOUS MENU");
    for (int n : {2, 4, 6, 8, 10, 12, 15, 19, 22, 23, 24}) EXPECT_EQ(row(r, n), "") << n;
    EXPECT_EQ(row(r, 25), " Press a key:");
    testing_support::expectGolden("checkbook_modify_screen", screenText(r.screen));
}

TEST(ModifyTransactions, ChangingOneItemWritesTheRecordAndKeepsItsDate) {
    struct Case {
        std::string keys;  // after the record is shown
        Txn expected;
    };
    Book b;
    auto with = [&](auto change) {
        Txn t = b.first;
        change(t);
        return t;
    };
    const Case cases[] = {
        {"3NEW PURPOSE{Enter}", with([](Txn& t) { t.purpose = "NEW PURPOSE"; })},
        {"3{Enter}", b.first},
        {"4555{Enter}", with([](Txn& t) { t.number = "555"; })},
        {"4{Enter}", b.first},
        {"5{Enter}", with([](Txn& t) { t.check = 0; })},
        {"512.345{Enter}", with([](Txn& t) { t.check = 12.345f; })},  // as typed, not rounded
        {"6{Enter}", b.first},
        {"6250{Enter}", with([](Txn& t) { t.deposit = 250; })},
        {"71{Enter}", with([](Txn& t) { t.outCode = "1"; })},
        {"7{Enter}", b.first},
        {"8{Enter}", b.first},
        {"81{Enter}", with([](Txn& t) { t.ledgerCode = "1"; })},
        {"2GAS COMPANY{Enter}", with([](Txn& t) { t.payee = "GAS COMPANY"; })},
    };
    for (const auto& c : cases) {
        Book book;
        auto r = book.inHome(modify(1) + c.keys);
        EXPECT_EQ(book.record(1), c.expected.bytes()) << c.keys;
        EXPECT_EQ(book.record(2), book.second.bytes()) << c.keys;
        // The screen shows the record as now stored.
        EXPECT_EQ(row(r, 1), blanks(30) + "MODIFY CHECKBOOK DATA") << c.keys;
    }
}

TEST(ModifyTransactions, PromptsStartOnRow24AfterTheKeyPrompt) {
    Book b;
    auto r = b.inHome(modify(1) + "3");
    EXPECT_EQ(row(r, 24), blanks(14) + "Purpose:");
    EXPECT_TRUE(r.screen.cursorVisible);
    auto amount = b.inHome(modify(1) + "5");
    EXPECT_EQ(row(amount, 24), blanks(14) + "New Check Amt:");
}

TEST(ModifyTransactions, TheOtherFieldsOfARecordSurviveEveryWrite) {
    Book b;
    b.inHome(modify(2) + "3BREAD{Enter}");
    Txn t = b.second;
    t.purpose = "BREAD";
    EXPECT_EQ(b.record(2), t.bytes());  // filler and date as they were
}

TEST(ModifyTransactions, ItemOneSetsANewDateShownInTheListAndTheDateLine) {
    Book b;
    auto r = b.inHome(modify(1) + "12-3-87{Enter}");
    Txn t = b.first;
    t.date = "02-03-1987";
    EXPECT_EQ(b.record(1), t.bytes());
    EXPECT_EQ(row(r, 5), " 1) Date:     02-03-1987" + blanks(25) + "Date: FEBRUARY 3, 1987");
    // Later changes keep the new date.
    b.inHome(modify(1) + "4999{Enter}");
    t.number = "999";
    EXPECT_EQ(b.record(1), t.bytes());
}

TEST(ModifyTransactions, AnInvalidNewDateIsAskedAgainBeforeAnythingIsWritten) {
    Book b;
    auto asked = b.inHome(modify(1) + "12-30-87{Enter}");
    EXPECT_EQ(row(asked, 1), "The date was entered as 2-30-87 and contains an error");
    EXPECT_EQ(b.record(1), b.first.bytes());
    b.inHome(modify(1) + "12-30-87{Enter}2-28-87{Enter}");
    Txn t = b.first;
    t.date = "02-28-1987";
    EXPECT_EQ(b.record(1), t.bytes());
}

TEST(ModifyTransactions, AnEmptyNewDateKeepsTheRecordsDate) {
    // Whatever date was typed earlier in the run, nothing typed keeps the record's own.
    for (const char* empty : {"", "\"   \""}) {
        Book b;
        auto r = b.inHome("{F1}11-15-1990{Enter}{Enter}{Enter}21{Enter}1" + std::string(empty) + "{Enter}");
        EXPECT_EQ(row(r, 20), " {A} ══> ANOTHER Check") << empty;
        EXPECT_EQ(b.record(1), b.first.bytes()) << empty;
    }
    // A date typed is the record's new date.
    Book typed;
    typed.inHome("{F1}21{Enter}101-05-87{Enter}");
    Txn t = typed.first;
    t.date = "01-05-1987";
    EXPECT_EQ(typed.record(1), t.bytes());
}

TEST(ModifyTransactions, ItemTwoTakesAPayeeByNumberWithItsCodeOrByName) {
    Book b;
    b.put("PAYEE.DAT",
          Payee{"ELECTRIC CO", "5 POWER RD", "", "SPRINGFIELD", "IL", "62701", "1", "E-1"}.bytes());
    b.inHome(modify(1) + "21{Enter}");
    Txn t = b.first;
    t.payee = "ELECTRIC CO";
    t.ledgerCode = "1";
    EXPECT_EQ(b.record(1), t.bytes());

    // A number that names nobody empties the payee and the code.
    Book none;
    none.inHome(modify(1) + "27{Enter}");
    Txn emptied = none.first;
    emptied.payee = "";
    emptied.ledgerCode = "";
    EXPECT_EQ(none.record(1), emptied.bytes());
}

TEST(ModifyTransactions, ItemEightOnARecordWithoutPayeeKeepsThePayeeEmpty) {
    // The ledger list titles itself "Accounts"; that title is not the record's payee.
    Book b;
    Txn blank = b.first;
    blank.payee = "";
    b.put("HOME", blank.bytes());
    auto r = b.inHome(modify(1) + "8");
    EXPECT_EQ(row(r, 1), "Account Codes for Accounts");
    b.inHome(modify(1) + "81{Enter}");
    blank.ledgerCode = "1";
    EXPECT_EQ(b.record(1), blank.bytes());
}

TEST(ModifyTransactions, ItemNinePrintsTheCheckWithTheRecordsDateThenAsksForARecord) {
    Book b;
    auto r = b.inHome(modify(1) + "9N");
    EXPECT_EQ(row(r, 1), "Modify Checkbook Data");
    EXPECT_EQ(row(r, 3), "Record #");
    EXPECT_EQ(b.printer(), pcTableReset + crlf + crlf + blanks(39) + "JANUARY 15, 1987" + crlf + crlf + crlf +
                               crlf + blanks(10) + "TWELVE DOLLARS AND 50 CENTS" + crlf + blanks(49) +
                               "******12.50" + crlf + crlf + blanks(14) + padded("CITY WATER", 45) + crlf +
                               blanks(14) + crlf + crlf + crlf + crlf + crlf + crlf + crlf);
    EXPECT_EQ(b.record(1), b.first.bytes());
}

TEST(ModifyTransactions, ARecordNumberBelowOneGoesToTheFullMainMenu) {
    for (const char* typed : {"0", "", "0.5", "-3"}) {
        Book b;
        auto r = b.inHome("{F1}2" + std::string(typed) + "{Enter}");
        EXPECT_EQ(row(r, 7), blanks(31) + "<<< MAIN MENU >>>") << typed;
    }
}

TEST(ModifyTransactions, ARecordNumberPastTheEndOrOfAnEmptySlotAsksAgain) {
    for (const char* typed : {"4", "40000", "1E9"}) {
        Book b;
        auto r = b.inHome("{F1}2" + std::string(typed) + "{Enter}");
        EXPECT_EQ(row(r, 1), "Modify Checkbook Data") << typed;
        EXPECT_EQ(row(r, 3), "Record #") << typed;
        EXPECT_EQ(r.beeps, 0) << typed;
    }
    Book b;
    b.put("HOME", b.first.bytes() + std::string(5, '\x0F') + b.second.bytes().substr(5));
    auto r = b.inHome(modify(2));
    EXPECT_EQ(row(r, 3), "Record #");
}

TEST(ModifyTransactions, ADeletedRecordCanStillBeOpened) {
    Book b;
    b.put("HOME", b.first.bytes() + deletedTxn());
    auto r = b.inHome(modify(2));
    EXPECT_EQ(row(r, 7), " 2) Pay To:   DELETED");
    EXPECT_EQ(row(r, 11), " 4) Check or Deposit Number:        00000");
}

TEST(ModifyTransactions, AAsksForAnotherRecordAndPReturnsToTheUpdateMenu) {
    Book b;
    auto another = b.inHome(modify(1) + "A");
    EXPECT_EQ(row(another, 1), "Modify Checkbook Data");
    auto next = b.inHome(modify(1) + "A3{Enter}");
    EXPECT_EQ(row(next, 7), " 2) Pay To:   PAYROLL");
    auto back = b.inHome(modify(1) + "P");
    EXPECT_EQ(row(back, 2), blanks(25) + "<<< UPDATE CHECKBOOK DATA >>>");
    // Other keys show the record again.
    auto other = b.inHome(modify(1) + "X0");
    EXPECT_EQ(row(other, 1), blanks(30) + "MODIFY CHECKBOOK DATA");
    EXPECT_EQ(b.home(), b.first.bytes() + b.second.bytes() + b.third.bytes());
}

TEST(DeleteTransactions, TheWarningMustBeConfirmed) {
    Book b;
    auto warned = b.inHome("{F1}3");
    EXPECT_EQ(row(warned, 6), blanks(23) + "This routine will DELETE Check DATA");
    auto cancelled = b.inHome("{F1}3{Enter}");
    EXPECT_EQ(row(cancelled, 2), blanks(25) + "<<< UPDATE CHECKBOOK DATA >>>");
    auto asked = b.inHome("{F1}3{F9}");
    EXPECT_EQ(row(asked, 1), "Deleting Checkbook Data");
    EXPECT_EQ(row(asked, 3), "Record #");
    EXPECT_EQ(b.home(), b.first.bytes() + b.second.bytes() + b.third.bytes());
}

TEST(DeleteTransactions, F9OrNineWritesTheDeletedFormAndKeepsEveryRecordNumber) {
    for (const char* confirm : {"{F9}", "9"}) {
        Book b;
        auto shown = b.inHome("{F1}3{F9}2{Enter}");
        EXPECT_EQ(row(shown, 6), blanks(9) + "Payee: GROCER");
        EXPECT_EQ(row(shown, 8), blanks(9) + "Check Number: 102");
        EXPECT_EQ(row(shown, 15), blanks(9) + "Press {F9> if this is the correct CHECK.");
        auto r = b.inHome("{F1}3{F9}2{Enter}" + std::string(confirm));
        EXPECT_EQ(row(r, 1), "Deleting Checkbook Data") << confirm;
        std::string deleted = deletedTxn();
        EXPECT_EQ(b.home(), b.first.bytes() + deleted + b.third.bytes()) << confirm;
    }
}

TEST(DeleteTransactions, OneConfirmationServesEveryRecordOfTheRun) {
    Book b;
    auto r = b.inHome("{F1}3{F9}1{Enter}{F9}3{Enter}{F9}2{Enter}X0{Enter}");
    EXPECT_EQ(b.home(), deletedTxn() + b.second.bytes() + deletedTxn());
    EXPECT_EQ(row(r, 2), blanks(25) + "<<< UPDATE CHECKBOOK DATA >>>");
    // Deleting the same record again writes the same form.
    b.inHome("{F1}3{F9}1{Enter}{F9}");
    EXPECT_EQ(b.home(), deletedTxn() + b.second.bytes() + deletedTxn());
}

TEST(DeleteTransactions, ARecordNumberPastTheEndAsksAgain) {
    for (const char* typed : {"4", "40000"}) {
        Book b;
        auto r = b.inHome("{F1}3{F9}" + std::string(typed) + "{Enter}");
        EXPECT_EQ(row(r, 1), "Deleting Checkbook Data") << typed;
        EXPECT_EQ(row(r, 6), "") << typed;
    }
}

TEST(DeleteTransactions, TheNextAddedTransactionGoesAfterTheLastRecord) {
    Book b;
    std::string five = b.first.bytes() + b.second.bytes() + b.third.bytes() +
                       txn("104", "FOUR", "", 4, 0, " ", "", "01-18-1987") +
                       txn("105", "FIVE", "", 5, 0, " ", "", "01-19-1987");
    b.put("HOME", five);
    auto r = b.inHome("{F1}3{F9}3{Enter}{F9}0{Enter}1" + std::string("1-20-87{Enter}") +
                      "SIX{Enter}{Enter}{Enter}{Enter}6{Enter}{Enter}Y");
    EXPECT_EQ(row(r, 24), "Payable To/From:");
    EXPECT_EQ(b.home(), five.substr(0, 256) + deletedTxn() + five.substr(384) +
                            txn("6", "SIX", "", 6, 0, " ", "", "01-20-1987"));
}

TEST(DeleteTransactions, ModifyAfterDeleteSeesTheDeletedForm) {
    Book b;
    b.inHome("{F1}3{F9}1{Enter}{F9}0{Enter}");
    auto r = b.inHome(modify(1));
    EXPECT_EQ(row(r, 7), " 2) Pay To:   DELETED");
    EXPECT_EQ(row(r, 13), " 5) Amount of Check:              $    0.00");
}

TEST(ModifyTransactions, DataFilesOfArbitraryBytesNeverStopTheCommands) {
    std::mt19937 random(1987);
    auto noise = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(random() & 0xFF);
        return s;
    };
    const char* scripts[] = {
        "{F1}21{Enter}9N",                                                  // print a check of a noisy record
        "{F1}22{Enter}3X{Enter}8{Enter}{Enter}{Enter}{Enter}",              // change items of one
        "{F1}11-5-87{Enter}1{Enter}{Enter}{Enter}{Enter}5{Enter}{Enter}Y",  // add after noise
        "{F1}11-5-87{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",     // page the payees
        "{F1}3{F9}1{Enter}{F9}0{Enter}",
    };
    for (std::size_t size : {128u, 384u, 6400u}) {
        for (const char* keys : scripts) {
            Checkbook cb;
            cb.put("PAYEE.DAT", noise(size));
            cb.put("LEDGER.DAT", noise(size));
            cb.put("HOME", noise(size));
            auto r = cb.inHome(std::string("P") + keys);
            EXPECT_EQ(r.reason, EndReason::ScriptEnd) << size << " " << keys << ": " << r.message;
        }
    }
}
