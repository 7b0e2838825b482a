// Record files: fixed-length records read through a block read ahead, written at once with
// an undo for a write refused part way, and put on the disk when the program next waits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "conlib/bsf.h"
#include "conlib/drives.h"
#include "conlib/error_trap.h"
#include "conlib/file_locks.h"
#include "conlib/file_table.h"
#include "conlib/files.h"

namespace conlib {

namespace {

using detail::FileKind;
using detail::OpenFile;

constexpr long long maxRecordPosition = 8LL * 1024 * 1024;  // the old system's file size limit

// 0 when the entry is a record file, else 52 (not open) or 54 (another kind).
int checkRecordFile(int number) {
    if (int err = detail::checkOpen(number)) return err;
    return detail::fileEntry(number).kind == FileKind::Record ? 0 : err::BadFileMode;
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
constexpr long long readAheadBytes = 64LL * 1024;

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

// Number is an open record file and recordNumber a whole record number n.
int recordSlot(int number, float recordNumber, int& n) {
    if (int err = checkRecordFile(number)) return err;
    return wholeNumberRaw(recordNumber, n) ? 0 : err::Overflow;
}

}  // namespace

namespace detail {

int syncRecords(OpenFile& f) {
    if (!f.unsynced) return 0;
    f.unsynced = false;
    if (::fdatasync(f.fd) == 0 || errno == EINVAL) return 0;  // EINVAL: a file that keeps nothing
    return errorFromErrno(errno);
}

void forgetPendingSyncs() {
    recordsUnsynced = false;
    syncError = 0;
}

}  // namespace detail

int openRecordFileRaw(int number, std::string_view name, int recordLength) {
    detail::DosName dos;
    std::string path;
    bool exists = false;
    if (int err = detail::prepareOpen(number, name, dos, path, exists)) return err;
    if (recordLength < 0 || recordLength > 32767) return err::IllegalFunctionCall;
    const std::string key = detail::fileKeyOf(dos);
    if (detail::conflictingOpen(key, false)) return err::FileAlreadyOpen;

    bool writable = true;
    int writeError = 0;
    int fd = -1;
    if (!exists) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return detail::createError(errno);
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
    if (int err = detail::lockFile(fd, true, f)) {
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

void syncWrittenRecords(FileLoc loc) {
    if (recordsUnsynced) {
        recordsUnsynced = false;
        for (int n = 1; n <= detail::maxFileNumber; ++n) {
            OpenFile& f = detail::fileEntry(n);
            if (f.kind != FileKind::Record) continue;
            if (int err = detail::syncRecords(f); err != 0 && syncError == 0) syncError = err;
        }
    }
    // Inside a handler another error would end the program: it waits until the handler is done.
    if (syncError == 0 || handlingError()) return;
    trapped(loc, [] { return std::exchange(syncError, 0); });
}

}  // namespace conlib
