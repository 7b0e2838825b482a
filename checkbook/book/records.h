// The checkbook manager's files: byte layouts, the empty and deleted forms, the channels they
// are opened on, and the payee and ledger tables built from them.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/book/state.h"
#include "conlib/files.h"

namespace checkbook {

// Channels: the checkbook file (and DRIVE.DAT at start-up), LEDGER.DAT, PAYEE.DAT (or a report).
inline constexpr int checkbookChannel = 1;
inline constexpr int ledgerChannel = 2;
inline constexpr int payeeChannel = 3;

// DRIVE.DAT, 16-byte records; record 2 holds the data drive.
struct SettingsFields {
    conlib::Field driveNumber, filler;
};
// A checkbook file, 128-byte records, one per check or deposit: the fields as views into channel
// 1's record buffer. The screens keep these in-place views rather than reading a BookRecord: they
// read a record, set the fields they change in the buffer (F5 its out code alone) and put it
// back, so that the bytes they do not set (the filler, a field they leave) go back to the file
// exactly as they were.
struct TransactionFields {
    conlib::Field number, payee, purpose, checkAmount, depositAmount, outCode, ledgerCode, date, reserved,
        filler;
};
// PAYEE.DAT, 128-byte records.
struct PayeeFields {
    conlib::Field name, street, street2, city, state, zip, ledgerCode, accountNumber;
};
// LEDGER.DAT, 64-byte records; the record number is the account's code.
struct LedgerFields {
    conlib::Field name, filler;
};

const SettingsFields& settingsFields();
const TransactionFields& transactionFields();
const PayeeFields& payeeFields();
const LedgerFields& ledgerFields();

// Closes every file and opens DRIVE.DAT (in the start directory) on channel 1.
void openSettingsFile();
// (Re)opens the chosen checkbook file on channel 1; the next sequential read is record 1.
void openCheckbookFile(const CheckbookState& st);
// (Re)opens LEDGER.DAT on channel 2 and PAYEE.DAT on channel 3.
void openLedgerFile();
void openPayeeFile();

// The same files opened for reading only, never created or written (see
// conlib::openRecordFileForReading): 0, or the error number (53 for a file that is not there).
// DRIVE.DAT on channel 1 (closing only that channel), a checkbook by its file name ("B:HOUSE")
// on channel 1, LEDGER.DAT on channel 2. DRIVE.DAT and LEDGER.DAT, which a running checkbook
// keeps open and writes a record at a time, are read without a lock (a read never needs one);
// a checkbook is read under its lock.
int openSettingsFileForReading();
int openCheckbookFileForReading(std::string_view fileName);
int openLedgerFileForReading();

// Whether text sorts before bound, byte by byte ("" and " 5" sort below "1").
bool sortsBelow(std::string_view text, std::string_view bound);
// Whether an out code says the statement has not returned the transaction yet: blank, "0" or
// anything else that sorts below "1".
bool notReturned(std::string_view outCode);

// Whether every byte of text is the byte value.
bool allBytes(std::string_view text, unsigned char value);
// A payee field of 45 zero bytes or 45 bytes of value 15: no transaction in this slot.
bool isEmptyPayee(std::string_view payee);
// The same rule for the 5-byte number field (used where a record is chosen by number).
bool isEmptyNumber(std::string_view number);

// A payee or ledger name of 30 zero bytes (never written) or 30 bytes of value 15 (deleted):
// the slot is free for the next record added.
bool isFreeName(std::string_view name);
// Reads the file on `channel` on from the record after the last one read or written until a
// record whose name field is free; returns that record's number.
int findFreeSlot(int channel, const conlib::Field& name);
// Reads record recordNumber of the file on `channel`; false when its name field is free (past the
// end, deleted, or a number no file can reach).
bool readNamedSlot(int channel, const conlib::Field& name, float recordNumber);

// Reads the money of a 6-byte field (its first 4 bytes).
// Record numbers of a checkbook run from 1 to this.
inline constexpr int highestRecordNumber = 32767;

float readMoney(const conlib::Field& field);
// The stored amount of an amount field to its nearest cent, for sums.
conlib::Cents readCents(const conlib::Field& field);
// What the transaction in the buffer adds to the balance: its deposit less its check, each to
// its nearest cent.
conlib::Cents transactionAmount();
// Writes money as the 4-byte single followed by two blanks.
void writeMoney(const conlib::Field& field, float amount);

// What a field of the given width keeps of a text: at most its first width characters (the
// padding blanks are left off).
std::string fieldPart(std::string_view text, int width);

// Empties the transaction being entered.
void clearTransaction(CheckbookState& st);
// Fills the checkbook record buffer from the transaction; the date is the system date now.
void writeTransaction(const CheckbookState& st);
// The same with the date given ("mm-dd-yyyy"): a changed record keeps its own date.
void writeTransaction(const CheckbookState& st, std::string_view date);
// Fills the buffers with the deleted forms of a transaction, a payee and a ledger account.
void fillDeletedTransaction();
// Whether the transaction in the buffer was deleted and is no transaction any more: it bears
// the marks of the deleted form (payee "DELETED", out code "9", the reserved byte 15, both
// amounts 0), so it adds nothing to any total. A deleted slot given an amount or a payee
// afterwards with the modify command is a transaction again.
bool isDeletedTransaction();
void fillDeletedPayee();
void fillDeletedLedger();

// The ledger table from LEDGER.DAT as it is open on channel 2, read from its next record on:
// the live accounts up to the first never-written record (at most codes 1 to 500).
LedgerTable readLedgerTable();
// Rebuilds the ledger and payee tables from LEDGER.DAT and PAYEE.DAT.
void loadTables(CheckbookState& st);
// Reads the checkbook from record 1 and returns the number of its first empty slot.
int findFirstFreeSlot(const CheckbookState& st);

}  // namespace checkbook
