#include "conlib/cp437.h"

#include <algorithm>

namespace conlib {

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8Of(char32_t cp) {
    std::string out;
    appendUtf8(out, cp);
    return out;
}

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        int b = unicodeToCp437(decodeUtf8(utf8, i));
        out += static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
    // The UTF-8 of every byte's glyph, made once: a text converts without building a string per
    // character.
    static const std::array<std::string, 256> glyphs = [] {
        std::array<std::string, 256> table;
        for (std::size_t b = 0; b < table.size(); ++b) table[b] = utf8Of(cp437Glyphs[b]);
        return table;
    }();
    // Plain ASCII, what most texts are, is itself.
    const auto plain = [](char c) { return c >= 32 && c < 127; };
    const auto first = std::find_if_not(cp437.begin(), cp437.end(), plain);
    std::string out(cp437.begin(), first);
    if (first == cp437.end()) return out;
    out.reserve(cp437.size() + 16);
    for (unsigned char b : cp437.substr(static_cast<std::size_t>(first - cp437.begin()))) {
        if (b >= 32 && b < 127)
            out += static_cast<char>(b);
        else
            out += glyphs[b];
    }
    return out;
}

}  // namespace conlib
