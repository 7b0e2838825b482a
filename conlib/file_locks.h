// Locks between programs on the data files this process has open. Library-internal: the
// record and text files take and give up their shares when they open and close.
#pragma once

#include <string>

namespace conlib::detail {

// An opening's share of this process's lock on one file (device and inode); none until taken.
struct LockShare {
    bool held = false;
    unsigned long long dev = 0, ino = 0;
};

// Takes or shares the lock on the file open on fd, for one opening: 0 with share set, or 55
// when another program holds the file. Devices, and file systems that have no locks, stay
// unlocked as before.
int lockFile(int fd, bool exclusive, LockShare& share);
// Gives up an opening's share of its file's lock; the last share closes the lock's descriptor.
void unlockFile(LockShare& share);
// Whether another program holds a lock on the file at path (a running program's data file, or
// one a command is reading): looked at without taking the lock from anyone. False for a file
// that is not there or not a regular file, and for one this process holds itself.
bool lockedByAnotherProgram(const std::string& path);

}  // namespace conlib::detail
