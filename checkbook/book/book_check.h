// Whether a file can be a checkbook, told from its length and its first record before the
// program writes records into it: a name typed at the main menu may lead to any file of the
// data drive (a script, a document), and a record added there would damage it.
#pragma once

#include <cstdint>
#include <string_view>

namespace checkbook {

// True for a file of `length` bytes that begins with `firstRecord` (its first 128 bytes, or
// all of a shorter file) when the file may be a checkbook: empty, or a whole number of
// records whose first is a slot never written, a slot marked empty with bytes of 15, or a
// record the program writes (added, changed or deleted). Only what no checkbook can hold is
// refused.
bool mayBeCheckbook(std::uintmax_t length, std::string_view firstRecord);

}  // namespace checkbook
