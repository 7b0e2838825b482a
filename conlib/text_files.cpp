// Text files of comma-separated items: read whole when opened, written under a hidden name
// that takes the old file's place only when it is complete.
#include "conlib/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/drives.h"
#include "conlib/error_trap.h"
#include "conlib/file_locks.h"
#include "conlib/file_table.h"
#include "conlib/items.h"

namespace conlib {

namespace {

using detail::OpenFile;
using detail::TextInput;
using detail::TextOutput;

constexpr char endOfText = 26;

// Writes the pending bytes of a text output file; what could not be written stays pending.
int flushPending(TextOutput& f) {
    while (!f.pending.empty()) {
        const ssize_t w = ::write(f.fd, f.pending.data(), f.pending.size());
        if (w < 0) {
            if (errno == EINTR) continue;
            return detail::errorFromErrno(errno);
        }
        if (w == 0) return err::DeviceIoError;
        f.pending.erase(0, static_cast<std::size_t>(w));
    }
    return 0;
}

}  // namespace

namespace detail {

int commitTextOutput(TextOutput& f) {
    if (!f.endMarked) {
        f.pending += endOfText;
        f.endMarked = true;
    }
    if (f.fd >= 0) {
        if (int err = flushPending(f)) return err;
        if (::fsync(f.fd) != 0 && errno != EINVAL) return detail::errorFromErrno(errno);
        ::close(f.fd);
        f.fd = -1;
    }
    if (::rename(f.tempPath.c_str(), f.path.c_str()) != 0) return detail::errorFromErrno(errno);
    // Make the new directory entry itself durable; a failure here loses nothing written.
    const std::string dir = std::filesystem::path(f.path).parent_path().string();
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

void abandonTextOutput(TextOutput& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    if (!f.tempPath.empty()) ::unlink(f.tempPath.c_str());
}

}  // namespace detail

namespace {

// A program that ends without closing its output files must not leave half-written files.
void removeUnfinishedOutput() {
    for (int n = 1; n <= detail::maxFileNumber; ++n) {
        if (auto* output = std::get_if<TextOutput>(&detail::fileEntry(n).data))
            detail::abandonTextOutput(*output);
    }
}

int readWholeFile(int fd, std::string& out) {
    std::string bytes;
    char chunk[8192];
    for (;;) {
        const ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            return detail::errorFromErrno(errno);
        }
        if (r == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(r));
    }
    out = std::move(bytes);
    return 0;
}

// The file a path leads to: links followed to their end (a link to a file not there yet leads
// to where it would be).
std::string linkTarget(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string to(4096, '\0');
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= to.size()) return at;
        to.resize(static_cast<std::size_t>(n));
        if (to.front() != '/') {
            const std::string dir = std::filesystem::path(at).parent_path().string();
            to = (dir.empty() ? std::string(".") : dir) + "/" + to;
        }
        at = std::move(to);
    }
    return path;
}

}  // namespace

void openTextInput(int number, std::string_view name, FileLoc loc) {
    trapped(loc, [&]() -> int {
        detail::FileToOpen file;
        if (int err = detail::prepareOpen(number, name, file)) return err;
        // A file being written counts as there even before its first close.
        if (detail::conflictingOpen(file.key, false)) return err::FileAlreadyOpen;
        if (!file.exists) return err::FileNotFound;
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? err::FileNotFound : detail::errorFromErrno(errno);
        // The file is read whole at once; its lock stays until it is closed.
        detail::LockShare lock;
        int err = detail::lockFile(fd, false, lock);
        std::string content;
        if (err == 0) err = readWholeFile(fd, content);
        ::close(fd);
        if (err) {
            detail::unlockFile(lock);
            return err;
        }
        // The text ends at the first end-of-text byte.
        const auto end = content.find(endOfText);
        if (end != std::string::npos) content.erase(end);

        detail::fileEntry(number) = OpenFile{TextInput{std::move(content), 0}, std::move(file.key), lock};
        return 0;
    });
}

void openTextOutput(int number, std::string_view name, FileLoc loc) {
    static const bool cleanupRegistered = [] { return std::atexit(removeUnfinishedOutput) == 0; }();
    (void)cleanupRegistered;
    trapped(loc, [&]() -> int {
        detail::FileToOpen file;
        if (int err = detail::prepareOpen(number, name, file)) return err;
        if (detail::conflictingOpen(file.key, true)) return err::FileAlreadyOpen;

        // A name that is a link (a shared copy kept elsewhere) replaces the file it leads to.
        const std::string target = file.exists ? linkTarget(file.path) : file.path;
        struct stat old {};
        bool replacing = false;
        if (file.exists) {
            if (::stat(target.c_str(), &old) == 0)
                replacing = true;
            else if (errno != ENOENT)  // a link to a file not there yet: it is created
                return detail::errorFromErrno(errno);
        }
        // A file that may not be written may not be replaced either.
        if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return detail::errorFromErrno(errno);
        // The old file is locked while its replacement is written; a file that is not there
        // yet cannot be read half written by anyone, as the new one appears whole when closed.
        detail::LockShare lock;
        if (replacing) {
            int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                const int err = detail::lockFile(fd, true, lock);
                ::close(fd);
                if (err) return err;
            }
        }
        // The new file grows under a hidden name in the directory of the file it replaces
        // (never listed, never matched) and takes its place only when it is complete.
        const std::string targetDir = std::filesystem::path(target).parent_path().string();
        const std::string prefix = targetDir.empty() ? std::string("./") : targetDir + "/";
        static unsigned serial = 0;
        std::string temp;
        int fd = -1;
        for (int tries = 0; fd < 0; ++tries) {
            temp = prefix + ".~" + cp437ToUtf8(detail::dosFileName(file.dos)) + "." +
                   std::to_string(::getpid()) + "." + std::to_string(++serial);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || tries > 100)) {
                const int err = detail::createError(errno);
                detail::unlockFile(lock);
                return err;
            }
        }
        if (replacing) ::fchmod(fd, old.st_mode & 07777);

        detail::fileEntry(number) =
            OpenFile{TextOutput{fd, "", target, temp, false}, std::move(file.key), lock};
        return 0;
    });
}

void writeItems(int number, const Values& values, FileLoc loc) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ',';
        if (const auto* text = std::get_if<std::string>(&values[i])) {
            line += '"';
            line += *text;
            line += '"';
        } else if (const auto* amount = std::get_if<Cents>(&values[i])) {
            line += centsText(*amount);
        } else {
            std::string num = numberText(std::get<float>(values[i]));
            if (!num.empty() && num.front() == ' ') num.erase(0, 1);
            line += num;
        }
    }
    line += "\r\n";
    bool queued = false;
    trapped(loc, [&]() -> int {
        if (int err = detail::checkKind<TextOutput>(number)) return err;
        TextOutput& f = detail::entryAs<TextOutput>(number);
        // Queued once: a retry writes what is still pending, never the line twice.
        if (!queued) {
            f.pending += line;
            queued = true;
        }
        return flushPending(f);
    });
}

void readItems(int number, const Targets& targets, FileLoc loc) {
    trapped(loc, [&]() -> int {
        if (int err = detail::checkKind<TextInput>(number)) return err;
        TextInput& f = detail::entryAs<TextInput>(number);
        return detail::readFileItems(f.content, f.readPos, targets);
    });
}

}  // namespace conlib
