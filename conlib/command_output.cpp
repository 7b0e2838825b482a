/*
 * Sends finished bytes to standard output, to an existing device or FIFO, or to a file by way of a
 * staged copy. writeCommandOutput picks the route from the name and a stat of it, and failures
 * come back as text built from an errno value.
 */
#include "conlib/command_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "conlib/staged_file.h"
#include "conlib/temporary_files.h"

namespace conlib {

namespace {

std::string failure(std::string_view target, int err) {
    return std::string(target) + ": " + std::strerror(err);
}

}  // namespace

bool isStandardOutput(std::string_view target) { return target.empty() || target == "-"; }

std::string writeCommandOutput(std::string_view target, std::string_view bytes,
                               std::optional<mode_t> sourceMode) {
    if (isStandardOutput(target)) {
        const int err = writeAll(STDOUT_FILENO, bytes);
        if (err == EPIPE) endByBrokenPipe();
        return err ? failure("standard output", err) : "";
    }
    const std::string name(target);
    struct stat old {};
    // stat follows links, so a link is judged by what it leads to. When stat fails, the name is
    // treated as that of a new file.
    const bool replacing = ::stat(name.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return failure(target, EISDIR);
    // A device or a FIFO (/dev/null, a pipe's name, /dev/stdout) is written to, never replaced
    // by a file.
    if (replacing && !S_ISREG(old.st_mode)) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return failure(target, errno);
        int err = writeAll(fd, bytes);
        // The first error is kept: a failed close counts only when the write succeeded.
        if (::close(fd) != 0 && err == 0) err = errno;
        return err ? failure(target, err) : "";
    }
    // A file that may not be written may not be replaced either.
    if (replacing && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
        return failure(target, errno);
    StagedFile staged;
    if (int err = stageFile(name, sourceMode, staged)) return failure(target, err);
    int err = writeStaged(staged, bytes);
    if (err == 0) err = commitStaged(staged);
    // Runs after success and failure alike, once any commit has been tried.
    discardStaged(staged);
    return err ? failure(target, err) : "";
}

}  // namespace conlib
