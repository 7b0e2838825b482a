#include "conlib/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "conlib/runtime.h"

namespace conlib::detail {

namespace {

enum class Destination { File, Pipe, None };

struct PrinterState {
    Destination kind = Destination::File;
    std::string target;        // file path or shell command
    std::string statusFile;    // "" = always ready
    int fd = -1;               // file destination, opened at the first write
    std::FILE* pipe = nullptr; // pipe destination, started at the first write
    std::string* capture = nullptr;
    PrinterLine line;
};

PrinterState& state() {
    static PrinterState s;
    return s;
}

void closeDestination() {
    PrinterState& s = state();
    if (s.fd >= 0) {
        ::close(s.fd);
        s.fd = -1;
    }
    if (s.pipe) {
        ::pclose(s.pipe);
        s.pipe = nullptr;
    }
}

bool sameWord(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return i == a.size() && !b[i];
}

int writeFile(std::string_view bytes) {
    PrinterState& s = state();
    if (s.fd < 0) {
        s.fd = ::open(s.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (s.fd < 0) return 25;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(s.fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Reopen at the next write, so a retry after the fault is cleared can succeed.
            closeDestination();
            return 25;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int writePipe(std::string_view bytes) {
    PrinterState& s = state();
    if (!s.pipe) {
        // A command that has gone away must show as a device fault, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        std::fflush(nullptr);  // nothing buffered here may be duplicated into the child
        s.pipe = ::popen(s.target.c_str(), "w");
        if (!s.pipe) return 25;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), s.pipe) == bytes.size();
    ok = std::fflush(s.pipe) == 0 && ok;
    if (!ok) {
        // The command is dead; a retry starts it afresh.
        closeDestination();
        return 25;
    }
    return 0;
}

}  // namespace

PrinterLine& printerLine() { return state().line; }

void startPrinter(const Settings& settings) {
    closeDestination();
    PrinterState& s = state();
    s.line = PrinterLine{};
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
    if (s.kind == Destination::None) return 68;
    if (s.statusFile.empty()) return 0;
    std::ifstream in(s.statusFile);
    std::string word;
    if (!(in >> word)) return 0;
    if (sameWord(word, "ready")) return 0;
    if (sameWord(word, "offline")) return 24;
    if (sameWord(word, "fault")) return 25;
    if (sameWord(word, "paper")) return 27;
    // A status we cannot interpret: the port is not ready.
    return 24;
}

int printerSend(std::string_view bytes) {
    PrinterState& s = state();
    if (s.kind == Destination::None) return 68;
    if (bytes.empty()) return 0;
    if (s.capture) {
        s.capture->append(bytes);
        return 0;
    }
    return s.kind == Destination::Pipe ? writePipe(bytes) : writeFile(bytes);
}

void capturePrinter(std::string* sink) { state().capture = sink; }

}  // namespace conlib::detail
