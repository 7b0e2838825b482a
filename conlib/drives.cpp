#include "conlib/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/errors.h"
#include "conlib/files.h"
#include "conlib/runtime.h"

namespace conlib::detail {

unsigned char dosUpper(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 'a' + 'A');
    // Lower-case letters of code page 437 whose capitals it also holds.
    switch (byte) {
    case 0x81:
        return 0x9A;  // u umlaut
    case 0x82:
        return 0x90;  // e acute
    case 0x84:
        return 0x8E;  // a umlaut
    case 0x86:
        return 0x8F;  // a ring
    case 0x87:
        return 0x80;  // c cedilla
    case 0x91:
        return 0x92;  // ae
    case 0x94:
        return 0x99;  // o umlaut
    case 0xA4:
        return 0xA5;  // n tilde
    default:
        return byte;
    }
}

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(dosUpper(static_cast<unsigned char>(c)));
    return out;
}

// The host directory of drive index 0..3 (A..D), or of the current drive for -1.
std::string driveDirectory(int index) {
    const Settings& s = settings();
    std::string dir = index >= 0 ? s.driveDirs[index] : std::string();
    if (dir.empty()) dir = s.startDir;
    if (dir.empty()) dir = ".";
    return dir;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Splits and checks the name part after the drive. Returns 0 or 64.
int parseNamePart(std::string_view s, bool wildcards, DosName& out) {
    int periods = 0;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Separators and ".." would let a typed name reach outside the drive's directory.
        if (c < 32 || c == '/' || c == '\\' || c == ':' || c == ' ') return err::BadFileName;
        if (!wildcards && (c == '*' || c == '?')) return err::BadFileName;
        if (c == '.') ++periods;
    }
    if (periods > 1) return err::BadFileName;
    const auto dot = s.find('.');
    std::string_view base = s.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    if (base.empty()) return err::BadFileName;
    // Longer parts are cut, as the old system did.
    out.base = upper(base.substr(0, 8));
    out.ext = upper(ext.substr(0, 3));
    return 0;
}

int parse(std::string_view name, bool pattern, DosName& out) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    int drive = -1;
    const auto colon = name.find(':');
    if (colon != std::string_view::npos) {
        if (colon == 1) {
            const unsigned char letter = dosUpper(static_cast<unsigned char>(name[0]));
            if (letter < 'A' || letter > 'D') return err::BadFileName;
            drive = letter - 'A';
        } else if (colon != 0) {
            return err::BadFileName;
        }
        name.remove_prefix(colon + 1);
    }
    DosName parsed;
    if (pattern && name.empty()) {
        parsed.base = "*";
        parsed.ext = "*";
    } else if (int err = parseNamePart(name, pattern, parsed)) {
        return err;
    }
    parsed.dir = driveDirectory(drive);
    // A drive whose directory is missing is a drive without a diskette.
    if (!isDirectory(parsed.dir)) return err::DiskNotReady;
    out = std::move(parsed);
    return 0;
}

}  // namespace

int parseDosName(std::string_view name, DosName& out) { return parse(name, false, out); }

int parseDosPattern(std::string_view pattern, DosName& out) { return parse(pattern, true, out); }

std::string dosFileName(const DosName& name) {
    return name.ext.empty() ? name.base : name.base + "." + name.ext;
}

bool dosNameOfEntry(std::string_view hostName, std::string& base, std::string& ext) {
    const std::string bytes = utf8ToCp437(hostName);
    // Names that code page 437 cannot spell exactly are not DOS names.
    if (cp437ToUtf8(bytes) != hostName) return false;
    DosName parsed;
    if (parseNamePart(bytes, false, parsed) != 0) return false;
    const auto dot = bytes.find('.');
    const std::size_t baseLen = dot == std::string::npos ? bytes.size() : dot;
    const std::size_t extLen = dot == std::string::npos ? 0 : bytes.size() - dot - 1;
    if (baseLen > 8 || extLen > 3) return false;
    base = std::move(parsed.base);
    ext = std::move(parsed.ext);
    return true;
}

std::string hostPath(const DosName& name, bool& exists) {
    const std::string capitals = cp437ToUtf8(dosFileName(name));
    const std::string prefix = name.dir.ends_with('/') ? name.dir : name.dir + "/";
    exists = false;
    std::string found;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(name.dir.c_str()), ::closedir);
    if (dir) {
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view entryName = entry->d_name;
            std::string base, ext;
            if (!dosNameOfEntry(entryName, base, ext) || base != name.base || ext != name.ext) continue;
            // Several host names can spell one DOS name: prefer capitals, then a fixed order.
            if (!exists || entryName == capitals || (found != capitals && entryName < found))
                found = entryName;
            exists = true;
        }
    }
    return prefix + (exists ? found : capitals);
}

namespace {

// The last failure of a system call that became a numbered error, kept so that a command can
// give the operating system's own words beside the library's message.
struct SystemFailure {
    int code = 0;
    int osError = 0;
};
SystemFailure lastFailure;

int numberOf(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return err::DeviceIoError;  // the disk refuses the write
    case EROFS:
        return err::DiskWriteProtect;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return err::DiskNotReady;  // the drive's directory or medium is not there
    case EMFILE:
    case ENFILE:
        return err::TooManyFiles;
    default:
        return err::DiskMediaError;
    }
}

}  // namespace

int errorFromErrno(int err) {
    const int code = numberOf(err);
    lastFailure = SystemFailure{code, err};
    return code;
}

}  // namespace conlib::detail

namespace conlib {

std::string systemReason(int code) {
    const detail::SystemFailure& f = detail::lastFailure;
    if (code == 0 || f.code != code || f.osError == 0) return "";
    return std::strerror(f.osError);
}

std::string errorWithReason(int code) {
    const std::string reason = systemReason(code);
    return errorMessage(code) + (reason.empty() ? "" : " (" + reason + ")");
}

std::string fileErrorText(std::string_view name, int code, std::string_view kind, std::string_view inUse) {
    const std::string file(name);
    const std::string path = hostPathOf(name);
    const std::string where = path.empty() ? "" : " (" + path + ")";
    switch (code) {
    case err::FileNotFound:
        return "there is no " + std::string(kind) + file + where;
    case err::FileAlreadyOpen:
        return file + where + std::string(inUse);
    case err::DiskNotReady:
        return file + ": the drive's directory is not there (see CONLIB_DRIVE_A ... CONLIB_DRIVE_D)";
    default:
        return file + where + ": " + errorWithReason(code);
    }
}

}  // namespace conlib
