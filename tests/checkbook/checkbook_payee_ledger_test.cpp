// The payee/payer and ledger menu (F2): adding, changing and deleting payees and ledger
// accounts, byte for byte in PAYEE.DAT and LEDGER.DAT, and the pick lists that show them.
#include <gtest/gtest.h>

#include "conlib/scripted.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook_records;

namespace {

const std::string stars = "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";

// A payee file of five and the ledger of four accounts.
struct Book : Checkbook {
    Payee payees[5] = {
        {"CITY WATER", "1 MAIN ST", "", "SPRINGFIELD", "IL", "62701", "2", "W-77"},
        {"GROCER", "5 ELM ST", "BACK DOOR", "SHELBYVILLE", "IL", "62565", "1", ""},
        {"GAS STATION", "", "", "", "", "", "3", "G-1"},
        {"HARDWARE", "9 OAK AVE", "", "CAPITAL CITY", "IL", "62702", "1", "H-9"},
        {"PAYROLL", "", "", "", "", "", "4", ""},
    };
    Book() {
        std::string bytes;
        for (const auto& p : payees) bytes += p.bytes();
        put("PAYEE.DAT", bytes);
        put("LEDGER.DAT", ledger("HOUSEHOLD") + ledger("UTILITIES") + ledger("AUTO") + ledger("SALARY"));
    }
    std::string payee(int n) const {
        return file("PAYEE.DAT").substr(static_cast<std::size_t>(n - 1) * 128, 128);
    }
    std::string account(int n) const {
        return file("LEDGER.DAT").substr(static_cast<std::size_t>(n - 1) * 64, 64);
    }
};

// The deleted form of a payee: the account number is kept.
std::string deletedPayee(const Payee& p) {
    return fifteens(30) + fifteens(25) + fifteens(25) + fifteens(15) + fifteens(2) + fifteens(5) + blanks(5) +
           fifteens(1) + blanks(2) + padded(p.account, 18);
}

// The answers of one new payee, street on (all questions) or off (street empty).
std::string newPayee(const Payee& p, const std::string& code) {
    std::string keys = p.name + "{Enter}" + p.account + "{Enter}" + p.street + "{Enter}";
    if (!p.street.empty())
        keys += p.street2 + "{Enter}" + p.city + "{Enter}" + p.state + "{Enter}" + p.zip + "{Enter}";
    return keys + code + "{Enter}";
}

const std::string mainMenuRow7 = blanks(31) + "<<< MAIN MENU >>>";

// The left one of a pick list's two columns on a row, trailing blanks removed.
std::string leftColumn(const conlib::ScriptRun& r, int n) {
    std::string text = row(r, n).substr(0, 39);
    return text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace

TEST(PayeeLedgerMenu, TheMenuScreen) {
    Book b;
    auto r = b.inHome("{F2}");
    EXPECT_EQ(row(r, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
    EXPECT_EQ(row(r, 5), "");
    EXPECT_EQ(row(r, 6), blanks(27) + "1) Add Payee/Payer Data");
    EXPECT_EQ(row(r, 7), blanks(27) + "2) Modify Payee/Payer Data");
    EXPECT_EQ(row(r, 8), blanks(27) + "3) Delete Payee/Payer Data");
    EXPECT_EQ(row(r, 11), blanks(24) + "<<< Update Ledger Data Menu >>>");
    EXPECT_EQ(row(r, 13), blanks(27) + "4) Add Ledger Data");
    EXPECT_EQ(row(r, 14), blanks(27) + "5) Modify Ledger Data");
    EXPECT_EQ(row(r, 15), blanks(27) + "6) Delete Ledger Data");
    EXPECT_EQ(row(r, 16), "");
    EXPECT_EQ(row(r, 17), blanks(27) + "7) Return to Previous Menu");
    EXPECT_EQ(row(r, 25), " Press a key:");
    testing_support::expectGolden("checkbook_payee_ledger_menu", screenText(r.screen));
}

TEST(PayeeLedgerMenu, SevenOrEightReturnAndOtherKeysBeep) {
    Book b;
    for (const char* key : {"7", "8", "{F7}"}) {
        auto r = b.inHome(std::string("{F2}") + key);
        EXPECT_EQ(row(r, 7), mainMenuRow7) << key;
    }
    auto r = b.inHome("{F2}0X9");
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(row(r, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
}

TEST(AddPayee, AsksEveryQuestionAndShowsTheConfirmation) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("HOUSEHOLD") + ledger("UTILITIES"));
    auto ask = cb.inHome("{F2}1ACME SUPPLY{Enter}A-1{Enter}1 MAIN ST{Enter}SUITE "
                         "5{Enter}SPRINGFIELD{Enter}IL{Enter}62701{Enter}");
    EXPECT_EQ(row(ask, 1), "Account Codes for ACME SUPPLY");
    auto questions = cb.inHome(
        "{F2}1ACME SUPPLY{Enter}A-1{Enter}1 MAIN ST{Enter}SUITE 5{Enter}SPRINGFIELD{Enter}IL{Enter}");
    EXPECT_EQ(row(questions, 1), "This will be Record #  1");
    EXPECT_EQ(row(questions, 2), "");
    EXPECT_EQ(row(questions, 3), "Name: ACME SUPPLY");
    EXPECT_EQ(row(questions, 4), "");
    EXPECT_EQ(row(questions, 5), "");
    EXPECT_EQ(row(questions, 6), "Account Number: ? A-1");
    EXPECT_EQ(row(questions, 7), "Street Address:     1 MAIN ST");
    EXPECT_EQ(row(questions, 8), "Street Address #2:  SUITE 5");
    EXPECT_EQ(row(questions, 9), "");
    EXPECT_EQ(row(questions, 10), "City:               SPRINGFIELD");
    EXPECT_EQ(row(questions, 11), "");
    EXPECT_EQ(row(questions, 12), "State (Use two letter code): IL");
    EXPECT_EQ(row(questions, 13), "");
    EXPECT_EQ(row(questions, 14), "Zip Code:");

    auto r = cb.inHome(
        "{F2}1" +
        newPayee({"ACME SUPPLY", "1 MAIN ST", "SUITE 5", "SPRINGFIELD", "IL", "62701", "", "A-1"}, "2"));
    EXPECT_EQ(row(r, 4), " Name:    ACME SUPPLY");
    EXPECT_EQ(row(r, 5), " Address: 1 MAIN ST");
    EXPECT_EQ(row(r, 6), blanks(10) + "SUITE 5");
    EXPECT_EQ(row(r, 7), blanks(10) + padded("SPRINGFIELD", 20) + padded("IL", 20) + "62701");
    EXPECT_EQ(row(r, 8), "");
    EXPECT_EQ(row(r, 9), "");
    EXPECT_EQ(row(r, 10), blanks(10) + "A-1");
    EXPECT_EQ(row(r, 11), " Ledger Account Code:    2  UTILITIES");
    EXPECT_EQ(row(r, 22), blanks(10) + "Is this right (Y/N)?");
    EXPECT_EQ(cb.file("PAYEE.DAT"), "");  // nothing written before Y
}

TEST(AddPayee, YWritesTheRecordAndOffersTheNextSlot) {
    Checkbook cb;
    cb.put("LEDGER.DAT", ledger("HOUSEHOLD") + ledger("UTILITIES"));
    const Payee acme{"ACME SUPPLY", "1 MAIN ST", "SUITE 5", "SPRINGFIELD", "IL", "62701", "2", "A-1"};
    const Payee bank{"BANK", "", "", "", "", "", "", ""};
    auto r = cb.inHome("{F2}1" + newPayee(acme, "2") + "x" + "Y" + newPayee(bank, "") + "y");
    EXPECT_EQ(row(r, 1), "This will be Record #  3");
    Payee blankCode = bank;
    blankCode.code = " ";
    EXPECT_EQ(cb.file("PAYEE.DAT"), acme.bytes() + blankCode.bytes());
    // An empty name goes back to the menu.
    auto back = cb.inHome("{F2}1{Enter}");
    EXPECT_EQ(row(back, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
    EXPECT_EQ(cb.file("PAYEE.DAT").size(), 256u);
}

TEST(AddPayee, AnEmptyStreetAsksNothingMoreAndTheConfirmationShowsNothingThere) {
    Checkbook cb;
    auto r = cb.inHome("{F2}1BANK{Enter}B-5{Enter}{Enter}{Enter}");
    EXPECT_EQ(row(r, 4), " Name:    BANK");
    EXPECT_EQ(row(r, 5), " Address:");
    EXPECT_EQ(row(r, 6), "");
    EXPECT_EQ(row(r, 9), blanks(10) + "B-5");
    EXPECT_EQ(row(r, 10), " Ledger Account Code:");
    cb.inHome("{F2}1BANK{Enter}B-5{Enter}{Enter}{Enter}Y{Enter}");
    const Payee bank{"BANK", "", "", "", "", "", "", "B-5"};
    EXPECT_EQ(cb.file("PAYEE.DAT"), bank.bytes());
}

TEST(AddPayee, NAsksEverythingAgainForTheSameSlot) {
    Book b;
    const Payee wrong{"WRONG", "", "", "", "", "", "", ""};
    const Payee right{"RIGHT", "2 PINE RD", "", "OGDENVILLE", "IL", "62999", "3", "R-2"};
    auto again = b.inHome("{F2}1" + newPayee(wrong, "") + "n");
    EXPECT_EQ(row(again, 1), "This will be Record #  6");
    EXPECT_EQ(row(again, 3), "Name:");
    b.inHome("{F2}1" + newPayee(wrong, "") + "N" + newPayee(right, "3") + "Y");
    EXPECT_EQ(b.payee(6), right.bytes());
    EXPECT_EQ(b.file("PAYEE.DAT").size(), 6u * 128);
}

TEST(AddPayee, ADeletedSlotIsReused) {
    Book b;
    b.inHome("{F2}3{F9}3{Enter}{F9}{Enter}");
    EXPECT_EQ(b.payee(3), deletedPayee(b.payees[2]));
    const Payee fresh{"NEW SHOP", "", "", "", "", "", "4", ""};
    auto r = b.inHome("{F2}1");
    EXPECT_EQ(row(r, 1), "This will be Record #  3");
    b.inHome("{F2}1" + newPayee(fresh, "4") + "Y");
    EXPECT_EQ(b.payee(3), fresh.bytes());
    EXPECT_EQ(b.payee(4), b.payees[3].bytes());
}

TEST(AddPayee, TheNewPayeeShowsInThePayeeListAtOnce) {
    Book b;
    const Payee fresh{"NEW SHOP", "", "", "", "", "", "4", ""};
    auto r = b.inHome("{F2}1" + newPayee(fresh, "4") + "Y{Enter}7{F1}11-5-91{Enter}");
    EXPECT_EQ(row(r, 1).substr(0, 15), "    Payee/Payer");
    EXPECT_EQ(leftColumn(r, 9), " 6) " + padded("NEW SHOP", 30) + " 4");
}

TEST(ModifyPayee, ShowsTheNumberedScreen) {
    Book b;
    auto ask = b.inHome("{F2}2");
    EXPECT_EQ(row(ask, 1), "Modify Payee Data");
    EXPECT_EQ(row(ask, 3), "Record #");
    auto r = b.inHome("{F2}22{Enter}");
    for (int n : {1, 2, 3, 4, 6, 8, 17, 20, 21, 22, 24}) EXPECT_EQ(row(r, n), "") << n;
    EXPECT_EQ(row(r, 5), blanks(30) + "Modify Payee Data");
    EXPECT_EQ(row(r, 7), blanks(25) + "Record Number 2");
    EXPECT_EQ(row(r, 9), blanks(25) + "1) Payee:       GROCER");
    EXPECT_EQ(row(r, 10), blanks(25) + "2) Address:     5 ELM ST");
    EXPECT_EQ(row(r, 11), blanks(25) + "3) Address:     BACK DOOR");
    EXPECT_EQ(row(r, 12), blanks(25) + "4) City:        SHELBYVILLE");
    EXPECT_EQ(row(r, 13), blanks(25) + "5) State:       IL");
    EXPECT_EQ(row(r, 14), blanks(25) + "6) Zip Code:    62565");
    EXPECT_EQ(row(r, 15), blanks(25) + "7) Ledger Code: 1   HOUSEHOLD");
    EXPECT_EQ(row(r, 16), blanks(25) + "8) Account Num:");
    EXPECT_EQ(row(r, 18), blanks(25) + "{A} ══> ANOTHER Payee");
    EXPECT_EQ(row(r, 19), blanks(25) + "{P} ══> PREVIOUS MENU");
    EXPECT_EQ(row(r, 23), stars);
    EXPECT_EQ(row(r, 25), " Press a key:");
    testing_support::expectGolden("checkbook_modify_payee", screenText(r.screen));
}

TEST(ModifyPayee, EachItemIsWrittenAtOnce) {
    struct Case {
        std::string keys;  // after the screen of payee 2 is shown
        Payee expected;
    };
    Book b;
    auto with = [&](auto change) {
        Payee p = b.payees[1];
        change(p);
        return p;
    };
    const Case cases[] = {
        {"1GREEN GROCER{Enter}", with([](Payee& p) { p.name = "GREEN GROCER"; })},
        {"2{Enter}", b.payees[1]},
        {"27 ELM ST{Enter}", with([](Payee& p) { p.street = "7 ELM ST"; })},
        {"3{Enter}", b.payees[1]},
        {"3FRONT{Enter}", with([](Payee& p) { p.street2 = "FRONT"; })},
        {"4{Enter}", b.payees[1]},
        {"4OGDENVILLE{Enter}", with([](Payee& p) { p.city = "OGDENVILLE"; })},
        {"5WI{Enter}", with([](Payee& p) { p.state = "WI"; })},
        {"653001{Enter}", with([](Payee& p) { p.zip = "53001"; })},
        {"73{Enter}", with([](Payee& p) { p.code = "3"; })},
        {"7{Enter}", b.payees[1]},
        {"8G-42{Enter}", with([](Payee& p) { p.account = "G-42"; })},
        {"8{Enter}", b.payees[1]},
    };
    for (const auto& c : cases) {
        Book book;
        auto r = book.inHome("{F2}22{Enter}" + c.keys);
        EXPECT_EQ(book.payee(2), c.expected.bytes()) << c.keys;
        EXPECT_EQ(book.payee(1), book.payees[0].bytes()) << c.keys;
        EXPECT_EQ(book.payee(3), book.payees[2].bytes()) << c.keys;
        // The screen shows the record as stored now.
        EXPECT_EQ(row(r, 9), blanks(25) + "1) Payee:       " + c.expected.name) << c.keys;
    }
}

TEST(ModifyPayee, TheNewValueIsAskedOnRow23) {
    Book b;
    auto r = b.inHome("{F2}22{Enter}4");
    EXPECT_EQ(row(r, 23).rfind(" New City: ", 0), 0u);  // over the separator
    EXPECT_TRUE(r.screen.cursorVisible);
    auto code = b.inHome("{F2}22{Enter}7");
    EXPECT_EQ(row(code, 1), "Account Codes for GROCER");
}

TEST(ModifyPayee, ANameThatSortsBelowOneSurvivesTheLedgerList) {
    Book b;
    b.inHome("{F2}22{Enter}1#1 GROCER{Enter}73{Enter}");
    Payee p = b.payees[1];
    p.name = "#1 GROCER";
    p.code = "3";
    EXPECT_EQ(b.payee(2), p.bytes());
}

TEST(ModifyPayee, FreeSlotsAreAskedAgainAndANumberBelowOneLeaves) {
    Book b;
    b.inHome("{F2}3{F9}4{Enter}{F9}{Enter}");
    for (const char* number : {"4", "6", "99999"}) {
        auto r = b.inHome(std::string("{F2}2") + number + "{Enter}");
        EXPECT_EQ(row(r, 1), "Modify Payee Data") << number;
        EXPECT_EQ(row(r, 3), "Record #") << number;
    }
    auto back = b.inHome("{F2}2{Enter}");
    EXPECT_EQ(row(back, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
    auto another = b.inHome("{F2}21{Enter}A");
    EXPECT_EQ(row(another, 3), "Record #");
    auto previous = b.inHome("{F2}21{Enter}P");
    EXPECT_EQ(row(previous, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
}

TEST(DeletePayee, F9WritesTheDeletedFormAndAsksForTheNext) {
    Book b;
    auto confirm = b.inHome("{F2}3{F9}2{Enter}");
    EXPECT_EQ(row(confirm, 1), "Deleting Record Data");
    EXPECT_EQ(row(confirm, 3), "Record # 2");
    EXPECT_EQ(row(confirm, 6), blanks(9) + "Payee: GROCER");
    EXPECT_EQ(row(confirm, 15),
              blanks(9) + "Press {F9> if this is the correct PAYEE or press {ENTER} to continue.");
    auto r = b.inHome("{F2}3{F9}2{Enter}{F9}5{Enter}9");
    EXPECT_EQ(row(r, 3), "Record #");
    EXPECT_EQ(b.payee(2), deletedPayee(b.payees[1]));
    EXPECT_EQ(b.payee(5), deletedPayee(b.payees[4]));
    EXPECT_EQ(b.payee(1), b.payees[0].bytes());
    EXPECT_EQ(b.payee(4), b.payees[3].bytes());
    // The deleted payees leave their slots empty in the pick list.
    Book fresh;
    auto list = fresh.inHome("{F2}3{F9}2{Enter}{F9}5{Enter}9{Enter}7{F1}11-5-91{Enter}");
    EXPECT_EQ(leftColumn(list, 5), " 0)");
    EXPECT_EQ(row(list, 6).substr(0, 14), " 3) GAS STATIO");
    EXPECT_EQ(leftColumn(list, 8), " 0)");
}

TEST(DeletePayee, EnterOrAnotherKeyDeletesNothing) {
    Book b;
    auto other = b.inHome("{F2}3{F9}2{Enter}x");
    EXPECT_EQ(row(other, 6), blanks(9) + "Payee: GROCER");  // asked again
    auto enter = b.inHome("{F2}3{F9}2{Enter}x{Enter}");
    EXPECT_EQ(row(enter, 1), "Deleting Record Data");
    EXPECT_EQ(row(enter, 3), "Record #");
    EXPECT_EQ(b.payee(2), b.payees[1].bytes());
    // Declining the warning: back to the menu, no record number asked.
    auto declined = b.inHome("{F2}3{Enter}");
    EXPECT_EQ(row(declined, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
    EXPECT_EQ(row(declined, 25), " Press a key:");
    auto free = b.inHome("{F2}3{F9}7{Enter}");
    EXPECT_EQ(row(free, 3), "Record #");
}

TEST(AddLedger, NamesAreAddedIntoFreeSlots) {
    Book b;
    auto ask = b.inHome("{F2}4");
    EXPECT_EQ(row(ask, 1), "This will be Record #  5");
    EXPECT_EQ(row(ask, 3), "Ledger Name:");
    auto confirm = b.inHome("{F2}4TRAVEL{Enter}");
    EXPECT_EQ(row(confirm, 20), blanks(10) + "TRAVEL");
    EXPECT_EQ(row(confirm, 22), blanks(10) + "Is this right (Y/N)?");
    // N asks again on the line under the question; another key asks the question again.
    auto again = b.inHome("{F2}4TRAVEL{Enter}N");
    EXPECT_EQ(row(again, 23), "Ledger Name:");
    b.inHome("{F2}4TRAVEL{Enter}NTRIPS{Enter}xY"
             "GIFTS{Enter}y{Enter}");
    // A slot read past the end of the file keeps the zero bytes of its filler.
    EXPECT_EQ(b.account(5), padded("TRIPS", 30) + std::string(34, '\0'));
    EXPECT_EQ(b.account(6), padded("GIFTS", 30) + std::string(34, '\0'));
    EXPECT_EQ(b.file("LEDGER.DAT").size(), 6u * 64);
    EXPECT_EQ(b.account(4), ledger("SALARY"));
}

TEST(AddLedger, ADeletedAccountsSlotAndCodeAreReusedAndShowInTheListAtOnce) {
    Book b;
    b.inHome("{F2}6{F9}2{Enter}{F9}{Enter}");
    EXPECT_EQ(b.account(2), fifteens(30) + blanks(34));
    auto list = b.inHome("{F2}5");
    EXPECT_EQ(leftColumn(list, 6), " 0)");
    auto r = b.inHome("{F2}4");
    EXPECT_EQ(row(r, 1), "This will be Record #  2");
    b.inHome("{F2}4POWER{Enter}Y{Enter}");
    EXPECT_EQ(b.account(2), padded("POWER", 30) + blanks(34));
    auto shown = b.inHome("{F2}5");
    EXPECT_EQ(row(shown, 6).substr(0, 9), " 2) POWER");
}

TEST(ModifyLedger, RenamesTheChosenAccount) {
    Book b;
    auto r = b.inHome("{F2}52{Enter}");
    for (int n : {1, 2, 3, 5, 7, 9}) EXPECT_EQ(row(r, n), "") << n;
    EXPECT_EQ(row(r, 4), blanks(30) + "MODIFY Ledger Data");
    EXPECT_EQ(row(r, 6), blanks(33) + "Record Number 2");
    EXPECT_EQ(row(r, 8), blanks(30) + "1) Ledger:      UTILITIES");
    EXPECT_EQ(row(r, 10), blanks(30) + "2) ANOTHER Ledger");
    EXPECT_EQ(row(r, 11), blanks(30) + "3) PREVIOUS MENU");
    EXPECT_EQ(row(r, 23), stars);
    auto asked = b.inHome("{F2}52{Enter}1");
    EXPECT_EQ(row(asked, 25), " Press a key: New Ledger Name:");
    auto renamed = b.inHome("{F2}52{Enter}1POWER{Enter}");
    EXPECT_EQ(row(renamed, 8), blanks(30) + "1) Ledger:      POWER");
    EXPECT_EQ(b.account(2), ledger("POWER"));
    // An empty answer stores a blank name, still an account.
    b.inHome("{F2}53{Enter}1{Enter}");
    EXPECT_EQ(b.account(3), ledger(""));
    auto list = b.inHome("{F2}53{Enter}3"
                         "5");
    EXPECT_EQ(row(list, 6).substr(0, 9), " 2) POWER");
    EXPECT_EQ(leftColumn(list, 7), " 3)");
    auto back = b.inHome("{F2}52{Enter}3");
    EXPECT_EQ(row(back, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
    auto another = b.inHome("{F2}52{Enter}2");
    EXPECT_EQ(row(another, 1), "Account Codes for Accounts");
    auto none = b.inHome("{F2}5{Enter}");
    EXPECT_EQ(row(none, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
}

TEST(DeleteLedger, F9DeletesAndAnyOtherKeyAsksAgain) {
    Book b;
    auto confirm = b.inHome("{F2}6{F9}3{Enter}");
    EXPECT_EQ(row(confirm, 1), "Deleting Record Data");
    EXPECT_EQ(row(confirm, 6), blanks(9) + "Ledger: AUTO");
    EXPECT_EQ(row(confirm, 15),
              blanks(9) + "Press {F9> if this is the correct LEDGER or press {ENTER} to continue.");
    auto kept = b.inHome("{F2}6{F9}3{Enter}x");
    EXPECT_EQ(row(kept, 3), "Record #");
    EXPECT_EQ(b.account(3), ledger("AUTO"));
    b.inHome("{F2}6{F9}3{Enter}9{Enter}");
    EXPECT_EQ(b.account(3), fifteens(30) + blanks(34));
    EXPECT_EQ(b.account(4), ledger("SALARY"));
    auto free = b.inHome("{F2}6{F9}3{Enter}");
    EXPECT_EQ(row(free, 3), "Record #");
    auto declined = b.inHome("{F2}6x");
    EXPECT_EQ(row(declined, 4), blanks(22) + "<<< Update Payee/Payer Data Menu >>>");
}
