// The LPT1 byte stream as it reaches its destination: a file, a command, nowhere; the status
// file; and how failed statements are retried or abandoned without half-counted bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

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

// The error of one printer statement made by a child process started on settings, or -1 when
// it has not ended within a few seconds (it is killed then). The child starts as a program
// does: the kernel's signal for a file grown past fileSizeLimit in force until the runtime
// starts. But under AddressSanitizer, which reserves its memory up front, the child may take
// no more than a GiB, so that a reader that runs away fails the test and not the machine. With
// pcTable the child first resets the printer to the PC table, as checkbook and form1099 do.
int statementError(const Settings& settings, rlim_t fileSizeLimit = RLIM_INFINITY, bool pcTable = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit size{fileSizeLimit, fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(100);
#ifndef __SANITIZE_ADDRESS__
        rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
        (void)::setrlimit(RLIMIT_AS, &memory);
#endif
        const Backend keys = backend();
        startRuntime(keys, settings);
        if (pcTable) resetPrinterToPcTable();
        ::_exit(errorFrom([] { printText(printerChannel, "REPORT"); }));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    printText(printerChannel, "\x1b"
                              "E");
    printText(printerChannel,
              "\x1b"
              "E",
              Sep::RunOn);
    printText(printerChannel, "\x8c", Sep::RunOn);
    EXPECT_EQ(paper(), "\x1b"
                       "E\r\n\x1b"
                       "E\x8c");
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
    printText(printerChannel,
              "\x1b"
              "E",
              Sep::RunOn);
    printText(printerChannel, std::string(100, 'X'));
    printText(printerChannel, "\x8c", Sep::RunOn);
    detail::stopPrinter();  // waits for the command
    // The long line does not fit after the "E" and starts a line of its own.
    EXPECT_EQ(readFile(out), "\x1b"
                             "E\r\n" +
                                 std::string(80, 'X') + "\r\n" + std::string(20, 'X') + "\r\n\x8c");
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
        {nullptr, 0},  {"", 0},         {"ready\n", 0},       {"offline\n", 24},
        {"fault", 25}, {"paper\n", 27}, {"  paper  jam", 27}, {"OFFLINE\n", 24},
        {"Ready", 0},  {"smoke", 24},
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

TEST_F(PrinterTest, AStatusFileThatIsNoPlainWordIsNotReadyAtOnce) {
    // Files that never end, FIFOs and devices, and files that cannot be read: each is read
    // without waiting, a few bytes of it, and gives its answer at once.
    const std::string status = dir.file("status");
    struct Case {
        const char* what;
        std::function<std::string()> make;  // makes the status file, gives its path
        int error;
    };
    int fifoWriter = -1;
    const Case cases[] = {
        {"an endless device", [] { return std::string("/dev/zero"); }, 24},
        {"a device that is always empty", [] { return std::string("/dev/null"); }, 24},
        {"a huge sparse file",
         [&] {
             writeFile(status, "");
             std::filesystem::resize_file(status, std::uintmax_t{8} << 30);
             return status;
         },
         24},
        {"a huge file that says ready first",
         [&] {
             writeFile(status, "ready\n");
             std::filesystem::resize_file(status, std::uintmax_t{8} << 30);
             return status;
         },
         0},
        {"a word longer than a status",
         [&] {
             writeFile(status, std::string(100000, 'r'));
             return status;
         },
         24},
        {"a FIFO nobody writes",
         [&] {
             ::mkfifo(status.c_str(), 0600);
             return status;
         },
         24},
        {"a FIFO whose writer says nothing",
         [&] {
             ::mkfifo(status.c_str(), 0600);
             fifoWriter = ::open(status.c_str(), O_RDWR | O_NONBLOCK);
             return status;
         },
         24},
        {"a FIFO whose writer says ready",
         [&] {
             ::mkfifo(status.c_str(), 0600);
             fifoWriter = ::open(status.c_str(), O_RDWR | O_NONBLOCK);
             (void)!::write(fifoWriter, "ready\n", 6);
             return status;
         },
         0},
        {"a directory",
         [&] {
             std::filesystem::create_directory(status);
             return status;
         },
         24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(status);
        Settings s = settings;
        s.printerStatus = c.make();
        writeFile(settings.printer, "");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(statementError(s), c.error);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(paper(), c.error ? "" : "REPORT\r\n");
        if (fifoWriter >= 0) ::close(fifoWriter);
        fifoWriter = -1;
    }
}

TEST_F(PrinterTest, AStatusFileThatCannotBeReadIsNotReady) {
    useStatusFile();
    writeFile(statusFile(), "ready\n");
    std::filesystem::permissions(statusFile(), std::filesystem::perms::none);
    testing_support::Unprivileged user(dir.path);
    if (user.failed()) GTEST_SKIP() << "cannot drop the privilege to ignore permissions";
    EXPECT_EQ(detail::printerStatus(), 24);
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "REPORT"); }), 24);
}

TEST_F(PrinterTest, AFifoAsPrinterIsNotReadyWhileNobodyReadsIt) {
    const std::string fifo = dir.file("printer.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Settings s = settings;
    s.printer = fifo;
    restartPrinter(s);
    // Nobody at the other end: not ready, at once (opening it as a file would wait for ever).
    EXPECT_EQ(statementError(s), 24);
    // Someone reads: the statement reaches them.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "REPORT"); }), 0);
    char got[64] = {};
    pollfd p{reader, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(::read(reader, got, sizeof got))), "REPORT\r\n");
    // The reader goes away: the next statement is a fault, and the one after finds nobody.
    ::close(reader);
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "MORE"); }), 25);
    EXPECT_EQ(statementError(s), 24);
    EXPECT_EQ(detail::printerLine().pos, 0);
}

TEST_F(PrinterTest, APrinterFileThatIsFullKeepsWholeStatements) {
    // Room for the old bytes and half a statement: the half is not left in the file.
    const std::string old(1000, 'O');
    writeFile(settings.printer, old);
    EXPECT_EQ(statementError(settings, 1003), 25);
    EXPECT_EQ(paper(), old);
    // With room, the statement is printed whole once.
    EXPECT_EQ(statementError(settings, 1008), 0);
    EXPECT_EQ(paper(), old + "REPORT\r\n");
}

TEST_F(PrinterTest, AFullPrinterFileTakesBackTheResetWithTheStatement) {
    const std::string old(1000, 'O');
    writeFile(settings.printer, old);
    // Room for the reset but not the statement: neither stays, and the retry sends both.
    EXPECT_EQ(statementError(settings, 1007, true), 25);
    EXPECT_EQ(paper(), old);
    EXPECT_EQ(statementError(settings, 1013, true), 0);
    EXPECT_EQ(paper(), old + testing_support::pcTableReset + "REPORT\r\n");
}

// The reset to the PC table: once a run, ahead of the first byte printed after it.
TEST_F(PrinterTest, ThePcTableResetGoesOutWithTheFirstBytesOnly) {
    resetPrinterToPcTable();
    // Statements that send no byte send no reset either.
    printText(printerChannel, "", Sep::RunOn);
    tabTo(printerChannel, 0);
    EXPECT_FALSE(std::filesystem::exists(settings.printer));
    printText(printerChannel, "A", Sep::RunOn);
    EXPECT_EQ(paper(), testing_support::pcTableReset + "A");
    // The reset moves no column; later statements go without it.
    tabTo(printerChannel, 4);
    printText(printerChannel, "B");
    printText(printerChannel, "C");
    EXPECT_EQ(paper(), testing_support::pcTableReset + "A   B\r\nC\r\n");
    // The next run starts with no reset made.
    stopRuntime();
    startRuntime(backend(), settings);
    printText(printerChannel, "\x8a", Sep::RunOn);
    EXPECT_EQ(paper(), testing_support::pcTableReset + "A   B\r\nC\r\n\x8a");
}

TEST_F(PrinterTest, AFirstStatementThatFailsSendsNeitherItNorTheReset) {
    // A printer not ready, then a destination that cannot be written (its folder is missing).
    Settings s = settings;
    const std::string folder = dir.file("spool");
    s.printer = folder + "/LPT1.PRN";
    s.printerStatus = statusFile();
    restartPrinter(s);
    resetPrinterToPcTable();
    writeFile(statusFile(), "offline");
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "LOST"); }), 24);
    writeFile(statusFile(), "ready");
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "LOST"); }), 25);
    // Retried once the folder is there: the reset and the statement, once.
    setErrorHandler([&] {
        std::filesystem::create_directories(folder);
        retryFailed();
    });
    printText(printerChannel, "PAYEE");
    setErrorHandler({});
    EXPECT_EQ(readFile(s.printer), testing_support::pcTableReset + "PAYEE\r\n");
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
        [] { printText(printerChannel, "X"); }, [] { printNumber(printerChannel, 1); },
        [] { tabTo(printerChannel, 5); },       [] { printRaw(printerChannel, "X"); },
        [] { printText(channel(3), "X"); },     [] { printNumber(channel(3), 1); },
        [] { tabTo(channel(3), 5); },           [] { printRaw(channel(3), "X"); },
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
