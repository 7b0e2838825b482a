// Draws decoded pages as PNG images with cairo: the text in a monospaced font, each character in
// the column and on the line where the printer would put it, the PC table's box and block
// characters as the dots they are, and each band of a bit image as one image at its dots' places.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>

#include "lpt2pdf/page_model.h"
#include "lpt2pdf/sheet.h"
#include "lpt2pdf/typesetting.h"

namespace lpt2pdf {

// Where Debian's fonts-dejavu-core puts DejaVu Sans Mono.
inline constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu";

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

    // One page as the bytes of a PNG image at the given resolution.
    std::string png(const Page& page, int dotsPerInch);

private:
    struct Face {
        cairo_font_face_t* face = nullptr;
        cairo_scaled_font_t* lookup = nullptr;  // finds the glyphs of characters
        std::array<unsigned long, 95> ascii{};  // glyph index of each of ASCII 32..126
        std::unordered_map<char32_t, unsigned long> others;
        bool slanted = false;     // an upright face drawn for italic
        bool emboldened = false;  // a face of normal weight drawn for bold
    };
    // The glyphs of one style on one page, in the order they are drawn.
    struct Batch {
        Style style;
        std::vector<cairo_glyph_t> glyphs;
    };
    struct Fill {
        double x, y, width, height, ink;
    };
    Face& face(size_t index);
    unsigned long glyph(Face& f, char32_t ch);
    void drawPage(cairo_t* cr, const Page& page);
    Batch& batchFor(const Style& style, size_t& used);
    void gatherRun(const TextRun& run, std::vector<cairo_glyph_t>& glyphs);
    void showBatches(cairo_t* cr, size_t used);
    void drawFills(cairo_t* cr);
    void drawImages(cairo_t* cr, const Page& page);
    void drawStationery(cairo_t* cr, const Sheet& sheet);

    Paper paper_;
    std::string fontDir_;
    std::array<Face, 4> faces_;  // regular, bold, oblique, bold oblique; loaded when first used
    double advance_ = 0.6;       // the font's character advance per point of size
    // Kept from page to page so that their storage is reused.
    std::vector<Batch> batches_;
    std::vector<Fill> fills_;
};

}  // namespace lpt2pdf
