// A file that appears whole or not at all: its bytes grow under a temporary name beside it and
// take its place when they are complete and on the disk. Shared by the programs' commands and
// lpt2pdf; it needs nothing of the rest of the library.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace conlib {

// The file a name leads to when every symbolic link on the way is followed, whether or not
// that file is there yet (a link to a missing file leads to the file it would make): 0 with
// resolved set, or the errno (ELOOP for a circle of links).
int followLinks(const std::string& path, std::string& resolved);

// A file on its way to its place.
struct StagedFile {
    std::string target;  // the file replaced or made: the name given, or where its links lead
    std::string temp;    // the temporary name beside it, "" when there is none any more
    int fd = -1;         // open for writing while the bytes grow
};

// The permissions a staged file takes: never more than sourceMode, the mode of the file it is
// made from (nothing given: 0666); an existing file keeps its own within that, a new one less
// the umask.
// Returns 0 with the staged file open, or the errno.
int stageFile(const std::string& path, std::optional<mode_t> sourceMode, StagedFile& out);
// Writes all of bytes to fd, whatever it is (a file, a pipe, a device): 0 or the errno.
int writeAll(int fd, std::string_view bytes);
// Writes all of bytes to the staged file: 0 or the errno.
int writeStaged(StagedFile& file, std::string_view bytes);
// Puts what was written on the disk and closes it (nothing when closed already): 0 or the errno.
int closeStaged(StagedFile& file);
// Closes the file if it is open, and puts it in its place: 0 or the errno (the temporary
// file then removed). The directory is not synced: see syncDirectoryOf.
int renameStaged(StagedFile& file);
// Puts the directory entry of path on the disk (after a rename into it): 0 or the errno.
int syncDirectoryOf(const std::string& path);
// closeStaged, renameStaged and syncDirectoryOf: the file is in its place and on the disk.
int commitStaged(StagedFile& file);
// Closes and removes the temporary file; the target stays as it was.
void discardStaged(StagedFile& file);

}  // namespace conlib
