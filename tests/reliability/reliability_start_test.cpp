// The real programs started where they cannot run: with standard input that is no terminal (a
// file, /dev/null, a pipe) each says on standard error that it needs one and ends with status 1
// before it has created a single file or written anything on standard output. --help and
// --version need no terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "conlib/arguments.h"
#include "tests/support.h"

namespace fs = std::filesystem;

namespace {

struct Program {
    const char* name;
    const char* binary;
};
constexpr Program programs[] = {
    {"checkbook", CHECKBOOK_BINARY}, {"form1099", FORM1099_BINARY}, {"prnsetup", PRNSETUP_BINARY}};

// Where standard input comes from.
enum class Input { DevNull, KeysFile, Pipe };

struct Ran {
    int status = -1;  // the exit status; -1 when the program was killed for taking too long
    std::string out, err;
};

// Reads both of a child's output pipes to their end (or a deadline).
void readBoth(int outFd, int errFd, Ran& r) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&r.out, &r.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::poll(fds, 2, 100) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char chunk[4096];
            const ssize_t n = ::read(fds[k].fd, chunk, sizeof chunk);
            if (n > 0) {
                into[k]->append(chunk, static_cast<std::size_t>(n));
            } else {
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

// Runs binary with args in dir, standard input from input, the platform's settings unset.
Ran run(const char* binary, const std::vector<std::string>& args, const fs::path& dir, Input input) {
    const std::string keysFile = (dir.parent_path() / (dir.filename().string() + ".keys")).string();
    testing_support::writeFile(keysFile, "HOME\r\x1bOP1\r");
    int out[2], err[2], keys[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0 || ::pipe(keys) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        int in = -1;
        switch (input) {
        case Input::DevNull:
            in = ::open("/dev/null", O_RDONLY);
            break;
        case Input::KeysFile:
            in = ::open(keysFile.c_str(), O_RDONLY);
            break;
        case Input::Pipe:
            in = keys[0];
            break;
        }
        if (in < 0) ::_exit(125);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1], keys[0], keys[1]}) ::close(fd);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("CONLIB_DATE", "03-15-1991", 1);
        for (const char* v : {"CONLIB_PRINTER", "CONLIB_PRINTER_STATUS", "CONLIB_DRIVE_A", "CONLIB_DRIVE_B",
                              "CONLIB_DRIVE_C", "CONLIB_DRIVE_D"})
            ::unsetenv(v);
        std::vector<char*> argv{const_cast<char*>(binary)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(binary, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ::close(keys[0]);
    // The keys go down the pipe only when it is the program's input. A program that ends before
    // it reads them leaves no reader: the write then fails instead of ending this test.
    if (input == Input::Pipe) {
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        (void)!::write(keys[1], "HOME\r", 5);
        std::signal(SIGPIPE, previous);
    }
    ::close(keys[1]);
    Ran r;
    readBoth(out[0], err[0], r);
    ::close(out[0]);
    ::close(err[0]);
    // A program still running once its output has ended or the deadline has passed waits for
    // something that does not come.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) ::usleep(20000);
    }
    if (ended) {
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    fs::remove(keysFile);
    return r;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
}

TEST(NoTerminal, EachProgramSaysItNeedsOneAndTouchesNoFile) {
    const struct {
        const char* what;
        Input input;
    } inputs[] = {
        {"/dev/null", Input::DevNull}, {"a file of keys", Input::KeysFile}, {"a pipe", Input::Pipe}};
    for (const Program& p : programs) {
        for (const auto& in : inputs) {
            SCOPED_TRACE(std::string(p.name) + ", standard input " + in.what);
            testing_support::TempDir dir;
            const Ran r = run(p.binary, {}, dir.path, in.input);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, std::string(p.name) + ": needs a terminal: standard input is not one\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{});
        }
    }
}

TEST(NoTerminal, HelpAndVersionNeedNone) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        testing_support::TempDir dir;
        const Ran help = run(p.binary, {"--help"}, dir.path, Input::DevNull);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind(conlib::usageLine({p.name, ""}), 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
        const Ran version = run(p.binary, {"--version"}, dir.path, Input::DevNull);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, conlib::versionText({p.name, ""}));
        EXPECT_EQ(version.err, "");
        EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{});
    }
}

}  // namespace
