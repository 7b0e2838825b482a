// A checkbook record as read, the one shape the commands that read the book take it in (export
// through channel 1, reconcile from the file's bytes), and the rule by which F6 takes each record.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conlib/values.h"

namespace checkbook {

// A checkbook file's records are 128 bytes.
inline constexpr int transactionRecordLength = 128;
// The layout of a transaction record, the one table of it: its fields in their order and their
// widths. Where each field starts follows from the widths.
enum TransactionField : std::size_t {
    NumberField,
    PayeeField,
    PurposeField,
    CheckAmountField,
    DepositAmountField,
    OutCodeField,
    LedgerCodeField,
    DateField,
    ReservedField,
    FillerField,
};
inline constexpr std::array<int, 10> transactionFieldWidths = {5, 45, 25, 6, 6, 1, 2, 10, 1, 27};
// Where each field starts in its record, counted from 0.
inline constexpr std::array<int, 10> transactionFieldOffsets = [] {
    std::array<int, 10> at{};
    for (std::size_t k = 1; k < at.size(); ++k) at[k] = at[k - 1] + transactionFieldWidths[k - 1];
    return at;
}();
static_assert(transactionFieldOffsets[FillerField] + transactionFieldWidths[FillerField] ==
              transactionRecordLength);
inline constexpr int outCodeOffset = transactionFieldOffsets[OutCodeField];
// The width of a field, for the arrays that keep one.
constexpr std::size_t widthOf(TransactionField f) {
    return static_cast<std::size_t>(transactionFieldWidths[f]);
}

// How F6 takes a record as it reads the book from record 1.
enum class OutstandingRole : unsigned char {
    PassedOver,   // 5 bytes 15 in the number and 45 in the payee: a slot it skips
    EndOfBook,    // zero bytes in both: the book ends before this record
    BalanceOnly,  // counted in the balance only: returned, deleted, other codes, or no amount at all
    Outstanding,  // listed and totalled: an amount, and an out code that sorts below "1"
};
OutstandingRole outstandingRole(std::string_view number, std::string_view payee, float check, float deposit,
                                std::string_view outCode);

// A record of the book as read; its texts as stored (CP437, with their padding; zero bytes where
// the file ends inside a field).
// The amounts come first and the bytes after them, so that a whole book of them packs tight.
struct BookRecord {
    conlib::Cents check, deposit;  // each to its nearest cent
    int record = 0;                // record number, from 1
    std::array<char, widthOf(NumberField)> number{};
    std::array<char, widthOf(PayeeField)> payee{};
    std::array<char, widthOf(PurposeField)> purpose{};
    std::array<char, widthOf(LedgerCodeField)> ledgerCode{};
    std::array<char, widthOf(DateField)> date{};  // "mm-dd-yyyy"
    char outCode = ' ';
    // How F6 takes the record, when it was read by F6's rule (readBookRecord).
    OutstandingRole role = OutstandingRole::BalanceOnly;
    bool whole = true;  // the file holds all of the record (the end of a damaged file may cut it)

    std::string_view numberText() const { return {number.data(), number.size()}; }
    std::string_view payeeText() const { return {payee.data(), payee.size()}; }
    std::string_view purposeText() const { return {purpose.data(), purpose.size()}; }
    std::string_view ledgerCodeText() const { return {ledgerCode.data(), ledgerCode.size()}; }
    std::string_view dateText() const { return {date.data(), date.size()}; }
    std::string_view outCodeText() const { return {&outCode, 1}; }
};
static_assert(sizeof(BookRecord) <= 112);

// What reading one record gave.
enum class RecordRead {
    Kept,     // a record of the book, in out
    Skipped,  // a slot F6 passes over
    End,      // the end of the book
};
// Reads record number `record` from its 128 bytes (past the end of the file, zero bytes);
// whole tells whether the file holds all of them.
RecordRead readBookRecord(int record, std::string_view bytes, bool whole, BookRecord& out);

// The records F6 reaches in the bytes of a checkbook file: from record 1 to the end of the book,
// at most the 32,767 a book can hold; skipped slots left out. Bytes past the end of the file read
// as zero, as the program reads them.
std::vector<BookRecord> bookRecords(std::string_view fileBytes);

}  // namespace checkbook
