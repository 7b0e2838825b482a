// The checkbook a command-line reconcile works on: named as the main menu names it (nameBook),
// read whole through the library under the lock the program takes on its books, and its out
// codes written in place. Needs the library started (the command runs under
// conlib::runCommand); the book stays open on the checkbook's channel until the run ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checkbook/book/transaction_record.h"

namespace checkbook {

// Reading only (a lock shared with other readers), or reading and marking (the program's own
// lock, which no other program may hold meanwhile).
enum class BookAccess { Read, Mark };

// What opening a book gave: its records, or why it cannot be used.
struct OpenBook {
    std::string name;                 // as the program opens it: "A:HOUSE"
    std::vector<BookRecord> records;  // as F6 reaches them
    std::string error;                // what went wrong; empty when the book is open
    bool refused = false;             // the name is none a checkbook can have (a usage error)
    bool unlocked = false;            // read without the lock, since a running checkbook holds the book
    bool ok() const { return error.empty(); }
};

// Opens and reads the book that name names. Reading goes on without the lock when a running
// checkbook holds the book (it only ever reads); marking needs the lock, and says that the book
// is in use instead. A book that is not there is an error, and is not created.
OpenBook openBook(std::string_view name, BookAccess access);

// How writing the marks ended: every mark written and on the disk; or none left, the book as it
// was; or some left that could not be put back.
enum class MarkOutcome { Written, Unchanged, LeftMarked };

struct Marking {
    MarkOutcome outcome = MarkOutcome::Written;
    std::string error;            // what went wrong first, with the system's reason; empty when written
    std::vector<int> leftMarked;  // LeftMarked: records whose out codes could not be written back
    std::vector<int> notOnDisk;   // LeftMarked: records written back that the disk did not take
};

// Writes out code "1" into each of the records (indexes in book.records) of the book just opened
// for marking, the rest of each record as it was read, then puts them on the disk (a flush). A
// failed write or flush puts back every out code already written, and flushes again: the book
// is then as it was, or the records that stay marked are named.
Marking markReturned(OpenBook& book, const std::vector<std::size_t>& records);

}  // namespace checkbook
