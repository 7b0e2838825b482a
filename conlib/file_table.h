// The table of file numbers 1..127 shared by record files, text files and device channels.
// Library-internal: programs use files.h and channel.h.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "conlib/drives.h"
#include "conlib/errors.h"
#include "conlib/file_locks.h"

namespace conlib::detail {

// ---- What each kind of entry holds ----
// A block of a record file read ahead of the records, so that a pass over the file makes one
// system call per block rather than one per record.
struct ReadAhead {
    std::string bytes;
    long long start = 0;  // its position in the file
    bool toEnd = false;   // the block was cut short by the end of the file
};

// A file of fixed-length records with the buffer its fields are laid over.
struct RecordFile {
    int fd = -1;
    bool writable = false;  // opened for writing
    int writeError = 0;     // the error a write gives when not writable
    int recordLength = 0;
    std::string buffer;  // the record buffer, recordLength bytes
    int lastRecord = 0;  // last record read or written
    ReadAhead ahead;
    bool unsynced = false;  // written since the data was last put on the disk
};

// A text file being read: the whole file, read when it was opened.
struct TextInput {
    std::string content;      // up to its first end-of-text byte
    std::size_t readPos = 0;  // next byte to read
};

// A text file being written: it grows under a hidden name beside the file it replaces and takes
// that one's place when it is closed.
struct TextOutput {
    int fd = -1;
    std::string pending;     // lines not yet written
    std::string path;        // the file it replaces (a link's target when the name is one)
    std::string tempPath;    // where the new file grows until it is closed
    bool endMarked = false;  // the closing byte 26 is queued or written
};

// "SCRN:" opened as a channel.
struct ScreenChannel {};
// "LPT1:" opened as a channel: its width is the printer's when it was opened; later width
// changes leave it alone.
struct PrinterChannel {
    int width = 0;
};

struct OpenFile {
    // What the number holds: nothing (a free number) or one kind's data.
    std::variant<std::monostate, RecordFile, TextInput, TextOutput, ScreenChannel, PrinterChannel> data;
    std::string fileKey;  // record and text files: drive directory and DOS name, to spot a
                          // second opening of one file
    LockShare lock;       // record and text files: this opening's share of the file's lock

    bool free() const { return std::holds_alternative<std::monostate>(data); }
};

inline constexpr int maxFileNumber = 127;

// The table itself; entry 0 is never used.
inline std::array<OpenFile, maxFileNumber + 1> fileTable{};
// A blank entry handed out for a number outside the table.
OpenFile& scratchEntry();

// Entry for number (1..127); callers check the range first. Inline: a pass over a file asks
// for it several times per record.
inline OpenFile& fileEntry(int number) {
    if (number < 1 || number > maxFileNumber) [[unlikely]]
        return scratchEntry();
    return fileTable[static_cast<std::size_t>(number)];
}
// 52 unless number is 1..127.
int checkFileNumber(int number);
// 0 when number is 1..127 and open, else 52.
int checkOpen(int number);
// 0 when number is open as Kind, else 52 (not open) or 54 (another kind).
template <class Kind>
int checkKind(int number) {
    if (int err = checkOpen(number)) return err;
    return std::holds_alternative<Kind>(fileEntry(number).data) ? 0 : err::BadFileMode;
}
// The data of number, which checkKind<Kind> has found open as Kind.
template <class Kind>
Kind& entryAs(int number) {
    return std::get<Kind>(fileEntry(number).data);
}

// ---- Opening: the steps record and text files share ----
// Where an opening finds its file.
struct FileToOpen {
    DosName dos;
    std::string path;     // on the host
    bool exists = false;  // under that path
    std::string key;      // the same whichever drive letter or spelling reached the file
};
// The first steps of every opening: the number is free and the name good; where the file is.
int prepareOpen(int number, std::string_view name, FileToOpen& out);
// Whether the file is open under some number in a way that forbids another opening: a file
// open for output is open once only, and a file open at all cannot also be opened for output.
bool conflictingOpen(const std::string& key, bool forOutput);
// Error of a file that could not be created: a full disk here means no room for another
// directory entry, which the old system reported as too many files.
int createError(int osError);

// ---- Closing: each kind's last steps (record_files.cpp, text_files.cpp) ----
// Puts the records written since the last time on the disk: 0 or the error. A failed flush is
// not tried again: the system may have dropped what it could not write, and a second try
// would say all is well.
int syncRecords(RecordFile& f);
// Every file closed: no record is waiting for the disk, no flush error for the next key wait.
void forgetPendingSyncs();
// Finishes a text output file: the byte 26, everything on the disk, then the new file takes
// the old one's place. Each step is done once, so a retry after a failure goes on from there.
int commitTextOutput(TextOutput& f);
// Drops an unfinished text output file: the old file of that name stays as it was.
void abandonTextOutput(TextOutput& f);

}  // namespace conlib::detail
