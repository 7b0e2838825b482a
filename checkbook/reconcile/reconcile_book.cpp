#include "checkbook/reconcile/reconcile_book.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "checkbook/book/book_name.h"
#include "checkbook/book/records.h"
#include "checkbook/book/transaction_record.h"
#include "conlib/error_trap.h"
#include "conlib/errors.h"
#include "conlib/files.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr auto recordLength = static_cast<std::size_t>(transactionRecordLength);
constexpr std::size_t bookLimit = static_cast<std::size_t>(highestRecordNumber) * recordLength;

// The whole record and its out code on the checkbook's channel.
constexpr Field wholeRecord{checkbookChannel, 0, transactionRecordLength};
constexpr Field outCodeField{checkbookChannel, outCodeOffset, 1};

// Bytes the file at path holds (0 when it cannot be told).
std::size_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

// The records of the book open on the checkbook's channel, as F6 reaches them in its file.
int readRecords(std::size_t fileSize, std::vector<BookRecord>& records) {
    const std::size_t size = std::min(fileSize, bookLimit);
    const auto count = static_cast<int>((size + recordLength - 1) / recordLength);
    records.clear();
    records.reserve(static_cast<std::size_t>(count));
    return errorOf([&] {
        BookRecord rec;
        for (int n = 1; n <= count; ++n) {
            getRecord(checkbookChannel, static_cast<float>(n));
            const bool whole = static_cast<std::size_t>(n) * recordLength <= size;
            const RecordRead read = readBookRecord(n, fieldView(wholeRecord), whole, rec);
            if (read == RecordRead::End) break;
            if (read == RecordRead::Kept) records.push_back(rec);
        }
    });
}

// The file's bytes read without the library, for a book a running checkbook holds: reading
// never harms it.
std::string readUnlocked(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot read " + path + ": " + std::strerror(errno);
    bytes.clear();
    bytes.reserve(std::min(sizeOf(path), bookLimit));
    char block[1 << 16];
    while (bytes.size() < bookLimit) {
        const ssize_t n = ::read(fd, block, std::min(sizeof block, bookLimit - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return "cannot read " + path + ": " + why;
        }
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {};
}

// What an error of the library opening or reading the book means to the user.
std::string bookError(const std::string& name, int error) {
    return fileErrorText(name, error, "checkbook ",
                         " is in use by a running checkbook (or another command has it open)");
}

}  // namespace

OpenBook openBook(std::string_view name, BookAccess access) {
    OpenBook book;
    const BookName named = nameBook(name);
    if (!named.refused.empty()) {
        book.refused = true;
        book.error = "'" + std::string(name) + "': " + named.refused;
        return book;
    }
    if (named.error) {
        book.error = "DRIVE.DAT: " + errorWithReason(named.error);
        return book;
    }
    book.name = named.fileName;
    // Opened for reading first, so that a book that is not there is never created.
    int error = openCheckbookFileForReading(book.name);
    if (error == err::BadFileName) {
        book.refused = true;
        book.error = "'" + std::string(name) + "' is no file name a checkbook can have";
        return book;
    }
    if (error == err::FileAlreadyOpen && access == BookAccess::Read) {
        book.unlocked = true;
        std::string bytes;
        book.error = readUnlocked(hostPathOf(book.name), bytes);
        book.records = bookRecords(bytes);
        return book;
    }
    if (error == 0 && access == BookAccess::Mark) {
        closeFile(checkbookChannel);
        error = openRecordFileRaw(checkbookChannel, book.name, transactionRecordLength);
    }
    if (error == 0) error = readRecords(sizeOf(hostPathOf(book.name)), book.records);
    if (error) book.error = bookError(book.name, error);
    return book;
}

Marking markReturned(OpenBook& book, const std::vector<std::size_t>& records) {
    const auto writeOutCode = [](int record, char code) {
        return errorOf([&] {
            getRecord(checkbookChannel, static_cast<float>(record));
            setFieldBytes(outCodeField, std::string(1, code));
            putRecord(checkbookChannel, static_cast<float>(record));
        });
    };
    const auto flush = [] { return errorOf([] { syncWrittenRecords(); }); };
    Marking marking;
    for (std::size_t k : records) {
        const BookRecord& rec = book.records.at(k);
        if (!rec.whole) {
            marking.outcome = MarkOutcome::Unchanged;
            marking.error = "record " + std::to_string(rec.record) + " is not whole in " + book.name;
            return marking;
        }
    }
    std::vector<std::pair<int, char>> written;  // record number, its out code before
    int error = 0;
    for (std::size_t k : records) {
        const BookRecord& rec = book.records[k];
        if ((error = writeOutCode(rec.record, '1')) != 0) {
            marking.error = bookError(book.name, error) + " writing record " + std::to_string(rec.record);
            break;
        }
        written.emplace_back(rec.record, rec.outCode);
    }
    if (error == 0 && (error = flush()) != 0)
        marking.error = bookError(book.name, error) + " putting the marks on the disk";
    if (error == 0) {
        for (std::size_t k : records) book.records[k].outCode = '1';
        return marking;
    }

    // Undone: every out code written goes back as it was read, and is put on the disk.
    std::vector<int> putBack;
    for (const auto& [record, code] : written) {
        if (writeOutCode(record, code) != 0)
            marking.leftMarked.push_back(record);
        else
            putBack.push_back(record);
    }
    if (!putBack.empty() && flush() != 0) marking.notOnDisk = putBack;
    marking.outcome = marking.leftMarked.empty() && marking.notOnDisk.empty() ? MarkOutcome::Unchanged
                                                                              : MarkOutcome::LeftMarked;
    return marking;
}

}  // namespace checkbook
