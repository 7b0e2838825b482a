// Drive letters and DOS names mapped onto directories of this machine. Library-internal.
#pragma once

#include <string>
#include <string_view>

namespace conlib::detail {

// A parsed DOS name: drive directory plus the 8.3 name in capitals.
struct DosName {
    std::string dir;   // host directory of the drive
    std::string base;  // name part, 1..8 characters, capitals
    std::string ext;   // extension, 0..3 characters, capitals
};

// Parses "B:NAME.EXT" (trailing blanks ignored; no drive or an empty one = current drive).
// Returns 0 or 64 (bad name), 71 (drive directory missing).
int parseDosName(std::string_view name, DosName& out);
// As parseDosName for a listing pattern: "?" and "*" are allowed, and a pattern with no name
// part ("B:", "") stands for every file ("*.*").
int parseDosPattern(std::string_view pattern, DosName& out);
// The 8.3 name of a directory entry (host name in UTF-8), in capitals; false when the entry's
// name is not a valid 8.3 name (too long, blanks, several periods, a hidden dot file, ...).
bool dosNameOfEntry(std::string_view hostName, std::string& base, std::string& ext);
// "BASE.EXT", or "BASE" without an extension (CP437).
std::string dosFileName(const DosName& name);
// The capital of a CP437 byte (ASCII letters and the accented pairs code page 437 has).
unsigned char dosUpper(unsigned char byte);
// The host path of an existing file matching the name case-insensitively, or the path it is
// to be created at (capitals) when none exists; exists tells which.
std::string hostPath(const DosName& name, bool& exists);
// Maps errno of a host call to the library's error number (57, 70, 71, 72, 67, ...), and keeps
// errno as the reason behind that number (systemReason in files.h).
int errorFromErrno(int err);

}  // namespace conlib::detail
