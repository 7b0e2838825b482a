// Where a command of a program's command line writes what it made: standard output, or a file
// of this machine that appears whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace conlib {

// Whether the output target stands for standard output: "-" or nothing.
bool isStandardOutput(std::string_view target);

// Writes bytes to the target: standard output, or a file path of this machine. A file grows
// under a hidden name in its directory and takes the old one's place only when it is complete,
// with the old file's permissions; a name that is a link replaces the file it leads to; a
// device or a FIFO is written to as it is. Returns
// "" or what went wrong, naming the target ("out.csv: Permission denied").
std::string writeCommandOutput(std::string_view target, std::string_view bytes);

// Whether the output target is the file at path (the same file, by whatever name); false when
// either is not there.
bool outputIsFile(std::string_view target, const std::string& path);

}  // namespace conlib
