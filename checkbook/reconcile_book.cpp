#include "checkbook/reconcile_book.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "checkbook/records.h"
#include "checkbook/transaction_record.h"
#include "conlib/bsf.h"

namespace checkbook {

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file in dir whose name is `name` whatever its case (the capitals preferred, as the
// program prefers them); empty when there is none.
std::string findFile(const std::string& dir, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (!d) return {};
    std::string found;
    while (const dirent* entry = ::readdir(d.get())) {
        const std::string_view entryName = entry->d_name;
        if (upper(entryName) != name) continue;
        if (found.empty() || entryName == name || (found != name && entryName < found)) found = entryName;
    }
    return found.empty() ? std::string() : dir + "/" + found;
}

std::string directoryOf(const conlib::Settings& s, int drive) {
    std::string dir = drive >= 0 ? s.driveDirs[drive] : std::string();
    if (dir.empty()) dir = s.startDir;
    return dir.empty() ? std::string(".") : dir;
}

// Reads up to limit bytes of the file from its start; false on an error of the system.
bool readAll(int fd, std::size_t limit, std::string& out) {
    out.clear();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        out.reserve(std::min(limit, static_cast<std::size_t>(st.st_size)));
    char buffer[1 << 16];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - out.size());
        const ssize_t n = ::pread(fd, buffer, want, static_cast<off_t>(out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// The data drive DRIVE.DAT in the start directory names (its record 2), 0 to 3; A when there is
// no such file or it names no drive.
int dataDrive(const conlib::Settings& s, std::string& error) {
    const std::string path = findFile(directoryOf(s, -1), "DRIVE.DAT");
    if (path.empty()) return 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    if (fd < 0 || !readAll(fd, 32, bytes)) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return 0;
    }
    ::close(fd);
    bytes.resize(32, '\0');
    const float stored = conlib::decodeSingleRaw(bytes.data() + 16);
    return stored >= 1 && stored < 5 ? static_cast<int>(stored) - 1 : 0;
}

}  // namespace

OpenBook::OpenBook(OpenBook&& o) noexcept
    : name(std::move(o.name)),
      path(std::move(o.path)),
      bytes(std::move(o.bytes)),
      error(std::move(o.error)),
      inUse(o.inUse),
      unlocked(o.unlocked),
      fd(std::exchange(o.fd, -1)) {}

OpenBook::~OpenBook() {
    if (fd >= 0) ::close(fd);
}

OpenBook openBook(std::string_view name, BookAccess access, const conlib::Settings& settings) {
    OpenBook book;
    int drive = -1;
    if (name.size() >= 2 && name[1] == ':') {
        const char letter = upper(name.substr(0, 1)).front();
        if (letter < 'A' || letter > 'D') {
            book.error = "no drive " + std::string(name.substr(0, 2)) + " (the drives are A: to D:)";
            return book;
        }
        drive = letter - 'A';
        name.remove_prefix(2);
    }
    // The main menu's rules for the name, and nothing that could reach outside the drive.
    if (name.find(' ') != std::string_view::npos)
        book.error = "a checkbook name has no blanks";
    else if (name.size() > 8)
        book.error = "a checkbook name has at most 8 characters";
    else if (name.empty() || name.front() == '.')
        book.error = "no checkbook name";
    else if (name.find_first_of("/\\:*?") != std::string_view::npos || name.find('.') != name.rfind('.'))
        book.error = "\"" + std::string(name) + "\" is no checkbook name";
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            book.error = "a checkbook name has no control characters";
    if (!book.ok()) return book;
    if (drive < 0) drive = dataDrive(settings, book.error);
    if (!book.ok()) return book;

    const std::string wanted = upper(name);
    book.name = std::string(1, static_cast<char>('A' + drive)) + ":" + wanted;
    const std::string dir = directoryOf(settings, drive);
    if (!isDirectory(dir)) {
        book.error = "drive " + book.name.substr(0, 2) + " is not there (no directory " + dir + ")";
        return book;
    }
    book.path = findFile(dir, wanted);
    if (book.path.empty()) {
        book.error = "no checkbook " + book.name + " (in " + dir + ")";
        return book;
    }
    book.fd = ::open(book.path.c_str(), (access == BookAccess::Mark ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    struct stat st {};
    if (book.fd < 0 || ::fstat(book.fd, &st) != 0) {
        book.error = "cannot open " + book.path + ": " + std::strerror(errno);
        return book;
    }
    if (!S_ISREG(st.st_mode)) {
        book.error = book.path + " is not a checkbook file";
        return book;
    }
    if (::flock(book.fd, (access == BookAccess::Mark ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            book.error = "cannot lock " + book.path + ": " + std::strerror(errno);
            return book;
        }
        if (access == BookAccess::Mark) {
            book.inUse = true;
            book.error = book.name + " is in use by a running checkbook (or another command has it open)";
            return book;
        }
        book.unlocked = true;
    }
    const auto limit = static_cast<std::size_t>(highestRecordNumber) * transactionRecordLength;
    if (!readAll(book.fd, limit, book.bytes))
        book.error = "cannot read " + book.path + ": " + std::strerror(errno);
    return book;
}

std::string markReturned(OpenBook& book, const std::vector<int>& records) {
    std::vector<std::pair<off_t, char>> written;
    auto undo = [&] {
        for (const auto& [at, old] : written) (void)::pwrite(book.fd, &old, 1, at);
    };
    for (int r : records) {
        const auto at = static_cast<std::size_t>(r - 1) * transactionRecordLength + outCodeOffset;
        if (at >= book.bytes.size()) {
            undo();
            return "record " + std::to_string(r) + " is not in " + book.name + "; nothing was changed";
        }
        const char one = '1';
        ssize_t n = 0;
        do n = ::pwrite(book.fd, &one, 1, static_cast<off_t>(at));
        while (n < 0 && errno == EINTR);
        if (n != 1) {
            const std::string why = std::strerror(errno);
            undo();
            return "cannot write " + book.path + ": " + why + "; nothing was changed";
        }
        written.emplace_back(static_cast<off_t>(at), book.bytes[at]);
        book.bytes[at] = one;
    }
    if (!records.empty() && ::fdatasync(book.fd) != 0)
        return "the marks were written to " + book.path +
               ", but putting them on the disk failed: " + std::strerror(errno);
    return {};
}

}  // namespace checkbook
