// The LPT1 byte stream as it reaches its destination: a file, a command, nowhere; the status
// file; and how failed statements are retried or abandoned without half-counted bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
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
    EXPECT_EQ(errorFrom([&] { printWithoutRoomCheck(printerChannel, big, Sep::RunOn); }), 25);
    EXPECT_EQ(detail::printerLine().pos, 0);
}

TEST(PrinterTimeout, TheSettingInSecondsGivesMillisecondsAndAnythingElseTheDefault) {
    struct Case {
        const char* text;
        int ms;
    };
    const Case cases[] = {
        {"", 5000},       {"5", 5000},    {"1", 1000},       {"0.25", 250},
        {"2.5", 2500},    {"10.", 10000}, {"3600", 3600000}, {"0", 5000},
        {"0.0004", 5000}, {"3601", 5000}, {"-1", 5000},      {"1e3", 5000},
        {" 2", 5000},     {"2s", 5000},   {".5", 5000},      {"99999999999999999999", 5000},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::printerTimeoutMs(c.text), c.ms) << '"' << c.text << '"';
}

// Bytes that differ along the whole statement, so that a part is told from another.
std::string numberedBytes(std::size_t n) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < n; ++i) bytes += std::to_string(i) + ' ';
    bytes.resize(n);
    return bytes;
}

// All a non-blocking descriptor holds now.
std::string drain(int fd) {
    std::string got;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return got;
        got.append(buf, static_cast<std::size_t>(n));
    }
}

// Reads exactly n bytes from fd (a FIFO's reader), then nothing more.
std::string readExactly(int fd, std::size_t n) {
    std::string got;
    char buf[4096];
    while (got.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) != 1) break;
        const ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - got.size()));
        if (r < 0 && errno == EAGAIN) continue;
        if (r <= 0) break;
        got.append(buf, static_cast<std::size_t>(r));
    }
    return got;
}

// A printer that stops taking bytes in the middle of a statement far longer than any buffer
// on the way: the statement fails with a time-out once it has taken nothing for the printer's
// time, what it took is the statement's start, nothing is counted, and the end of the run is
// not held up by it.
TEST_F(PrinterTest, APrinterThatTakesNoByteForItsTimeIsATimeoutAndKeepsWhatItTook) {
    constexpr int timeoutMs = 300;
    const std::string statement = numberedBytes(400000);
    struct Stalled {
        std::string printer;                 // the setting
        std::function<std::string()> taken;  // what the reader got, once the statement failed
        std::size_t atLeast = 0;             // of which it surely got this much
        bool takesMoreLater = false;         // the reader drained it: the next statement goes
        std::function<std::string()> later;  // what the reader then gets
    };
    struct Case {
        const char* what;
        std::function<Stalled()> make;
    };
    std::thread reader;
    std::string readerGot;
    std::vector<int> fds;
    const auto keep = [&fds](int fd) {
        fds.push_back(fd);
        return fd;
    };
    const Case cases[] = {
        {"a command that stops reading after 1000 bytes",
         [&] {
             const std::string out = dir.file("head.out");
             return Stalled{"|head -c 1000 > '" + out + "'; exec sleep 10 >/dev/null 2>&1",
                            [out] { return readFile(out); },
                            1000,
                            false,
                            {}};
         }},
        {"a command that never reads",
         [&] {
             return Stalled{"|exec sleep 10 >/dev/null 2>&1", [] { return std::string(); }, 0, false, {}};
         }},
        {"a FIFO whose reader stops after 1000 bytes",
         [&] {
             const std::string fifo = dir.file("printer.fifo");
             std::filesystem::remove(fifo);
             if (::mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
             const int fd = keep(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
             reader = std::thread([&readerGot, fd] { readerGot = readExactly(fd, 1000); });
             return Stalled{fifo,
                            [&readerGot, &reader, fd] {
                                reader.join();
                                return readerGot + drain(fd);
                            },
                            1000, true, [fd] { return drain(fd); }};
         }},
        {"a terminal device nobody reads",
         [&] {
             const int master = keep(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
             if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ADD_FAILURE() << "pty";
             const std::string slave = ::ptsname(master);
             // Raw, so that the bytes pass as they are; held open so that it stays raw.
             const int held = keep(::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
             termios t{};
             ::tcgetattr(held, &t);
             ::cfmakeraw(&t);
             ::tcsetattr(held, TCSANOW, &t);
             return Stalled{slave, [master] { return drain(master); }, 1, true,
                            [master] {
                                pollfd p{master, POLLIN, 0};
                                (void)::poll(&p, 1, 2000);
                                return drain(master);
                            }};
         }},
    };
    // The stream the two statements make: the line breaks the printer's width adds included.
    std::string stream;
    detail::capturePrinter(&stream);
    printText(printerChannel, "AB", Sep::RunOn);
    printWithoutRoomCheck(printerChannel, statement, Sep::RunOn);
    detail::capturePrinter(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Stalled st = c.make();
        Settings s = settings;
        s.printer = st.printer;
        s.printerTimeoutMs = timeoutMs;
        restartPrinter(s);
        printText(printerChannel, "AB", Sep::RunOn);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(errorFrom([&] { printWithoutRoomCheck(printerChannel, statement, Sep::RunOn); }), 24);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::milliseconds(timeoutMs));
        EXPECT_LT(waited, std::chrono::seconds(5));
        EXPECT_EQ(detail::printerLine().pos, 2);
        const std::string taken = st.taken();
        EXPECT_GE(taken.size(), st.atLeast);
        EXPECT_LT(taken.size(), stream.size());
        EXPECT_TRUE(stream.compare(0, taken.size(), taken) == 0)
            << "the " << taken.size() << " bytes taken are not the stream's start";
        if (st.takesMoreLater) {
            EXPECT_EQ(errorFrom([] { printText(printerChannel, "NEXT"); }), 0);
            EXPECT_EQ(st.later(), "NEXT\r\n");
        }
        const auto stopping = std::chrono::steady_clock::now();
        detail::stopPrinter();
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(2));
        for (int fd : fds) ::close(fd);
        fds.clear();
    }
}

TEST_F(PrinterTest, ATimeOutWithoutHandlerEndsTheProgramWithTheMessage) {
    Settings s = settings;
    s.printer = "|exec sleep 10 >/dev/null 2>&1";
    s.printerTimeoutMs = 200;
    restartPrinter(s);
    try {
        printWithoutRoomCheck(printerChannel, std::string(200000, 'X'), Sep::RunOn);
        FAIL() << "no error";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.message.rfind("Device Timeout in line ", 0), 0u) << end.message;
    }
}

TEST_F(PrinterTest, APrinterThatKeepsTakingBytesIsWaitedForHoweverLongTheStatement) {
    // A slow reader: a few bytes at a time with pauses well inside the printer's time, for a
    // statement that takes several times that time in all.
    const std::string fifo = dir.file("printer.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    Settings s = settings;
    s.printer = fifo;
    s.printerTimeoutMs = 400;
    restartPrinter(s);
    const std::string statement = numberedBytes(400000);
    std::string stream;  // with the line breaks of the printer's width
    detail::capturePrinter(&stream);
    printWithoutRoomCheck(printerChannel, statement, Sep::RunOn);
    detail::capturePrinter(nullptr);
    detail::printerLine().pos = 0;
    std::atomic<bool> done{false};
    std::string got;
    std::thread reader([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            char buf[16384];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        }
        got += drain(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorFrom([&] { printWithoutRoomCheck(printerChannel, statement, Sep::RunOn); }), 0);
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    done = true;
    reader.join();
    ::close(fd);
    EXPECT_EQ(got.size(), stream.size());
    EXPECT_TRUE(got == stream);
}

// Whether this process has a child, running or ended and not collected.
bool hasChildren() { return ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD; }

TEST_F(PrinterTest, ACommandStillAtWorkAtTheEndIsWaitedForItsTimeThenLeftToFinish) {
    Settings s = settings;
    const std::string out = dir.file("out"), finished = dir.file("finished");
    // It takes the statement at once, and needs a while after its input has ended.
    s.printer = "|cat > '" + out + "'; sleep 1; echo done > '" + finished + "'";
    s.printerTimeoutMs = 200;
    restartPrinter(s);
    printText(printerChannel, "JOB");
    const auto start = std::chrono::steady_clock::now();
    detail::stopPrinter();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(900));
    EXPECT_EQ(readFile(out), "JOB\r\n");
    // Not signalled: it finishes its work, and is collected by a later start of the printer.
    for (int i = 0; i < 500 && readFile(finished).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readFile(finished), "done\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    restartPrinter(settings);
    EXPECT_FALSE(hasChildren());
}

TEST_F(PrinterTest, ThePipesCommandGetsTheSignalsTheProgramIgnoresBackAsAShellWould) {
    // The runtime ignores the signal of a broken pipe and of a file grown past its limit; the
    // command, a pipeline of its own perhaps, must not inherit that.
    Settings s = settings;
    const std::string out = dir.file("status");
    s.printer = "|cat > /dev/null; grep SigIgn /proc/self/status > '" + out + "'";
    restartPrinter(s);
    printText(printerChannel, "X");
    detail::stopPrinter();
    const std::string line = readFile(out);
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    const unsigned long long ignored = std::strtoull(line.c_str() + 7, nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << line;
    EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u) << line;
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
        [] { tabTo(printerChannel, 5); },       [] { printWithoutRoomCheck(printerChannel, "X"); },
        [] { printText(channel(3), "X"); },     [] { printNumber(channel(3), 1); },
        [] { tabTo(channel(3), 5); },           [] { printWithoutRoomCheck(channel(3), "X"); },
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
