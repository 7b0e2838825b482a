// Drawing a page of the recipient statements: text in Helvetica and Helvetica-Bold, rules and
// boxes, placed in points from the top left corner of a letter-size sheet, as the content of a
// PDF page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conlib/pdf_file.h"

namespace form1099 {

inline constexpr double pageWidth = 612, pageHeight = 792;  // US letter, in points

// The fonts of every page, in the order their resource names /F1 and /F2 refer to.
inline constexpr conlib::StandardFont statementFonts[] = {conlib::StandardFont::Helvetica,
                                                          conlib::StandardFont::HelveticaBold};
// The resources of a page: both fonts, by their objects in the file.
std::string pageResources(const conlib::PdfFile& file);

enum class Face { Regular, Bold };

// The content of one page.
struct PageDrawing {
    std::string content;
    // Text (WinAnsi bytes) whose baseline starts at x, y.
    void text(double x, double y, Face face, double size, std::string_view text);
    // Text that ends at right.
    void textRight(double right, double y, Face face, double size, std::string_view text);
    // A line from one point to another.
    void rule(double x0, double y0, double x1, double y1, double width);
    // The outline of a rectangle whose top left corner is x, y.
    void frame(double x, double y, double w, double h, double width);
};

// How wide text sets.
double widthOf(std::string_view text, Face face, double size);
// Text broken at blanks into lines no wider than width, the first no wider than firstWidth (a
// word wider than that stands alone on its line).
std::vector<std::string> wrapped(std::string_view text, Face face, double size, double width,
                                 double firstWidth);
inline std::vector<std::string> wrapped(std::string_view text, Face face, double size, double width) {
    return wrapped(text, face, size, width, width);
}

}  // namespace form1099
