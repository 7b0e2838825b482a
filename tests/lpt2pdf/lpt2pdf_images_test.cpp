// Bit images from printer drivers no one here wrote: Debian's Ghostscript (its epson, eps9mid
// and eps9high devices) and netpbm's pbmtoepson (every 8-pin density), each given a PostScript
// page made here. The same page rendered by Ghostscript to a bitmap is the reference: the PNG
// lpt2pdf draws from each stream must show the drawing at the same physical size and in the
// same shape, and the text printed around an image stays text in the PDF.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "lpt2pdf/render_cairo.h"
#include "lpt2pdf/render_pdf.h"
#include "lpt2pdf/stream_decoder.h"
#include "tests/support.h"

namespace {

using lpt2pdf::CairoRenderer;
using lpt2pdf::Paper;
using testing_support::TempDir;

constexpr int kDpi = 100;  // of the reference and of lpt2pdf's PNG

bool haveProducers() {
    return std::system("command -v gs >/dev/null && command -v pbmtoepson >/dev/null && "
                       "command -v pdftotext >/dev/null && command -v pdfimages >/dev/null") == 0;
}

#define REQUIRE_PRODUCERS() \
    if (!haveProducers()) GTEST_SKIP() << "ghostscript, netpbm or poppler-utils not installed"

// A line of text, a filled circle and a slanted line, as a letterhead or a chart would have.
const char* const kCirclePage = "%!PS\n"
                                "/Helvetica-Bold findfont 18 scalefont setfont\n"
                                "72 700 moveto (QUARTERLY REPORT) show\n"
                                "newpath 250 520 90 0 360 arc fill\n"
                                "6 setlinewidth 72 360 moveto 520 440 lineto stroke\n"
                                "showpage\n";
// The same, with a square where the circle was.
const char* const kSquarePage = "%!PS\n"
                                "/Helvetica-Bold findfont 18 scalefont setfont\n"
                                "72 700 moveto (QUARTERLY REPORT) show\n"
                                "160 430 180 180 rectfill\n"
                                "6 setlinewidth 72 360 moveto 520 440 lineto stroke\n"
                                "showpage\n";

std::string run(const std::string& command) { return testing_support::commandOutput(command); }

// Dark pixels of a picture, one bool a pixel.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[static_cast<size_t>(y * width + x)]; }
};

// A binary PBM as Ghostscript writes it.
Bitmap readPbm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    Bitmap b;
    in >> magic >> std::ws;
    while (in.peek() == '#') in.ignore(1 << 20, '\n');  // a comment naming the program
    in >> b.width >> b.height;
    in.get();
    size_t rowBytes = static_cast<size_t>((b.width + 7) / 8);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    b.dark.assign(static_cast<size_t>(b.width * b.height), false);
    for (int y = 0; y < b.height && data.size() >= (static_cast<size_t>(y) + 1) * rowBytes; ++y)
        for (int x = 0; x < b.width; ++x)
            b.dark[static_cast<size_t>(y * b.width + x)] =
                (static_cast<unsigned char>(
                     data[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)]) >>
                 (7 - x % 8)) &
                1;
    return b;
}

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<std::istringstream*>(closure);
    return in->read(reinterpret_cast<char*>(data), length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_READ_ERROR;
}

Bitmap readPng(const std::string& png) {
    std::istringstream in(png);
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &in);
    Bitmap b;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        b.width = cairo_image_surface_get_width(s);
        b.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                uint32_t px;
                std::memcpy(&px, data + y * stride + 4 * x, 4);
                b.dark.push_back(((px >> 8) & 0xff) < 128);
            }
        }
    }
    cairo_surface_destroy(s);
    return b;
}

// The smallest rectangle holding every dark pixel.
struct Crop {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Crop cropOf(const Bitmap& b) {
    Crop c{b.width, b.height, -1, -1};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y)) {
                c.x0 = std::min(c.x0, x);
                c.y0 = std::min(c.y0, y);
                c.x1 = std::max(c.x1, x);
                c.y1 = std::max(c.y1, y);
            }
    return c;
}

// How a drawing compares with the reference: its size over the reference's across and down,
// and the dark pixels both have over those either has, once both are cropped to the drawing
// and laid over each other.
struct Likeness {
    double width = 0, height = 0, overlap = 0;
};

std::ostream& operator<<(std::ostream& os, const Likeness& l) {
    return os << "size " << l.width << " x " << l.height << " of the reference, overlap " << l.overlap;
}

Likeness compare(const Bitmap& reference, const Bitmap& drawn) {
    Crop r = cropOf(reference), d = cropOf(drawn);
    Likeness l;
    if (r.x1 < 0 || d.x1 < 0) return l;
    l.width = static_cast<double>(d.width()) / r.width();
    l.height = static_cast<double>(d.height()) / r.height();
    long both = 0, either = 0;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            bool a = reference.at(r.x0 + x, r.y0 + y);
            bool b = drawn.at(d.x0 + x * d.width() / r.width(), d.y0 + y * d.height() / r.height());
            both += a && b;
            either += a || b;
        }
    }
    l.overlap = either ? static_cast<double>(both) / static_cast<double>(either) : 0;
    return l;
}

bool alike(const Likeness& l) {
    return std::abs(l.width - 1) <= 0.03 && std::abs(l.height - 1) <= 0.03 && l.overlap >= 0.85;
}

class Producers : public ::testing::Test {
protected:
    std::string page(const char* postscript) {
        std::string path = dir_.file("page" + std::to_string(++pages_) + ".ps");
        testing_support::writeFile(path, postscript);
        return path;
    }
    std::string ghostscript(const std::string& ps, const std::string& device,
                            const std::string& options = "") {
        std::string out = dir_.file("gs.out");
        run("gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter " + options + " -sDEVICE=" + device +
            " -sOutputFile='" + out + "' '" + ps + "' 2>&1");
        return testing_support::readFile(out);
    }
    Bitmap reference(const std::string& ps) {
        return readPbm(ghostscript(ps, "pbmraw", "-r" + std::to_string(kDpi)));
    }
    // The page rasterised at dotsPerInch across and 72 down, one pin a row, through pbmtoepson.
    std::string pbmtoepson(const std::string& ps, int dotsPerInch, const std::string& options) {
        std::string pbm = dir_.file("page.pbm");
        testing_support::writeFile(pbm,
                                   ghostscript(ps, "pbmraw", "-r" + std::to_string(dotsPerInch) + "x72"));
        return run("pbmtoepson " + options + " '" + pbm + "' 2>/dev/null");
    }
    // lpt2pdf's first page of the stream, at full size on continuous stationery.
    static Bitmap drawn(const std::string& stream) {
        lpt2pdf::Document doc = lpt2pdf::decodeStream(stream);
        CairoRenderer renderer(Paper::Continuous);
        return readPng(renderer.png(doc.pages.front(), kDpi));
    }

    TempDir dir_;
    int pages_ = 0;
};

TEST_F(Producers, GhostscriptDevicesComeOutAsTheirReference) {
    REQUIRE_PRODUCERS();
    std::string ps = page(kCirclePage);
    Bitmap ref = reference(ps);
    for (const char* device : {"epson", "eps9mid", "eps9high"}) {
        std::string stream = ghostscript(ps, device);
        ASSERT_GT(stream.size(), 1000u) << device;
        Likeness l = compare(ref, drawn(stream));
        EXPECT_TRUE(alike(l)) << device << ": " << l;
        RecordProperty(device, (std::ostringstream() << l).str());
    }
}

TEST_F(Producers, PbmtoepsonInEveryDensityComesOutAsTheReference) {
    REQUIRE_PRODUCERS();
    std::string ps = page(kCirclePage);
    Bitmap ref = reference(ps);
    struct Density {
        int dotsPerInch;
        const char* options;
    };
    // Escape "*" modes 0 to 7: 60, 120, 120 without adjacent dots, 240, 80, 72, 90, 144; and the
    // 9-pin protocol's own choice.
    const Density densities[] = {{60, "-dpi=60"},   {120, "-dpi=120"}, {120, "-dpi=120 -nonadjacent"},
                                 {240, "-dpi=240"}, {80, "-dpi=80"},   {72, "-dpi=72"},
                                 {90, "-dpi=90"},   {144, "-dpi=144"}, {72, "-protocol=escp9"}};
    for (const Density& d : densities) {
        std::string stream = pbmtoepson(ps, d.dotsPerInch, d.options);
        ASSERT_GT(stream.size(), 1000u) << d.options;
        Likeness l = compare(ref, drawn(stream));
        EXPECT_TRUE(alike(l)) << d.options << ": " << l;
        RecordProperty(d.options, (std::ostringstream() << l).str());
    }
}

// The comparison can tell: a density misread (90 dots per inch drawn for 72) is the wrong
// size, another drawing is the wrong shape.
TEST_F(Producers, TheComparisonSeesAWrongSizeAndAWrongShape) {
    REQUIRE_PRODUCERS();
    std::string circle = page(kCirclePage);
    Bitmap ref = reference(circle);
    std::string stream = pbmtoepson(circle, 72, "-dpi=72");
    for (size_t at = stream.find("\x1b*\x05"); at != std::string::npos; at = stream.find("\x1b*\x05", at + 1))
        stream[at + 2] = '\x06';
    Likeness wrongSize = compare(ref, drawn(stream));
    EXPECT_FALSE(alike(wrongSize)) << wrongSize;
    EXPECT_NEAR(wrongSize.width, 0.8, 0.03);

    Likeness wrongShape = compare(ref, drawn(ghostscript(page(kSquarePage), "eps9high")));
    EXPECT_FALSE(alike(wrongShape)) << wrongShape;
    EXPECT_LT(wrongShape.overlap, 0.85);
}

TEST_F(Producers, TextAroundAnImageStaysTextAndEachBandIsOneImage) {
    REQUIRE_PRODUCERS();
    std::string picture = ghostscript(page(kCirclePage), "eps9high");
    // The driver's page, up to its form feed, between two lines of the program's own text.
    picture.erase(picture.rfind('\x0c'));
    std::string stream = "BEFORE THE PICTURE\r\n" + picture + "\r\nAFTER THE PICTURE\r\n";
    lpt2pdf::Document doc = lpt2pdf::decodeStream(stream);
    ASSERT_EQ(doc.pages.size(), 1u);
    size_t bands = doc.pages[0].images.size();
    EXPECT_GT(bands, 50u);
    std::string pdf = dir_.file("out.pdf");
    testing_support::writeFile(pdf, lpt2pdf::pdfOf(doc, Paper::Letter, "picture"));
    std::string text = run("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("BEFORE THE PICTURE"), std::string::npos) << text;
    EXPECT_NE(text.find("AFTER THE PICTURE"), std::string::npos) << text;
    EXPECT_EQ(text.find("QUARTERLY"), std::string::npos) << "the driver's text is dots, not text";
    // pdfimages lists a header of two lines, then one line an image.
    std::string images = run("pdfimages -list '" + pdf + "'");
    EXPECT_EQ(static_cast<size_t>(std::count(images.begin(), images.end(), '\n')), bands + 2) << images;
}

}  // namespace
