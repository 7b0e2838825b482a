#include "conlib/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "conlib/temporary_files.h"

namespace conlib {

namespace {

namespace fs = std::filesystem;

// The directory a path's file is in.
std::string directoryOf(const std::string& path) {
    const fs::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// A file system that keeps nothing to flush (a device, some virtual ones) answers EINVAL.
int flushed(int result) { return result == 0 || errno == EINVAL ? 0 : errno; }

}  // namespace

int followLinks(const std::string& path, std::string& resolved) {
    std::string p = path;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            resolved = p;
            return 0;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the directory that holds it.
        p = link.starts_with('/') || !fs::path(p).has_parent_path()
                ? link
                : (fs::path(p).parent_path() / link).string();
    }
    return ELOOP;
}

int stageFile(const std::string& path, std::optional<mode_t> sourceMode, StagedFile& out) {
    StagedFile staged;
    if (int err = followLinks(path, staged.target)) return err;
    struct stat old {};
    const bool replacing = ::stat(staged.target.c_str(), &old) == 0;
    // A new file is made with its final permissions at once; a replacement starts private and
    // takes the old file's when it is open.
    const mode_t mode = replacing ? 0600 : 0666 & (sourceMode ? *sourceMode : 0666);
    const std::string stem =
        (fs::path(directoryOf(staged.target)) /
         (".~" + fs::path(staged.target).filename().string() + "." + std::to_string(::getpid())))
            .string();
    for (int tries = 0; staged.fd < 0; ++tries) {
        staged.temp = stem + "." + std::to_string(tries);
        staged.fd = createTemporary(staged.temp, mode);
        if (staged.fd < 0 && (errno != EEXIST || tries > 100)) return errno;
    }
    // A replaced file keeps its mode, narrowed to the source's: a private book exported over
    // a readable file does not become readable through it.
    const mode_t kept = (old.st_mode & 07777) & (sourceMode ? (*sourceMode & 0777) | 07000 : 07777);
    if (replacing && ::fchmod(staged.fd, kept) != 0) {
        const int err = errno;
        discardStaged(staged);
        return err;
    }
    out = std::move(staged);
    return 0;
}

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

int writeStaged(StagedFile& file, std::string_view bytes) { return writeAll(file.fd, bytes); }

int closeStaged(StagedFile& file) {
    if (file.fd < 0) return 0;
    const int fd = std::exchange(file.fd, -1);
    int err = flushed(::fsync(fd));
    // Closing is where some file systems report a failed write.
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

int renameStaged(StagedFile& file) {
    int err = closeStaged(file);
    if (err == 0 && ::rename(file.temp.c_str(), file.target.c_str()) != 0) err = errno;
    if (err != 0) {
        discardStaged(file);
        return err;
    }
    forgetTemporary(file.temp);
    file.temp.clear();
    return 0;
}

int syncDirectoryOf(const std::string& path) {
    const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = flushed(::fsync(fd));
    ::close(fd);
    return err;
}

int commitStaged(StagedFile& file) {
    if (int err = renameStaged(file)) return err;
    return syncDirectoryOf(file.target);
}

void discardStaged(StagedFile& file) {
    if (file.fd >= 0) ::close(std::exchange(file.fd, -1));
    if (file.temp.empty()) return;
    ::unlink(file.temp.c_str());
    forgetTemporary(file.temp);
    file.temp.clear();
}

}  // namespace conlib
