// Start-up hooks of the library's parts, called by startRuntime. Library-internal.
#pragma once

#include <string>

namespace conlib::detail {

// Screen cleared, colours 7 on 0, cursor hidden, soft keys empty, Caps Lock not forced.
void resetConsole();
// The programs' clock starts at date ("mm-dd-yyyy"), or at today's date when it is empty.
void startClock(const std::string& date);

}  // namespace conlib::detail
