#include "lpt2pdf/render_pdf.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "lpt2pdf/cell_shapes.h"
#include "lpt2pdf/typesetting.h"

namespace lpt2pdf {

using conlib::appendNumber;
using conlib::appendString;
using conlib::StandardFont;

namespace {

// Courier's advance is 600/1000 of its size.
constexpr double kCourierAdvance = 0.6;
constexpr double kHoleSpacing = 0.5 * kPointsPerInch;
constexpr double kHoleRadius = 5.0 / 32.0 / 2.0 * kPointsPerInch;

// A character in a standard font: which font (0 Courier in the run's face, 1 Symbol) and its
// code there.
struct Code {
    int font = 0;
    unsigned char byte = '?';
};

// The characters outside Latin-1 that the PC table prints, and where the standard fonts have
// them: WinAnsi's extra letters and signs in Courier, the rest in Symbol.
struct Mapped {
    char32_t ch;
    Code code;
};
constexpr Mapped kMapped[] = {
    {U'ƒ', {0, 0x83}}, {U'†', {0, 0x86}}, {U'™', {0, 0x99}}, {U'€', {0, 0x80}}, {U'•', {0, 0x95}},
    {U'₩', {0, 'W'}},  {U'ⁿ', {0, 'n'}},  {U'₧', {0, 'P'}},  {U'α', {1, 'a'}},  {U'β', {1, 'b'}},
    {U'Γ', {1, 'G'}},  {U'π', {1, 'p'}},  {U'Σ', {1, 'S'}},  {U'σ', {1, 's'}},  {U'τ', {1, 't'}},
    {U'Φ', {1, 'F'}},  {U'Θ', {1, 'Q'}},  {U'Ω', {1, 'W'}},  {U'δ', {1, 'd'}},  {U'∞', {1, 0xa5}},
    {U'φ', {1, 'f'}},  {U'ε', {1, 'e'}},  {U'∩', {1, 0xc7}}, {U'≡', {1, 0xba}}, {U'≥', {1, 0xb3}},
    {U'≤', {1, 0xa3}}, {U'⌠', {1, 0xf3}}, {U'⌡', {1, 0xf5}}, {U'≈', {1, 0xbb}}, {U'∙', {1, 0xd7}},
    {U'√', {1, 0xd6}},
};

Code codeOf(char32_t ch) {
    if ((ch >= 32 && ch < 127) || (ch >= 0xa0 && ch <= 0xff)) return {0, static_cast<unsigned char>(ch)};
    auto at =
        std::find_if(std::begin(kMapped), std::end(kMapped), [&](const Mapped& m) { return m.ch == ch; });
    return at == std::end(kMapped) ? Code{} : at->code;
}

int courierFace(const Style& style) {
    bool bold = style.emphasized || style.doubleStrike;
    return (bold ? 1 : 0) + (style.italic ? 2 : 0);
}

void appendNumbers(std::string& out, std::initializer_list<double> values, const char* op) {
    for (double v : values) {
        appendNumber(out, v);
        out += ' ';
    }
    out += op;
    out += '\n';
}

struct Fill {
    double x, y, width, height, ink;
};

// The fonts a page's text uses: Courier's four faces, then Symbol.
using FontsUsed = std::array<bool, 5>;

// Places the form on the sheet: from here on the page is drawn in points of the form, from
// column 1 and the form's top.
void placeForm(std::string& content, const Sheet& sheet) {
    // The scale to six decimals: a form of 22 inches is then exact to a thousandth of a point.
    for (double v : {sheet.scale, 0.0, 0.0, -sheet.scale}) {
        appendNumber(content, v, 6);
        content += ' ';
    }
    appendNumbers(content, {sheet.left, sheet.height - sheet.top}, "cm");
    appendNumbers(content, {kInk}, "g");
}

// The page's runs a style at a time, so that the text sets each style once.
std::vector<const TextRun*> runsByStyle(const Page& page) {
    std::vector<const TextRun*> runs;
    for (const TextRun& run : page.runs) runs.push_back(&run);
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
        auto key = [](const Style& s) {
            return std::make_tuple(courierFace(s), static_cast<int>(s.pitch), s.doubleWidth,
                                   static_cast<int>(s.script), s.extraSpace);
        };
        return key(a->style) < key(b->style);
    });
    return runs;
}

// Where the blanks from i end when the head jumps over them: a blank among at least three, or
// blanks to the end of the run. Single blanks between words are drawn, which keeps a line of
// words one string: for those (and for any other character) i itself.
size_t gapEnd(const std::u32string& text, size_t i) {
    size_t end = i;
    while (end < text.size() && text[end] == U' ') ++end;
    return end - i >= 3 || (end > i && end == text.size()) ? end : i;
}

// A page's text as it goes into the content stream, with what is kept from run to run: the
// fonts used, where the text's line starts, the style set last. The box and block characters
// and the underlines are gathered as fills, drawn after the text.
struct TextPainter {
    std::string& content;
    FontsUsed used{};
    std::vector<Fill> fills{};
    double lineX = 0, lineY = 0;  // where the text's line starts now, in the form's points
    const Style* shown = nullptr;
    std::string bytes{};  // of the stretch being written

    // Sets font `which` (0 Courier in the style's face, 1 Symbol) at the run's size.
    void font(int which, const Style& style, const RunPlacement& p) {
        int number = which == 1 ? 4 : courierFace(style);
        used[static_cast<size_t>(number)] = true;
        content += "/F" + std::to_string(number + 1) + " ";
        appendNumbers(content, {p.height}, "Tf");
    }

    void setStyle(const Style& style, const RunPlacement& p) {
        double scaling = 100 * p.cell / (kCourierAdvance * p.height);
        font(0, style, p);
        appendNumbers(content, {scaling}, "Tz");
        // The added space, in text space before the horizontal scaling.
        appendNumbers(content, {(p.pitch - p.cell) * 100 / scaling}, "Tc");
        shown = &style;
    }

    // The longest stretch from i in font `which`, without a pattern or a wide gap, into bytes:
    // where it ends.
    size_t stretch(const std::u32string& text, size_t i, int which) {
        bytes.clear();
        size_t end = i;
        while (end < text.size() && !isCellShape(text[end])) {
            if (text[end] == U' ' && gapEnd(text, end) > end) break;
            Code c = codeOf(text[end]);
            if (c.font != which) break;
            bytes.push_back(static_cast<char>(c.byte));
            ++end;
            // Symbol's letters are of many widths: each stands in its own cell.
            if (which == 1) break;
        }
        return end;
    }

    void show(double x, const RunPlacement& p) {
        appendNumbers(content, {x - lineX, -(p.baseline - lineY)}, "Td");
        lineX = x;
        lineY = p.baseline;
        appendString(content, bytes);
        content += " Tj\n";
    }

    void run(const TextRun& run) {
        RunPlacement p = placeRun(run);
        const std::u32string& text = run.text;
        if (!shown || !(*shown == run.style)) setStyle(run.style, p);
        int current = 0;  // the font in force: 0 Courier, 1 Symbol
        for (size_t i = 0; i < text.size();) {
            double x = p.x + static_cast<double>(i) * p.pitch;
            if (isCellShape(text[i])) {
                for (const CellRect& r : cellShape(text[i], p.cell))
                    fills.push_back({x + r.x0, p.top + r.y0, r.x1 - r.x0, r.y1 - r.y0, r.ink});
                ++i;
                continue;
            }
            if (size_t gap = text[i] == U' ' ? gapEnd(text, i) : i; gap > i) {
                i = gap;
                continue;
            }
            int which = codeOf(text[i]).font;
            size_t end = stretch(text, i, which);
            if (which != current) {
                font(which, run.style, p);
                current = which;
            }
            show(x, p);
            i = end;
        }
        if (current != 0) font(0, run.style, p);
        if (run.style.underline) {
            // Under the line's own baseline, so scripts are underlined where the rest is.
            fills.push_back({p.x, p.top + kBaseline + kUnderlineOffset,
                             p.pitch * static_cast<double>(text.size()), kUnderlineThickness, 1});
        }
    }
};

// Solid ink first, then each shade in one fill of its own.
void drawFills(std::string& content, std::vector<Fill>& fills) {
    std::stable_sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.ink > b.ink; });
    for (size_t i = 0; i < fills.size();) {
        double ink = fills[i].ink;
        appendNumbers(content, {1 - ink * (1 - kInk)}, "g");
        for (; i < fills.size() && fills[i].ink == ink; ++i)
            appendNumbers(content, {fills[i].x, fills[i].y, fills[i].width, fills[i].height}, "re");
        content += "f\n";
    }
}

}  // namespace

// The fonts every page may use: Courier in its four faces for the printer's letters (in the
// order courierFace gives), and Symbol for the Greek letters and signs of the PC table.
constexpr StandardFont kFonts[] = {StandardFont::Courier, StandardFont::CourierBold,
                                   StandardFont::CourierOblique, StandardFont::CourierBoldOblique,
                                   StandardFont::Symbol};

PdfRenderer::PdfRenderer(Paper paper, ByteSink sink) : paper_(paper), file_(std::move(sink), kFonts) {}

void PdfRenderer::addPage(const Page& page) {
    ++pages_;
    Sheet sheet = sheetFor(page.length, paper_);
    content_.clear();
    if (paper_ == Paper::Continuous) drawStationery(sheet);
    placeForm(content_, sheet);

    // Each band of dots is one image; a set bit is a dot.
    std::string images;
    std::string entries;
    for (size_t i = 0; i < page.images.size(); ++i) {
        BitImage image = printedDots(page.images[i]);
        int number = file_.reserve();
        entries = "/Type/XObject/Subtype/Image/Width " + std::to_string(image.columns) + "/Height " +
                  std::to_string(image.rows) + "/ImageMask true/BitsPerComponent 1/Decode[1 0]";
        file_.stream(number, entries,
                     std::string_view(reinterpret_cast<const char*>(image.bits.data()), image.bits.size()));
        images += "/I" + std::to_string(i + 1) + " " + std::to_string(number) + " 0 R";
        double width = image.columns * image.dotWidth * kPointsPerUnitX;
        double height = image.rows * kPinSpacing * kPointsPerUnitY;
        content_ += "q ";
        appendNumbers(content_,
                      {width, 0, 0, -height, image.x * kPointsPerUnitX, image.y * kPointsPerUnitY + height},
                      "cm");
        content_ += "/I" + std::to_string(i + 1) + " Do Q\n";
    }

    // Text, a style at a time; the box and block characters and the underlines as fills.
    content_ += "BT 1 0 0 -1 0 0 Tm\n";
    TextPainter text{content_};
    for (const TextRun* run : runsByStyle(page)) text.run(*run);
    content_ += "ET\n";
    drawFills(content_, text.fills);
    // Only the fonts the page uses are its resources.
    const FontsUsed& used = text.used;
    resources_ = "<<";
    if (std::find(used.begin(), used.end(), true) != used.end()) {
        resources_ += "/Font<<";
        for (size_t f = 0; f < used.size(); ++f) {
            if (used[f])
                resources_ += "/F" + std::to_string(f + 1) + " " + std::to_string(file_.font(f)) + " 0 R";
        }
        resources_ += ">>";
    }
    if (!images.empty()) resources_ += "/XObject<<" + images + ">>";
    resources_ += ">>";
    int contents = file_.reserve();
    file_.stream(contents, "", content_);
    file_.page(sheet.width, sheet.height, contents, resources_);
}

// The tractor strips' sprocket holes and perforations, and the perforation at the foot of the
// form, in the sheet's own points (the PDF's y axis points up).
void PdfRenderer::drawStationery(const Sheet& sheet) {
    content_ += "q 0.88 g\n";
    // A circle as four curves: the control points lie this far along the tangents.
    constexpr double k = 0.5523 * kHoleRadius;
    for (double y = kHoleSpacing / 2; y < sheet.height; y += kHoleSpacing) {
        for (double cx : {kTractorStrip / 2, sheet.width - kTractorStrip / 2}) {
            double cy = sheet.height - y, r = kHoleRadius;
            appendNumbers(content_, {cx + r, cy}, "m");
            appendNumbers(content_, {cx + r, cy + k, cx + k, cy + r, cx, cy + r}, "c");
            appendNumbers(content_, {cx - k, cy + r, cx - r, cy + k, cx - r, cy}, "c");
            appendNumbers(content_, {cx - r, cy - k, cx - k, cy - r, cx, cy - r}, "c");
            appendNumbers(content_, {cx + k, cy - r, cx + r, cy - k, cx + r, cy}, "c");
        }
    }
    content_ += "f\n0.75 G 0.5 w [2 2] 0 d\n";
    appendNumbers(content_, {kTractorStrip, 0}, "m");
    appendNumbers(content_, {kTractorStrip, sheet.height}, "l");
    appendNumbers(content_, {sheet.width - kTractorStrip, 0}, "m");
    appendNumbers(content_, {sheet.width - kTractorStrip, sheet.height}, "l");
    appendNumbers(content_, {0, 0.25}, "m");
    appendNumbers(content_, {sheet.width, 0.25}, "l");
    content_ += "S Q\n";
}

bool PdfRenderer::finish(const std::string& title) {
    if (pages_ == 0) addPage(Page{});
    file_.finish(title, "lpt2pdf");
    return file_.good();
}

std::string pdfOf(const Document& doc, Paper paper, const std::string& title) {
    std::string out;
    PdfRenderer renderer(paper, [&](std::string_view bytes) {
        out.append(bytes);
        return true;
    });
    for (const Page& page : doc.pages) renderer.addPage(page);
    renderer.finish(title);
    return out;
}

}  // namespace lpt2pdf
