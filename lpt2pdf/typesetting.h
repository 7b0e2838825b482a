// How the printer's characters sit on the form, shared by every renderer: their size, their
// baseline in the line, the underline, and the ink.
#pragma once

#include "lpt2pdf/page_model.h"
#include "lpt2pdf/sheet.h"

namespace lpt2pdf {

inline constexpr double kPointsPerUnitX = kPointsPerInch / kUnitsPerInchX;
inline constexpr double kPointsPerUnitY = kPointsPerInch / kUnitsPerInchY;

// A 9-pin character is 9 dots of 1/72 inch high: a font size of 10.8 points gives capitals of
// about 7 dots with room for descenders, and leaves a thin gap between 1/6-inch lines.
inline constexpr double kFontHeight = 10.8;
inline constexpr double kBaseline = 8.6;  // from the top of the line
// Scripts are printed half high in the upper or lower part of the line.
inline constexpr double kScriptHeight = 0.6 * kFontHeight;
inline constexpr double kSuperBaseline = 5.5;
inline constexpr double kSubBaseline = 9.6;
inline constexpr double kUnderlineOffset = 1.4;  // below the baseline
inline constexpr double kUnderlineThickness = 0.7;
inline constexpr double kInk = 0.08;  // a fresh ribbon is not quite black

// Where the characters of a run go and how large they are, in points on the form (from column
// 1 and the top of the form).
struct RunPlacement {
    double x = 0;         // left edge of the first character
    double top = 0;       // top of the line
    double baseline = 0;  // baseline of the characters
    double pitch = 0;     // distance from one character to the next
    double cell = 0;      // width of one character
    double height = 0;    // font size
};

RunPlacement placeRun(const TextRun& run);

}  // namespace lpt2pdf
