// What the printer puts on paper: pages of positioned text runs with their print attributes, and
// the bands of dots of its bit images. Positions are kept in the printer's own units, so every
// column, line and dot is exact and the renderers alone decide how a unit becomes a point.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lpt2pdf {

// Horizontal unit: 1/720 inch, the least common step of the print head's text pitches (pica 72,
// elite 60, compressed 42) and of every bit-image density (60, 72, 80, 90, 120, 144 and 240 dots
// per inch).
inline constexpr int kUnitsPerInchX = 720;
// Vertical unit: 1/216 inch, the paper feed's step. A 1/6-inch line is 36; the pins of the head
// are 1/72 inch, 3 units, apart.
inline constexpr int kUnitsPerInchY = 216;
inline constexpr int kPinSpacing = kUnitsPerInchY / 72;

// The carriage: 80 pica columns, 8 inches.
inline constexpr int kCarriageWidth = 8 * kUnitsPerInchX;
// Line spacings selectable by escape "2", "0" and "1".
inline constexpr int kSpacingSixth = 36;
inline constexpr int kSpacingEighth = 27;
inline constexpr int kSpacingSevenSeventySecond = 21;
// Power-on form length: 66 lines of 1/6 inch, 11 inches.
inline constexpr int kDefaultFormLength = 66 * kSpacingSixth;

enum class Pitch { Pica, Elite, Compressed };  // 10, 12 and 17.1 characters per inch
enum class Script { None, Super, Sub };

struct Style {
    bool emphasized = false;
    bool doubleStrike = false;
    bool doubleWidth = false;
    bool italic = false;
    bool underline = false;
    Pitch pitch = Pitch::Pica;
    Script script = Script::None;
    int extraSpace = 0;  // blank added after each character (escape space), 1/720 inch
    bool operator==(const Style&) const = default;
};

// Width of one character's cell in this style, in 1/720 inch, without the added space.
int charWidth(const Style& style);
// Distance from one character to the next: the cell and the added space.
int advance(const Style& style);

// Characters printed side by side in one style on one line.
struct TextRun {
    int x = 0;  // left edge of the first character, 1/720 inch from column 1
    int y = 0;  // top of the line, 1/216 inch from the top of the form
    Style style;
    std::u32string text;  // one character per cell, as Unicode

    // Width of the run in 1/720 inch.
    int width() const { return static_cast<int>(text.size()) * advance(style); }
};

// One band of dots: what one bit-image command prints in one pass of the head.
struct BitImage {
    int x = 0;          // left edge of the first column, 1/720 inch from column 1
    int y = 0;          // top of the top row of dots, 1/216 inch from the top of the form
    int dotWidth = 12;  // 1/720 inch from one column to the next
    int columns = 0;
    int rows = 8;                     // pins fired: 8, or 9 for the 9-pin commands
    std::vector<unsigned char> bits;  // rows of ceil(columns / 8) bytes, first column in the
                                      // high bit, a dot where the bit is 1
    int rowBytes() const { return (columns + 7) / 8; }
    // Bytes the band's bits take, and the index of the byte holding a dot.
    size_t byteCount() const { return static_cast<size_t>(rows) * static_cast<size_t>(rowBytes()); }
    size_t byteOf(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(rowBytes()) + static_cast<size_t>(column / 8);
    }
    bool dot(int row, int column) const { return (bits[byteOf(row, column)] >> (7 - column % 8)) & 1; }
};

// A pin's dot is about 1/72 inch across, wider than a column at the higher densities: the band
// as it comes out on paper, each dot reaching right over as many columns as its width covers.
BitImage printedDots(const BitImage& image);

// One form of the continuous stationery.
struct Page {
    int length = kDefaultFormLength;  // from the top of the form to the next one, 1/216 inch
    std::vector<TextRun> runs;
    std::vector<BitImage> images;
    bool blank() const { return runs.empty() && images.empty(); }
};

// Most forms one conversion feeds: a stream that feeds more is a runaway (the shortest form
// and the longest feed pass 255 forms in three bytes), and its conversion fails.
inline constexpr size_t kMaxPages = 1000000;

struct Document {
    std::vector<Page> pages;  // never empty once decoded
    bool tooLong = false;     // the stream feeds more than kMaxPages forms; pages stop there
};

}  // namespace lpt2pdf
