// The table of file numbers and what every kind of entry shares: the checks, the first steps
// of an opening, and closing.
#include "conlib/file_table.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "conlib/drives.h"
#include "conlib/error_trap.h"
#include "conlib/file_locks.h"
#include "conlib/files.h"

namespace conlib {

namespace detail {

namespace {

// Same file whichever drive letter or spelling reached it.
std::string fileKeyOf(const DosName& name) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(name.dir, ec);
    if (ec) dir = name.dir;
    return dir.string() + "/" + dosFileName(name);
}

// Frees an entry: its descriptor closed, its share of the lock given up.
void releaseEntry(OpenFile& f) {
    if (const auto* records = std::get_if<RecordFile>(&f.data); records && records->fd >= 0)
        ::close(records->fd);
    unlockFile(f.lock);
    f = OpenFile{};
}

}  // namespace

OpenFile& scratchEntry() {
    // Callers check the range first; a stray number gets a scratch entry, never another's.
    static OpenFile scratch;
    scratch = OpenFile{};
    return scratch;
}

int checkFileNumber(int number) { return number >= 1 && number <= maxFileNumber ? 0 : err::BadFileNumber; }

int checkOpen(int number) {
    if (checkFileNumber(number) != 0) return err::BadFileNumber;
    return fileEntry(number).free() ? err::BadFileNumber : 0;
}

int createError(int osError) {
    if (osError == ENOSPC || osError == EDQUOT) return err::TooManyFiles;
    return errorFromErrno(osError);
}

bool conflictingOpen(const std::string& key, bool forOutput) {
    for (int n = 1; n <= maxFileNumber; ++n) {
        const OpenFile& f = fileEntry(n);
        if (f.free() || f.fileKey != key) continue;
        if (forOutput || std::holds_alternative<TextOutput>(f.data)) return true;
    }
    return false;
}

int prepareOpen(int number, std::string_view name, FileToOpen& out) {
    if (int err = checkFileNumber(number)) return err;
    if (!fileEntry(number).free()) return err::FileAlreadyOpen;
    if (int err = parseDosName(name, out.dos)) return err;
    out.path = hostPath(out.dos, out.exists);
    out.key = fileKeyOf(out.dos);
    return 0;
}

}  // namespace detail

using detail::OpenFile;
using detail::RecordFile;
using detail::TextOutput;

void closeFile(int number, FileLoc loc) {
    trapped(loc, [&]() -> int {
        if (int err = detail::checkFileNumber(number)) return err;
        OpenFile& f = detail::fileEntry(number);
        // Closing a number that holds nothing is harmless, as it always was.
        if (auto* output = std::get_if<TextOutput>(&f.data)) {
            if (int err = detail::commitTextOutput(*output)) return err;
        }
        if (auto* records = std::get_if<RecordFile>(&f.data)) {
            if (int err = detail::syncRecords(*records)) return err;
        }
        detail::releaseEntry(f);
        return 0;
    });
}

void closeAllFiles() {
    for (int n = 1; n <= detail::maxFileNumber; ++n) {
        OpenFile& f = detail::fileEntry(n);
        auto* output = std::get_if<TextOutput>(&f.data);
        if (output && detail::commitTextOutput(*output) != 0) {
            // Nowhere to report at this point: keep the old file rather than a partial one.
            detail::abandonTextOutput(*output);
        }
        if (auto* records = std::get_if<RecordFile>(&f.data)) (void)detail::syncRecords(*records);
        detail::releaseEntry(f);
    }
    detail::forgetPendingSyncs();
}

}  // namespace conlib
