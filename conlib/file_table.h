// The table of file numbers 1..127 shared by record files, text files and device channels.
// Library-internal: programs use files.h and channel.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "conlib/drives.h"

namespace conlib::detail {

enum class FileKind { Free, Record, TextInput, TextOutput, Screen, Printer };

struct OpenFile {
    FileKind kind = FileKind::Free;
    std::string name;          // the name as opened, for messages and the second-open check
    std::string path;          // host path of the file (record and text files)
    int fd = -1;               // record files and text output: open descriptor
    bool writable = false;     // record files: opened for writing
    int writeError = 0;        // record files: error a write will give when not writable
    int recordLength = 0;      // record files
    std::string buffer;        // record files: the record buffer; text output: lines not yet saved
    int lastRecord = 0;        // record files: last record read or written
    std::string ahead;         // record files: a block of the file read ahead of the records
    long long aheadStart = 0;  // its position in the file
    bool aheadToEnd = false;   // the block was cut short by the end of the file
    bool unsynced = false;     // record files: written since the data was last put on the disk
    std::string content;       // text input: the whole file
    std::size_t readPos = 0;   // text input: next byte to read
    std::string tempPath;      // text output: where the new file grows until it is closed, beside
                               // the file it replaces (path, a link's target when the name is one)
    bool endMarked = false;    // text output: the closing byte 26 is queued or written
    std::string fileKey;       // record and text files: drive directory and DOS name, to spot
                               // a second opening of one file
    bool locked = false;       // holds a share of this process's lock on the file (lockDev/Ino)
    unsigned long long lockDev = 0, lockIno = 0;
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
// 0 when number is open as kind, else 52 (not open) or 54 (another kind).
int checkKind(int number, FileKind kind);

// ---- Opening: the steps record and text files share ----
// The first steps of every opening: the number is free and the name good; the host path of the
// file and whether it exists.
int prepareOpen(int number, std::string_view name, DosName& dos, std::string& path, bool& exists);
// Same file whichever drive letter or spelling reached it.
std::string fileKeyOf(const DosName& name);
// Whether the file is open under some number in a way that forbids another opening: a file
// open for output is open once only, and a file open at all cannot also be opened for output.
bool conflictingOpen(const std::string& key, bool forOutput);
// Error of a file that could not be created: a full disk here means no room for another
// directory entry, which the old system reported as too many files.
int createError(int osError);

// ---- Closing: each kind's last steps (record_files.cpp, text_files.cpp) ----
// Puts f's records written since the last time on the disk: 0 or the error. A failed flush is
// not tried again: the system may have dropped what it could not write, and a second try
// would say all is well.
int syncRecords(OpenFile& f);
// Every file closed: no record is waiting for the disk, no flush error for the next key wait.
void forgetPendingSyncs();
// Finishes a text output file: the byte 26, everything on the disk, then the new file takes
// the old one's place. Each step is done once, so a retry after a failure goes on from there.
int commitTextOutput(OpenFile& f);
// Drops an unfinished text output file: the old file of that name stays as it was.
void abandonTextOutput(OpenFile& f);

}  // namespace conlib::detail
