// The outputs of `checkbook export -o` and lpt2pdf, the real binaries ended by SIGTERM and SIGINT
// at random moments: whenever the signal lands, the output is the old file or the whole new one,
// no temporary file is left, and the run ends by the signal it was sent. And before an output is
// said to be whole, its bytes and then its directory's entry are on the disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::shellQuoted;
using testing_support::shellRun;
using testing_support::TempDir;
using testing_support::writeFile;

// A run of a real binary in dir with more environment, sent sig after delay (none when
// negative): its wait status, and how long it took.
struct Ended {
    int status = 0;
    std::chrono::microseconds took{};
};

Ended run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& dir, int sig, std::chrono::microseconds delay) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // As a user's shell starts it: every signal at its default, none blocked.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGPIPE}) ::signal(s, SIG_DFL);
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    Ended ended;
    if (delay.count() >= 0) {
        ::usleep(static_cast<useconds_t>(delay.count()));
        ::kill(pid, sig);
    }
    ::waitpid(pid, &ended.status, 0);
    ended.took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return ended;
}

// The names of dir other than those expected: what a run left behind.
std::vector<std::string> leftovers(const fs::path& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) left.push_back(name);
    }
    return left;
}

// Runs argv again and again, each time sent SIGTERM or SIGINT at a random moment of the time a
// whole run takes; after each, out is "old" or whole, and nothing else is in dir but keep.
void signalAtRandom(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    const TempDir& dir, const std::string& out, const std::vector<std::string>& keep,
                    int runs) {
    writeFile(dir.file(out), "old");
    const Ended whole = run(argv, environment, dir.path.string(), 0, std::chrono::microseconds(-1));
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0);
    const std::string made = readFile(dir.file(out));
    ASSERT_NE(made, "old");
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> moment(0, whole.took.count());
    int signalled = 0, old = 0;
    for (int i = 0; i < runs; ++i) {
        writeFile(dir.file(out), "old");
        const int sig = i % 2 ? SIGINT : SIGTERM;
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(delay.count()) + " us");
        const Ended ended = run(argv, environment, dir.path.string(), sig, delay);
        if (WIFSIGNALED(ended.status)) {
            ++signalled;
            EXPECT_EQ(WTERMSIG(ended.status), sig);
        } else {
            EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.status;
        }
        const std::string now = readFile(dir.file(out));
        EXPECT_TRUE(now == "old" || now == made) << now.size() << " bytes";
        if (now == "old") ++old;
        EXPECT_EQ(leftovers(dir.path, keep), std::vector<std::string>{});
        for (const std::string& name : leftovers(dir.path, keep)) fs::remove(dir.path / name);
    }
    // Most signals found the run going on, and most of those before the output was in place.
    EXPECT_GE(signalled, runs / 2);
    EXPECT_GE(old, runs / 4);
}

// A book of 20,000 transactions.
std::string bigBook() {
    std::string book;
    for (int n = 0; n < 20000; ++n)
        book += checkbook_records::txn(std::to_string(n % 10000), "PAYEE NUMBER " + std::to_string(n), "RENT",
                                       12.5F, 0, " ", "", "01-02-1991");
    return book;
}

TEST(SignalledOutputs, AnExportEndedBySigtermOrSigintLeavesTheOldFileOrTheWholeNewOne) {
    TempDir dir;
    writeFile(dir.file("BIG"), bigBook());
    // Each write of the output's temporary file waits a while, so that many signals land while
    // it is there.
    signalAtRandom({CHECKBOOK_BINARY, "export", "--format", "csv", "-o", "out.csv", "BIG"},
                   {"CONLIB_DRIVE_A=" + dir.path.string(), "LD_PRELOAD=" + std::string(PAUSE_WRITES_MODULE),
                    "PAUSE_WRITES_MS=200", "ASAN_OPTIONS=verify_asan_link_order=0"},
                   dir, "out.csv", {"BIG", "out.csv"}, 24);
}

TEST(SignalledOutputs, Lpt2pdfEndedBySigtermOrSigintLeavesTheOldFileOrTheWholeNewOne) {
    TempDir dir;
    // Random bytes are the slowest to draw: the PDF grows for the whole run.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(2000000, '\0');
    for (char& c : noise) c = static_cast<char>(byte(gen));
    writeFile(dir.file("LPT1.PRN"), noise);
    signalAtRandom({LPT2PDF_BINARY, "--paper", "continuous", "LPT1.PRN", "-o", "out.pdf"}, {}, dir, "out.pdf",
                   {"LPT1.PRN", "out.pdf"}, 16);
}

// The lines of the flush log of a run (see sync_log.cpp).
std::vector<std::string> flushes(const std::string& log) {
    std::vector<std::string> lines;
    for (const std::string& line : testing_support::textLines(readFile(log)))
        if (line.rfind("fsync ", 0) == 0 || line.rfind("fdatasync ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(SignalledOutputs, AnOutputIsOnTheDiskAndSoIsItsNameBeforeItIsSaidToBeWhole) {
    TempDir dir;
    fs::create_directory(dir.path / "exports");
    writeFile(dir.file("HOME"), checkbook_records::txn("1", "CITY WATER", "", 25, 0));
    writeFile(dir.file("LPT1.PRN"), "A CHECK\r\n\x0c");
    const std::string log = dir.file("sync.log");
    const std::vector<std::string> environment = {"CONLIB_DRIVE_A=" + dir.path.string(),
                                                  "LD_PRELOAD=" + std::string(SYNC_LOG_MODULE),
                                                  "SYNC_LOG=" + log, "ASAN_OPTIONS=verify_asan_link_order=0"};
    const struct {
        std::vector<std::string> argv;
        std::string temp;  // how the temporary file's name starts
    } runs[] = {
        {{CHECKBOOK_BINARY, "export", "-o", "exports/book.journal", "HOME"}, "fsync .~book.journal."},
        {{LPT2PDF_BINARY, "LPT1.PRN", "-o", "exports/check.pdf"}, "fsync .~check.pdf."},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.argv[0]);
        fs::remove(log);
        const Ended ended = run(r.argv, environment, dir.path.string(), 0, std::chrono::microseconds(-1));
        ASSERT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0);
        // The temporary file under its own name (so before the rename), then the directory.
        const std::vector<std::string> lines = flushes(log);
        ASSERT_EQ(lines.size(), 2u) << readFile(log);
        EXPECT_EQ(lines[0].rfind(r.temp, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "fsync exports");
    }
}

}  // namespace
