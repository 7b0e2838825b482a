// Locks between programs on the data files this process has open. Library-internal: the
// record and text files take and give up their shares when they open and close.
#pragma once

#include "conlib/file_table.h"

namespace conlib::detail {

// Takes or shares the lock on the file open on fd, for entry f: 0, or 55 when another program
// holds the file. Devices, and file systems that have no locks, stay unlocked as before.
int lockFile(int fd, bool exclusive, OpenFile& f);
// Gives up entry f's share of its file's lock; the last share closes the lock's descriptor.
void unlockFile(OpenFile& f);

}  // namespace conlib::detail
