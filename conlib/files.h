// Record files (fixed-length records with fields laid over a buffer) and text files of
// comma-separated items, on drives A..D mapped to directories; listings of them in listing.h.
// Names are "B:LEDGER.DAT": an optional drive, up to 8 + 3 characters, matched
// case-insensitively, created in capitals; nothing typed reaches outside a drive's directory.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "conlib/listing.h"
#include "conlib/values.h"

namespace conlib {

using FileLoc = std::source_location;

// A field: a view of width bytes at offset in the record buffer of file number `file`.
struct Field {
    int file = 0;
    int offset = 0;
    int width = 0;
};

// Opens (creating when missing) a record file on number 1..127; record length 0 means 128.
void openRecordFile(int number, std::string_view name, int recordLength, FileLoc loc = FileLoc::current());
// As openRecordFile, but the error number (0 when open) is returned instead of raised: for a
// handler that must try an open without a second error ending the program.
int openRecordFileRaw(int number, std::string_view name, int recordLength);
// Opens an existing record file for reading only, under a lock that other programs may share
// for reading but that keeps out a program that writes it: 0, or the error number (53 when
// the file does not exist, which is never created; 55 while another program has it open for
// writing). A write to it is error 54 and leaves the file as it is.
int openRecordFileForReading(int number, std::string_view name, int recordLength);
// As openRecordFileForReading, but under no lock at all, so that a program that has the file
// open for writing neither stops the read nor is stopped by it: for a small file of records
// each written whole by one write, which a running program keeps open (the settings and account
// names a command looks up). What is read is what the file holds at that moment.
int openRecordFileUnlocked(int number, std::string_view name, int recordLength);
// Lays fields of the given widths over the buffer from its first byte (5, 50).
std::vector<Field> defineFields(int number, const std::vector<int>& widths, FileLoc loc = FileLoc::current());
// Left-justifies text into the field, padding with blanks, cutting what is longer.
void setField(const Field& field, std::string_view text);
// Stores bytes into the field unchanged (exactly the field's width is taken; shorter pads blanks).
void setFieldBytes(const Field& field, std::string_view bytes);
// The field's bytes, exactly its width.
std::string fieldText(const Field& field);
// The same bytes without a copy, for passes that only look at them: valid until the next
// read, write or close of the field's file (empty for a file that is not open).
std::string_view fieldView(const Field& field);
// Reads record n (from 1) into the buffer; bytes past the end read as zero.
void getRecord(int number, float recordNumber, FileLoc loc = FileLoc::current());
// Reads the record after the one last read or written.
void getRecord(int number, FileLoc loc = FileLoc::current());
// Writes the buffer as record n; it is in the file when this returns, and on the disk once
// the program next waits for a key (see syncWrittenRecords) or closes the file.
void putRecord(int number, float recordNumber, FileLoc loc = FileLoc::current());
// Puts every record written since the last time on the disk (fdatasync), so that what the user
// confirmed survives a power cut. The console's key wait calls it before the next question;
// a flush that fails is reported then (after the handler, when one is running).
void syncWrittenRecords(FileLoc loc = FileLoc::current());
// Number of the record last read or written, 0 after opening.
int lastRecordNumber(int number, FileLoc loc = FileLoc::current());
// The record file open on number as the system has it now: its length in bytes and its
// permission bits (the most an output made from it may have).
struct RecordFileStatus {
    long long bytes = 0;
    unsigned mode = 0;
};
RecordFileStatus recordFileStatus(int number, FileLoc loc = FileLoc::current());

// The path of this machine that a name ("B:HOUSE") stands for, whether or not the file is
// there; "" for a name that is refused (a bad name, a drive that is not there).
std::string hostPathOf(std::string_view name);

// The operating system's own words for the failure behind error `code` ("Is a directory" behind
// Disk Media Error), for a command to give beside the library's message: the reason of the
// library's last failed system call, when that failure was this number; "" otherwise (an error
// the library found itself, or a later failure since).
std::string systemReason(int code);
// The library's message for error code with that reason after it when there is one:
// "Disk Media Error (Is a directory)".
std::string errorWithReason(int code);
// What a command tells its user of error `code` on the file `name` ("A:HOUSE"), with the file's
// path on this machine after the name where it has one: "there is no " + kind + name (the file
// is not there); name + inUse (another program holds the file's lock); that the drive's
// directory is not there; for any other error the library's message and the system's reason.
std::string fileErrorText(std::string_view name, int code, std::string_view kind, std::string_view inUse);

// What a file holds at its start, read without creating, locking or changing it: for a program
// that must know what a name leads to before it writes records there.
struct FileStart {
    bool plainFile = false;     // a plain file is there (not for a missing name, a directory,
                                // a device, or a file that cannot be read)
    std::uintmax_t length = 0;  // its length in bytes
    std::string bytes;          // its first bytes: as many as asked for, or all of a shorter file
};
FileStart readFileStart(std::string_view name, std::size_t count);

// Closes file (or report channel) number; pending output is written.
void closeFile(int number, FileLoc loc = FileLoc::current());
// Closes every open file.
void closeAllFiles();

// Text files: input fails with 53 when missing; output replaces the old file when closed (a
// name that is a link replaces the file it leads to, and stays a link).
void openTextInput(int number, std::string_view name, FileLoc loc = FileLoc::current());
void openTextOutput(int number, std::string_view name, FileLoc loc = FileLoc::current());
// One line of items: texts in double quotes, numbers as numberText without the leading blank.
void writeItems(int number, const Values& values, FileLoc loc = FileLoc::current());
// Reads items into the targets (62 past the last item).
void readItems(int number, const Targets& targets, FileLoc loc = FileLoc::current());

}  // namespace conlib
