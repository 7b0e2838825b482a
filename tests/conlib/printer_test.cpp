// The LPT1 byte stream as it reaches its destination: a file, a command, nowhere; the status
// file; and how failed statements are retried or abandoned without half-counted bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "conlib/channel.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/printer.h"
#include "conlib/runtime.h"
#include "tests/support.h"

using namespace conlib;
using testing_support::errorFrom;
using testing_support::LibraryTest;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class PrinterTest : public LibraryTest {
protected:
    // The bytes that reached the fixture's printer file.
    std::string paper() const { return readFile(settings.printer); }
    // Restarts the printer with changed settings.
    void restartPrinter(const Settings& s) {
        detail::stopPrinter();
        detail::startPrinter(s);
    }
    std::string statusFile() const { return dir.file("status"); }
    void useStatusFile() {
        Settings s = settings;
        s.printerStatus = statusFile();
        restartPrinter(s);
    }
};

TEST_F(PrinterTest, FixtureFileReceivesExactlyTheStatementBytes) {
    printText(printerChannel, "\x1b" "E");
    printText(printerChannel, "\x1b" "E", Sep::RunOn);
    printText(printerChannel, "\x8c", Sep::RunOn);
    EXPECT_EQ(paper(), "\x1b" "E\r\n\x1b" "E\x8c");
}

TEST_F(PrinterTest, BytesAreAppendedToWhatTheFileHeld) {
    writeFile(settings.printer, "OLD\r\n");
    printText(printerChannel, "NEW");
    EXPECT_EQ(paper(), "OLD\r\nNEW\r\n");
}

TEST_F(PrinterTest, NothingIsSentByTheLibraryItself) {
    // Start-up, an empty statement and the end of the run add no reset and no form feed.
    printText(printerChannel, "", Sep::RunOn);
    tabTo(printerChannel, 0);
    EXPECT_FALSE(std::filesystem::exists(settings.printer));
    printText(printerChannel, "A", Sep::RunOn);
    stopRuntime();
    EXPECT_EQ(paper(), "A");
    startRuntime(backend(), settings);
    stopRuntime();
    EXPECT_EQ(paper(), "A");
    startRuntime(backend(), settings);
}

TEST_F(PrinterTest, StartResetsWidthAndPosition) {
    setDeviceWidth("LPT1:", 20);
    printText(printerChannel, "ABC", Sep::RunOn);
    restartPrinter(settings);
    EXPECT_EQ(detail::printerLine().width, 80);
    EXPECT_EQ(detail::printerLine().pos, 0);
}

TEST_F(PrinterTest, EmptySettingMeansLpt1PrnInTheStartDirectory) {
    Settings s = settings;
    s.printer = "";
    s.startDir = dir.file("start");
    std::filesystem::create_directories(s.startDir);
    restartPrinter(s);
    printText(printerChannel, "HI");
    EXPECT_EQ(readFile(s.startDir + "/LPT1.PRN"), "HI\r\n");
}

TEST_F(PrinterTest, CaptureTakesTheBytesInsteadOfTheFile) {
    std::string sink;
    detail::capturePrinter(&sink);
    printText(printerChannel, "AB");
    detail::capturePrinter(nullptr);
    printText(printerChannel, "CD");
    EXPECT_EQ(sink, "AB\r\n");
    EXPECT_EQ(paper(), "CD\r\n");
}

TEST_F(PrinterTest, PipeCommandReceivesTheBytes) {
    Settings s = settings;
    const std::string out = dir.file("piped.bin");
    s.printer = "|cat > '" + out + "'";
    restartPrinter(s);
    printText(printerChannel, "\x1b" "E", Sep::RunOn);
    printText(printerChannel, std::string(100, 'X'));
    printText(printerChannel, "\x8c", Sep::RunOn);
    detail::stopPrinter();  // waits for the command
    // The long line does not fit after the "E" and starts a line of its own.
    EXPECT_EQ(readFile(out), "\x1b" "E\r\n" + std::string(80, 'X') + "\r\n" + std::string(20, 'X') +
                                 "\r\n\x8c");
    EXPECT_FALSE(std::filesystem::exists(settings.printer));
}

TEST_F(PrinterTest, PipeCommandIsStartedOnlyAtTheFirstWrite) {
    Settings s = settings;
    const std::string marker = dir.file("started");
    s.printer = "|touch '" + marker + "'; cat > /dev/null";
    restartPrinter(s);
    detail::stopPrinter();
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(PrinterTest, DeadPipeIsDeviceFault) {
    Settings s = settings;
    s.printer = "|true";
    restartPrinter(s);
    // More than a pipe holds: the write cannot complete before the command has gone, so the
    // failure does not depend on timing.
    const std::string big(200000, 'X');
    EXPECT_EQ(errorFrom([&] { printRaw(printerChannel, big, Sep::RunOn); }), 25);
    EXPECT_EQ(detail::printerLine().pos, 0);
}

TEST_F(PrinterTest, NoneIsDeviceUnavailable) {
    Settings s = settings;
    s.printer = "none";
    restartPrinter(s);
    EXPECT_EQ(detail::printerStatus(), 68);
    EXPECT_EQ(detail::printerSend("X"), 68);
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "X"); }), 68);
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "", Sep::RunOn); }), 68);
    EXPECT_EQ(errorFrom([] { tabTo(printerChannel, 5); }), 68);
    EXPECT_EQ(errorFrom([] { openDeviceChannel(3, "LPT1:"); }), 68);
    EXPECT_FALSE(std::filesystem::exists(settings.printer));
}

TEST_F(PrinterTest, StatusFileWordGivesTheError) {
    struct Case {
        const char* content;  // nullptr: no status file
        int error;
    };
    const Case cases[] = {
        {nullptr, 0},         {"", 0},          {"ready\n", 0},    {"offline\n", 24},
        {"fault", 25},        {"paper\n", 27},  {"  paper  jam", 27}, {"OFFLINE\n", 24},
        {"Ready", 0},         {"smoke", 24},
    };
    useStatusFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        std::filesystem::remove(statusFile());
        writeFile(settings.printer, "");  // the printer keeps its file open: empty it, not remove
        if (c.content) writeFile(statusFile(), c.content);
        EXPECT_EQ(detail::printerStatus(), c.error);
        EXPECT_EQ(errorFrom([] { printText(printerChannel, "REPORT"); }), c.error);
        EXPECT_EQ(paper(), c.error ? "" : "REPORT\r\n");
        EXPECT_EQ(detail::printerLine().pos, 0);
    }
}

TEST_F(PrinterTest, StatusIsReadAgainForEveryStatement) {
    useStatusFile();
    writeFile(statusFile(), "offline");
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "A"); }), 24);
    writeFile(statusFile(), "ready");
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "B"); }), 0);
    writeFile(statusFile(), "paper");
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "C"); }), 27);
    EXPECT_EQ(paper(), "B\r\n");
}

TEST_F(PrinterTest, EveryStatementKindChecksTheStatus) {
    useStatusFile();
    writeFile(statusFile(), "fault");
    openDeviceChannel(3, "LPT1:");
    const std::function<void()> statements[] = {
        [] { printText(printerChannel, "X"); },  [] { printNumber(printerChannel, 1); },
        [] { tabTo(printerChannel, 5); },        [] { printRaw(printerChannel, "X"); },
        [] { printText(channel(3), "X"); },      [] { printNumber(channel(3), 1); },
        [] { tabTo(channel(3), 5); },            [] { printRaw(channel(3), "X"); },
    };
    for (const auto& st : statements) EXPECT_EQ(errorFrom(st), 25);
    EXPECT_EQ(paper(), "");
}

TEST_F(PrinterTest, RetryAfterTheStatusBecomesReadyWritesTheStatementOnce) {
    useStatusFile();
    writeFile(statusFile(), "offline");
    int calls = 0;
    setErrorHandler([&] {
        ++calls;
        EXPECT_EQ(errorNumber(), 24);
        writeFile(statusFile(), "ready");
        retryFailed();
    });
    printText(printerChannel, "ABC", Sep::RunOn);
    tabTo(printerChannel, 5);
    printText(printerChannel, "X");
    setErrorHandler({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(paper(), "ABC  X\r\n");
}

TEST_F(PrinterTest, ResumeLeavesNothingHalfCounted) {
    useStatusFile();
    printText(printerChannel, "AB", Sep::RunOn);
    writeFile(statusFile(), "paper");
    // A statement that would break the line and count 90 characters fails as a whole.
    EXPECT_EQ(errorFrom([] { printText(printerChannel, std::string(90, 'Z'), Sep::RunOn); }), 27);
    EXPECT_EQ(detail::printerLine().pos, 2);
    writeFile(statusFile(), "ready");
    tabTo(printerChannel, 5);
    printText(printerChannel, "X");
    EXPECT_EQ(paper(), "AB   X\r\n");
}

TEST_F(PrinterTest, UnwritableDestinationIsDeviceFaultAndARetryWritesOnce) {
    Settings s = settings;
    const std::string folder = dir.file("spool");
    s.printer = folder + "/LPT1.PRN";
    restartPrinter(s);
    int calls = 0;
    setErrorHandler([&] {
        ++calls;
        EXPECT_EQ(errorNumber(), 25);
        std::filesystem::create_directories(folder);
        retryFailed();
    });
    printText(printerChannel, "LINE");
    setErrorHandler({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readFile(s.printer), "LINE\r\n");
}

TEST_F(PrinterTest, FullDeviceIsDeviceFault) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Settings s = settings;
    s.printer = "/dev/full";
    restartPrinter(s);
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "X"); }), 25);
    EXPECT_EQ(detail::printerLine().pos, 0);
}

TEST_F(PrinterTest, ErrorWithoutHandlerEndsTheProgramWithTheMessage) {
    useStatusFile();
    writeFile(statusFile(), "offline");
    try {
        printText(printerChannel, "X");
        FAIL() << "no error";
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.message.find("Device Timeout in line "), std::string::npos) << end.message;
    }
    EXPECT_EQ(paper(), "");
}

}  // namespace
