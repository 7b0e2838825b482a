// The PC table's box-drawing and block characters are patterns of dots on the printer, not
// letters of a font: they fill their cell to its edges so that neighbours join. Every renderer
// draws them from these rectangles.
#pragma once

#include <vector>

namespace lpt2pdf {

// The head's nine pins reach 9 points (1/8 inch) down from the top of the line: box-drawing
// characters join from line to line at 1/8-inch spacing, as on the paper.
inline constexpr double kCellHeight = 9.0;

// A rectangle of a character's cell, in points from the cell's top left corner, and how much
// of it is inked (1 solid, less for the shades, which the printer prints as a dot pattern).
struct CellRect {
    double x0, y0, x1, y1;
    double ink = 1;
};

// Whether the character is drawn as a pattern rather than from the font.
bool isCellShape(char32_t ch);
// Its rectangles in a cell of the given width (points); empty when it is not a pattern.
std::vector<CellRect> cellShape(char32_t ch, double cellWidth);

}  // namespace lpt2pdf
