/*
 * Turns a checkbook name given outside the menus into the file name to open. nameBook takes off a
 * drive prefix, has nameFault judge the rest, and asks storedDataDrive for the drive when no
 * letter was given. That lookup opens DRIVE.DAT on checkbookChannel, so a book open there is
 * closed by it. Callers look at refused and error before they use fileName.
 */
#include "checkbook/book/book_name.h"

#include "checkbook/book/records.h"
#include "conlib/bsf.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"

namespace checkbook {

using namespace conlib;

namespace {

// The drive DRIVE.DAT names, read only: its number, or 0 with the error number in error.
int storedDataDrive(int& error) {
    float stored = 0;
    error = openSettingsFileForReading();
    if (error == err::FileNotFound)
        error = 0;  // never chosen: drive A
    else if (error == 0)
        error = errorOf([&] {
            // A failed read leaves stored at 0 and reaches the caller as the number errorOf
            // returns.
            getRecord(checkbookChannel, 2);
            stored = decodeSingle(fieldView(settingsFields().driveNumber));
        });
    closeFile(checkbookChannel);
    return error ? 0 : dataDriveNumber(stored);
}

}  // namespace

std::string driveLetter(int driveNumber) { return std::string(1, static_cast<char>('A' + driveNumber - 1)); }

// The range test comes before the cast, so a huge value or a NaN gives 1 instead of an undefined
// conversion; 4.9 gives 4, 5 gives 1.
int dataDriveNumber(float stored) { return stored >= 1 && stored < 5 ? static_cast<int>(stored) : 1; }

NameFault nameFault(std::string_view name) {
    // Blanks are tested before length, so "MY HOUSE BOOK" is reported as Blank, not TooLong.
    if (name.find(' ') != std::string_view::npos) return NameFault::Blank;
    if (name.size() > 8) return NameFault::TooLong;
    if (name.empty()) return NameFault::Empty;
    return NameFault::None;
}

BookName nameBook(std::string_view name) {
    BookName book;
    std::string drive;
    if (name.size() >= 2 && name[1] == ':') {
        const char letter =
            name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 'a' + 'A') : name[0];
        if (letter < 'A' || letter > 'D') {
            book.refused =
                "there is no drive " + std::string(name.substr(0, 2)) + " (the drives are A: to D:)";
            return book;
        }
        drive = std::string(1, letter);
        // A bare "B:" leaves an empty name here, which nameFault refuses.
        name.remove_prefix(2);
    }
    switch (nameFault(name)) {
    case NameFault::Blank:
        book.refused = "a checkbook name has no blanks";
        return book;
    case NameFault::TooLong:
        book.refused = "a checkbook name has at most 8 characters";
        return book;
    case NameFault::Empty:
        book.refused = "no checkbook name";
        return book;
    case NameFault::None:
        break;
    }
    if (drive.empty()) {
        const int number = storedDataDrive(book.error);
        if (book.error) return book;
        drive = driveLetter(number);
    }
    // In capitals, as the program names its books (typed with Caps Lock on); the files are
    // found whatever their case.
    std::string capitals(name);
    for (char& c : capitals)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    book.fileName = drive + ":" + capitals;
    return book;
}

}  // namespace checkbook
