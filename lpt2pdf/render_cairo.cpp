#include "lpt2pdf/render_cairo.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "lpt2pdf/cell_shapes.h"
#include "lpt2pdf/char_tables.h"
#include "lpt2pdf/typesetting.h"

namespace lpt2pdf {

namespace {

// A face drawn for a style it lacks: italic leans as far as the oblique face seems to (about
// 12 degrees), bold strikes each letter twice this far apart, about as heavy as the bold face.
constexpr double kSlant = 0.22;
constexpr double kBoldOffset = 0.75;

constexpr double kHoleSpacing = 0.5 * kPointsPerInch;
constexpr double kHoleRadius = 5.0 / 32.0 / 2.0 * kPointsPerInch;
constexpr double kFullCircle = 2 * std::numbers::pi;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw RenderError(std::string(what) + ": " + cairo_status_to_string(status));
}

// Owns a cairo object for the length of a scope.
template <typename T, void (*Destroy)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Destroy(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};
using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Context = Owned<cairo_t, cairo_destroy>;
using FontOptions = Owned<cairo_font_options_t, cairo_font_options_destroy>;
using Pattern = Owned<cairo_pattern_t, cairo_pattern_destroy>;

// A face read straight from its file: much quicker than starting fontconfig. Null when the
// file cannot be read.
cairo_font_face_t* loadFontFile(const std::string& path) {
    // Faces may outlive any renderer in cairo's caches, so the library lives as long as the
    // process.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    static const cairo_user_data_key_t kFaceKey{};
    FT_Face ft = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &ft) != 0) return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    if (cairo_font_face_set_user_data(face, &kFaceKey, ft, [](void* p) {
            FT_Done_Face(static_cast<FT_Face>(p));
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ft);
        return nullptr;
    }
    return face;
}

size_t faceIndex(const Style& style) {
    bool bold = style.emphasized || style.doubleStrike;
    return (bold ? 1u : 0u) + (style.italic ? 2u : 0u);
}

void setFontOptions(cairo_t* cr, cairo_hint_style_t hinting) {
    FontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.p, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.p, hinting);
    cairo_set_font_options(cr, options.p);
}

double inkGray(double ink) { return 1 - ink * (1 - kInk); }

}  // namespace

CairoRenderer::CairoRenderer(Paper paper, const std::string& fontDir) : paper_(paper), fontDir_(fontDir) {
    face(0);
}

CairoRenderer::Face& CairoRenderer::face(size_t index) {
    Face& f = faces_[index];
    if (f.face) return f;
    static const char* const kFiles[] = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                         "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"};
    cairo_font_face_t* loaded = loadFontFile(fontDir_ + "/" + kFiles[index]);
    if (!loaded && index != 0) {
        // A style without a file of its own is drawn with the nearest face there is (bold
        // italic from bold, the others from regular), slanted or struck twice here, so that no
        // style the stream asks for is lost on a machine with fewer fonts.
        Face& from = face(index == 3 ? 1 : 0);
        f.face = cairo_font_face_reference(from.face);
        f.lookup = cairo_scaled_font_reference(from.lookup);
        f.ascii = from.ascii;
        f.slanted = from.slanted || (index & 2) != 0;
        f.emboldened = from.emboldened || index == 1;
        return f;
    }
    // Without even the regular file, fontconfig finds the family or the nearest monospaced font.
    f.face = loaded ? loaded
                    : cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                                 CAIRO_FONT_WEIGHT_NORMAL);
    FontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.p, CAIRO_HINT_METRICS_OFF);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 1000, 1000);
    cairo_matrix_init_identity(&identity);
    f.lookup = cairo_scaled_font_create(f.face, &size, &identity, options.p);
    check(cairo_scaled_font_status(f.lookup), "font");
    std::string ascii;
    for (int c = 32; c < 127; ++c) ascii.push_back(static_cast<char>(c));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    check(cairo_scaled_font_text_to_glyphs(f.lookup, 0, 0, ascii.data(), static_cast<int>(ascii.size()),
                                           &glyphs, &count, nullptr, nullptr, nullptr),
          "font");
    for (int k = 0; k < count && k < 95; ++k) f.ascii[static_cast<size_t>(k)] = glyphs[k].index;
    cairo_glyph_free(glyphs);
    if (index == 0) {
        cairo_text_extents_t extents;
        cairo_scaled_font_text_extents(f.lookup, "0", &extents);
        if (extents.x_advance > 0) advance_ = extents.x_advance / 1000;
    }
    return f;
}

unsigned long CairoRenderer::glyph(Face& f, char32_t ch) {
    if (ch >= 32 && ch < 127) return f.ascii[ch - 32];
    if (auto known = f.others.find(ch); known != f.others.end()) return known->second;
    std::string text = toUtf8(std::u32string_view(&ch, 1));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    unsigned long index = f.ascii[0];
    if (cairo_scaled_font_text_to_glyphs(f.lookup, 0, 0, text.data(), static_cast<int>(text.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1)
        index = glyphs[0].index;
    cairo_glyph_free(glyphs);
    f.others.emplace(ch, index);
    return index;
}

CairoRenderer::~CairoRenderer() {
    // A derived face holds references of its own to the face it was made from.
    for (Face& f : faces_) {
        if (f.lookup) cairo_scaled_font_destroy(f.lookup);
        if (f.face) cairo_font_face_destroy(f.face);
    }
}

std::string CairoRenderer::png(const Page& page, int dotsPerInch) {
    Sheet sheet = sheetFor(page.length, paper_);
    double scale = dotsPerInch / kPointsPerInch;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                               static_cast<int>(std::ceil(sheet.width * scale)),
                                               static_cast<int>(std::ceil(sheet.height * scale))));
    check(cairo_surface_status(surface.p), "PNG");
    Context cr(cairo_create(surface.p));
    cairo_set_source_rgb(cr.p, 1, 1, 1);
    cairo_paint(cr.p);
    cairo_scale(cr.p, scale, scale);
    setFontOptions(cr.p, CAIRO_HINT_STYLE_SLIGHT);
    drawPage(cr.p, page);
    check(cairo_status(cr.p), "PNG");
    cairo_surface_flush(surface.p);
    std::string out;
    check(cairo_surface_write_to_png_stream(surface.p, appendBytes, &out), "PNG");
    return out;
}

void CairoRenderer::drawPage(cairo_t* cr, const Page& page) {
    Sheet sheet = sheetFor(page.length, paper_);
    if (paper_ == Paper::Continuous) drawStationery(cr, sheet);
    cairo_save(cr);
    cairo_translate(cr, sheet.left, sheet.top);
    cairo_scale(cr, sheet.scale, sheet.scale);

    // All the text of one style on a page goes out in one call: the glyphs carry their own
    // positions, so the font's advances cannot move a character out of its column, and wide
    // gaps need no glyph at all. The PDF maps each glyph back to its character through the
    // font, so the text stays searchable.
    for (Batch& b : batches_) b.glyphs.clear();
    size_t used = 0;  // batches_[0, used) hold this page's styles
    fills_.clear();
    Batch* batch = nullptr;
    for (const TextRun& run : page.runs) {
        if (!batch || !(batch->style == run.style)) batch = &batchFor(run.style, used);
        gatherRun(run, batch->glyphs);
    }

    drawImages(cr, page);
    showBatches(cr, used);
    drawFills(cr);
    cairo_restore(cr);
}

// The batch of this page's glyphs in style, a new one when the page has none yet.
CairoRenderer::Batch& CairoRenderer::batchFor(const Style& style, size_t& used) {
    for (size_t b = 0; b < used; ++b) {
        if (batches_[b].style == style) return batches_[b];
    }
    if (used == batches_.size()) batches_.emplace_back();
    Batch& batch = batches_[used++];
    batch.style = style;
    return batch;
}

// The glyphs of a run into its style's batch; its box and block characters and its underline
// into the fills.
void CairoRenderer::gatherRun(const TextRun& run, std::vector<cairo_glyph_t>& glyphs) {
    Face& f = face(faceIndex(run.style));
    RunPlacement p = placeRun(run);
    double top = p.top;
    const std::u32string& text = run.text;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        if (text[i] == U' ') {
            // A blank among at least three: the head jumps over these. Single blanks
            // between words are drawn, which keeps a line of words one string in the PDF.
            while (end < text.size() && text[end] == U' ') ++end;
            if (end - i >= 3) {
                i = end;
                continue;
            }
        }
        for (; i < end; ++i) {
            double x = p.x + static_cast<double>(i) * p.pitch;
            if (isCellShape(text[i])) {
                for (const CellRect& r : cellShape(text[i], p.cell))
                    fills_.push_back({x + r.x0, top + r.y0, r.x1 - r.x0, r.y1 - r.y0, r.ink});
            } else {
                glyphs.push_back({glyph(f, text[i]), x, p.baseline});
            }
        }
    }
    if (run.style.underline) {
        // Under the line's own baseline, so scripts are underlined where the rest is.
        fills_.push_back({p.x, top + kBaseline + kUnderlineOffset, p.pitch * static_cast<double>(text.size()),
                          kUnderlineThickness, 1});
    }
}

void CairoRenderer::showBatches(cairo_t* cr, size_t used) {
    cairo_set_source_rgb(cr, kInk, kInk, kInk);
    for (size_t b = 0; b < used; ++b) {
        const Batch& one = batches_[b];
        if (one.glyphs.empty()) continue;
        RunPlacement p = placeRun(TextRun{0, 0, one.style, {}});
        const Face& f = faces_[faceIndex(one.style)];
        // The font's y axis points down: leaning the tops of the letters right takes a
        // negative shear.
        cairo_matrix_t m;
        cairo_matrix_init(&m, p.cell / advance_, 0, f.slanted ? -kSlant * p.height : 0, p.height, 0, 0);
        cairo_set_font_face(cr, f.face);
        cairo_set_font_matrix(cr, &m);
        cairo_show_glyphs(cr, one.glyphs.data(), static_cast<int>(one.glyphs.size()));
        if (f.emboldened) {
            // As the printer emphasizes: every letter struck again a little to the right.
            cairo_save(cr);
            cairo_translate(cr, kBoldOffset, 0);
            cairo_show_glyphs(cr, one.glyphs.data(), static_cast<int>(one.glyphs.size()));
            cairo_restore(cr);
        }
    }
}

// Solid ink first, then each shade in one fill of its own.
void CairoRenderer::drawFills(cairo_t* cr) {
    std::stable_sort(fills_.begin(), fills_.end(),
                     [](const Fill& a, const Fill& b) { return a.ink > b.ink; });
    for (size_t i = 0; i < fills_.size();) {
        double ink = fills_[i].ink;
        for (; i < fills_.size() && fills_[i].ink == ink; ++i)
            cairo_rectangle(cr, fills_[i].x, fills_[i].y, fills_[i].width, fills_[i].height);
        double gray = inkGray(ink);
        cairo_set_source_rgb(cr, gray, gray, gray);
        cairo_fill(cr);
    }
}

// Each band is one image whose pixels are the dots: a column as wide as the density's step,
// a row as high as a pin (1/72 inch).
void CairoRenderer::drawImages(cairo_t* cr, const Page& page) {
    if (page.images.empty()) return;
    // Bands that meet between two pixels would each cover part of the pixel and leave a pale
    // seam: their coverage is summed first, and the ink goes through the sum.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (const BitImage& received : page.images) {
        BitImage image = printedDots(received);
        Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A1, image.columns, image.rows));
        check(cairo_surface_status(mask.p), "image");
        cairo_surface_flush(mask.p);
        unsigned char* data = cairo_image_surface_get_data(mask.p);
        int stride = cairo_image_surface_get_stride(mask.p);
        for (int row = 0; row < image.rows; ++row) {
            auto* words = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
            for (int column = 0; column < image.columns; ++column) {
                if (!image.dot(row, column)) continue;
                // cairo keeps 1-bit pixels in native 32-bit words, the first pixel in the low
                // bit on a little-endian machine and in the high bit on a big-endian one.
                uint32_t bit = std::endian::native == std::endian::little ? 1u << (column % 32)
                                                                          : 0x80000000u >> (column % 32);
                words[column / 32] |= bit;
            }
        }
        cairo_surface_mark_dirty(mask.p);
        cairo_save(cr);
        cairo_translate(cr, image.x * kPointsPerUnitX, image.y * kPointsPerUnitY);
        cairo_scale(cr, image.dotWidth * kPointsPerUnitX, kPinSpacing * kPointsPerUnitY);
        cairo_set_source_rgb(cr, kInk, kInk, kInk);
        Pattern pattern(cairo_pattern_create_for_surface(mask.p));
        cairo_pattern_set_filter(pattern.p, CAIRO_FILTER_GOOD);
        cairo_mask(cr, pattern.p);
        cairo_restore(cr);
    }
    Pattern coverage(cairo_pop_group(cr));
    cairo_set_source_rgb(cr, kInk, kInk, kInk);
    cairo_mask(cr, coverage.p);
}

void CairoRenderer::drawStationery(cairo_t* cr, const Sheet& sheet) {
    cairo_save(cr);
    // Sprocket holes of the tractor strips.
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    for (double y = kHoleSpacing / 2; y < sheet.height; y += kHoleSpacing) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, kTractorStrip / 2, y, kHoleRadius, 0, kFullCircle);
        cairo_new_sub_path(cr);
        cairo_arc(cr, sheet.width - kTractorStrip / 2, y, kHoleRadius, 0, kFullCircle);
    }
    cairo_fill(cr);
    // The strips' perforations and the perforation at the foot of the form.
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_set_line_width(cr, 0.5);
    const double dash[] = {2.0, 2.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, kTractorStrip, 0);
    cairo_line_to(cr, kTractorStrip, sheet.height);
    cairo_move_to(cr, sheet.width - kTractorStrip, 0);
    cairo_line_to(cr, sheet.width - kTractorStrip, sheet.height);
    cairo_move_to(cr, 0, sheet.height - 0.25);
    cairo_line_to(cr, sheet.width, sheet.height - 0.25);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace lpt2pdf
