// Listings of the files on a drive: the names matching a pattern ("B:*."), printed at the
// cursor or shown a page at a time.
#pragma once

#include <cstddef>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace conlib {

using FileLoc = std::source_location;

// Prints the names matching pattern ("B:*.") at the cursor, 12 characters each (53 if none).
void listFiles(std::string_view pattern, FileLoc loc = FileLoc::current());
// The names matching pattern, sorted, each as listFiles prints it: 12 characters, the name part
// in 8, "." or a blank, the extension in 3 (53 if none).
std::vector<std::string> matchingFiles(std::string_view pattern, FileLoc loc = FileLoc::current());

// The names one page of a listing shows: count of them from index first (counting from 0).
struct ListingPage {
    std::size_t first = 0;
    std::size_t count = 0;
};
// Shows page (from 0; a later one shows the last) of names in rows top..bottom, laid out as
// listFiles lays them out from column 1 (one blank between, six to a row), in the current
// colours, the rest of those rows blank. When the names need more than those rows they are
// paged, and the bottom row is left blank for the caller to say so. Nothing outside the rows
// changes, nothing scrolls and the cursor stays. Rows outside 1..25 or in the wrong order, or a
// page below 0, are error 5.
ListingPage showListingPage(const std::vector<std::string>& names, int top, int bottom, int page,
                            FileLoc loc = FileLoc::current());

}  // namespace conlib
