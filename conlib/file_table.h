// The table of file numbers 1..127 shared by record files, text files and device channels.
// Library-internal: programs use files.h and channel.h.
#pragma once

#include <array>
#include <string>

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

}  // namespace conlib::detail
