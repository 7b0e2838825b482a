// The lpt2pdf command: arguments in, files out, an exit status back.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lpt2pdf {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // unreadable input, output not written
inline constexpr int kExitUsage = 2;   // wrong arguments

struct CommandIo {
    std::istream& in;            // standard input: the stream when no file is named
    std::ostream& out;           // standard output: --help, --version, a PDF written to "-"
    std::ostream& err;           // messages
    bool outIsTerminal = false;  // a PDF is never sent to a terminal
    // The descriptor out writes to when it is the process's standard output, or -1: a PDF is
    // then written to it directly, and a reader that has gone ends the run as it ends any
    // writer of a pipe (SIGPIPE, without a word).
    int outFd = -1;
};

// Runs lpt2pdf with the arguments that follow the program name; returns the exit status.
int runCommand(const std::vector<std::string>& args, const CommandIo& io);

}  // namespace lpt2pdf
