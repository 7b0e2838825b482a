// Directory listings: the names on a drive that match a pattern, printed at the cursor or
// laid out a page at a time.
#include "conlib/listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "conlib/console.h"
#include "conlib/drives.h"
#include "conlib/error_trap.h"

namespace conlib {

namespace {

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
    const auto rows = static_cast<std::size_t>(bottom - top) + 1;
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
