// Texts of the record files as other programs read them: UTF-8, and rows of comma-separated
// values as RFC 4180 has them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace conlib {

// A stored text field in UTF-8, without the blanks that pad it on the right. Every byte
// becomes the character the screen shows for it (cp437ToUtf8): 130 is é, 176 is ░, and a byte
// below 32 is its symbol (15 is ☼), so no control character comes out.
std::string fieldUtf8(std::string_view cp437);

// The text without blanks at either end.
std::string_view trimBlanks(std::string_view text);

// One field of a CSV row: as it is, or in double quotes (with each double quote doubled) when
// it holds a comma, a double quote or a line end.
std::string csvField(std::string_view utf8);
// The fields joined by commas, ended by CR LF.
std::string csvRow(const std::vector<std::string>& fields);

}  // namespace conlib
