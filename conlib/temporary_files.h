// Temporary files that no signal leaves behind: an output growing under a temporary name is
// removed when a signal ends the process before the output takes its place. Shared by the
// programs' commands and lpt2pdf; it needs nothing of the rest of the library.
#pragma once

#include <sys/types.h>

#include <string>

namespace conlib {

// Creates the file path anew (it must not exist) for reading and writing, with mode (less the umask), and
// has it removed should a terminating signal (SIGINT, SIGTERM, SIGHUP, ...) end the process
// before forgetTemporary: a descriptor, or -1 with errno set. A signal that the process
// ignores stays ignored, and one it handles itself keeps its handler.
int createTemporary(const std::string& path, mode_t mode);

// The name no longer needs removing: it was renamed into its place, or removed.
void forgetTemporary(const std::string& path);

// Ends the process as the reader of a closed pipe does: the temporary files removed, then
// SIGPIPE with its default action (status 141 in a shell), without a word. For a write to
// standard output that failed with EPIPE.
[[noreturn]] void endByBrokenPipe();

}  // namespace conlib
