// The widths statements are laid out with are those of the standard sans-serif fonts: judged
// by the metrics of the URW fonts that stand in for them (Nimbus Sans, the same widths), where
// they are installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "conlib/pdf_fonts.h"

namespace {

using conlib::StandardFont;

// The trailing slash matters, since the AFM file names are appended to it directly. Where the
// directory is missing, the test that reads it is skipped rather than failed.
const std::string metricsDir = "/usr/share/fonts/type1/urw-base35/";

// The advance of each glyph of an AFM file, by its name.
std::map<std::string, int> advancesByName(const std::string& file) {
    // A glyph named twice would keep its last width. A file that can't be opened gives an empty
    // map and no error here, so callers have to check for the file or for the names they need.
    std::map<std::string, int> widths;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Glyph lines start with "C " and a code. Glyphs outside the font's own encoding carry the
        // code -1 and pass too, which is how accented letters get into the map. Header and kerning
        // lines are dropped.
        if (line.rfind("C ", 0) != 0) continue;
        const std::size_t wx = line.find("WX "), n = line.find("; N ");
        if (wx == std::string::npos || n == std::string::npos) continue;
        // The name starts four characters past the semicolon found and runs to the next space. For
        // "C 65 ; WX 667 ; N A ; B ..." n is 14, so the name starts at 18, the space is at 19 and
        // the length is 1: "A".
        const std::string name = line.substr(n + 4, line.find(' ', n + 4) - n - 4);
        // The number starts three characters past "WX ", and stoi stops at the space after it: 667
        // in the same line.
        widths[name] = std::stoi(line.substr(wx + 3));
    }
    return widths;
}

// WinAnsi's names of the printable ASCII bytes, 32 to 126.
constexpr const char* asciiNames[] = {"space",       "exclam",
                                      "quotedbl",    "numbersign",
                                      "dollar",      "percent",
                                      "ampersand",   "quotesingle",
                                      "parenleft",   "parenright",
                                      "asterisk",    "plus",
                                      "comma",       "hyphen",
                                      "period",      "slash",
                                      "zero",        "one",
                                      "two",         "three",
                                      "four",        "five",
                                      "six",         "seven",
                                      "eight",       "nine",
                                      "colon",       "semicolon",
                                      "less",        "equal",
                                      "greater",     "question",
                                      "at",          "A",
                                      "B",           "C",
                                      "D",           "E",
                                      "F",           "G",
                                      "H",           "I",
                                      "J",           "K",
                                      "L",           "M",
                                      "N",           "O",
                                      "P",           "Q",
                                      "R",           "S",
                                      "T",           "U",
                                      "V",           "W",
                                      "X",           "Y",
                                      "Z",           "bracketleft",
                                      "backslash",   "bracketright",
                                      "asciicircum", "underscore",
                                      "grave",       "a",
                                      "b",           "c",
                                      "d",           "e",
                                      "f",           "g",
                                      "h",           "i",
                                      "j",           "k",
                                      "l",           "m",
                                      "n",           "o",
                                      "p",           "q",
                                      "r",           "s",
                                      "t",           "u",
                                      "v",           "w",
                                      "x",           "y",
                                      "z",           "braceleft",
                                      "bar",         "braceright",
                                      "asciitilde"};

// Compares advanceOf with the AFM files byte by byte, going from the byte to a glyph name and from
// the name to the width in the map. Both sides are whole numbers in thousandths of the font size,
// so they must match exactly.
TEST(PdfFonts, TheWidthsAreTheFontsOwn) {
    const struct {
        StandardFont font;
        const char* metrics;
    } faces[] = {{StandardFont::Helvetica, "NimbusSans-Regular.afm"},
                 {StandardFont::HelveticaBold, "NimbusSans-Bold.afm"}};
    for (const auto& face : faces) {
        const std::string file = metricsDir + face.metrics;
        // Leaves the whole test at the first missing file, so a face later in the list isn't
        // checked either.
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file << " (fonts-urw-base35)";
        const std::map<std::string, int> widths = advancesByName(file);
        // The bounds keep byte - 32 within asciiNames: 32 gives index 0, "space", and 126 gives
        // 94, "asciitilde".
        for (int byte = 32; byte < 127; ++byte) {
            const char* name = asciiNames[byte - 32];
            // Stops the test with the glyph's name if the file lacks it; otherwise at() below
            // would throw without saying which one.
            ASSERT_TRUE(widths.count(name)) << name;
            EXPECT_EQ(conlib::advanceOf(face.font, static_cast<unsigned char>(byte)), widths.at(name))
                << face.metrics << " " << name;
        }
        // Accented letters as wide as the fonts set them.
        const struct {
            // Unsigned, because values such as 0xc9 don't fit a signed char and the braces would
            // reject the narrowing.
            unsigned char byte;
            const char* name;
        } accented[] = {{0xc9, "Eacute"}, {0xe9, "eacute"},    {0xd1, "Ntilde"},   {0xf1, "ntilde"},
                        {0xed, "iacute"}, {0xfc, "udieresis"}, {0xc7, "Ccedilla"}, {0xdf, "germandbls"}};
        for (const auto& a : accented)
            EXPECT_EQ(conlib::advanceOf(face.font, a.byte), widths.at(a.name))
                << face.metrics << " " << a.name;
    }
}

// Needs no font files, so it runs everywhere. The last input byte, 0xc9, is a box-drawing
// character in CP437 but Eacute in WinAnsi: it has to become '?', as passing it through would
// print a letter.
TEST(PdfFonts, TextBecomesWinAnsiAndSetsToItsWidth) {
    // CP437's é (130), ñ (164) and ƒ (159); a box-drawing character WinAnsi lacks.
    EXPECT_EQ(conlib::winAnsiFromCp437("CAF\x82 \xa4\x9f\xc9"), "CAF\xe9 \xf1\x83?");
    // Seven digits of 556 and a comma and a period of 278 make 4448 thousandths; at size 10 that
    // is 4448 * 10 / 1000 = 44.48, hence the division by 100.0.
    EXPECT_DOUBLE_EQ(conlib::textWidth(StandardFont::Helvetica, "18,000.00", 10),
                     (7 * 556 + 2 * 278) / 100.0);
    // In the bold face the digit and the "a" are both 556 wide, giving 11.12 at size 10.
    EXPECT_DOUBLE_EQ(conlib::textWidth(StandardFont::HelveticaBold, "1a", 10), (556 + 556) / 100.0);
}

}  // namespace
