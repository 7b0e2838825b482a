// Draws decoded pages with cairo: real text in a monospaced font, each character in the column
// and on the line where the printer would put it, as PDF pages or PNG images.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <cairo.h>

#include "lpt2pdf/page_model.h"

namespace lpt2pdf {

enum class Paper { Letter, A4, Continuous };

// Where Debian's fonts-dejavu-core puts DejaVu Sans Mono.
inline constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu";

// Where a form lies on its sheet, in points (1/72 inch) from the sheet's top left corner.
struct Sheet {
    double width = 0;
    double height = 0;
    double left = 0;  // left edge of column 1
};

// The sheet a form is drawn on. Cut sheets keep their size unless the form is longer; continuous
// stationery is as long as the form and wide enough for the tractor strips.
Sheet sheetFor(const Page& page, Paper paper);

// Where the characters of a run go and how large they are, in points.
struct RunPlacement {
    double x = 0;         // left edge of the first character
    double baseline = 0;  // baseline of the characters
    double pitch = 0;     // distance from one character to the next
    double height = 0;    // font size
};

// Where a run's characters go on its sheet.
RunPlacement placeRun(const TextRun& run, const Sheet& sheet);

// Raised when cairo cannot draw or encode a page.
struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CairoRenderer {
public:
    // Draws with the four faces of DejaVu Sans Mono from fontDir, each read once when first
    // needed. A bold or italic face whose file is missing is drawn from the regular (or bold)
    // face, slanted or struck twice; without the regular file fontconfig gives the family, or
    // the nearest monospaced font. The regular face is read at once: it sets every advance.
    explicit CairoRenderer(Paper paper, const std::string& fontDir = kDejaVuDir);
    ~CairoRenderer();
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // The whole document as the bytes of a PDF file; title goes into its metadata.
    std::string pdf(const Document& doc, const std::string& title);
    // One page as the bytes of a PNG image at the given resolution.
    std::string png(const Page& page, int dotsPerInch);

private:
    struct Face {
        cairo_font_face_t* face = nullptr;
        std::array<unsigned long, 95> glyphs{};  // glyph index of each of ASCII 32..126
        bool slanted = false;                    // an upright face drawn for italic
        bool emboldened = false;                 // a face of normal weight drawn for bold
    };
    // The glyphs of one style on one page, in the order they are drawn.
    struct Batch {
        Style style;
        std::vector<cairo_glyph_t> glyphs;
    };
    struct Underline {
        double x, y, width;
    };
    const Face& face(size_t index);
    void drawPage(cairo_t* cr, const Page& page);
    void drawStationery(cairo_t* cr, const Sheet& sheet);

    Paper paper_;
    std::string fontDir_;
    std::array<Face, 4> faces_;  // regular, bold, oblique, bold oblique; loaded when first used
    double advance_ = 0.6;       // the font's character advance per point of size
    // Kept from page to page so that their storage is reused.
    std::vector<Batch> batches_;
    std::vector<Underline> underlines_;
};

}  // namespace lpt2pdf
