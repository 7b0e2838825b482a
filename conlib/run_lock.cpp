#include "conlib/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace conlib {

namespace {

struct HeldLock {
    int fd = -1;
    std::string path;
};
HeldLock held;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string lockPath(std::string_view program, const std::string& dir) {
    return (dir.empty() ? std::string(".") : dir) + "/." + std::string(program) + ".lock";
}

}  // namespace

RunLock holdRunLock(std::string_view program, const std::string& dir) {
    dropRunLock();
    const std::string path = lockPath(program, dir);
    // A run that ends removes the file; one that opened it just before must not hold a lock on
    // a file no one else can find, so the lock counts only while the name still leads to it.
    for (int tries = 0; tries < 20; ++tries) {
        // Never through a link: the lock file is the program's own, not something it points to.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return RunLock::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            return err == EWOULDBLOCK ? RunLock::Busy : RunLock::Unavailable;
        }
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
            held = HeldLock{fd, path};
            return RunLock::Held;
        }
        ::close(fd);
    }
    return RunLock::Unavailable;
}

bool runLockHeld(std::string_view program, const std::string& dir) {
    const std::string path = lockPath(program, dir);
    if (held.fd >= 0 && held.path == path) return false;  // this process's own run
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A run holds it exclusively; a shared lock is refused then, and otherwise given up at once.
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

void dropRunLock() {
    if (held.fd < 0) return;
    // Removed while still locked, so no other run can take the file that is going away.
    ::unlink(held.path.c_str());
    ::close(held.fd);
    held = HeldLock{};
}

}  // namespace conlib
