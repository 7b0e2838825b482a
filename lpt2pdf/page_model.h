// What the printer puts on paper: pages of positioned text runs with their print attributes.
// Positions are kept in the printer's own units, so every column and line is exact and the
// renderer alone decides how a unit becomes a point.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lpt2pdf {

// Horizontal unit: 1/120 inch, the print head's step. Pica is 12, elite 10, compressed 7.
inline constexpr int kUnitsPerInchX = 120;
// Vertical unit: 1/216 inch, the paper feed's step. A 1/6-inch line is 36.
inline constexpr int kUnitsPerInchY = 216;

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
    bool operator==(const Style&) const = default;
};

// Width of one character in this style, in 1/120 inch.
int charWidth(const Style& style);

// Characters printed side by side in one style on one line.
struct TextRun {
    int x = 0;  // left edge of the first character, 1/120 inch from column 1
    int y = 0;  // top of the line, 1/216 inch from the top of the form
    Style style;
    std::string text;  // ASCII 32..126, one character per column

    // Width of the run in 1/120 inch.
    int width() const { return static_cast<int>(text.size()) * charWidth(style); }
};

// One form of the continuous stationery.
struct Page {
    int length = kDefaultFormLength;  // form length, 1/216 inch
    std::vector<TextRun> runs;
};

// Most forms one conversion keeps; a stream that feeds more is cut short there.
inline constexpr size_t kMaxPages = 20000;

struct Document {
    std::vector<Page> pages;  // never empty once decoded
    bool truncated = false;   // the stream fed more than kMaxPages forms
};

}  // namespace lpt2pdf
