#include "conlib/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "conlib/errors.h"
#include "conlib/runtime.h"

namespace conlib::detail {

namespace {

enum class Destination { File, Pipe, None };

struct PrinterState {
    Destination kind = Destination::File;
    std::string target;         // file path or shell command
    std::string statusFile;     // "" = always ready
    int fd = -1;                // file destination, opened at the first write
    long long fileSize = -1;    // its size as this program's statements left it; -1 for a
                                // device or FIFO, where what was sent cannot be taken back
    std::FILE* pipe = nullptr;  // pipe destination, started at the first write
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

void closeDestination() {
    PrinterState& s = state();
    if (s.fd >= 0) {
        ::close(s.fd);
        s.fd = -1;
        s.fileSize = -1;
    }
    if (s.pipe) {
        ::pclose(s.pipe);
        s.pipe = nullptr;
    }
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

int writeFile(std::string_view bytes) {
    PrinterState& s = state();
    if (s.fd < 0) {
        // Opened without waiting: a FIFO with no reader is a printer that does not answer (a
        // plain open would wait for a reader for ever).
        s.fd =
            ::open(s.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (s.fd < 0) return errno == ENXIO ? err::DeviceTimeout : err::DeviceFault;
        // Once open, a busy printer is waited for as always.
        const int flags = ::fcntl(s.fd, F_GETFL);
        if (flags >= 0) (void)::fcntl(s.fd, F_SETFL, flags & ~O_NONBLOCK);
        s.fileSize = regularSize(s.fd);
    }
    const long long before = s.fileSize;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(s.fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Part of a statement refused (a full disk, a file-size limit) is taken back, so
            // the file holds whole statements only and a retry does not print a part twice;
            // unless another program has appended to the file meanwhile.
            const auto sent = static_cast<long long>(bytes.size() - left);
            if (before >= 0 && sent > 0 && regularSize(s.fd) == before + sent)
                (void)::ftruncate(s.fd, static_cast<off_t>(before));
            // Reopen at the next write, so a retry after the fault is cleared can succeed.
            closeDestination();
            return err::DeviceFault;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        if (s.fileSize >= 0) s.fileSize += n;
    }
    return 0;
}

int writePipe(std::string_view bytes) {
    PrinterState& s = state();
    if (!s.pipe) {
        // A command that has gone away shows as a device fault (the runtime ignores SIGPIPE).
        std::fflush(nullptr);  // nothing buffered here may be duplicated into the child
        s.pipe = ::popen(s.target.c_str(), "w");
        if (!s.pipe) return err::DeviceFault;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), s.pipe) == bytes.size();
    ok = std::fflush(s.pipe) == 0 && ok;
    if (!ok) {
        // The command is dead; a retry starts it afresh.
        closeDestination();
        return err::DeviceFault;
    }
    return 0;
}

}  // namespace

PrinterLine& printerLine() { return state().line; }

void startPrinter(const Settings& settings) {
    closeDestination();
    PrinterState& s = state();
    s.line = PrinterLine{};
    s.pcTable = false;
    s.resetPending = false;
    s.statusFile = settings.printerStatus;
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
