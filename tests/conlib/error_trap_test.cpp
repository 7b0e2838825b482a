#include <gtest/gtest.h>

#include <iterator>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/runtime.h"
#include "tests/support.h"

using namespace conlib;
using testing_support::LibraryTest;

class ErrorTrapTest : public LibraryTest {};

TEST(ErrorMessages, NumbersAndTexts) {
    const std::pair<int, const char*> cases[] = {
        {5, "Illegal function call"},
        {6, "Overflow"},
        {13, "Type mismatch"},
        {24, "Device Timeout"},
        {25, "Device Fault"},
        {27, "Out of Paper"},
        {52, "Bad file number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O Error"},
        {61, "Disk full"},
        {62, "Input past end"},
        {63, "Bad record number"},
        {64, "Bad file name"},
        {67, "Too many files"},
        {68, "Device Unavailable"},
        {70, "Disk Write Protect"},
        {71, "Disk not Ready"},
        {72, "Disk Media Error"},
        {19, "No RESUME"},
        {20, "RESUME without error"},
    };
    for (auto [code, text] : cases) EXPECT_EQ(errorMessage(code), text) << code;
}

// Pins the table: every row's number, name and message as literals, and each err:: name to its
// number; nothing else in the table.
TEST(ErrorMessages, TableRowsAndNames) {
    struct Row {
        int named;
        int number;
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {err::IllegalFunctionCall, 5, "IllegalFunctionCall", "Illegal function call"},
        {err::Overflow, 6, "Overflow", "Overflow"},
        {err::OutOfMemory, 7, "OutOfMemory", "Out of memory"},
        {err::SubscriptOutOfRange, 9, "SubscriptOutOfRange", "Subscript out of range"},
        {err::DivisionByZero, 11, "DivisionByZero", "Division by zero"},
        {err::TypeMismatch, 13, "TypeMismatch", "Type mismatch"},
        {err::NoResume, 19, "NoResume", "No RESUME"},
        {err::ResumeWithoutError, 20, "ResumeWithoutError", "RESUME without error"},
        {err::DeviceTimeout, 24, "DeviceTimeout", "Device Timeout"},
        {err::DeviceFault, 25, "DeviceFault", "Device Fault"},
        {err::OutOfPaper, 27, "OutOfPaper", "Out of Paper"},
        {err::FieldOverflow, 50, "FieldOverflow", "FIELD overflow"},
        {err::BadFileNumber, 52, "BadFileNumber", "Bad file number"},
        {err::FileNotFound, 53, "FileNotFound", "File not found"},
        {err::BadFileMode, 54, "BadFileMode", "Bad file mode"},
        {err::FileAlreadyOpen, 55, "FileAlreadyOpen", "File already open"},
        {err::DeviceIoError, 57, "DeviceIoError", "Device I/O Error"},
        {err::DiskFull, 61, "DiskFull", "Disk full"},
        {err::InputPastEnd, 62, "InputPastEnd", "Input past end"},
        {err::BadRecordNumber, 63, "BadRecordNumber", "Bad record number"},
        {err::BadFileName, 64, "BadFileName", "Bad file name"},
        {err::TooManyFiles, 67, "TooManyFiles", "Too many files"},
        {err::DeviceUnavailable, 68, "DeviceUnavailable", "Device Unavailable"},
        {err::DiskWriteProtect, 70, "DiskWriteProtect", "Disk Write Protect"},
        {err::DiskNotReady, 71, "DiskNotReady", "Disk not Ready"},
        {err::DiskMediaError, 72, "DiskMediaError", "Disk Media Error"},
    };
    ASSERT_EQ(errorTable.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(r.named, r.number) << r.name;
        EXPECT_EQ(errorTable[i].number, r.number) << r.name;
        EXPECT_EQ(errorTable[i].name, r.name) << r.number;
        EXPECT_EQ(errorTable[i].message, r.text) << r.number;
        EXPECT_EQ(errorMessage(r.number), r.text) << r.number;
    }
    for (int code : {0, 1, 8, 21, 51, 56, 69, 73, 255})
        EXPECT_EQ(errorMessage(code), "Unprintable error") << code;
}

TEST_F(ErrorTrapTest, WithoutAHandlerTheLibraryReportsAndEnds) {
    placeCursor(5, 10, 0);
    try {
        raiseError(24, std::source_location::current());
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.reason, EndReason::Fatal);
        EXPECT_EQ(end.message.rfind("Device Timeout in line ", 0), 0u);
    }
    EXPECT_EQ(screen().rowText(6).rfind("Device Timeout in line ", 0), 0u);
}

TEST_F(ErrorTrapTest, HandlerSeesNumberAndLineAndResumesAtAPlace) {
    int seenNumber = 0, seenLine = 0;
    setErrorHandler([&] {
        seenNumber = errorNumber();
        seenLine = errorLine();
        EXPECT_TRUE(handlingError());
        resumeAt(7);
    });
    auto loc = std::source_location::current();
    try {
        raiseError(53, loc);
        FAIL();
    } catch (const ResumeAt& r) {
        EXPECT_EQ(r.place, 7);
    }
    EXPECT_EQ(seenNumber, 53);
    EXPECT_EQ(seenLine, static_cast<int>(loc.line()));
    EXPECT_FALSE(handlingError());
    EXPECT_EQ(errorNumber(), 0);
}

TEST_F(ErrorTrapTest, RetryRunsTheFailedOperationAgain) {
    int attempts = 0;
    setErrorHandler([] { retryFailed(); });
    trapped(std::source_location::current(), [&] { return ++attempts < 3 ? 25 : 0; });
    EXPECT_EQ(attempts, 3);
    EXPECT_FALSE(handlingError());
}

TEST_F(ErrorTrapTest, AnErrorInsideTheHandlerIsNotTrappedAgain) {
    setErrorHandler([] { raiseError(61, std::source_location::current()); });
    try {
        raiseError(5, std::source_location::current());
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.message.rfind("Disk full in line", 0), 0u);
    }
}

TEST_F(ErrorTrapTest, RemovingTheHandlerWhileHandlingReportsThatError) {
    setErrorHandler([] { setErrorHandler(nullptr); });
    try {
        raiseError(27, std::source_location::current());
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.message.rfind("Out of Paper in line", 0), 0u);
    }
}

TEST_F(ErrorTrapTest, AHandlerThatReturnsWithoutResumingIsError19) {
    setErrorHandler([] {});
    try {
        raiseError(5, std::source_location::current());
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.message.rfind("No RESUME in line", 0), 0u);
    }
}

TEST_F(ErrorTrapTest, ResumeOutsideAHandlerIsError20) {
    try {
        resumeAt(1);
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.message.rfind("RESUME without error in line", 0), 0u);
    }
    int seen = 0;
    setErrorHandler([&] {
        seen = errorNumber();
        resumeAt(2);
    });
    EXPECT_THROW(retryFailed(), ResumeAt);
    EXPECT_EQ(seen, 20);
}
