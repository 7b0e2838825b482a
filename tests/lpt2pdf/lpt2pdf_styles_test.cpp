// Print modes switched on and off within lines and from page to page: every word keeps its
// own face (poppler's pdftohtml names bold and oblique text), its column and its pitch, and
// nothing of one page's modes is left on the next. The renderer gathers the text of each style
// of a page and keeps its buffers from page to page, which is what these pages would catch.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lpt2pdf/render_cairo.h"
#include "lpt2pdf/render_pdf.h"
#include "lpt2pdf/stream_decoder.h"
#include "tests/lpt2pdf/font_sets.h"
#include "tests/support.h"

namespace {

using lpt2pdf::CairoRenderer;
using lpt2pdf::Paper;
using testing_support::TempDir;

// The pages are drawn on continuous stationery, where the form is drawn at full size: column 1
// is 0.3 inch inside the half-inch tractor strip.
constexpr double kColumnOne = 57.6;  // left edge of column 1, points
constexpr double kUnit = 0.6;        // points per 1/120 inch
constexpr double kLine = 12.0;

std::string run(const std::string& command) { return testing_support::commandOutput(command); }

bool havePoppler() {
    return std::system("command -v pdftotext >/dev/null && command -v pdftohtml >/dev/null") == 0;
}

double attribute(const std::string& tag, const std::string& name) {
    size_t at = tag.find(name + "=\"");
    return at == std::string::npos ? -1 : std::stod(tag.substr(at + name.size() + 2));
}

struct Seen {
    int page = 0;
    int line = 0;
    double x = 0;      // left edge, points
    double pitch = 0;  // width over characters, points
    bool bold = false;
    bool italic = false;
};

// Every word of the PDF by its text: where pdftotext finds it, and in which face pdftohtml
// finds it.
std::map<std::string, Seen> wordsOf(const std::string& pdf) {
    std::map<std::string, Seen> words;
    std::istringstream boxes(run("pdftotext -bbox '" + pdf + "' -"));
    std::string line;
    int page = 0;
    while (std::getline(boxes, line)) {
        if (line.find("<page ") != std::string::npos) ++page;
        size_t open = line.find("<word ");
        if (open == std::string::npos) continue;
        size_t close = line.find('>', open);
        std::string text = line.substr(close + 1, line.find("</word>") - close - 1);
        double xMin = attribute(line, "xMin"), xMax = attribute(line, "xMax");
        double middle = (attribute(line, "yMin") + attribute(line, "yMax")) / 2;
        Seen& w = words[text];
        w.page = page;
        w.line = static_cast<int>(std::floor(middle / kLine)) + 1;
        w.x = xMin;
        w.pitch = (xMax - xMin) / static_cast<double>(text.size());
    }
    std::istringstream faces(run("pdftohtml -xml -i -stdout '" + pdf + "'"));
    while (std::getline(faces, line)) {
        size_t open = line.find("<text ");
        if (open == std::string::npos) continue;
        std::string content = line.substr(line.find('>', open) + 1);
        content.erase(content.rfind("</text>"));
        // The faces change within a line where tags open and close.
        bool bold = false, italic = false;
        std::string word;
        auto endWord = [&] {
            if (word.empty()) return;
            words[word].bold = bold;
            words[word].italic = italic;
            word.clear();
        };
        for (size_t k = 0; k < content.size(); ++k) {
            if (content[k] == '<') {
                size_t close = content.find('>', k);
                std::string tag = content.substr(k + 1, close - k - 1);
                endWord();
                if (tag == "b" || tag == "/b") bold = tag == "b";
                if (tag == "i" || tag == "/i") italic = tag == "i";
                k = close;
            } else if (content[k] == ' ') {
                endWord();
            } else {
                word.push_back(content[k]);
            }
        }
        endWord();
    }
    return words;
}

struct Expected {
    const char* text;
    int page;
    int line;
    int x;      // 1/120 inch from column 1
    int width;  // 1/120 inch per character
    bool bold;
    bool italic;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.text; }

// Two pages: modes on and off in the middle of lines, pitches side by side, and a second page
// whose styles differ from the first's at the same places.
const std::string kStream = "AAAA \x1b"
                            "EBBBB\x1b"
                            "F CCCC \x1b"
                            "EDDDD\x1b"
                            "F\r\n"
                            "\x1b"
                            "EEEEE\x1b"
                            "F FFFF \x1b"
                            "4GGGG\x1b"
                            "5 \x1b"
                            "E\x1b"
                            "4HHHH\x1b"
                            "5\x1b"
                            "F\r\n"
                            "IIII \x0fJJJJ\x12 KKKK\r\n"
                            "\x1bW\x01WWWW\x1bW" +
                            std::string(1, '\0') +
                            " LLLL\r\n"
                            "\x0c"
                            "MMMM NNNN\r\n"
                            "\x1b"
                            "4OOOO\x1b"
                            "5 \x1b"
                            "GPPPP\x1b"
                            "H\r\n";

class StyledWords : public ::testing::TestWithParam<Expected> {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        std::string path = dir_->file("styles.pdf");
        testing_support::writeFile(
            path, lpt2pdf::pdfOf(lpt2pdf::decodeStream(kStream), Paper::Continuous, "styles"));
        words_ = new std::map<std::string, Seen>(wordsOf(path));
    }
    static void TearDownTestSuite() {
        delete words_;
        delete dir_;
    }
    static TempDir* dir_;
    static std::map<std::string, Seen>* words_;
};

TempDir* StyledWords::dir_ = nullptr;
std::map<std::string, Seen>* StyledWords::words_ = nullptr;

TEST_P(StyledWords, KeepTheirFaceColumnAndPitch) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdftohtml) not installed";
    const Expected& e = GetParam();
    auto found = words_->find(e.text);
    ASSERT_NE(found, words_->end()) << "no word " << e.text;
    const Seen& w = found->second;
    EXPECT_EQ(w.page, e.page);
    EXPECT_EQ(w.line, e.line);
    EXPECT_NEAR(w.x, kColumnOne + e.x * kUnit, 0.01);
    EXPECT_NEAR(w.pitch, e.width * kUnit, 0.01);
    EXPECT_EQ(w.bold, e.bold);
    EXPECT_EQ(w.italic, e.italic);
}

INSTANTIATE_TEST_SUITE_P(
    TwoPages, StyledWords,
    ::testing::Values(
        Expected{"AAAA", 1, 1, 0, 12, false, false}, Expected{"BBBB", 1, 1, 60, 12, true, false},
        Expected{"CCCC", 1, 1, 120, 12, false, false}, Expected{"DDDD", 1, 1, 180, 12, true, false},
        Expected{"EEEE", 1, 2, 0, 12, true, false}, Expected{"FFFF", 1, 2, 60, 12, false, false},
        Expected{"GGGG", 1, 2, 120, 12, false, true}, Expected{"HHHH", 1, 2, 180, 12, true, true},
        // Compressed characters are 7/120 inch; the blank after them is pica again.
        Expected{"IIII", 1, 3, 0, 12, false, false}, Expected{"JJJJ", 1, 3, 60, 7, false, false},
        Expected{"KKKK", 1, 3, 100, 12, false, false}, Expected{"WWWW", 1, 4, 0, 24, false, false},
        Expected{"LLLL", 1, 4, 108, 12, false, false},
        // The second page: bold nowhere, italic and double strike where the first had bold.
        Expected{"MMMM", 2, 1, 0, 12, false, false}, Expected{"NNNN", 2, 1, 60, 12, false, false},
        Expected{"OOOO", 2, 2, 0, 12, false, true}, Expected{"PPPP", 2, 2, 60, 12, true, false}),
    [](const ::testing::TestParamInfo<Expected>& param) { return std::string(param.param.text); });

// --- The same on the PNG pages -----------------------------------------------------------

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<std::istringstream*>(closure);
    return in->read(reinterpret_cast<char*>(data), length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_READ_ERROR;
}

// Ink of a rectangle of points on a PNG page: the sum of how much darker than white each
// pixel is.
struct Ink {
    std::vector<unsigned char> gray;
    int width = 0, height = 0;
    double scale = 1;
    explicit Ink(const std::string& png, int dpi) : scale(dpi / 72.0) {
        std::istringstream in(png);
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &in);
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            width = cairo_image_surface_get_width(s);
            height = cairo_image_surface_get_height(s);
            int stride = cairo_image_surface_get_stride(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    uint32_t px;
                    std::memcpy(&px, data + y * stride + 4 * x, 4);
                    gray.push_back(static_cast<unsigned char>((px >> 8) & 0xff));
                }
            }
        }
        cairo_surface_destroy(s);
    }
    long in(double x0, double y0, double x1, double y1) const {
        long ink = 0;
        for (int y = static_cast<int>(y0 * scale); y < static_cast<int>(y1 * scale); ++y)
            for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale); ++x)
                if (x < width && y < height) ink += 255 - gray[static_cast<size_t>(y * width + x)];
        return ink;
    }
};

TEST(StyledPng, BoldAndUnderlineStayOnTheirPage) {
    // The same letters in three places of a line; the middle ones bold on the first page only,
    // and an underline on the first page only.
    std::string stream = "MMMM \x1b"
                         "EMMMM\x1b"
                         "F MMMM\r\n\x1b-\x01UUUU\x1b-" +
                         std::string(1, '\0') + "\r\n\x0cMMMM MMMM MMMM\r\nUUUU\r\n";
    auto doc = lpt2pdf::decodeStream(stream);
    ASSERT_EQ(doc.pages.size(), 2u);
    CairoRenderer renderer(Paper::Continuous);
    const int dpi = 144;
    Ink first(renderer.png(doc.pages[0], dpi), dpi);
    Ink second(renderer.png(doc.pages[1], dpi), dpi);
    auto word = [](const Ink& page, int column) {
        double x = kColumnOne + (column - 1) * 7.2;
        return page.in(x, 0, x + 4 * 7.2, kLine);
    };
    // Bold strikes the letters twice as heavy: clearly more ink than the same letters plain.
    EXPECT_GT(word(first, 6), word(first, 1) * 115 / 100);
    EXPECT_NEAR(static_cast<double>(word(first, 11)), static_cast<double>(word(first, 1)),
                0.02 * static_cast<double>(word(first, 1)));
    // On the next page the same place is plain again.
    EXPECT_NEAR(static_cast<double>(word(second, 6)), static_cast<double>(word(second, 1)),
                0.02 * static_cast<double>(word(second, 1)));
    // Just below the second line's baseline: the underline on the first page, nothing on the
    // second.
    double x0 = kColumnOne + 1, x1 = kColumnOne + 4 * 7.2 - 1;
    EXPECT_GT(first.in(x0, kLine + 10.1, x1, kLine + 10.6), 0);
    EXPECT_EQ(second.in(x0, kLine + 10.1, x1, kLine + 10.6), 0);
}

// --- Styles whatever faces the machine has ------------------------------------------------

// How a word's letters stand on a PNG page: their ink, and how far the middle of the ink of
// their upper part lies right of that of their lower part (points; 0 for upright letters).
struct Stance {
    double ink = 0;
    double lean = 0;
};

Stance stanceOf(const Ink& page, int column) {
    double x0 = kColumnOne + (column - 1) * 7.2, x1 = x0 + 4 * 7.2;
    auto middle = [&](double y0, double y1) {
        double sum = 0, weighted = 0;
        for (double x = x0; x < x1; x += 1 / page.scale) {
            double ink = static_cast<double>(page.in(x, y0, x + 1 / page.scale, y1));
            sum += ink;
            weighted += ink * x;
        }
        return sum > 0 ? weighted / sum : 0;
    };
    // Capitals stand from about 0.7 to 8.6 points below the top of the line.
    return {static_cast<double>(page.in(x0, 0, x1, kLine)), middle(1.5, 4.0) - middle(5.2, 7.8)};
}

// Plain, bold, italic and bold italic, each in a word of its own.
const std::string kStyles = "IIII \x1b"
                            "EIIII\x1b"
                            "F \x1b"
                            "4IIII\x1b"
                            "5 \x1b"
                            "E\x1b"
                            "4IIII\x1b"
                            "5\x1b"
                            "F\r\n";

struct Stances {
    Stance plain, bold, italic, boldItalic;
};

Stances stancesWith(const TempDir& dir, const font_sets::FontSet& set) {
    CairoRenderer renderer(Paper::Continuous, font_sets::fontDir(dir, set));
    const int dpi = 288;
    Ink page(renderer.png(lpt2pdf::decodeStream(kStyles).pages[0], dpi), dpi);
    return {stanceOf(page, 1), stanceOf(page, 6), stanceOf(page, 11), stanceOf(page, 16)};
}

class StylesWithFewerFaces : public ::testing::TestWithParam<font_sets::FontSet> {};

// A style whose face is missing is still drawn: italic leans, bold is heavier, and both look
// as they do with every face there.
TEST_P(StylesWithFewerFaces, LookAsWithEveryFace) {
    TempDir dir;
    Stances all = stancesWith(dir, font_sets::kAllFaces);
    Stances few = stancesWith(dir, GetParam());
    for (const Stances* s : {&all, &few}) {
        const char* which = s == &all ? "every face" : GetParam().name;
        EXPECT_NEAR(s->plain.lean, 0, 0.15) << which;
        EXPECT_NEAR(s->bold.lean, 0, 0.15) << which;
        EXPECT_GT(s->italic.lean, 0.45) << which;
        EXPECT_GT(s->boldItalic.lean, 0.45) << which;
        EXPECT_GT(s->bold.ink, s->plain.ink * 1.2) << which;
        EXPECT_GT(s->boldItalic.ink, s->italic.ink * 1.2) << which;
    }
    EXPECT_NEAR(few.plain.ink, all.plain.ink, 0.01 * all.plain.ink);
    EXPECT_NEAR(few.italic.lean, all.italic.lean, 0.2);
    EXPECT_NEAR(few.boldItalic.lean, all.boldItalic.lean, 0.2);
    EXPECT_NEAR(few.bold.ink / few.plain.ink, all.bold.ink / all.plain.ink, 0.15);
    EXPECT_NEAR(few.boldItalic.ink / few.plain.ink, all.boldItalic.ink / all.plain.ink, 0.15);
}

INSTANTIATE_TEST_SUITE_P(FontSets, StylesWithFewerFaces,
                         ::testing::Values(font_sets::kCoreOnly, font_sets::kRegularOnly),
                         [](const ::testing::TestParamInfo<font_sets::FontSet>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
