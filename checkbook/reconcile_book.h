// The checkbook a command-line reconcile works on: named as the main menu names it (a name, or a
// drive letter A to D, a colon and a name; without a letter, the data drive DRIVE.DAT names), read
// whole under the book file's lock, and its out codes written in place. Files are found as the
// program finds them: the drives from the CONLIB_DRIVE_* settings, names matched whatever their
// case; DRIVE.DAT is only read, and a book that is not there is never created.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conlib/runtime.h"

namespace checkbook {

// Reading only (a shared lock, which a running checkbook's own lock refuses), or reading and
// marking (the exclusive lock a running checkbook takes too).
enum class BookAccess { Read, Mark };

// A book file open under its lock, with the bytes it held when it was opened.
struct OpenBook {
    std::string name;       // as the program shows it: "A:HOUSE"
    std::string path;       // the host file
    std::string bytes;      // the whole file
    std::string error;      // what went wrong; empty when the book is open
    bool inUse = false;     // another program holds the book: a running checkbook, or a command marking it
    bool unlocked = false;  // read without the shared lock, since a running checkbook holds the book
    int fd = -1;

    OpenBook() = default;
    OpenBook(const OpenBook&) = delete;
    OpenBook& operator=(const OpenBook&) = delete;
    OpenBook(OpenBook&& o) noexcept;
    OpenBook& operator=(OpenBook&&) = delete;
    ~OpenBook();
    bool ok() const { return error.empty(); }
};

// Opens and reads the book that name names, with the drives and start directory of settings.
// Reading goes on without the lock when a running checkbook holds the book (it only ever reads);
// marking needs the lock, and says the book is in use instead.
OpenBook openBook(std::string_view name, BookAccess access, const conlib::Settings& settings);

// Writes out code "1" into each of the records (numbers from 1) of a book open for marking: that
// one byte of each record, nothing else, then puts them on the disk. Returns what went wrong,
// empty when all are written; a failed write puts back the bytes already changed.
std::string markReturned(OpenBook& book, const std::vector<int>& records);

}  // namespace checkbook
