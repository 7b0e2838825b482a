// The library's numbered errors: each number's name and its message, in one table.
//
// Library operations return 0 or one of these numbers (they stay plain ints, as the error trap
// and the programs' handlers see them); every return, handler comparison and test names them by
// err::Name. The message is what the library prints when no handler takes the error
// ("<message> in line <n>").
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace conlib {

namespace err {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int NoResume = 19;            // a handler ended without choosing
inline constexpr int ResumeWithoutError = 20;  // resumeAt or retryFailed outside a handler
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int FieldOverflow = 50;
inline constexpr int BadFileNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIoError = 57;  // the OS refused a write (no space, no permission)
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadRecordNumber = 63;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int DiskWriteProtect = 70;  // a read-only file system
inline constexpr int DiskNotReady = 71;      // a drive directory or medium not there
inline constexpr int DiskMediaError = 72;    // any other failure the OS reports
}  // namespace err

struct ErrorEntry {
    int number;
    std::string_view name;
    std::string_view message;
};

// In ascending order of number.
inline constexpr std::array<ErrorEntry, 26> errorTable{{
    {err::IllegalFunctionCall, "IllegalFunctionCall", "Illegal function call"},
    {err::Overflow, "Overflow", "Overflow"},
    {err::OutOfMemory, "OutOfMemory", "Out of memory"},
    {err::SubscriptOutOfRange, "SubscriptOutOfRange", "Subscript out of range"},
    {err::DivisionByZero, "DivisionByZero", "Division by zero"},
    {err::TypeMismatch, "TypeMismatch", "Type mismatch"},
    {err::NoResume, "NoResume", "No RESUME"},
    {err::ResumeWithoutError, "ResumeWithoutError", "RESUME without error"},
    {err::DeviceTimeout, "DeviceTimeout", "Device Timeout"},
    {err::DeviceFault, "DeviceFault", "Device Fault"},
    {err::OutOfPaper, "OutOfPaper", "Out of Paper"},
    {err::FieldOverflow, "FieldOverflow", "FIELD overflow"},
    {err::BadFileNumber, "BadFileNumber", "Bad file number"},
    {err::FileNotFound, "FileNotFound", "File not found"},
    {err::BadFileMode, "BadFileMode", "Bad file mode"},
    {err::FileAlreadyOpen, "FileAlreadyOpen", "File already open"},
    {err::DeviceIoError, "DeviceIoError", "Device I/O Error"},
    {err::DiskFull, "DiskFull", "Disk full"},
    {err::InputPastEnd, "InputPastEnd", "Input past end"},
    {err::BadRecordNumber, "BadRecordNumber", "Bad record number"},
    {err::BadFileName, "BadFileName", "Bad file name"},
    {err::TooManyFiles, "TooManyFiles", "Too many files"},
    {err::DeviceUnavailable, "DeviceUnavailable", "Device Unavailable"},
    {err::DiskWriteProtect, "DiskWriteProtect", "Disk Write Protect"},
    {err::DiskNotReady, "DiskNotReady", "Disk not Ready"},
    {err::DiskMediaError, "DiskMediaError", "Disk Media Error"},
}};

// The table's row for an error number; nullptr for a number the library does not know.
constexpr const ErrorEntry* findError(int number) {
    for (const ErrorEntry& e : errorTable)
        if (e.number == number) return &e;
    return nullptr;
}

namespace detail {
constexpr bool errorTableIsOrdered() {
    for (std::size_t i = 1; i < errorTable.size(); ++i)
        if (errorTable[i - 1].number >= errorTable[i].number) return false;
    return true;
}
}  // namespace detail

// Every number once, none of them 0 (0 is success), each row's text as the library prints it.
static_assert(detail::errorTableIsOrdered());
static_assert(errorTable.front().number > 0);
static_assert(findError(0) == nullptr);
static_assert(findError(err::FileNotFound)->name == "FileNotFound");
static_assert(findError(err::FileNotFound)->message == "File not found");
static_assert(findError(err::DiskMediaError)->message == "Disk Media Error");

}  // namespace conlib
