// The ledger-code and payee pick lists: pages of 38 slots in two columns, paging on an empty
// answer, choice by number or by name.
#include <gtest/gtest.h>

#include "checkbook/screens/pick_lists.h"
#include "conlib/console.h"
#include "conlib/runtime.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook;
using checkbook_records::padded;

namespace {

class PickLists : public testing_support::LibraryTest {
protected:
    CheckbookState st;
    std::string row(int r) const { return screen().rowText(r); }

    void accounts(int n) {
        for (int k = 1; k <= n; ++k) st.ledgers.entries[k] = {padded("ACCOUNT " + std::to_string(k), 30), k};
        st.ledgers.highest = n;
    }
    void payees(int n) {
        for (int k = 1; k <= n; ++k) st.payees.entries[k] = payee(k);
        st.payees.highest = n;
    }
    static PayeeEntry payee(int k) {
        std::string s = std::to_string(k);
        return {padded("PAYEE " + s, 30),
                padded(s + " MAIN ST", 25),
                padded("SUITE " + s, 25),
                padded("CITY " + s, 15),
                "IL",
                padded("6270" + s, 10),
                padded(std::to_string(k % 40), 3),
                padded("ACCT " + s, 18),
                k};
    }
    // Runs a list with keys and expects it to stop waiting for more (the screen as it waits).
    template <class List>
    void waitingAfter(const std::string& keys, List list) {
        typeKeys(keys);
        EXPECT_THROW(list(), ProgramEnd);
    }
};

// A slot of the ledger list as shown: "##) &".
std::string ledgerSlot(int code, const std::string& name) {
    std::string n = std::to_string(code);
    return (n.size() < 2 ? " " + n : n) + ") " + name;
}

// A slot of the payee list of payees(n) as shown: "##) & &".
std::string payeeSlot(int k) {
    std::string n = std::to_string(k);
    return (n.size() < 2 ? " " + n : n) + ") " + padded("PAYEE " + n, 30) + " " +
           padded(std::to_string(k % 40), 3);
}

// Both columns of a row: the left slot fills up to column 39.
std::string twoColumns(const std::string& left, const std::string& right) {
    std::string r = padded(left, 39) + right;
    return r.erase(r.find_last_not_of(' ') + 1);
}

}  // namespace

TEST_F(PickLists, LedgerListShowsThirtyEightCodesAndPagesOnAnEmptyAnswer) {
    accounts(40);
    waitingAfter("", [&] { pickLedgerCode(st, "CITY WATER"); });
    EXPECT_EQ(row(1), "Account Codes for CITY WATER");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), twoColumns("Code  Expenses", " Code  Expenses"));
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(row(5), twoColumns(ledgerSlot(1, padded("ACCOUNT 1", 30)), ledgerSlot(20, "ACCOUNT 20")));
    EXPECT_EQ(row(23), twoColumns(ledgerSlot(19, padded("ACCOUNT 19", 30)), ledgerSlot(38, "ACCOUNT 38")));
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "Ledger Account Code:");

    waitingAfter("{Enter}", [&] { pickLedgerCode(st, "CITY WATER"); });
    EXPECT_EQ(row(5), twoColumns(ledgerSlot(39, padded("ACCOUNT 39", 30)), " 0)"));
    EXPECT_EQ(row(6), twoColumns(ledgerSlot(40, padded("ACCOUNT 40", 30)), " 0)"));
    EXPECT_EQ(row(7), twoColumns(" 0) ", " 0)"));
    EXPECT_EQ(row(23), twoColumns(" 0) ", " 0)"));

    typeKeys("{Enter}{Enter}");
    EXPECT_EQ(pickLedgerCode(st, "CITY WATER"), " ");
}

TEST_F(PickLists, LedgerListOfOnePageGivesABlankForAnEmptyAnswerAtOnce) {
    accounts(10);
    typeKeys("{Enter}");
    EXPECT_EQ(pickLedgerCode(st, "Accounts"), " ");
}

TEST_F(PickLists, ATypedCodeIsReturnedAsTypedOnAnyPage) {
    accounts(40);
    struct Case {
        const char* keys;
        const char* code;
    };
    const Case cases[] = {{"7{Enter}", "7"},
                          {"{Enter}7{Enter}", "7"},
                          {"99{Enter}", "99"},  // no such account: returned all the same
                          {"123{Enter}", "123"}};
    for (const auto& c : cases) {
        typeKeys(c.keys);
        EXPECT_EQ(pickLedgerCode(st, "Accounts"), c.code) << c.keys;
    }
}

TEST_F(PickLists, ACodeBeginningWithZeroCountsAsNoneLikeAnEmptyAnswer) {
    // On an early page it shows the next page; on the last it gives the blank.
    accounts(40);
    for (const char* keys : {"0{Enter}", "05{Enter}", "\" 7\"{Enter}"}) {
        waitingAfter(keys, [&] { pickLedgerCode(st, "Accounts"); });
        EXPECT_EQ(row(5).substr(0, 14), "39) ACCOUNT 39") << keys;
    }
    typeKeys("{Enter}05{Enter}");
    EXPECT_EQ(pickLedgerCode(st, "Accounts"), " ");
}

TEST_F(PickLists, ABlankAnswerOnAnEarlyPageShowsTheNextPage) {
    payees(50);
    waitingAfter("\"   \"{Enter}", [&] { pickPayee(st); });
    EXPECT_EQ(row(4), twoColumns(payeeSlot(39), " 0)"));
}

TEST_F(PickLists, AnEmptyPayeeTitlesTheLedgerListAccountsAndLeavesThePayeeEmpty) {
    accounts(3);
    st.transaction.payee = "";
    waitingAfter("", [&] { pickLedgerCode(st, ledgerListTitle(st.transaction.payee)); });
    EXPECT_EQ(row(1), "Account Codes for Accounts");
    EXPECT_EQ(st.transaction.payee, "");
    EXPECT_EQ(ledgerListTitle("   "), "Accounts");
    EXPECT_EQ(ledgerListTitle("CITY WATER"), "CITY WATER");
}

TEST_F(PickLists, AFullLedgerTablePagesPastItsCapacityWithEmptySlots) {
    accounts(500);
    std::string pages;
    for (int p = 0; p < 13; ++p) pages += "{Enter}";
    // The fourteenth page holds codes 495 to 532; the table ends at 500.
    waitingAfter(pages, [&] { pickLedgerCode(st, "Accounts"); });
    EXPECT_EQ(row(5), twoColumns("495) " + padded("ACCOUNT 495", 30), " 0)"));
    EXPECT_EQ(row(10), twoColumns("500) " + padded("ACCOUNT 500", 30), " 0)"));
    EXPECT_EQ(row(11), twoColumns(" 0) ", " 0)"));
    typeKeys(pages + "{Enter}");
    EXPECT_EQ(pickLedgerCode(st, "Accounts"), " ");
}

TEST_F(PickLists, PayeeListShowsNumbersNamesAndCodesWithoutClearingTheFirstPage) {
    payees(50);
    placeCursor(25, 55, 0);
    printText("Date: MARCH 15, 1991", Sep::RunOn);
    waitingAfter("", [&] { pickPayee(st); });
    EXPECT_EQ(row(1), padded("    Payee/Payer ", 40) + "    Payee/Payer");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), twoColumns(payeeSlot(1), payeeSlot(20)));
    EXPECT_EQ(row(22), twoColumns(payeeSlot(19), payeeSlot(38)));
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), "Payable To/From:");
    EXPECT_EQ(row(25), std::string(54, ' ') + "Date: MARCH 15, 1991");

    // The second page is drawn on a cleared screen.
    waitingAfter("{Enter}", [&] { pickPayee(st); });
    EXPECT_EQ(row(1), padded("    Payee/Payer ", 40) + "    Payee/Payer");
    EXPECT_EQ(row(4), twoColumns(payeeSlot(39), " 0)"));
    EXPECT_EQ(row(15), twoColumns(payeeSlot(50), " 0)"));
    EXPECT_EQ(row(16), twoColumns(" 0)  ", " 0)"));
    EXPECT_EQ(row(25), "");
}

TEST_F(PickLists, APayeeNumberCopiesNameAddressAndDefaultCode) {
    payees(50);
    struct Case {
        const char* keys;
        int payee;
    };
    const Case cases[] = {{"{Enter}45{Enter}", 45}, {"7{Enter}", 7},    {"\" 3 \"{Enter}", 3},
                          {"2.9{Enter}", 2},        {"1E1{Enter}", 10}, {"0012{Enter}", 12}};
    for (const auto& c : cases) {
        typeKeys(c.keys);
        pickPayee(st);
        const PayeeEntry e = payee(c.payee);
        const Transaction& t = st.transaction;
        EXPECT_EQ(t.payee, e.name) << c.keys;
        EXPECT_EQ(t.street, e.street) << c.keys;
        EXPECT_EQ(t.street2, e.street2) << c.keys;
        EXPECT_EQ(t.city, e.city) << c.keys;
        EXPECT_EQ(t.state, e.state) << c.keys;
        EXPECT_EQ(t.zip, e.zip) << c.keys;
        EXPECT_EQ(t.accountNumber, e.accountNumber) << c.keys;
        EXPECT_EQ(t.ledgerCode, e.ledgerCode) << c.keys;
    }
}

TEST_F(PickLists, ANameIsKeptAsTypedWithNoAddressAndTheCodeUnchanged) {
    payees(5);
    st.transaction.ledgerCode = "7";
    st.transaction.street = "OLD STREET";
    typeKeys("ACME HARDWARE{Enter}");
    pickPayee(st);
    EXPECT_EQ(st.transaction.payee, "ACME HARDWARE");
    EXPECT_EQ(st.transaction.street, "");
    EXPECT_EQ(st.transaction.ledgerCode, "7");
}

TEST_F(PickLists, AnAnswerThatIsNotANumberIsAName) {
    payees(50);
    for (const char* name : {"3M COMPANY", "007 AGENCY", "3 BLUE", "#", "-", "1ST CHOICE"}) {
        st.transaction.ledgerCode = "7";
        typeKeys(std::string(name) + "{Enter}");
        pickPayee(st);
        EXPECT_EQ(st.transaction.payee, name);
        EXPECT_EQ(st.transaction.street, "") << name;
        EXPECT_EQ(st.transaction.ledgerCode, "7") << name;
    }
}

TEST_F(PickLists, ANumberThatNamesNoPayeeGivesAnEmptyPayeeAddressAndCode) {
    payees(5);
    st.payees.entries[2] = PayeeEntry{};  // deleted
    const char* answers[] = {"0{Enter}",  "2{Enter}",   "6{Enter}",           "101{Enter}", "150{Enter}",
                             "-1{Enter}", "1E9{Enter}", "99999999999{Enter}", "{Enter}"};
    for (const char* keys : answers) {
        st.transaction.ledgerCode = "7";
        typeKeys(keys);
        pickPayee(st);
        EXPECT_EQ(st.transaction.payee, "") << keys;
        EXPECT_EQ(st.transaction.street, "") << keys;
        EXPECT_EQ(st.transaction.accountNumber, "") << keys;
        EXPECT_EQ(st.transaction.ledgerCode, "") << keys;
    }
}

TEST_F(PickLists, AFullPayeeTableShowsItsLastPageAndAnEmptyAnswerThereChoosesNobody) {
    payees(100);
    waitingAfter("{Enter}{Enter}", [&] { pickPayee(st); });
    EXPECT_EQ(row(4), twoColumns(payeeSlot(77), payeeSlot(96)));
    EXPECT_EQ(row(8), twoColumns(payeeSlot(81), payeeSlot(100)));
    EXPECT_EQ(row(9), twoColumns(payeeSlot(82), " 0)"));
    EXPECT_EQ(row(22), twoColumns(payeeSlot(95), " 0)"));
    typeKeys("{Enter}{Enter}{Enter}");
    pickPayee(st);
    EXPECT_EQ(st.transaction.payee, "");
    EXPECT_EQ(st.transaction.ledgerCode, "");
}

TEST_F(PickLists, LedgerNameOfACode) {
    accounts(12);
    EXPECT_EQ(ledgerName(st, "7 "), padded("ACCOUNT 7", 30));
    EXPECT_EQ(ledgerName(st, "12"), padded("ACCOUNT 12", 30));
    EXPECT_EQ(ledgerName(st, "  "), "");
    EXPECT_EQ(ledgerName(st, "13"), "");
    EXPECT_EQ(ledgerName(st, "600"), "");
    EXPECT_EQ(ledgerName(st, "\x0F\x0F"), "");
}

TEST(NoCodeChosen, AnAnswerSortingBelowOneChoosesNoAccount) {
    struct Case {
        const char* answer;
        bool none;
    };
    const Case cases[] = {{"", true},   {" ", true},  {"0", true},  {"05", true},  {"-3", true},
                          {" 7", true}, {"1", false}, {"7", false}, {"99", false}, {"A", false}};
    for (const auto& c : cases) EXPECT_EQ(noCodeChosen(c.answer), c.none) << c.answer;
}
