// The printer's character tables: which character each byte prints, as Unicode. The lower half
// is ASCII with the twelve places an international set changes; the upper half is either the
// italic table (the lower half again, leaning) or the PC graphics table (the PC's code page,
// with its letters, box-drawing and block characters).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lpt2pdf {

enum class CharTable { Italic, Graphics };  // escape "t" 0 and 1

// One character of the table in force: what prints and whether the table leans it.
struct TableChar {
    char32_t ch = 0;  // 0: the byte prints nothing (a control code or delete)
    bool italic = false;
};

// What every byte prints with this table and international set (escape "R" 0 to 13, and 64
// for the legal set; an unknown set is the USA's). upperControlsPrint is escape "6": in the
// graphics table, bytes 128 to 159 print its characters instead of acting as control codes.
std::array<TableChar, 256> characterTable(CharTable table, int country, bool upperControlsPrint);

// Whether escape "R" knows the set.
bool knownCountry(int country);

// The characters as UTF-8.
std::string toUtf8(std::u32string_view text);

}  // namespace lpt2pdf
