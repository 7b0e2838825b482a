// One run of a program per start directory: a lock between processes, held by a hidden file of
// the program's own in that directory for as long as the run lasts. The kernel drops it when the
// process ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace conlib {

enum class RunLock {
    Held,         // this process holds the lock now
    Busy,         // another process holds it
    Unavailable,  // the directory can hold no lock (read-only, not there): nothing is held
};

// Takes program's lock on dir (".<program>.lock" there) unless another process holds it.
RunLock holdRunLock(std::string_view program, const std::string& dir);
// Whether another process holds program's lock on dir: a run of it started there is going on.
// Looked at without taking the lock from its holder.
bool runLockHeld(std::string_view program, const std::string& dir);
// Gives the lock up and removes its file (nothing when none is held).
void dropRunLock();

}  // namespace conlib
