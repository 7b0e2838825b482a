// Where a command of a program's command line writes what it made: standard output, or a file
// of this machine that appears whole or not at all.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace conlib {

// Whether the output target stands for standard output: "-" or nothing.
bool isStandardOutput(std::string_view target);

// Writes bytes to the target: standard output, or a file path of this machine. A file grows
// under a hidden name in its directory (removed again should a signal end the process) and
// takes the old one's place only when it is complete and on the disk. It keeps the old file's
// permissions; a new one gets no more than sourceMode, the mode of the file it was made from
// (nothing given: 0666), less the umask. A name that is a link, even to a file not yet there,
// leads to the file written, and stays a link; a device or a FIFO is written to as it is.
// Returns "" or what went wrong, naming the target ("out.csv: Permission denied"). A reader of
// standard output that has gone (EPIPE) ends the process quietly by SIGPIPE, as it ends any
// writer of a pipe.
std::string writeCommandOutput(std::string_view target, std::string_view bytes,
                               std::optional<mode_t> sourceMode = std::nullopt);

}  // namespace conlib
