#include "conlib/kept_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "conlib/command_output.h"
#include "conlib/drives.h"
#include "conlib/file_locks.h"
#include "conlib/run_lock.h"
#include "conlib/staged_file.h"

namespace conlib {

namespace {

namespace fs = std::filesystem;

constexpr int recordBytes = 128;

// Where a name leads: the file there, or (for a file not there yet) the directory and name it
// would be made under.
struct Place {
    std::string path;  // every link followed
    bool exists = false;
    struct stat file {};
    bool dirExists = false;
    struct stat dir {};
    std::string name;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Place placeOf(const std::string& name) {
    Place p;
    if (followLinks(name, p.path) != 0) p.path = name;
    // The system's own following for the file (it knows /dev/stdout and the like).
    p.exists = ::stat(name.c_str(), &p.file) == 0;
    const fs::path path(p.path);
    p.name = path.filename().string();
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    p.dirExists = ::stat(dir.c_str(), &p.dir) == 0;
    return p;
}

bool samePlace(const Place& a, const Place& b) {
    if (a.exists || b.exists) return a.exists && b.exists && sameFile(a.file, b.file);
    return a.dirExists && b.dirExists && sameFile(a.dir, b.dir) && a.name == b.name;
}

bool isCheckbook(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_size % recordBytes == 0; }

// A directory the programs keep files in, and which of them.
struct KeptDirectory {
    std::string path;
    bool start = false;  // the start directory: the programs' own files
    int drive = -1;      // 0..3 for drives A..D: recipients and checkbooks
};

// The start directory and the drives' directories (several may be one directory, looked at
// for what each of them holds).
std::vector<KeptDirectory> keptDirectories(const Settings& settings) {
    const std::string start = settings.startDir.empty() ? std::string(".") : settings.startDir;
    std::vector<KeptDirectory> dirs{{start, true, -1}};
    for (int d = 0; d < 4; ++d)
        dirs.push_back({settings.driveDirs[d].empty() ? start : settings.driveDirs[d], false, d});
    return dirs;
}

// What a file of a kept directory is to the programs, by its DOS name; "" for none. st is the
// file (nullopt for a name not there yet, which no checkbook is).
std::string describe(const KeptDirectory& dir, const std::string& base, const std::string& ext,
                     const std::optional<struct stat>& st) {
    if (dir.start && ext == "DAT") {
        if (base == "DRIVE") return "the drive file checkbook keeps";
        if (base == "PAYEE") return "the payee file checkbook keeps";
        if (base == "LEDGER") return "the ledger file checkbook keeps";
        if (base == "BUSI") return "the business data form1099 keeps";
    }
    if (dir.drive >= 0) {
        const std::string letter(1, static_cast<char>('A' + dir.drive));
        if (base == "RECIP" && ext == "DAT") return "the recipient file form1099 keeps on drive " + letter;
        if (ext.empty() && st && isCheckbook(*st)) return "the checkbook " + letter + ":" + base;
        if (ext == "RID") return "the statement ids checkbook keeps for " + letter + ":" + base;
    }
    return "";
}

std::string within(const std::string& dir, const std::string& name) {
    return (dir.ends_with('/') ? dir : dir + "/") + name;
}

// The kept file of dir that target is, by identity: every entry with a kept name is looked
// at, so another spelling or a hard link of it is found as well.
std::string keptIn(const KeptDirectory& dir, const Place& target) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.path.c_str()), ::closedir);
    if (!listing) return "";
    while (const dirent* entry = ::readdir(listing.get())) {
        std::string base, ext;
        if (!detail::dosNameOfEntry(entry->d_name, base, ext)) continue;
        const std::string path = within(dir.path, entry->d_name);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !sameFile(st, target.file)) continue;
        if (std::string what = describe(dir, base, ext, st); !what.empty()) return what + " (" + path + ")";
    }
    return "";
}

// A name not there yet, in a kept directory: the program would find it as its file.
std::string keptName(const KeptDirectory& dir, const Place& target) {
    struct stat st {};
    if (!target.dirExists || ::stat(dir.path.c_str(), &st) != 0 || !sameFile(st, target.dir)) return "";
    std::string base, ext;
    if (!detail::dosNameOfEntry(target.name, base, ext)) return "";
    const std::string what = describe(dir, base, ext, std::nullopt);
    return what.empty() ? "" : what + " (" + within(dir.path, target.name) + ")";
}

// The file the printer's bytes go to, when they go to a file.
std::optional<std::string> printerFile(const Settings& settings) {
    const std::string& p = settings.printer;
    if (p.empty()) return within(settings.startDir.empty() ? "." : settings.startDir, "LPT1.PRN");
    if (p == "none" || p[0] == '|') return std::nullopt;
    return p;
}

// A file of a program running with target's directory as its start directory: it may open its
// files there at any moment, whatever this command's settings say.
std::string keptByRunningProgram(const Place& target) {
    const std::string dir = fs::path(target.path).has_parent_path()
                                ? fs::path(target.path).parent_path().string()
                                : std::string(".");
    std::string base, ext;
    const bool dosName = detail::dosNameOfEntry(target.name, base, ext);
    const bool printer = target.name == "LPT1.PRN";
    if (runLockHeld("checkbook", dir) &&
        (printer || (dosName && ext == "DAT" && (base == "DRIVE" || base == "PAYEE" || base == "LEDGER")) ||
         (dosName && ext.empty() && target.exists && isCheckbook(target.file))))
        return "a file of the checkbook running in " + dir;
    if (runLockHeld("form1099", dir) &&
        (printer || (dosName && ext == "DAT" && (base == "BUSI" || base == "RECIP"))))
        return "a file of the form1099 running in " + dir;
    return "";
}

}  // namespace

std::string keptFileOf(std::string_view target, const Settings& settings) {
    if (isStandardOutput(target)) return "";
    const Place place = placeOf(std::string(target));
    for (const KeptDirectory& dir : keptDirectories(settings)) {
        std::string what = place.exists ? keptIn(dir, place) : keptName(dir, place);
        if (!what.empty()) return what;
    }
    if (const auto printer = printerFile(settings); printer && samePlace(place, placeOf(*printer)))
        return "the printer file (" + *printer + ")";
    if (place.exists && detail::lockedByAnotherProgram(std::string(target)))
        return "held by another program (a checkbook or form1099 that is running?)";
    return keptByRunningProgram(place);
}

}  // namespace conlib
