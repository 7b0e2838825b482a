/*
 * Turns the 128-byte records of a checkbook file into BookRecord values. bookRecords cuts the
 * file's bytes into records and passes each to readBookRecord, which decodes the fields, has
 * outstandingRole judge them and reports whether the record is kept, skipped or ends the book. A
 * caller that reads records by another route can call readBookRecord itself, one record at a time.
 */
#include "checkbook/book/transaction_record.h"

#include <algorithm>

#include "checkbook/book/records.h"
#include "conlib/bsf.h"

namespace checkbook {

namespace {

// The bytes of field f in a record.
std::string_view fieldOf(std::string_view record, TransactionField f) {
    return record.substr(static_cast<std::size_t>(transactionFieldOffsets[f]), widthOf(f));
}

}  // namespace

OutstandingRole outstandingRole(std::string_view number, std::string_view payee, float check, float deposit,
                                std::string_view outCode) {
    if (allBytes(number, 15) && allBytes(payee, 15)) return OutstandingRole::PassedOver;
    if (allBytes(number, 0) && allBytes(payee, 0)) return OutstandingRole::EndOfBook;
    // Only a record of no amount at all is left out: a refund or a fee below a dollar is
    // outstanding as much as any check, and the statement will show it.
    if (check == 0 && deposit == 0) return OutstandingRole::BalanceOnly;
    return notReturned(outCode) ? OutstandingRole::Outstanding : OutstandingRole::BalanceOnly;
}

RecordRead readBookRecord(int record, std::string_view bytes, bool whole, BookRecord& out) {
    const std::string_view number = fieldOf(bytes, NumberField), payee = fieldOf(bytes, PayeeField);
    const float check = conlib::decodeSingleRaw(fieldOf(bytes, CheckAmountField).data());
    const float deposit = conlib::decodeSingleRaw(fieldOf(bytes, DepositAmountField).data());
    const std::string_view outCode = fieldOf(bytes, OutCodeField);
    // The role is judged on the amounts as decoded, before they are rounded to cents, so an amount
    // that rounds to zero still counts as one.
    const OutstandingRole role = outstandingRole(number, payee, check, deposit, outCode);
    if (role == OutstandingRole::EndOfBook) return RecordRead::End;
    if (role == OutstandingRole::PassedOver) return RecordRead::Skipped;
    // A skipped or ending record has returned by now and left out untouched. From here every field
    // is set, so a caller may reuse one BookRecord without old values showing through.
    out.record = record;
    number.copy(out.number.data(), out.number.size());
    payee.copy(out.payee.data(), out.payee.size());
    fieldOf(bytes, PurposeField).copy(out.purpose.data(), out.purpose.size());
    fieldOf(bytes, LedgerCodeField).copy(out.ledgerCode.data(), out.ledgerCode.size());
    fieldOf(bytes, DateField).copy(out.date.data(), out.date.size());
    out.check = conlib::nearestCent(check);
    out.deposit = conlib::nearestCent(deposit);
    out.outCode = outCode.front();
    out.role = role;
    out.whole = whole;
    return RecordRead::Kept;
}

std::vector<BookRecord> bookRecords(std::string_view fileBytes) {
    std::vector<BookRecord> records;
    constexpr auto length = static_cast<std::size_t>(transactionRecordLength);
    // One more than the whole records, for a last one that is cut short.
    records.reserve(std::min(fileBytes.size() / length + 1, static_cast<std::size_t>(highestRecordNumber)));
    std::array<char, transactionRecordLength> last{};  // a record the end of the file cuts short
    BookRecord rec;
    for (int n = 1; n <= highestRecordNumber; ++n) {
        // Record 3 starts at byte 256. In a file of 300 bytes it is not whole: its 44 bytes are
        // copied and 84 zero bytes follow. Record 4 is then all zero and ends the book.
        const std::size_t at = static_cast<std::size_t>(n - 1) * length;
        const bool whole = at + length <= fileBytes.size();
        std::string_view r;
        if (whole) {
            r = fileBytes.substr(at, length);
        } else {
            last.fill('\0');
            if (at < fileBytes.size()) fileBytes.copy(last.data(), length, at);
            r = std::string_view(last.data(), last.size());
        }
        const RecordRead read = readBookRecord(n, r, whole, rec);
        if (read == RecordRead::End) break;
        if (read == RecordRead::Kept) records.push_back(rec);
    }
    return records;
}

}  // namespace checkbook
