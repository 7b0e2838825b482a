#include "conlib/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "conlib/errors.h"
#include "conlib/runtime.h"
#include "conlib/terminal.h"

namespace conlib::detail {

namespace {

enum class Destination { File, Pipe, None };

struct PrinterState {
    Destination kind = Destination::File;
    std::string target;      // file path or shell command
    std::string statusFile;  // "" = always ready
    int timeoutMs = defaultPrinterTimeoutMs;
    // The destination, opened (a command started) at the first write. Never blocking: the
    // printer's time is waited in poll.
    int fd = -1;
    // A printer file's size as this program's statements left it; -1 for a device, a FIFO or a
    // pipe, where what was sent cannot be taken back.
    long long fileSize = -1;
    pid_t command = -1;              // the pipe's command
    bool stalled = false;            // the last statement timed out, and nothing has gone since
    std::vector<pid_t> leftRunning;  // commands still at work when their input ended
    std::string* capture = nullptr;
    PrinterLine line;
    bool pcTable = false;       // the run has reset the printer to the PC character table
    bool resetPending = false;  // ... and that reset has not reached the printer yet
};

// Escape "@" (the power-on settings) and escape "t" 1 (the PC character table in the upper
// half).
constexpr std::string_view pcTableReset = "\x1b@\x1bt\x01";

PrinterState& state() {
    static PrinterState s;
    return s;
}

// Collects the commands left running that have ended since, so none stays a zombie.
void reapLeftRunning() {
    auto& left = state().leftRunning;
    std::erase_if(left, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Ends the pipe's command once its input is closed. A command that ends within waitMs is
// collected. One that does not is left to finish on its own and collected later, never
// signalled: it may still be handing a slow printer the tail of the job (`cat > /dev/usb/lp0`),
// and killing it would lose those pages. The program's exit is not held up by it: the system
// collects it when this process has gone.
void endCommand(pid_t pid, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state().leftRunning.push_back(pid);
}

void closeDestination() {
    PrinterState& s = state();
    if (s.fd >= 0) {
        ::close(s.fd);
        s.fd = -1;
        s.fileSize = -1;
    }
    if (s.command > 0) {
        // A command that took nothing for the printer's time is not waited for again.
        endCommand(s.command, s.stalled ? 0 : s.timeoutMs);
        s.command = -1;
    }
    s.stalled = false;
    reapLeftRunning();
}

bool sameWord(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return i == a.size() && !b[i];
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The most of a status file that is read: its first word is short, and a file that goes on
// (a device, a huge or endless file) must cost no more than this.
constexpr std::size_t statusBytes = 64;

// The status the first bytes of a status file give. head is all there was when it is shorter
// than statusBytes; an empty regular file says nothing, so the printer is ready, while a FIFO
// or device that gives no word at once is not.
int statusOfHead(std::string_view head, bool regularFile) {
    std::size_t start = 0;
    while (start < head.size() && isBlank(head[start])) ++start;
    const bool whole = head.size() < statusBytes;
    if (start == head.size()) return whole && regularFile ? 0 : err::DeviceTimeout;
    std::size_t end = start;
    while (end < head.size() && !isBlank(head[end])) ++end;
    // A word cut off by the limit is not one of the four.
    if (end == head.size() && !whole) return err::DeviceTimeout;
    const std::string_view word = head.substr(start, end - start);
    if (sameWord(word, "ready")) return 0;
    if (sameWord(word, "offline")) return err::DeviceTimeout;
    if (sameWord(word, "fault")) return err::DeviceFault;
    if (sameWord(word, "paper")) return err::OutOfPaper;
    // A status we cannot interpret: the port is not ready.
    return err::DeviceTimeout;
}

// Reads the status file without waiting: a FIFO with no writer, a device or a file that never
// ends gives what it has at once, or nothing. No file at all: ready.
int readStatusFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : err::DeviceTimeout;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char head[statusBytes];
    ssize_t n;
    do {
        n = ::read(fd, head, sizeof head);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) return err::DeviceTimeout;
    return statusOfHead(std::string_view(head, static_cast<std::size_t>(n)), regular);
}

// The size of a regular file, or -1 for anything else (a device, a FIFO).
long long regularSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

// What became of bytes handed to a destination: how many it took, and 0 when it took them all,
// else the error that stopped them.
struct Sent {
    std::size_t bytes = 0;
    int error = 0;
};

// Writes bytes to a non-blocking descriptor. While it takes nothing the printer's time is
// waited; every byte it takes starts that time again, so a slow printer is waited for as long
// as it keeps taking bytes, and one that takes none for the whole time is a time-out (24). A
// reader that has gone (a pipe's command, a FIFO's reader) or a refused write is a fault (25).
// A signal that ends the program gives up the wait at once, so that the program can end.
Sent writeWaiting(int fd, std::string_view bytes, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    Sent sent;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    short ready = 0;  // what the last wait said of the descriptor
    while (sent.bytes < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + sent.bytes, bytes.size() - sent.bytes);
        if (n > 0) {
            sent.bytes += static_cast<std::size_t>(n);
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            ready = 0;
            continue;
        }
        if (n < 0 && errno == EINTR && !terminalSignalled()) continue;
        if (n < 0 && errno == EINTR) {
            sent.error = err::DeviceTimeout;
            return sent;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || (ready & (POLLERR | POLLNVAL))) {
            sent.error = err::DeviceFault;
            return sent;
        }
        // Full. A device that says it can take bytes when it cannot (a driver that cannot be
        // waited on) is looked at again a little later instead of at once.
        if (ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            sent.error = err::DeviceTimeout;
            return sent;
        }
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR && terminalSignalled()) {
            sent.error = err::DeviceTimeout;
            return sent;
        }
        ready = r > 0 ? p.revents : 0;
    }
    return sent;
}

void setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int writeFile(std::string_view bytes) {
    PrinterState& s = state();
    if (s.fd < 0) {
        // Opened without waiting: a FIFO with no reader is a printer that does not answer (a
        // plain open would wait for a reader for ever).
        s.fd =
            ::open(s.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (s.fd < 0) return errno == ENXIO ? err::DeviceTimeout : err::DeviceFault;
        s.fileSize = regularSize(s.fd);
    }
    const long long before = s.fileSize;
    const Sent sent = writeWaiting(s.fd, bytes, s.timeoutMs);
    if (s.fileSize >= 0) s.fileSize += static_cast<long long>(sent.bytes);
    if (sent.error == err::DeviceTimeout) {
        // A device or FIFO that stopped taking bytes: what it took stays taken, and the next
        // statement finds it where it stopped.
        s.stalled = true;
        return sent.error;
    }
    s.stalled = false;
    if (sent.error) {
        // Part of a statement refused (a full disk, a file-size limit) is taken back, so
        // the file holds whole statements only and a retry does not print a part twice;
        // unless another program has appended to the file meanwhile.
        const auto written = static_cast<long long>(sent.bytes);
        if (before >= 0 && written > 0 && regularSize(s.fd) == before + written)
            (void)::ftruncate(s.fd, static_cast<off_t>(before));
        // Reopen at the next write, so a retry after the fault is cleared can succeed.
        closeDestination();
    }
    return sent.error;
}

// Starts the pipe's command, `/bin/sh -c` with the command, reading the pipe as its standard
// input; the program's end of the pipe is kept from every other child it starts. The command
// gets the default actions of the signals the runtime ignores, as a shell would give it.
int startCommand() {
    PrinterState& s = state();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return err::DeviceFault;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    (void)::posix_spawn_file_actions_init(&actions);
    (void)::posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    (void)::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    sigset_t none;
    sigemptyset(&none);
    (void)::posix_spawnattr_setsigdefault(&attributes, &defaults);
    (void)::posix_spawnattr_setsigmask(&attributes, &none);
    (void)::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string sh = "sh", dashC = "-c";
    char* argv[] = {sh.data(), dashC.data(), s.target.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    (void)::posix_spawn_file_actions_destroy(&actions);
    (void)::posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (failed) {
        ::close(ends[1]);
        return err::DeviceFault;
    }
    setNonBlocking(ends[1]);
    s.fd = ends[1];
    s.command = pid;
    return 0;
}

int writePipe(std::string_view bytes) {
    PrinterState& s = state();
    if (s.fd < 0)
        if (int e = startCommand()) return e;
    const Sent sent = writeWaiting(s.fd, bytes, s.timeoutMs);
    if (sent.error == err::DeviceTimeout) {
        // The command is there but takes nothing: it keeps what it took, and the next
        // statement tries it again.
        s.stalled = true;
        return sent.error;
    }
    s.stalled = false;
    if (sent.error) {
        // The command has gone (a write to it fails, as the runtime ignores SIGPIPE): a
        // device fault, and a retry starts it afresh.
        closeDestination();
    }
    return sent.error;
}

}  // namespace

PrinterLine& printerLine() { return state().line; }

int printerTimeoutMs(std::string_view seconds) {
    constexpr long long most = 3600LL * 1000;
    long long ms = 0;
    std::size_t i = 0;
    for (; i < seconds.size() && seconds[i] >= '0' && seconds[i] <= '9'; ++i) {
        ms = ms * 10 + static_cast<long long>(seconds[i] - '0') * 1000;
        if (ms > most) return defaultPrinterTimeoutMs;
    }
    if (i == 0) return defaultPrinterTimeoutMs;
    if (i < seconds.size() && seconds[i] == '.') {
        ++i;
        long long scale = 100;
        for (; i < seconds.size() && seconds[i] >= '0' && seconds[i] <= '9'; ++i, scale /= 10)
            ms += static_cast<long long>(seconds[i] - '0') * scale;
    }
    if (i != seconds.size() || ms <= 0 || ms > most) return defaultPrinterTimeoutMs;
    return static_cast<int>(ms);
}

void startPrinter(const Settings& settings) {
    closeDestination();
    PrinterState& s = state();
    s.line = PrinterLine{};
    s.pcTable = false;
    s.resetPending = false;
    s.statusFile = settings.printerStatus;
    s.timeoutMs = settings.printerTimeoutMs > 0 ? settings.printerTimeoutMs : defaultPrinterTimeoutMs;
    const std::string& p = settings.printer;
    if (p.empty()) {
        s.kind = Destination::File;
        s.target = settings.startDir.empty() ? std::string("LPT1.PRN") : settings.startDir + "/LPT1.PRN";
    } else if (p == "none") {
        s.kind = Destination::None;
        s.target.clear();
    } else if (p[0] == '|') {
        s.kind = Destination::Pipe;
        s.target = p.substr(1);
    } else {
        s.kind = Destination::File;
        s.target = p;
    }
}

void stopPrinter() {
    closeDestination();
    state().capture = nullptr;
}

bool printerInstalled() { return state().kind != Destination::None; }

int printerStatus() {
    PrinterState& s = state();
    if (s.kind == Destination::None) return err::DeviceUnavailable;
    if (s.statusFile.empty()) return 0;
    return readStatusFile(s.statusFile);
}

int printerSend(std::string_view bytes) {
    PrinterState& s = state();
    if (s.kind == Destination::None) return err::DeviceUnavailable;
    if (bytes.empty()) return 0;
    std::string withReset;
    if (s.resetPending) {
        withReset = std::string(pcTableReset) + std::string(bytes);
        bytes = withReset;
    }
    if (s.capture) {
        s.capture->append(bytes);
    } else if (int e = s.kind == Destination::Pipe ? writePipe(bytes) : writeFile(bytes)) {
        return e;
    }
    s.resetPending = false;
    return 0;
}

void resetToPcTable() {
    PrinterState& s = state();
    s.pcTable = true;
    s.resetPending = true;
}

bool pcTableSet() { return state().pcTable; }

void capturePrinter(std::string* sink) { state().capture = sink; }

}  // namespace conlib::detail
