// Record files: fixed-length records read through a block read ahead, written at once with
// an undo for a write refused part way, and put on the disk when the program next waits.
#include "conlib/files.h"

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

namespace conlib {

namespace {

using detail::OpenFile;
using detail::ReadAhead;
using detail::RecordFile;

constexpr long long maxRecordPosition = 8LL * 1024 * 1024;  // the old system's file size limit

// Byte position of record n (from 1) of f, or the error for a number it cannot have.
int recordPosition(const RecordFile& f, int n, long long& pos) {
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

void forgetReadAhead(RecordFile& f) {
    f.ahead.bytes.clear();
    f.ahead.start = 0;
    f.ahead.toEnd = false;
}

int fillReadAhead(RecordFile& f, long long pos) {
    const auto size =
        static_cast<std::size_t>(std::max(1LL, readAheadBytes / f.recordLength) * f.recordLength);
    std::string& block = f.ahead.bytes;  // its memory is kept from one block to the next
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
    f.ahead.toEnd = got < size;
    f.ahead.start = pos;
    return 0;
}

// Whether the block read ahead holds (or, at the end of the file, stands for) bytes
// [pos, pos + length).
bool aheadCovers(const ReadAhead& ahead, long long pos, long long length) {
    if (pos < ahead.start) return false;
    if (ahead.toEnd) return true;
    return pos + length <= ahead.start + static_cast<long long>(ahead.bytes.size());
}

int readRecord(RecordFile& f, int n) {
    long long pos = 0;
    if (int err = recordPosition(f, n, pos)) return err;
    const auto length = static_cast<long long>(f.buffer.size());
    // A failed read leaves the buffer as it was.
    if (!aheadCovers(f.ahead, pos, length)) {
        if (int err = fillReadAhead(f, pos)) return err;
    }
    // Bytes past the end of the file read as zero.
    const std::string& block = f.ahead.bytes;
    const long long from = pos - f.ahead.start;
    const long long have = std::clamp(static_cast<long long>(block.size()) - from, 0LL, length);
    if (have > 0) block.copy(f.buffer.data(), static_cast<std::size_t>(have), static_cast<std::size_t>(from));
    std::fill(f.buffer.begin() + have, f.buffer.end(), '\0');
    f.lastRecord = n;
    return 0;
}

// Calls visit(records) for every opening of the record file with key, the writer's own included.
template <class Visit>
void forEachOpening(const std::string& key, Visit&& visit) {
    for (int k = 1; k <= detail::maxFileNumber; ++k) {
        OpenFile& e = detail::fileEntry(k);
        auto* records = std::get_if<RecordFile>(&e.data);
        if (records && e.fileKey == key) visit(*records);
    }
}

// After bytes were written at pos of the file with key: every block read ahead of that file
// shows them, or is dropped when they reach past its end.
void updateReadAhead(const std::string& key, long long pos, const std::string& bytes) {
    forEachOpening(key, [&](RecordFile& f) {
        ReadAhead& a = f.ahead;
        const long long end = a.start + static_cast<long long>(a.bytes.size());
        const long long last = pos + static_cast<long long>(bytes.size());
        const bool held = !a.bytes.empty() || a.toEnd;
        if (!held || last <= a.start || (pos >= end && !a.toEnd)) return;
        if (last > end) return forgetReadAhead(f);
        const long long from = std::max(pos, a.start);
        a.bytes.replace(static_cast<std::size_t>(from - a.start), static_cast<std::size_t>(last - from),
                        bytes, static_cast<std::size_t>(from - pos), static_cast<std::size_t>(last - from));
    });
}

// Records are written at once but put on the disk (fdatasync) only when the program next waits
// for a key: a pass that writes many records waits for none and pays for one flush at its end.
bool recordsUnsynced = false;
int syncError = 0;  // a flush failed while an error was being handled: reported afterwards

void markUnsynced(RecordFile& f) {
    f.unsynced = true;
    recordsUnsynced = true;
}

// Writes the buffer of f, the opening of the file with key, as record n.
int writeRecord(const std::string& key, RecordFile& f, int n) {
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
            forEachOpening(key, forgetReadAhead);  // what the file holds now is not sure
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
    updateReadAhead(key, pos, f.buffer);
    f.lastRecord = n;
    markUnsynced(f);
    return 0;
}

// Runs step(entry, records, n) on record recordNumber of file number, trapped: the number is an
// open record file and recordNumber a whole record number n.
template <class Step>
void atRecord(int number, float recordNumber, FileLoc loc, Step&& step) {
    trapped(loc, [&]() -> int {
        if (int err = detail::checkKind<RecordFile>(number)) return err;
        int n = 0;
        if (!wholeNumberRaw(recordNumber, n)) return err::Overflow;
        OpenFile& entry = detail::fileEntry(number);
        return step(entry, std::get<RecordFile>(entry.data), n);
    });
}

// The part of a field that lies inside its file's buffer (a field of a closed file is empty).
struct FieldSpan {
    std::string* buffer = nullptr;
    std::size_t start = 0;
    std::size_t count = 0;
};

FieldSpan fieldSpan(const Field& field) {
    if (detail::checkFileNumber(field.file) != 0 || field.offset < 0 || field.width <= 0) return {};
    auto* records = std::get_if<RecordFile>(&detail::fileEntry(field.file).data);
    if (!records) return {};
    std::string& buffer = records->buffer;
    const auto start = static_cast<std::size_t>(field.offset);
    if (start >= buffer.size()) return {};
    return {&buffer, start, std::min(static_cast<std::size_t>(field.width), buffer.size() - start)};
}

}  // namespace

namespace detail {

int syncRecords(RecordFile& f) {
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

namespace {

// How a record file is opened: for reading and writing (created when missing, locked for this
// program alone), for reading only (never created, locked only against writers), or for reading
// without any lock (never created; neither stopped by a program that writes it nor stopping it).
enum class RecordAccess { ReadWrite, ReadOnly, ReadUnlocked };

int openRecord(int number, std::string_view name, int recordLength, RecordAccess access) {
    detail::FileToOpen file;
    if (int err = detail::prepareOpen(number, name, file)) return err;
    if (recordLength < 0 || recordLength > 32767) return err::IllegalFunctionCall;
    if (detail::conflictingOpen(file.key, false)) return err::FileAlreadyOpen;
    const bool readOnly = access != RecordAccess::ReadWrite;
    if (readOnly && !file.exists) return err::FileNotFound;

    RecordFile records;
    records.writable = !readOnly;
    records.writeError = readOnly ? err::BadFileMode : 0;
    const std::string& path = file.path;
    int fd = -1;
    if (!file.exists) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return detail::createError(errno);
    }
    if (fd < 0 && readOnly) {
        // Without waiting: a name that leads to a FIFO must not hang the reader.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? err::FileNotFound : detail::errorFromErrno(errno);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // A directory opens for reading, but holds no records, whatever size its file system
        // gives it: refused as opening it for writing would be.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            return detail::errorFromErrno(EISDIR);
        }
    }
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A read-only file can still be read; its writes fail when they are tried.
            records.writeError = detail::errorFromErrno(errno);
            records.writable = false;
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) return detail::errorFromErrno(errno);
    }

    detail::LockShare lock;  // none taken for an unlocked read, so none is given up at its close
    const bool locked = access != RecordAccess::ReadUnlocked;
    if (int err = locked ? detail::lockFile(fd, !readOnly, lock) : 0) {
        ::close(fd);
        return err;
    }
    records.fd = fd;
    records.recordLength = recordLength == 0 ? 128 : recordLength;
    records.buffer.assign(static_cast<std::size_t>(records.recordLength), '\0');
    detail::fileEntry(number) = OpenFile{std::move(records), std::move(file.key), lock};
    return 0;
}

}  // namespace

int openRecordFileRaw(int number, std::string_view name, int recordLength) {
    return openRecord(number, name, recordLength, RecordAccess::ReadWrite);
}

int openRecordFileForReading(int number, std::string_view name, int recordLength) {
    return openRecord(number, name, recordLength, RecordAccess::ReadOnly);
}

int openRecordFileUnlocked(int number, std::string_view name, int recordLength) {
    return openRecord(number, name, recordLength, RecordAccess::ReadUnlocked);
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
        if (int err = detail::checkKind<RecordFile>(number)) return err;
        const RecordFile& f = detail::entryAs<RecordFile>(number);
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

void setField(const Field& field, std::string_view text) {
    const auto [buffer, start, count] = fieldSpan(field);
    if (count == 0) return;
    const std::size_t copied = std::min(count, text.size());
    buffer->replace(start, copied, text.substr(0, copied));
    buffer->replace(start + copied, count - copied, count - copied, ' ');
}

void setFieldBytes(const Field& field, std::string_view bytes) { setField(field, bytes); }

std::string fieldText(const Field& field) {
    std::string out(static_cast<std::size_t>(std::max(field.width, 0)), '\0');
    const auto [buffer, start, count] = fieldSpan(field);
    if (count > 0) out.replace(0, count, *buffer, start, count);
    return out;
}

std::string_view fieldView(const Field& field) {
    const auto [buffer, start, count] = fieldSpan(field);
    if (count == 0) return {};
    return std::string_view(*buffer).substr(start, count);
}

void getRecord(int number, float recordNumber, FileLoc loc) {
    atRecord(number, recordNumber, loc, [](OpenFile&, RecordFile& f, int n) { return readRecord(f, n); });
}

void getRecord(int number, FileLoc loc) {
    trapped(loc, [&]() -> int {
        if (int err = detail::checkKind<RecordFile>(number)) return err;
        RecordFile& f = detail::entryAs<RecordFile>(number);
        return readRecord(f, f.lastRecord + 1);
    });
}

void putRecord(int number, float recordNumber, FileLoc loc) {
    atRecord(number, recordNumber, loc,
             [](OpenFile& entry, RecordFile& f, int n) { return writeRecord(entry.fileKey, f, n); });
}

int lastRecordNumber(int number, FileLoc loc) {
    trapped(loc, [&] { return detail::checkKind<RecordFile>(number); });
    const auto* records = std::get_if<RecordFile>(&detail::fileEntry(number).data);
    return records ? records->lastRecord : 0;
}

RecordFileStatus recordFileStatus(int number, FileLoc loc) {
    trapped(loc, [&] { return detail::checkKind<RecordFile>(number); });
    const auto* records = std::get_if<RecordFile>(&detail::fileEntry(number).data);
    struct stat st {};
    if (!records) return {};
    trapped(loc, [&] { return ::fstat(records->fd, &st) == 0 ? 0 : detail::errorFromErrno(errno); });
    return {static_cast<long long>(st.st_size), static_cast<unsigned>(st.st_mode & 07777)};
}

void syncWrittenRecords(FileLoc loc) {
    if (recordsUnsynced) {
        recordsUnsynced = false;
        for (int n = 1; n <= detail::maxFileNumber; ++n) {
            auto* records = std::get_if<RecordFile>(&detail::fileEntry(n).data);
            if (!records) continue;
            if (int err = detail::syncRecords(*records); err != 0 && syncError == 0) syncError = err;
        }
    }
    // Inside a handler another error would end the program: it waits until the handler is done.
    if (syncError == 0 || handlingError()) return;
    trapped(loc, [] { return std::exchange(syncError, 0); });
}

}  // namespace conlib
