// Code page 437: the one character set inside the suite. Screen cells, record fields and the
// printer stream hold CP437 bytes; conversion to and from Unicode happens only at the terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace conlib {

// Unicode code point of every CP437 byte; bytes below 32 map to their graphic symbols.
inline constexpr std::array<char32_t, 256> cp437Glyphs = {
#include "conlib/cp437_table.inc"
};

// The CP437 byte of a code point, or -1 when code page 437 has no such character.
constexpr int unicodeToCp437(char32_t cp) {
    if (cp >= 32 && cp < 127) return static_cast<int>(cp);
    for (int b = 128; b < 256; ++b)
        if (cp437Glyphs[b] == cp) return b;
    for (int b = 1; b < 32; ++b)
        if (cp437Glyphs[b] == cp) return b;
    if (cp == 0x2302) return 127;
    return -1;
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes give U+FFFD.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

// UTF-8 text to CP437 bytes; characters CP437 lacks become '?'.
std::string utf8ToCp437(std::string_view utf8);
// CP437 bytes to UTF-8, every byte drawn as its glyph (no control characters come out).
std::string cp437ToUtf8(std::string_view cp437);
// One code point as UTF-8 (U+FFFD for one that is no character: a surrogate, or past U+10FFFF).
std::string utf8Of(char32_t cp);
// Appends the UTF-8 form of a code point, as utf8Of.
void appendUtf8(std::string& out, char32_t cp);

namespace detail {
template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t k = 0; k < N; ++k) text[k] = s[k];
    }
};

template <std::size_t N>
struct Cp437Bytes {
    char bytes[N]{};
    std::size_t size = 0;
};

template <Utf8Literal S>
consteval auto convertLiteral() {
    Cp437Bytes<sizeof(S.text)> out;
    std::string_view in(S.text, sizeof(S.text) - 1);
    std::size_t i = 0;
    while (i < in.size()) {
        int b = unicodeToCp437(decodeUtf8(in, i));
        if (b < 0) throw "character not in code page 437";
        out.bytes[out.size++] = static_cast<char>(b);
    }
    return out;
}

template <Utf8Literal S>
inline constexpr auto cp437Storage = convertLiteral<S>();
}  // namespace detail

// "╔═╗"_cp: a source literal written as it looks, turned into CP437 bytes at compile time.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
    return {detail::cp437Storage<S>.bytes, detail::cp437Storage<S>.size};
}

}  // namespace conlib
