// Draws decoded pages straight into a PDF, a page at a time as each is finished: the text as text
// in the standard fonts every reader has (Courier in the printer's four faces, Symbol for the PC
// table's Greek letters and signs), so the file is small and its text can be searched and copied;
// the box-drawing and block characters as the dots they are; each band of a bit image as one
// image at its dots' places.
#pragma once

#include <string>

#include "conlib/pdf_file.h"
#include "lpt2pdf/page_model.h"
#include "lpt2pdf/sheet.h"

namespace lpt2pdf {

using conlib::ByteSink;

class PdfRenderer {
public:
    PdfRenderer(Paper paper, ByteSink sink);

    void addPage(const Page& page);
    // Ends the file; title goes into its information. Whether every byte reached the sink.
    bool finish(const std::string& title);

private:
    void drawStationery(const Sheet& sheet);

    Paper paper_;
    conlib::PdfFile file_;
    size_t pages_ = 0;
    // Kept from page to page so that their storage is reused.
    std::string content_;
    std::string resources_;
};

// The whole document as the bytes of a PDF file.
std::string pdfOf(const Document& doc, Paper paper, const std::string& title);

}  // namespace lpt2pdf
