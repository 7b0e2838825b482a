// A checkbook read whole without changing a byte of it: its transactions, the ledger accounts
// they name and its balance, for the commands that take the data elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checkbook/book/state.h"
#include "checkbook/book/transaction_record.h"
#include "conlib/values.h"

namespace checkbook {

struct Book {
    std::vector<BookRecord> entries;  // every transaction, in record order; deleted ones left out
    LedgerTable ledgers;              // LEDGER.DAT's live accounts (none when there is no file)
    conlib::Cents balance;            // deposits less checks over the book, as F4 computes it
};

// The outcome of reading a book: the book, or the error and the file it happened on.
struct BookRead {
    Book book;
    int error = 0;           // 0, or the library's error number (53: the book is not there)
    std::string failedFile;  // the file of the error: the book's name or "LEDGER.DAT"
    // A book whose last record is cut short (its length no whole number of records) is not
    // read: the number of that record and the book's length; 0 when it is whole.
    int cutShortRecord = 0;
    long long bookBytes = 0;
    unsigned bookMode = 0;  // the book's permission bits
};

// Reads the checkbook fileName ("B:HOUSE") and LEDGER.DAT (in the start directory), each opened
// for reading only and under a lock that keeps a program that writes them out meanwhile; neither
// is created or written. The records are read as F4 reads them, from record 1 to the first empty
// slot; a book cut off inside a record is refused. Needs the library started (a command runs under conlib::runCommand).
BookRead readBook(std::string_view fileName);

}  // namespace checkbook
