/*
 * Builds a page's PDF content as a growing string of operators, each written after its operands.
 * Callers measure y down from the top edge, while PDF counts it up from the bottom, so each
 * drawing call flips y against pageHeight. Right-aligned and wrapped text rely on widthOf, which
 * must measure the same font that the text is drawn in.
 */
#include "form1099/statement_drawing.h"

#include <initializer_list>

#include "conlib/pdf_fonts.h"

namespace form1099 {

using conlib::appendNumber;

namespace {

conlib::StandardFont fontOf(Face face) {
    return face == Face::Bold ? conlib::StandardFont::HelveticaBold : conlib::StandardFont::Helvetica;
}

void appendNumbers(std::string& out, std::initializer_list<double> values, const char* op) {
    for (const double v : values) {
        appendNumber(out, v, 2);
        out += ' ';
    }
    out += op;
    out += '\n';
}

}  // namespace

// F1 must stay the regular font and F2 the bold one, because text() picks the name by face;
// file.font(0) and file.font(1) therefore follow the order of statementFonts.
std::string pageResources(const conlib::PdfFile& file) {
    return "<</Font<</F1 " + std::to_string(file.font(0)) + " 0 R/F2 " + std::to_string(file.font(1)) +
           " 0 R>>>>";
}

void PageDrawing::text(double x, double y, Face face, double size, std::string_view text) {
    if (text.empty()) return;
    content += face == Face::Bold ? "BT /F2 " : "BT /F1 ";
    appendNumbers(content, {size}, "Tf");
    // A baseline 100 points below the top edge lands at 792 - 100 = 692.
    appendNumbers(content, {x, pageHeight - y}, "Td");
    conlib::appendString(content, text);
    content += " Tj ET\n";
}

void PageDrawing::textRight(double right, double y, Face face, double size, std::string_view text) {
    this->text(right - widthOf(text, face, size), y, face, size, text);
}

void PageDrawing::rule(double x0, double y0, double x1, double y1, double width) {
    appendNumbers(content, {width}, "w");
    appendNumbers(content, {x0, pageHeight - y0}, "m");
    appendNumbers(content, {x1, pageHeight - y1}, "l S");
}

void PageDrawing::frame(double x, double y, double w, double h, double width) {
    appendNumbers(content, {width}, "w");
    // The re operator takes the lower left corner, so the height comes off too: y 100 and h 50
    // give 792 - 100 - 50 = 642.
    appendNumbers(content, {x, pageHeight - y - h, w, h}, "re S");
}

double widthOf(std::string_view text, Face face, double size) {
    return conlib::textWidth(fontOf(face), text, size);
}

std::vector<std::string> wrapped(std::string_view text, Face face, double size, double width,
                                 double firstWidth) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        // While no line is finished, the firstWidth limit applies. An empty line takes its word
        // unmeasured, so a word that is too wide stands alone and no empty line is pushed.
        if (!line.empty() && widthOf(longer, face, size) > (lines.empty() ? firstWidth : width)) {
            lines.push_back(line);
            longer = std::string(word);
        }
        line = std::move(longer);
        at = end;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace form1099
