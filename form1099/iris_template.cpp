#include "form1099/iris_template.h"

#include <algorithm>

namespace form1099 {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

IrisTemplate readIrisTemplate(std::string_view bytes) {
    IrisTemplate t;
    const std::size_t start = bytes.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    std::string name;
    bool quoted = false;             // inside a quoted name
    bool fieldStart = true;          // nothing of the current name read yet
    std::size_t end = bytes.size();  // where the header row's line end begins
    for (std::size_t i = start; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c != '"')
                name += c;
            else if (i + 1 < bytes.size() && bytes[i + 1] == '"')
                name += bytes[++i];
            else
                quoted = false;
            continue;
        }
        if (c == '\r' || c == '\n') {
            end = i;
            break;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == ',') {
            t.columns.push_back(std::move(name));
            name.clear();
            fieldStart = true;
        } else {
            name += c;
            fieldStart = false;
        }
    }
    if (quoted) {
        t.refused = "a quoted column name in its first row is not closed";
        return t;
    }
    t.columns.push_back(std::move(name));
    if (std::all_of(t.columns.begin(), t.columns.end(),
                    [](const std::string& c) { return c.find_first_not_of(" \t") == std::string::npos; })) {
        t.columns.clear();
        t.refused = bytes.size() == start ? "it is empty" : "its first row names no column";
        return t;
    }
    // A lone CR or LF ends the row as it stands; CR LF, or no line end at all, is CR LF.
    const bool lone = end < bytes.size() && !bytes.substr(end).starts_with("\r\n");
    t.lineEnd = lone ? std::string(1, bytes[end]) : "\r\n";
    t.header = std::string(bytes.substr(0, end)) + t.lineEnd;
    return t;
}

}  // namespace form1099
