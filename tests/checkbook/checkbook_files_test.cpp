// The checkbook manager's record layouts, deleted forms and tables, byte for byte.
#include <gtest/gtest.h>

#include "checkbook/book/records.h"
#include "conlib/bsf.h"
#include "conlib/console.h"
#include "conlib/files.h"
#include "tests/support.h"

using namespace conlib;
using namespace checkbook;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

std::string bsf(float v) {
    char b[4];
    encodeSingleRaw(v, b);
    return std::string(b, 4);
}

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

std::string payeeRecord(const std::string& name, const std::string& code = "") {
    return padded(name, 30) + padded("1 MAIN ST", 25) + padded("", 25) + padded("SPRINGFIELD", 15) + "IL" +
           padded("62701", 10) + padded(code, 3) + padded("ACCT-9", 18);
}

class CheckbookFiles : public testing_support::LibraryTest {
protected:
    CheckbookState st;
    void SetUp() override {
        LibraryTest::SetUp();
        st.checkbookFileName = "A:HOME";
    }
};

}  // namespace

TEST_F(CheckbookFiles, WriteTransactionFillsTheRecordExactly) {
    openCheckbookFile(st);
    Transaction& t = st.transaction;
    t.number = "101";
    t.payee = "CITY WATER";
    t.purpose = "MARCH BILL";
    t.ledgerCode = "7";
    t.checkAmount = 12.5f;
    t.depositAmount = 0;
    writeTransaction(st);
    putRecord(checkbookChannel, 1);
    std::string expected = padded("101", 5) + padded("CITY WATER", 45) + padded("MARCH BILL", 25) +
                           bsf(12.5f) + "  " + bsf(0) + "  " + " " + "7 " + "03-15-1991" + " " +
                           std::string(27, '\0');
    EXPECT_EQ(readFile(dir.file("HOME")), expected);
    EXPECT_EQ(bsf(12.5f), std::string("\x00\x00\x48\x84", 4));
    getRecord(checkbookChannel, 1);
    EXPECT_EQ(readMoney(transactionFields().checkAmount), 12.5f);
}

TEST_F(CheckbookFiles, DeletedFormsAreTheMarkedBytes) {
    openCheckbookFile(st);
    fillDeletedTransaction();
    putRecord(checkbookChannel, 1);
    std::string f15 = "\x0F";
    auto fifteens = [](int n) { return std::string(static_cast<std::size_t>(n), '\x0F'); };
    EXPECT_EQ(readFile(dir.file("HOME")), "00000" + padded("DELETED", 45) + fifteens(25) + bsf(0) + "  " +
                                              bsf(0) + "  " + "9" + fifteens(2) + fifteens(10) + f15 +
                                              fifteens(6) + std::string(21, ' '));

    openPayeeFile();
    getRecord(payeeChannel, 1);
    setField(payeeFields().accountNumber, "KEPT");
    fillDeletedPayee();
    putRecord(payeeChannel, 1);
    EXPECT_EQ(readFile(dir.file("PAYEE.DAT")), fifteens(30) + fifteens(25) + fifteens(25) + fifteens(15) +
                                                   fifteens(2) + fifteens(5) + "     " + f15 + "  " +
                                                   padded("KEPT", 18));
    openLedgerFile();
    fillDeletedLedger();
    putRecord(ledgerChannel, 2);
    EXPECT_EQ(readFile(dir.file("LEDGER.DAT")), std::string(64, '\0') + fifteens(30) + std::string(34, '\0'));
}

TEST_F(CheckbookFiles, LoadTablesKeepsRecordNumbersAcrossDeletedRecords) {
    std::string deletedPayee = std::string(30, '\x0F') + std::string(98, ' ');
    writeFile(dir.file("PAYEE.DAT"), payeeRecord("ACME", "123") + deletedPayee + payeeRecord("BAKER"));
    writeFile(dir.file("LEDGER.DAT"),
              padded("FOOD", 64) + std::string(30, '\x0F') + std::string(34, ' ') + padded("RENT", 64));
    loadTables(st);
    EXPECT_EQ(st.payees.entries[1].name, padded("ACME", 30));
    EXPECT_EQ(st.payees.entries[1].ledgerCode, "123");
    EXPECT_EQ(st.payees.entries[1].accountNumber, padded("ACCT-9", 18));
    EXPECT_EQ(st.payees.entries[2].name, "");
    EXPECT_EQ(st.payees.entries[3].name, padded("BAKER", 30));
    EXPECT_EQ(st.payees.entries[3].recordNumber, 3);
    EXPECT_EQ(st.payees.highest, 3);
    EXPECT_EQ(st.ledgers.entries[1].name, padded("FOOD", 30));
    EXPECT_EQ(st.ledgers.entries[2].name, "");
    EXPECT_EQ(st.ledgers.entries[3].name, padded("RENT", 30));
    EXPECT_EQ(st.ledgers.highest, 3);
}

TEST_F(CheckbookFiles, LoadTablesStopsAtTheCapacityOfEachTable) {
    std::string payees, ledgers;
    for (int k = 1; k <= 101; ++k) payees += payeeRecord("P" + std::to_string(k));
    for (int k = 1; k <= 502; ++k) ledgers += padded("L" + std::to_string(k), 64);
    writeFile(dir.file("PAYEE.DAT"), payees);
    writeFile(dir.file("LEDGER.DAT"), ledgers);
    loadTables(st);
    EXPECT_EQ(st.payees.highest, 100);
    EXPECT_EQ(st.payees.entries[100].name, padded("P100", 30));
    EXPECT_EQ(st.ledgers.highest, 500);
    EXPECT_EQ(st.ledgers.entries[500].name, padded("L500", 30));
}

TEST_F(CheckbookFiles, ReloadingEmptiesWhatAnEarlierLoadFilled) {
    writeFile(dir.file("PAYEE.DAT"), payeeRecord("ACME") + payeeRecord("BAKER"));
    loadTables(st);
    closeAllFiles();
    writeFile(dir.file("PAYEE.DAT"), payeeRecord("ACME"));
    loadTables(st);
    EXPECT_EQ(st.payees.entries[2].name, "");
    EXPECT_EQ(st.payees.highest, 1);
}

TEST_F(CheckbookFiles, TheFirstFreeSlotFollowsTheLastLiveOrDeletedRecord) {
    EXPECT_EQ(findFirstFreeSlot(st), 1);  // a new, empty checkbook
    openCheckbookFile(st);
    for (int n = 1; n <= 5; ++n) {
        st.transaction.payee = "PAYEE " + std::to_string(n);
        writeTransaction(st);
        putRecord(checkbookChannel, static_cast<float>(n));
    }
    fillDeletedTransaction();
    putRecord(checkbookChannel, 3);
    EXPECT_EQ(findFirstFreeSlot(st), 6);
    // A slot whose payee is all bytes of 15 counts as empty too.
    getRecord(checkbookChannel, 4);
    setFieldBytes(transactionFields().payee, std::string(45, '\x0F'));
    putRecord(checkbookChannel, 4);
    EXPECT_EQ(findFirstFreeSlot(st), 4);
}

TEST(CheckbookEmptyRules, PayeeAndNumberFields) {
    EXPECT_TRUE(isEmptyPayee(std::string(45, '\0')));
    EXPECT_TRUE(isEmptyPayee(std::string(45, '\x0F')));
    EXPECT_FALSE(isEmptyPayee(padded("DELETED", 45)));
    EXPECT_FALSE(isEmptyPayee(std::string(44, '\0') + "X"));
    EXPECT_TRUE(isEmptyNumber(std::string(5, '\0')));
    EXPECT_FALSE(isEmptyNumber("00000"));
}
