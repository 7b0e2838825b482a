#include "conlib/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "conlib/bsf.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/drives.h"
#include "conlib/error_trap.h"
#include "conlib/file_table.h"
#include "conlib/input_parse.h"

namespace conlib {

namespace detail {

OpenFile& scratchEntry() {
    // Callers check the range first; a stray number gets a scratch entry, never another's.
    static OpenFile scratch;
    scratch = OpenFile{};
    return scratch;
}

int checkFileNumber(int number) { return number >= 1 && number <= maxFileNumber ? 0 : err::BadFileNumber; }

int checkOpen(int number) {
    if (checkFileNumber(number) != 0) return err::BadFileNumber;
    return fileEntry(number).kind == FileKind::Free ? err::BadFileNumber : 0;
}

}  // namespace detail

namespace {

using detail::FileKind;
using detail::OpenFile;

constexpr long long maxRecordPosition = 8LL * 1024 * 1024;  // the old system's file size limit
constexpr char endOfText = 26;

// Error of a file that could not be created: a full disk here means no room for another
// directory entry, which the old system reported as too many files.
int createError(int osError) {
    if (osError == ENOSPC || osError == EDQUOT) return err::TooManyFiles;
    return detail::errorFromErrno(osError);
}

// ---- Locks between programs ----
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

// Takes or shares the lock on the file open on fd, for entry f: 0, or 55 when another program
// holds the file. Devices, and file systems that have no locks, stay unlocked as before.
int lockFile(int fd, bool exclusive, OpenFile& f) {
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
        if (own < 0) return detail::errorFromErrno(errno);  // the caller's close drops the lock
        fileLocks().push_back(FileLock{dev, ino, own, exclusive, 1});
    }
    f.locked = true;
    f.lockDev = dev;
    f.lockIno = ino;
    return 0;
}

// Gives up entry f's share of its file's lock; the last share closes the lock's descriptor.
void unlockFile(OpenFile& f) {
    if (!f.locked) return;
    f.locked = false;
    auto held = heldLock(f.lockDev, f.lockIno);
    if (held == fileLocks().end() || --held->users > 0) return;
    ::close(held->fd);
    fileLocks().erase(held);
}

// Same file whichever drive letter or spelling reached it.
std::string fileKeyOf(const detail::DosName& name) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(name.dir, ec);
    if (ec) dir = name.dir;
    return dir.string() + "/" + detail::dosFileName(name);
}

// Whether the file is open under some number in a way that forbids another opening: a file
// open for output is open once only, and a file open at all cannot also be opened for output.
bool conflictingOpen(const std::string& key, bool forOutput) {
    for (int n = 1; n <= detail::maxFileNumber; ++n) {
        const OpenFile& f = detail::fileEntry(n);
        if (f.kind == FileKind::Free || f.fileKey != key) continue;
        if (forOutput || f.kind == FileKind::TextOutput) return true;
    }
    return false;
}

// 0 when the entry is a record file, else 52 (not open) or 54 (another kind).
int checkRecordFile(int number) {
    if (int err = detail::checkOpen(number)) return err;
    return detail::fileEntry(number).kind == FileKind::Record ? 0 : err::BadFileMode;
}

int checkKind(int number, FileKind kind) {
    if (int err = detail::checkOpen(number)) return err;
    return detail::fileEntry(number).kind == kind ? 0 : err::BadFileMode;
}

// Byte position of record n (from 1) of f, or the error for a number it cannot have.
int recordPosition(const OpenFile& f, int n, long long& pos) {
    if (n == 0) return err::BadRecordNumber;
    if (n < 0) return err::IllegalFunctionCall;
    if (n > 32767) return err::Overflow;
    pos = static_cast<long long>(n - 1) * f.recordLength;
    return pos >= maxRecordPosition ? err::IllegalFunctionCall : 0;
}

// Reads are served from a block read ahead, so that a pass over the file makes one system
// call per block rather than one per record. Writes go to the file at once as before and are
// copied into every block that holds them, so what is read is always what the file holds.
constexpr long long readAheadBytes = 64 * 1024;

void forgetReadAhead(OpenFile& e) {
    e.ahead.clear();
    e.aheadStart = 0;
    e.aheadToEnd = false;
}

int fillReadAhead(OpenFile& f, long long pos) {
    const auto size =
        static_cast<std::size_t>(std::max(1LL, readAheadBytes / f.recordLength) * f.recordLength);
    std::string& block = f.ahead;  // its memory is kept from one block to the next
    block.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t r = ::pread(f.fd, block.data() + got, size - got,
                                  static_cast<off_t>(pos + static_cast<long long>(got)));
        if (r < 0) {
            if (errno == EINTR) continue;
            forgetReadAhead(f);
            return detail::errorFromErrno(errno);
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    block.resize(got);
    f.aheadToEnd = got < size;
    f.aheadStart = pos;
    return 0;
}

// Whether the block read ahead holds (or, at the end of the file, stands for) bytes
// [pos, pos + length).
bool aheadCovers(const OpenFile& f, long long pos, long long length) {
    if (pos < f.aheadStart) return false;
    if (f.aheadToEnd) return true;
    return pos + length <= f.aheadStart + static_cast<long long>(f.ahead.size());
}

int readRecord(OpenFile& f, int n) {
    long long pos = 0;
    if (int err = recordPosition(f, n, pos)) return err;
    const auto length = static_cast<long long>(f.buffer.size());
    // A failed read leaves the buffer as it was.
    if (!aheadCovers(f, pos, length)) {
        if (int err = fillReadAhead(f, pos)) return err;
    }
    // Bytes past the end of the file read as zero.
    const long long from = pos - f.aheadStart;
    const long long have = std::clamp(static_cast<long long>(f.ahead.size()) - from, 0LL, length);
    if (have > 0)
        f.ahead.copy(f.buffer.data(), static_cast<std::size_t>(have), static_cast<std::size_t>(from));
    std::fill(f.buffer.begin() + have, f.buffer.end(), '\0');
    f.lastRecord = n;
    return 0;
}

// Calls visit(entry) for every opening of the same record file, written's own included.
template <class Visit>
void forEachOpening(const OpenFile& written, Visit&& visit) {
    for (int k = 1; k <= detail::maxFileNumber; ++k) {
        OpenFile& e = detail::fileEntry(k);
        if (e.kind == FileKind::Record && e.fileKey == written.fileKey) visit(e);
    }
}

// After bytes were written at pos: every block read ahead of that file shows them, or is
// dropped when they reach past its end.
void updateReadAhead(const OpenFile& written, long long pos, const std::string& bytes) {
    forEachOpening(written, [&](OpenFile& e) {
        const long long end = e.aheadStart + static_cast<long long>(e.ahead.size());
        const long long last = pos + static_cast<long long>(bytes.size());
        const bool held = !e.ahead.empty() || e.aheadToEnd;
        if (!held || last <= e.aheadStart || (pos >= end && !e.aheadToEnd)) return;
        if (last > end) return forgetReadAhead(e);
        const long long from = std::max(pos, e.aheadStart);
        e.ahead.replace(static_cast<std::size_t>(from - e.aheadStart), static_cast<std::size_t>(last - from),
                        bytes, static_cast<std::size_t>(from - pos), static_cast<std::size_t>(last - from));
    });
}

// Records are written at once but put on the disk (fdatasync) only when the program next waits
// for a key: a pass that writes many records waits for none and pays for one flush at its end.
bool recordsUnsynced = false;
int syncError = 0;  // a flush failed while an error was being handled: reported afterwards

void markUnsynced(OpenFile& f) {
    f.unsynced = true;
    recordsUnsynced = true;
}

int writeRecord(OpenFile& f, int n) {
    long long pos = 0;
    if (int err = recordPosition(f, n, pos)) return err;
    if (!f.writable) return f.writeError;
    // What the file held there, so that a write refused part way (a full disk, a file-size
    // limit) can be undone: a half-written record must never be left behind.
    struct stat st {};
    const long long oldSize = ::fstat(f.fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    std::string before;
    if (oldSize > pos) {
        before.resize(static_cast<std::size_t>(
            std::min<long long>(oldSize - pos, static_cast<long long>(f.buffer.size()))));
        const ssize_t r = ::pread(f.fd, before.data(), before.size(), static_cast<off_t>(pos));
        before.resize(r > 0 ? static_cast<std::size_t>(r) : 0);
    }
    // Straight to the file: the record is there when putRecord returns.
    std::size_t done = 0;
    while (done < f.buffer.size()) {
        const ssize_t w = ::pwrite(f.fd, f.buffer.data() + done, f.buffer.size() - done,
                                   static_cast<off_t>(pos + static_cast<long long>(done)));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const int code = w < 0 ? detail::errorFromErrno(errno) : err::DeviceIoError;
            forEachOpening(f, forgetReadAhead);  // what the file holds now is not sure
            if (done > 0 && oldSize >= 0) {
                (void)!::pwrite(f.fd, before.data(), before.size(), static_cast<off_t>(pos));
                if (pos + static_cast<long long>(f.buffer.size()) > oldSize)
                    (void)!::ftruncate(f.fd, static_cast<off_t>(oldSize));
                markUnsynced(f);  // the undone record too
            }
            return code;
        }
        done += static_cast<std::size_t>(w);
    }
    updateReadAhead(f, pos, f.buffer);
    f.lastRecord = n;
    markUnsynced(f);
    return 0;
}

// Puts f's records written since the last time on the disk: 0 or the error. A failed flush is
// not tried again: the system may have dropped what it could not write, and a second try
// would say all is well.
int syncRecords(OpenFile& f) {
    if (!f.unsynced) return 0;
    f.unsynced = false;
    if (::fdatasync(f.fd) == 0 || errno == EINVAL) return 0;  // EINVAL: a file that keeps nothing
    return detail::errorFromErrno(errno);
}

// Writes the pending bytes of a text output file; what could not be written stays pending.
int flushPending(OpenFile& f) {
    while (!f.buffer.empty()) {
        const ssize_t w = ::write(f.fd, f.buffer.data(), f.buffer.size());
        if (w < 0) {
            if (errno == EINTR) continue;
            return detail::errorFromErrno(errno);
        }
        if (w == 0) return err::DeviceIoError;
        f.buffer.erase(0, static_cast<std::size_t>(w));
    }
    return 0;
}

// Finishes a text output file: the byte 26, everything on the disk, then the new file takes
// the old one's place. Each step is done once, so a retry after a failure goes on from there.
int commitTextOutput(OpenFile& f) {
    if (!f.endMarked) {
        f.buffer += endOfText;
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

// Drops an unfinished text output file: the old file of that name stays as it was.
void abandonTextOutput(OpenFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    if (!f.tempPath.empty()) ::unlink(f.tempPath.c_str());
}

// A program that ends without closing its output files must not leave half-written files.
void removeUnfinishedOutput() {
    for (int n = 1; n <= detail::maxFileNumber; ++n) {
        OpenFile& f = detail::fileEntry(n);
        if (f.kind == FileKind::TextOutput) abandonTextOutput(f);
    }
}

void releaseEntry(OpenFile& f) {
    if (f.kind == FileKind::Record && f.fd >= 0) ::close(f.fd);
    unlockFile(f);
    f = OpenFile{};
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

// The items of a text input file, read from a position without changing the file's state.
class ItemReader {
public:
    ItemReader(const std::string& bytes, std::size_t pos) : s_(bytes), pos_(pos) {}
    std::size_t pos() const { return pos_; }

    int readText(std::string& out) {
        if (!startItem()) return err::InputPastEnd;
        if (s_[pos_] == '"') {
            ++pos_;
            const std::size_t close = s_.find('"', pos_);
            const std::size_t end = close == std::string::npos ? s_.size() : close;
            out = s_.substr(pos_, end - pos_);
            pos_ = close == std::string::npos ? end : end + 1;
            // Anything between the closing quote and the separator is not part of the item.
            while (pos_ < s_.size() && !isLineEnd(s_[pos_]) && s_[pos_] != ',') ++pos_;
        } else {
            const std::size_t end = std::min(s_.find_first_of(",\r\n", pos_), s_.size());
            out = s_.substr(pos_, end - pos_);
            out.erase(out.find_last_not_of(' ') + 1);
            pos_ = end;
        }
        endItem();
        return 0;
    }

    int readNumber(float& out) {
        if (!startItem()) return err::InputPastEnd;
        const std::size_t end = std::min(s_.find_first_of(", \r\n", pos_), s_.size());
        const std::string item = s_.substr(pos_, end - pos_);
        pos_ = end;
        endItem();
        if (item.empty()) {  // an empty item between separators counts as 0
            out = 0.0f;
            return 0;
        }
        switch (detail::readNumber(item, out)) {
        case detail::NumberRead::Ok:
            return 0;
        case detail::NumberRead::Overflow:
            return err::Overflow;
        case detail::NumberRead::Bad:
            break;
        }
        return err::TypeMismatch;
    }

private:
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

    // Skips blanks and line ends before an item; false at the end of the file.
    bool startItem() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || isLineEnd(s_[pos_]))) ++pos_;
        return pos_ < s_.size();
    }

    // Passes the blanks after an item and the comma or line end that ends it.
    void endItem() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        if (pos_ >= s_.size()) return;
        if (s_[pos_] == ',') {
            ++pos_;
        } else if (s_[pos_] == '\r') {
            ++pos_;
            if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
        } else if (s_[pos_] == '\n') {
            ++pos_;
        }
    }

    const std::string& s_;
    std::size_t pos_;
};

// A name as listFiles shows it: name part in 8, "." or a blank, extension in 3.
std::string listingForm(const std::string& base, const std::string& ext) {
    std::string out = base;
    out.resize(8, ' ');
    out += ext.empty() ? ' ' : '.';
    out += ext;
    out.resize(12, ' ');
    return out;
}

// A pattern part in its fixed width: "*" turns the rest into "?", short parts pad with blanks.
std::string expandPattern(const std::string& part, std::size_t width) {
    std::string out;
    for (char c : part) {
        if (c == '*') {
            out.resize(width, '?');
            break;
        }
        out += c;
    }
    out.resize(width, ' ');
    return out;
}

bool matchesPattern(const std::string& pattern, const std::string& text) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != text[i]) return false;
    return true;
}

int listMatches(std::string_view pattern, std::vector<std::string>& names) {
    names.clear();
    detail::DosName pat;
    if (int err = detail::parseDosPattern(pattern, pat)) return err;
    const std::string wantBase = expandPattern(pat.base, 8);
    const std::string wantExt = expandPattern(pat.ext, 3);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(pat.dir.c_str()), ::closedir);
    if (!dir) return detail::errorFromErrno(errno);
    const std::string prefix = pat.dir.ends_with('/') ? pat.dir : pat.dir + "/";
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string base, ext;
        if (!detail::dosNameOfEntry(entry->d_name, base, ext)) continue;
        std::string padBase = base, padExt = ext;
        padBase.resize(8, ' ');
        padExt.resize(3, ' ');
        if (!matchesPattern(wantBase, padBase) || !matchesPattern(wantExt, padExt)) continue;
        struct stat st {};
        if (::stat((prefix + entry->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(listingForm(base, ext));
    }
    // The directory's own order is arbitrary on this system; sorted names are stable.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names.empty() ? err::FileNotFound : 0;
}

}  // namespace

namespace {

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

// The first steps of every opening: the number is free and the name good; the host path of the
// file and whether it exists.
int prepareOpen(int number, std::string_view name, detail::DosName& dos, std::string& path, bool& exists) {
    if (int err = detail::checkFileNumber(number)) return err;
    if (detail::fileEntry(number).kind != FileKind::Free) return err::FileAlreadyOpen;
    if (int err = detail::parseDosName(name, dos)) return err;
    path = detail::hostPath(dos, exists);
    return 0;
}

// Number is an open record file and recordNumber a whole record number n.
int recordSlot(int number, float recordNumber, int& n) {
    if (int err = checkRecordFile(number)) return err;
    return wholeNumberRaw(recordNumber, n) ? 0 : err::Overflow;
}

}  // namespace

namespace {

// How a record file is opened: for reading and writing (created when missing, locked for this
// program alone), or for reading only (never created, locked only against writers).
enum class RecordAccess { ReadWrite, ReadOnly };

int openRecord(int number, std::string_view name, int recordLength, RecordAccess access) {
    detail::DosName dos;
    std::string path;
    bool exists = false;
    if (int err = prepareOpen(number, name, dos, path, exists)) return err;
    if (recordLength < 0 || recordLength > 32767) return err::IllegalFunctionCall;
    const std::string key = fileKeyOf(dos);
    if (conflictingOpen(key, false)) return err::FileAlreadyOpen;
    const bool readOnly = access == RecordAccess::ReadOnly;
    if (readOnly && !exists) return err::FileNotFound;

    bool writable = !readOnly;
    int writeError = readOnly ? err::BadFileMode : 0;
    int fd = -1;
    if (!exists) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return createError(errno);
    }
    if (fd < 0 && readOnly) {
        // Without waiting: a name that leads to a FIFO must not hang the reader.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? err::FileNotFound : detail::errorFromErrno(errno);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A read-only file can still be read; its writes fail when they are tried.
            writeError = detail::errorFromErrno(errno);
            writable = false;
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) return detail::errorFromErrno(errno);
    }

    OpenFile& f = detail::fileEntry(number);
    f = OpenFile{};
    if (int err = lockFile(fd, !readOnly, f)) {
        ::close(fd);
        return err;
    }
    f.kind = FileKind::Record;
    f.name = std::string(name);
    f.path = path;
    f.fileKey = key;
    f.fd = fd;
    f.writable = writable;
    f.writeError = writeError;
    f.recordLength = recordLength == 0 ? 128 : recordLength;
    f.buffer.assign(static_cast<std::size_t>(f.recordLength), '\0');
    return 0;
}

}  // namespace

int openRecordFileRaw(int number, std::string_view name, int recordLength) {
    return openRecord(number, name, recordLength, RecordAccess::ReadWrite);
}

int openRecordFileForReading(int number, std::string_view name, int recordLength) {
    return openRecord(number, name, recordLength, RecordAccess::ReadOnly);
}

std::string hostPathOf(std::string_view name) {
    detail::DosName dos;
    if (detail::parseDosName(name, dos) != 0) return "";
    bool exists = false;
    return detail::hostPath(dos, exists);
}

void openRecordFile(int number, std::string_view name, int recordLength, FileLoc loc) {
    trapped(loc, [&] { return openRecordFileRaw(number, name, recordLength); });
}

std::vector<Field> defineFields(int number, const std::vector<int>& widths, FileLoc loc) {
    std::vector<Field> fields;
    trapped(loc, [&]() -> int {
        if (int err = checkRecordFile(number)) return err;
        const OpenFile& f = detail::fileEntry(number);
        fields.clear();
        long long offset = 0;
        for (int w : widths) {
            if (w < 0) return err::IllegalFunctionCall;
            if (offset + w > f.recordLength) return err::FieldOverflow;
            fields.push_back(Field{number, static_cast<int>(offset), w});
            offset += w;
        }
        return 0;
    });
    return fields;
}

namespace {
// The part of a field that lies inside its file's buffer (a field of a closed file is empty).
std::pair<std::size_t, std::size_t> fieldSpan(const Field& field) {
    if (detail::checkFileNumber(field.file) != 0 || field.offset < 0 || field.width <= 0) return {0, 0};
    const OpenFile& f = detail::fileEntry(field.file);
    if (f.kind != FileKind::Record) return {0, 0};
    const auto start = static_cast<std::size_t>(field.offset);
    if (start >= f.buffer.size()) return {0, 0};
    return {start, std::min(static_cast<std::size_t>(field.width), f.buffer.size() - start)};
}
}  // namespace

void setField(const Field& field, std::string_view text) {
    const auto [start, count] = fieldSpan(field);
    if (count == 0) return;
    std::string& buf = detail::fileEntry(field.file).buffer;
    const std::size_t copied = std::min(count, text.size());
    buf.replace(start, copied, text.substr(0, copied));
    buf.replace(start + copied, count - copied, count - copied, ' ');
}

void setFieldBytes(const Field& field, std::string_view bytes) { setField(field, bytes); }

std::string fieldText(const Field& field) {
    std::string out(static_cast<std::size_t>(std::max(field.width, 0)), '\0');
    const auto [start, count] = fieldSpan(field);
    if (count > 0) out.replace(0, count, detail::fileEntry(field.file).buffer, start, count);
    return out;
}

std::string_view fieldView(const Field& field) {
    const auto [start, count] = fieldSpan(field);
    if (count == 0) return {};
    return std::string_view(detail::fileEntry(field.file).buffer).substr(start, count);
}

void getRecord(int number, float recordNumber, FileLoc loc) {
    trapped(loc, [&]() -> int {
        int n = 0;
        if (int err = recordSlot(number, recordNumber, n)) return err;
        return readRecord(detail::fileEntry(number), n);
    });
}

void getRecord(int number, FileLoc loc) {
    trapped(loc, [&]() -> int {
        if (int err = checkRecordFile(number)) return err;
        OpenFile& f = detail::fileEntry(number);
        return readRecord(f, f.lastRecord + 1);
    });
}

void putRecord(int number, float recordNumber, FileLoc loc) {
    trapped(loc, [&]() -> int {
        int n = 0;
        if (int err = recordSlot(number, recordNumber, n)) return err;
        return writeRecord(detail::fileEntry(number), n);
    });
}

int lastRecordNumber(int number, FileLoc loc) {
    trapped(loc, [&] { return checkRecordFile(number); });
    return detail::fileEntry(number).lastRecord;
}

void closeFile(int number, FileLoc loc) {
    trapped(loc, [&]() -> int {
        if (int err = detail::checkFileNumber(number)) return err;
        OpenFile& f = detail::fileEntry(number);
        // Closing a number that holds nothing is harmless, as it always was.
        if (f.kind == FileKind::TextOutput) {
            if (int err = commitTextOutput(f)) return err;
        }
        if (f.kind == FileKind::Record) {
            if (int err = syncRecords(f)) return err;
        }
        releaseEntry(f);
        return 0;
    });
}

void closeAllFiles() {
    for (int n = 1; n <= detail::maxFileNumber; ++n) {
        OpenFile& f = detail::fileEntry(n);
        if (f.kind == FileKind::TextOutput && commitTextOutput(f) != 0) {
            // Nowhere to report at this point: keep the old file rather than a partial one.
            abandonTextOutput(f);
        }
        if (f.kind == FileKind::Record) (void)syncRecords(f);
        releaseEntry(f);
    }
    recordsUnsynced = false;
    syncError = 0;
}

void syncWrittenRecords(FileLoc loc) {
    if (recordsUnsynced) {
        recordsUnsynced = false;
        for (int n = 1; n <= detail::maxFileNumber; ++n) {
            OpenFile& f = detail::fileEntry(n);
            if (f.kind != FileKind::Record) continue;
            if (int err = syncRecords(f); err != 0 && syncError == 0) syncError = err;
        }
    }
    // Inside a handler another error would end the program: it waits until the handler is done.
    if (syncError == 0 || handlingError()) return;
    trapped(loc, [] { return std::exchange(syncError, 0); });
}

void openTextInput(int number, std::string_view name, FileLoc loc) {
    trapped(loc, [&]() -> int {
        detail::DosName dos;
        std::string path;
        bool exists = false;
        if (int err = prepareOpen(number, name, dos, path, exists)) return err;
        // A file being written counts as there even before its first close.
        const std::string key = fileKeyOf(dos);
        if (conflictingOpen(key, false)) return err::FileAlreadyOpen;
        if (!exists) return err::FileNotFound;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? err::FileNotFound : detail::errorFromErrno(errno);
        OpenFile& f = detail::fileEntry(number);
        f = OpenFile{};
        // The file is read whole at once; its lock stays until it is closed.
        int err = lockFile(fd, false, f);
        std::string content;
        if (err == 0) err = readWholeFile(fd, content);
        ::close(fd);
        if (err) {
            unlockFile(f);
            return err;
        }
        // The text ends at the first end-of-text byte.
        const auto end = content.find(endOfText);
        if (end != std::string::npos) content.erase(end);

        f.kind = FileKind::TextInput;
        f.name = std::string(name);
        f.path = path;
        f.fileKey = key;
        f.content = std::move(content);
        f.readPos = 0;
        return 0;
    });
}

void openTextOutput(int number, std::string_view name, FileLoc loc) {
    static const bool cleanupRegistered = [] { return std::atexit(removeUnfinishedOutput) == 0; }();
    (void)cleanupRegistered;
    trapped(loc, [&]() -> int {
        detail::DosName dos;
        std::string path;
        bool exists = false;
        if (int err = prepareOpen(number, name, dos, path, exists)) return err;
        const std::string key = fileKeyOf(dos);
        if (conflictingOpen(key, true)) return err::FileAlreadyOpen;

        // A name that is a link (a shared copy kept elsewhere) replaces the file it leads to.
        const std::string target = exists ? linkTarget(path) : path;
        struct stat old {};
        bool replacing = false;
        if (exists) {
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
        OpenFile& f = detail::fileEntry(number);
        f = OpenFile{};
        if (replacing) {
            int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                const int err = lockFile(fd, true, f);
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
            temp = prefix + ".~" + cp437ToUtf8(detail::dosFileName(dos)) + "." + std::to_string(::getpid()) +
                   "." + std::to_string(++serial);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || tries > 100)) {
                const int err = createError(errno);
                unlockFile(f);
                return err;
            }
        }
        if (replacing) ::fchmod(fd, old.st_mode & 07777);

        f.kind = FileKind::TextOutput;
        f.name = std::string(name);
        f.path = target;
        f.fileKey = key;
        f.fd = fd;
        f.writable = true;
        f.tempPath = temp;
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
        if (int err = checkKind(number, FileKind::TextOutput)) return err;
        OpenFile& f = detail::fileEntry(number);
        // Queued once: a retry writes what is still pending, never the line twice.
        if (!queued) {
            f.buffer += line;
            queued = true;
        }
        return flushPending(f);
    });
}

void readItems(int number, const Targets& targets, FileLoc loc) {
    trapped(loc, [&]() -> int {
        if (int err = checkKind(number, FileKind::TextInput)) return err;
        OpenFile& f = detail::fileEntry(number);
        // Every item is read before any target is assigned, so a failure changes nothing.
        ItemReader reader(f.content, f.readPos);
        std::vector<Value> items;
        for (const Target& t : targets) {
            if (std::holds_alternative<std::string*>(t)) {
                std::string text;
                if (int err = reader.readText(text)) return err;
                items.emplace_back(std::move(text));
            } else {
                float value = 0.0f;
                if (int err = reader.readNumber(value)) return err;
                items.emplace_back(value);
            }
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (auto* const* text = std::get_if<std::string*>(&targets[i])) {
                if (*text) **text = std::get<std::string>(items[i]);
            } else if (auto* const* amount = std::get_if<Cents*>(&targets[i])) {
                if (*amount) **amount = nearestCent(std::get<float>(items[i]));
            } else if (float* num = std::get<float*>(targets[i])) {
                *num = std::get<float>(items[i]);
            }
        }
        f.readPos = reader.pos();
        return 0;
    });
}

std::vector<std::string> matchingFiles(std::string_view pattern, FileLoc loc) {
    std::vector<std::string> names;
    trapped(loc, [&] { return listMatches(pattern, names); });
    return names;
}

void listFiles(std::string_view pattern, FileLoc loc) {
    for (const std::string& name : matchingFiles(pattern, loc)) {
        printText(name, Sep::RunOn, loc);
        const int col = screen().col;
        if (col == 1) continue;  // the name ended the row by itself
        // One blank before the next name, or a new row when another blank and name won't fit.
        if (col + 12 > screenCols)
            printText("", Sep::EndLine, loc);
        else
            printText(" ", Sep::RunOn, loc);
    }
    if (screen().col != 1) printText("", Sep::EndLine, loc);
}

ListingPage showListingPage(const std::vector<std::string>& names, int top, int bottom, int page,
                            FileLoc loc) {
    trapped(loc, [&] {
        const bool fits = top >= 1 && top <= bottom && bottom <= screenRows && page >= 0;
        return fits ? 0 : err::IllegalFunctionCall;
    });
    // A name and a blank each, as listFiles puts them: six to a row, the sixth ending at 77.
    constexpr std::size_t cellWidth = 13;
    constexpr std::size_t perRow = (screenCols + 1) / cellWidth;
    const auto rows = static_cast<std::size_t>(bottom - top + 1);
    // Paged, the bottom row is the caller's (a single row holds names only).
    const std::size_t perPage =
        names.size() <= rows * perRow ? rows * perRow : std::max<std::size_t>(rows - 1, 1) * perRow;
    const std::size_t lastPage = names.empty() ? 0 : (names.size() - 1) / perPage;
    ListingPage shown;
    shown.first = std::min(static_cast<std::size_t>(page), lastPage) * perPage;
    shown.count = std::min(perPage, names.size() - shown.first);
    Screen& s = mutableScreen();
    for (int r = top; r <= bottom; ++r) s.blankRow(r);
    for (std::size_t i = 0; i < shown.count; ++i) {
        const int r = top + static_cast<int>(i / perRow);
        const std::size_t col = 1 + (i % perRow) * cellWidth;
        const std::string& name = names[shown.first + i];
        for (std::size_t k = 0; k < name.size() && col + k <= screenCols; ++k)
            s.put(r, static_cast<int>(col + k), static_cast<std::uint8_t>(name[k]));
    }
    return shown;
}

}  // namespace conlib
