#include "conlib/command_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace conlib {

namespace {

// Writes all of bytes to fd: 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return errno;
        if (w == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
    return 0;
}

std::string failure(std::string_view target, int err) {
    return std::string(target) + ": " + std::strerror(err);
}

}  // namespace

bool isStandardOutput(std::string_view target) { return target.empty() || target == "-"; }

std::string writeCommandOutput(std::string_view target, std::string_view bytes) {
    if (isStandardOutput(target)) {
        const int err = writeAll(STDOUT_FILENO, bytes);
        return err ? failure("standard output", err) : "";
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path{std::string(target)};
    // A link is followed to the file it leads to, which is the one replaced.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) path = resolved;
    }
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return failure(target, EISDIR);
    // A device or a FIFO (/dev/null, a pipe's name) is written to, never replaced by a file.
    if (replacing && !S_ISREG(old.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return failure(target, errno);
        int err = writeAll(fd, bytes);
        if (::close(fd) != 0 && err == 0) err = errno;
        return err ? failure(target, err) : "";
    }
    // A file that may not be written may not be replaced either.
    if (replacing && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return failure(target, errno);
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp;
    int fd = -1;
    for (int tries = 0; fd < 0; ++tries) {
        temp = (dir / (".~" + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                       std::to_string(tries)))
                   .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || tries > 100)) return failure(target, errno);
    }
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    int err = writeAll(fd, bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return failure(target, err);
    }
    return "";
}

bool outputIsFile(std::string_view target, const std::string& path) {
    if (isStandardOutput(target) || path.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(std::string(target), path, ec) && !ec;
}

}  // namespace conlib
