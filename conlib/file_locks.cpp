#include "conlib/file_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "conlib/drives.h"
#include "conlib/errors.h"

namespace conlib::detail {

namespace {

// Each data file this process has open carries an advisory lock, so that a second program
// started on the same files gets "File already open" instead of writing over this one's
// records: exclusive for record files and text output, shared for text input. There is one
// lock per file (device and inode), whatever number, drive or name reached it. The first
// opening takes it on a descriptor of its own (a duplicate); later openings by this process
// share it, and it goes when the last of them is closed, so closing the opening that took it
// leaves the lock with the others. It is dropped only by closing that descriptor: LOCK_UN
// would drop it for every duplicate, a child's included.
struct FileLock {
    unsigned long long dev = 0, ino = 0;
    int fd = -1;
    bool exclusive = false;
    int users = 0;
};

std::vector<FileLock>& fileLocks() {
    static std::vector<FileLock> locks;
    return locks;
}

std::vector<FileLock>::iterator heldLock(unsigned long long dev, unsigned long long ino) {
    auto& locks = fileLocks();
    return std::find_if(locks.begin(), locks.end(),
                        [&](const FileLock& l) { return l.dev == dev && l.ino == ino; });
}

}  // namespace

int lockFile(int fd, bool exclusive, LockShare& share) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    const auto dev = static_cast<unsigned long long>(st.st_dev);
    const auto ino = static_cast<unsigned long long>(st.st_ino);
    if (auto held = heldLock(dev, ino); held != fileLocks().end()) {
        if (exclusive && !held->exclusive) {
            // A file this process reads is being opened for writing as well.
            if (::flock(held->fd, LOCK_EX | LOCK_NB) != 0) {
                // A refused change of a lock has dropped the shared one: take that back.
                (void)::flock(held->fd, LOCK_SH | LOCK_NB);
                return err::FileAlreadyOpen;
            }
            held->exclusive = true;
        }
        ++held->users;
    } else {
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? err::FileAlreadyOpen : 0;
        const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own < 0) return errorFromErrno(errno);  // the caller's close drops the lock
        fileLocks().push_back(FileLock{dev, ino, own, exclusive, 1});
    }
    share = LockShare{true, dev, ino};
    return 0;
}

void unlockFile(LockShare& share) {
    if (!share.held) return;
    share.held = false;
    auto held = heldLock(share.dev, share.ino);
    if (held == fileLocks().end() || --held->users > 0) return;
    ::close(held->fd);
    fileLocks().erase(held);
}

bool lockedByAnotherProgram(const std::string& path) {
    // Opened without waiting (a FIFO) and without becoming a terminal's controller.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool locked = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        heldLock(static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)) ==
            fileLocks().end()) {
        // Any lock of another's, shared or not, refuses this one; none held, it is given up at
        // once by the close below.
        locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    ::close(fd);
    return locked;
}

}  // namespace conlib::detail
