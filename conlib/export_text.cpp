#include "conlib/export_text.h"

#include "conlib/cp437.h"

namespace conlib {

std::string fieldUtf8(std::string_view cp437) {
    const std::size_t end = cp437.find_last_not_of(' ');
    return cp437ToUtf8(end == std::string_view::npos ? std::string_view() : cp437.substr(0, end + 1));
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string csvField(std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string csvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += csvField(fields[i]);
    }
    return row + "\r\n";
}

}  // namespace conlib
