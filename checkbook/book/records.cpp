/*
 * Opens the data files on their fixed channels, lays named fields over each channel's record
 * buffer, and converts between those buffers and the in-memory state. An open function has to run
 * before the matching layout is used, since the layouts are shared variables set only at opening.
 * The read and fill functions work on the buffer alone, so a caller gets a record first and puts
 * it back itself. The free, deleted and live forms of a record are told apart here by their bytes,
 * and loadTables and the slot searches rest on those tests.
 */
#include "checkbook/book/records.h"

#include <algorithm>
#include <vector>

#include "checkbook/book/transaction_record.h"
#include "conlib/bsf.h"
#include "conlib/console.h"

namespace checkbook {

using namespace conlib;

namespace {

// DRIVE.DAT and the checkbook share channel 1, so of these first two layouts only the one laid by
// the latest open matches what the channel holds.
SettingsFields settingsLayout;
TransactionFields transactionLayout;
PayeeFields payeeLayout;
LedgerFields ledgerLayout;

}  // namespace

const SettingsFields& settingsFields() { return settingsLayout; }
const TransactionFields& transactionFields() { return transactionLayout; }
const PayeeFields& payeeFields() { return payeeLayout; }
const LedgerFields& ledgerFields() { return ledgerLayout; }

namespace {

// The layouts laid over the files just opened on their channels.
void laySettingsFields() {
    // The widths add up to the 16-byte record.
    auto f = defineFields(checkbookChannel, {4, 12});
    settingsLayout = {f[0], f[1]};
}

void layTransactionFields() {
    auto f = defineFields(checkbookChannel,
                          std::vector<int>(transactionFieldWidths.begin(), transactionFieldWidths.end()));
    transactionLayout = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
}

void layLedgerFields() {
    auto f = defineFields(ledgerChannel, {30, 34});
    ledgerLayout = {f[0], f[1]};
}

// Opens a file for reading on its channel (closing what the channel held) with open, and lays
// its fields: 0 or the error number.
int openForReading(int channel, std::string_view name, int recordLength, void (*layFields)(),
                   int (*open)(int, std::string_view, int) = openRecordFileForReading) {
    // The channel is closed even when the open then fails, and in that case the layout keeps its
    // former fields, so a caller must test the result before reading any.
    closeFile(channel);
    if (int err = open(channel, name, recordLength)) return err;
    layFields();
    return 0;
}

}  // namespace

void openSettingsFile() {
    // Ledger and payee files are closed here as well and must be reopened before their tables are
    // read again.
    closeAllFiles();
    openRecordFile(checkbookChannel, "DRIVE.DAT", 16);
    laySettingsFields();
}

void openCheckbookFile(const CheckbookState& st) {
    closeFile(checkbookChannel);
    openRecordFile(checkbookChannel, st.checkbookFileName, transactionRecordLength);
    layTransactionFields();
}

void openLedgerFile() {
    closeFile(ledgerChannel);
    openRecordFile(ledgerChannel, "LEDGER.DAT", 64);
    layLedgerFields();
}

int openSettingsFileForReading() {
    return openForReading(checkbookChannel, "DRIVE.DAT", 16, laySettingsFields, openRecordFileUnlocked);
}

int openCheckbookFileForReading(std::string_view fileName) {
    return openForReading(checkbookChannel, fileName, transactionRecordLength, layTransactionFields);
}

int openLedgerFileForReading() {
    return openForReading(ledgerChannel, "LEDGER.DAT", 64, layLedgerFields, openRecordFileUnlocked);
}

void openPayeeFile() {
    closeFile(payeeChannel);
    openRecordFile(payeeChannel, "PAYEE.DAT", 128);
    // The eight widths add up to the record length of 128, and their order must match the members
    // of PayeeFields.
    auto f = defineFields(payeeChannel, {30, 25, 25, 15, 2, 10, 3, 18});
    payeeLayout = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
}

// This is text order, not numeric order: "10" does not sort below "1", but "05" does.
bool sortsBelow(std::string_view text, std::string_view bound) { return text < bound; }

bool notReturned(std::string_view outCode) { return sortsBelow(outCode, "1"); }

bool allBytes(std::string_view text, unsigned char value) {
    // An empty text gives true for any value, so an empty field counts as both zero bytes and
    // bytes of 15.
    return std::all_of(text.begin(), text.end(),
                       [value](char c) { return static_cast<unsigned char>(c) == value; });
}

bool isEmptyPayee(std::string_view payee) { return allBytes(payee, 0) || allBytes(payee, 15); }
bool isEmptyNumber(std::string_view number) { return allBytes(number, 0) || allBytes(number, 15); }

bool isFreeName(std::string_view name) { return allBytes(name, 0) || allBytes(name, 15); }

int findFreeSlot(int channel, const Field& name) {
    // The search ends because a record past the end of the file reads as free. It starts at the
    // channel's current position, so a caller that wants the lowest free slot must begin with a
    // freshly opened file.
    for (;;) {
        getRecord(channel);
        if (isFreeName(fieldText(name))) return lastRecordNumber(channel);
    }
}

bool readNamedSlot(int channel, const Field& name, float recordNumber) {
    // Record numbers run to 32767; a larger one is past the end of every file.
    if (!(recordNumber < 32768)) return false;
    getRecord(channel, recordNumber);
    return !isFreeName(fieldText(name));
}

float readMoney(const Field& field) { return decodeSingle(fieldView(field).substr(0, 4)); }

// A single cannot hold most cent amounts exactly: 100.10 is kept as about 100.099998, and summing
// such values would drift, so each is brought to its cent first.
Cents readCents(const Field& field) { return nearestCent(readMoney(field)); }

Cents transactionAmount() {
    const TransactionFields& f = transactionLayout;
    return readCents(f.depositAmount) - readCents(f.checkAmount);
}

// Four bytes of the single and two blanks fill the 6-byte field exactly.
void writeMoney(const Field& field, float amount) { setFieldBytes(field, encodeSingle(amount) + "  "); }

void clearTransaction(CheckbookState& st) { st.transaction = Transaction{}; }

std::string fieldPart(std::string_view text, int width) {
    return std::string(text.substr(0, static_cast<std::size_t>(width)));
}

void writeTransaction(const CheckbookState& st) { writeTransaction(st, systemDate()); }

// The filler is not set, so it keeps the bytes the buffer already held.
void writeTransaction(const CheckbookState& st, std::string_view date) {
    const Transaction& t = st.transaction;
    const TransactionFields& f = transactionLayout;
    setField(f.payee, t.payee);
    setField(f.number, t.number);
    setField(f.purpose, t.purpose);
    setField(f.ledgerCode, t.ledgerCode);
    writeMoney(f.checkAmount, t.checkAmount);
    writeMoney(f.depositAmount, t.depositAmount);
    // A blank out code sorts below "1", so notReturned counts the transaction as outstanding.
    setField(f.outCode, t.outCode.empty() ? " " : t.outCode);
    // A blank also keeps the record from matching the deleted form, whose reserved byte is 15.
    setField(f.reserved, t.reserved.empty() ? " " : t.reserved);
    setField(f.date, date);
}

namespace {

// The bytes of each field of a deleted transaction (a field's width exactly), and whether the
// field is one of the marks that tell a deleted record: the payee, the amounts and the codes.
// The others (number, purpose, ledger code, date, filler) may differ in a deleted record that
// another writer made, or whose date was changed afterwards.
struct DeletedField {
    // A pointer to member rather than a Field, so the table built once still follows
    // transactionLayout after the file is reopened.
    Field TransactionFields::*field;
    std::string bytes;
    bool mark;
};

const std::vector<DeletedField>& deletedTransactionForm() {
    static const std::vector<DeletedField> form = [] {
        auto fifteens = [](std::size_t n) { return std::string(n, '\x0F'); };
        const std::string noMoney = encodeSingle(0) + "  ";
        // Each text has its field's full width: "DELETED" and 38 blanks make the payee's 45 bytes.
        // Because that payee is neither all zero nor all 15, a deleted transaction does not end a
        // scan for the first empty slot.
        return std::vector<DeletedField>{
            {&TransactionFields::number, "00000", false},
            {&TransactionFields::payee, "DELETED" + std::string(38, ' '), true},
            {&TransactionFields::purpose, fifteens(25), false},
            {&TransactionFields::checkAmount, noMoney, true},
            {&TransactionFields::depositAmount, noMoney, true},
            {&TransactionFields::outCode, "9", true},
            {&TransactionFields::reserved, fifteens(1), true},
            {&TransactionFields::ledgerCode, fifteens(2), false},
            {&TransactionFields::date, fifteens(10), false},
            {&TransactionFields::filler, fifteens(6) + std::string(21, ' '), false},
        };
    }();
    return form;
}

}  // namespace

void fillDeletedTransaction() {
    for (const DeletedField& d : deletedTransactionForm()) setFieldBytes(transactionLayout.*d.field, d.bytes);
}

bool isDeletedTransaction() {
    const std::vector<DeletedField>& form = deletedTransactionForm();
    // All the marks must match together; a payee of "DELETED" with a nonzero amount is still a
    // transaction.
    return std::all_of(form.begin(), form.end(), [](const DeletedField& d) {
        return !d.mark || fieldView(transactionLayout.*d.field) == d.bytes;
    });
}

void fillDeletedPayee() {
    const PayeeFields& f = payeeLayout;
    auto fifteens = [](int n) { return std::string(static_cast<std::size_t>(n), '\x0F'); };
    // These 30 bytes are what isFreeName looks for, so the slot can be reused. The account number
    // is not touched.
    setFieldBytes(f.name, fifteens(30));
    setFieldBytes(f.street, fifteens(25));
    setFieldBytes(f.street2, fifteens(25));
    setFieldBytes(f.city, fifteens(15));
    setFieldBytes(f.state, fifteens(2));
    setFieldBytes(f.zip, fifteens(5) + "     ");
    setFieldBytes(f.ledgerCode, fifteens(1) + "  ");
}

void fillDeletedLedger() { setFieldBytes(ledgerLayout.name, std::string(30, '\x0F')); }

LedgerTable readLedgerTable() {
    LedgerTable ledgers;
    // Codes above the table's 500 are never loaded; stopping there also keeps a huge or
    // damaged file from being read to its end.
    for (int k = 1; k <= ledgerCapacity; ++k) {
        getRecord(ledgerChannel);
        std::string name = fieldText(ledgerLayout.name);
        // A deleted record is skipped but its number stays used, so codes keep matching record
        // numbers. With 1 live, 2 deleted, 3 live and 4 never written, entries 1 and 3 are filled
        // and highest is 3.
        if (allBytes(name, 15)) continue;
        if (allBytes(name, 0)) break;
        ledgers.entries[k] = {name, k};
        ledgers.highest = k;
    }
    return ledgers;
}

void loadTables(CheckbookState& st) {
    // Both tables are emptied before the files are opened, so entries from an earlier load cannot
    // remain if loading stops early.
    st.ledgers = LedgerTable{};
    st.payees = PayeeTable{};
    openLedgerFile();
    openPayeeFile();
    st.ledgers = readLedgerTable();
    for (int k = 1; k <= payeeCapacity; ++k) {
        getRecord(payeeChannel);
        const PayeeFields& f = payeeLayout;
        std::string name = fieldText(f.name);
        // Same rule as for the ledger: 15s leave a gap, zero bytes end the table.
        if (allBytes(name, 15)) continue;
        if (allBytes(name, 0)) break;
        st.payees.entries[k] = {name,
                                fieldText(f.street),
                                fieldText(f.street2),
                                fieldText(f.city),
                                fieldText(f.state),
                                fieldText(f.zip),
                                fieldText(f.ledgerCode),
                                fieldText(f.accountNumber),
                                k};
        st.payees.highest = k;
    }
}

int findFirstFreeSlot(const CheckbookState& st) {
    // Reopening sets the sequential reads below back to record 1, and drops whatever record the
    // buffer held.
    openCheckbookFile(st);
    for (;;) {
        getRecord(checkbookChannel);
        if (isEmptyPayee(fieldText(transactionLayout.payee))) return lastRecordNumber(checkbookChannel);
    }
}

}  // namespace checkbook
