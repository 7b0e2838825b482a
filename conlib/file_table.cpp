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

int checkKind(int number, FileKind kind) {
    if (int err = checkOpen(number)) return err;
    return fileEntry(number).kind == kind ? 0 : err::BadFileMode;
}

int createError(int osError) {
    if (osError == ENOSPC || osError == EDQUOT) return err::TooManyFiles;
    return errorFromErrno(osError);
}

std::string fileKeyOf(const DosName& name) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(name.dir, ec);
    if (ec) dir = name.dir;
    return dir.string() + "/" + dosFileName(name);
}

bool conflictingOpen(const std::string& key, bool forOutput) {
    for (int n = 1; n <= maxFileNumber; ++n) {
        const OpenFile& f = fileEntry(n);
        if (f.kind == FileKind::Free || f.fileKey != key) continue;
        if (forOutput || f.kind == FileKind::TextOutput) return true;
    }
    return false;
}

int prepareOpen(int number, std::string_view name, DosName& dos, std::string& path, bool& exists) {
    if (int err = checkFileNumber(number)) return err;
    if (fileEntry(number).kind != FileKind::Free) return err::FileAlreadyOpen;
    if (int err = parseDosName(name, dos)) return err;
    path = hostPath(dos, exists);
    return 0;
}

namespace {

void releaseEntry(OpenFile& f) {
    if (f.kind == FileKind::Record && f.fd >= 0) ::close(f.fd);
    unlockFile(f);
    f = OpenFile{};
}

}  // namespace

}  // namespace detail

using detail::FileKind;
using detail::OpenFile;

void closeFile(int number, FileLoc loc) {
    trapped(loc, [&]() -> int {
        if (int err = detail::checkFileNumber(number)) return err;
        OpenFile& f = detail::fileEntry(number);
        // Closing a number that holds nothing is harmless, as it always was.
        if (f.kind == FileKind::TextOutput) {
            if (int err = detail::commitTextOutput(f)) return err;
        }
        if (f.kind == FileKind::Record) {
            if (int err = detail::syncRecords(f)) return err;
        }
        detail::releaseEntry(f);
        return 0;
    });
}

void closeAllFiles() {
    for (int n = 1; n <= detail::maxFileNumber; ++n) {
        OpenFile& f = detail::fileEntry(n);
        if (f.kind == FileKind::TextOutput && detail::commitTextOutput(f) != 0) {
            // Nowhere to report at this point: keep the old file rather than a partial one.
            detail::abandonTextOutput(f);
        }
        if (f.kind == FileKind::Record) (void)detail::syncRecords(f);
        detail::releaseEntry(f);
    }
    detail::forgetPendingSyncs();
}

}  // namespace conlib
