#include "checkbook/book/book_reader.h"

#include <array>

#include "checkbook/book/records.h"
#include "checkbook/book/transaction_record.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"

namespace checkbook {

using namespace conlib;

namespace {

// The bytes of a field of the record buffer, into the array that keeps them (zero bytes past
// what the buffer holds).
template <std::size_t N>
void copyField(const conlib::Field& field, std::array<char, N>& to) {
    fieldView(field).copy(to.data(), N);
}

// The transactions of the book open on channel 1, and its balance.
void readEntries(Book& book) {
    const TransactionFields& f = transactionFields();
    // Room for the most a book can hold: only the part that is filled is ever touched, and a
    // long book is not copied as the list grows.
    book.entries.reserve(highestRecordNumber);
    for (int n = 1; n <= highestRecordNumber; ++n) {
        getRecord(checkbookChannel, static_cast<float>(n));
        if (isEmptyPayee(fieldView(f.payee))) break;
        book.balance += transactionAmount();
        if (isDeletedTransaction()) continue;
        BookRecord& e = book.entries.emplace_back();
        e.record = n;
        copyField(f.number, e.number);
        copyField(f.payee, e.payee);
        copyField(f.purpose, e.purpose);
        copyField(f.ledgerCode, e.ledgerCode);
        copyField(f.date, e.date);
        e.check = readCents(f.checkAmount);
        e.deposit = readCents(f.depositAmount);
        if (const std::string_view out = fieldView(f.outCode); !out.empty()) e.outCode = out.front();
    }
}

}  // namespace

BookRead readBook(std::string_view fileName) {
    BookRead read;
    read.failedFile = std::string(fileName);
    read.error = openCheckbookFileForReading(fileName);
    if (read.error == 0) {
        read.error = errorOf([&] {
            const RecordFileStatus status = recordFileStatus(checkbookChannel);
            read.bookBytes = status.bytes;
            read.bookMode = status.mode;
            // Its last record would read as one with no date and no amounts.
            if (status.bytes % transactionRecordLength != 0)
                read.cutShortRecord = static_cast<int>(status.bytes / transactionRecordLength) + 1;
            else
                readEntries(read.book);
        });
    }
    closeFile(checkbookChannel);
    if (read.error) return read;

    read.failedFile = "LEDGER.DAT";
    read.error = openLedgerFileForReading();
    if (read.error == err::FileNotFound) {
        read.error = 0;  // no accounts yet
    } else if (read.error == 0) {
        read.error = errorOf([&] { read.book.ledgers = readLedgerTable(); });
    }
    closeFile(ledgerChannel);
    if (read.error == 0) read.failedFile.clear();
    return read;
}

}  // namespace checkbook
