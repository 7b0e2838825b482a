// Text in the standard sans-serif fonts of a PDF: its bytes (WinAnsi) and how wide it sets, so
// that a page can right-align an amount or break a caption to the width of its box.
#pragma once

#include <string>
#include <string_view>

#include "conlib/pdf_file.h"

namespace conlib {

// The WinAnsi byte of a character; '?' for one the encoding lacks.
char winAnsiOf(char32_t ch);
// CP437 bytes (a record's text) as WinAnsi bytes.
std::string winAnsiFromCp437(std::string_view cp437);

// The advance of a WinAnsi byte in Helvetica or Helvetica-Bold, in thousandths of the font
// size. A letter with an accent sets as wide as the letter; a sign the fonts give no width
// here counts as wide as a digit.
int advanceOf(StandardFont font, unsigned char byte);
// The width of WinAnsi text set in the font at size points.
double textWidth(StandardFont font, std::string_view winAnsi, double size);

}  // namespace conlib
