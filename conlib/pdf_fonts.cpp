#include "conlib/pdf_fonts.h"

#include <array>
#include <string_view>

#include "conlib/cp437.h"

namespace conlib {

namespace {

using namespace std::string_view_literals;

// The advances of the printable ASCII bytes, 32 to 126, in WinAnsi's meaning of each (39 is
// the straight quote, 96 the grave accent).
constexpr std::array<short, 95> kHelvetica = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // p to ~
};

constexpr std::array<short, 95> kHelveticaBold = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  // 0 to ?
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  // P to _
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  // ` to o
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,       // p to ~
};

// The letter each accented letter of WinAnsi's upper half (from 192) sets as wide as; 0 for
// a byte measured otherwise.
constexpr std::string_view kBaseLetters = "AAAAAA"
                                          "\0CEEEEIIII"
                                          "DNOOOOO\0OUUUUY\0\0"
                                          "aaaaaa\0ceeeeiiii"
                                          "dnooooo\0ouuuuy\0y"sv;

// The characters beyond Latin-1 that WinAnsi has in 128 to 159 and code page 437 can hold.
struct Extra {
    char32_t ch;
    unsigned char byte;
};
constexpr Extra kExtras[] = {{U'€', 0x80}, {U'ƒ', 0x83}, {U'†', 0x86}, {U'•', 0x95}, {U'™', 0x99}};

}  // namespace

char winAnsiOf(char32_t ch) {
    if ((ch >= 32 && ch < 127) || (ch >= 0xa0 && ch <= 0xff)) return static_cast<char>(ch);
    for (const Extra& e : kExtras)
        if (e.ch == ch) return static_cast<char>(e.byte);
    return '?';
}

std::string winAnsiFromCp437(std::string_view cp437) {
    std::string out;
    for (const char c : cp437) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte >= 32 && byte < 127 ? c : winAnsiOf(cp437Glyphs[byte]);
    }
    return out;
}

int advanceOf(StandardFont font, unsigned char byte) {
    const auto& widths = font == StandardFont::HelveticaBold ? kHelveticaBold : kHelvetica;
    if (byte >= 32 && byte < 127) return widths[byte - 32];
    if (byte >= 192) {
        const char base = kBaseLetters[byte - 192];
        // The i's accents stand above a stem too narrow for them.
        if (base == 'i') return 278;
        if (base != 0) return widths[static_cast<unsigned char>(base) - 32];
        if (byte == 0xc6) return 1000;  // Æ
        if (byte == 0xe6) return 889;   // æ
        if (byte == 0xdf) return 611;   // ß
    }
    if (byte == 0xa0) return widths[0];  // the no-break space
    return widths['0' - 32];
}

double textWidth(StandardFont font, std::string_view winAnsi, double size) {
    long total = 0;
    for (const char c : winAnsi) total += advanceOf(font, static_cast<unsigned char>(c));
    return static_cast<double>(total) * size / 1000.0;
}

}  // namespace conlib
