// The pages as a reader sees them: PDFs read back with poppler's pdftotext (the text, in its
// columns and on its lines and pages) and PNGs read back pixel by pixel. The printer streams are
// the suite's own (tests/lpt2pdf/samples, made by running the programs) or built here from the
// layouts the programs print.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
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

constexpr double kPica = 7.2;   // points per column at 10 characters per inch
constexpr double kLine = 12.0;  // points per line at 6 lines per inch

// Where a form is drawn on its sheet: column 1's left edge and the form's top, in points, and
// the scale. On letter paper an 11-inch form is drawn in the 10.5 inches inside margins of 1/4
// inch, the 8-inch line centred across the sheet; on A4 the line fills the width inside the
// margins; continuous stationery is the form itself, column 1 0.3 inch inside the tractor strip.
struct Place {
    double left, top, scale;
};
constexpr double kLetterScale = 756.0 / 792.0;
constexpr Place kLetter{(612 - 576 * kLetterScale) / 2, 18, kLetterScale};
constexpr double kA4Scale = (595.276 - 36) / 576;
constexpr Place kA4{18, 18, kA4Scale};
constexpr Place kContinuous{57.6, 0, 1};
// Columns pdftotext lays out left of column 1 on letter paper, in columns of the scaled pitch.
constexpr int kLayoutIndent = 5;

std::string sample(const std::string& name) {
    return testing_support::readFile(std::string(LPT2PDF_SAMPLES) + "/" + name);
}

std::string run(const std::string& command) { return testing_support::commandOutput(command); }

bool havePoppler() {
    return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null && "
                       "command -v pdffonts >/dev/null") == 0;
}

#define REQUIRE_POPPLER() \
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) not installed"

std::string writePdf(const TempDir& dir, const std::string& stream, Paper paper = Paper::Letter) {
    std::string path = dir.file("out.pdf");
    testing_support::writeFile(path, lpt2pdf::pdfOf(lpt2pdf::decodeStream(stream), paper, "test"));
    return path;
}

// A word where a reader finds it: page and line from 1, column from 1.
struct Word {
    int page = 0;
    int line = 0;
    int column = 0;
    std::string text;
    bool operator==(const Word&) const = default;
    auto operator<=>(const Word&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Word& w) {
    return os << "p" << w.page << " l" << w.line << " c" << w.column << " '" << w.text << "'";
}

::testing::AssertionResult has(const std::vector<Word>& words, const Word& word) {
    if (std::find(words.begin(), words.end(), word) != words.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no word " << word;
}

// What a plain report stream puts where: lines end with 13 10, the byte 140 or 66 lines start a
// page, escape and one byte are a setting that prints nothing.
std::vector<Word> referenceWords(const std::string& stream) {
    std::vector<Word> words;
    int page = 1, line = 1, column = 1;
    Word current;
    auto endWord = [&] {
        if (!current.text.empty()) words.push_back(current);
        current = Word{};
    };
    for (size_t i = 0; i < stream.size(); ++i) {
        auto c = static_cast<unsigned char>(stream[i]);
        if (c == 27) {
            ++i;
        } else if (c == '\r') {
            endWord();
            column = 1;
        } else if (c == '\n') {
            endWord();
            if (++line > 66) {
                line = 1;
                ++page;
            }
        } else if (c == 140) {
            endWord();
            ++page;
            line = column = 1;
        } else if (c == ' ') {
            endWord();
            ++column;
        } else {
            if (current.text.empty()) current = Word{page, line, column, ""};
            current.text.push_back(static_cast<char>(c));
            ++column;
        }
    }
    endWord();
    std::sort(words.begin(), words.end());
    return words;
}

std::string unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::string(from).size(), to);
    }
    return s;
}

double attribute(const std::string& tag, const std::string& name) {
    size_t at = tag.find(name + "=\"");
    return at == std::string::npos ? -1 : std::stod(tag.substr(at + name.size() + 2));
}

struct Box {
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// Every word pdftotext finds, with its box in points.
std::vector<Box> pdfBoxes(const std::string& pdf) {
    std::vector<Box> boxes;
    std::istringstream in(run("pdftotext -bbox '" + pdf + "' -"));
    std::string line;
    int page = 0;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) ++page;
        size_t open = line.find("<word ");
        if (open == std::string::npos) continue;
        size_t close = line.find('>', open);
        size_t end = line.find("</word>", close);
        boxes.push_back(Box{page, attribute(line, "xMin"), attribute(line, "yMin"), attribute(line, "xMax"),
                            attribute(line, "yMax"), unescape(line.substr(close + 1, end - close - 1))});
    }
    return boxes;
}

// The words of 10-pitch text on 1/6-inch lines by page, line and column.
std::vector<Word> pdfWords(const std::string& pdf, const Place& place = kLetter) {
    std::vector<Word> words;
    for (const Box& b : pdfBoxes(pdf)) {
        double middle = (b.yMin + b.yMax) / 2;
        words.push_back(
            Word{b.page, static_cast<int>(std::floor((middle - place.top) / (kLine * place.scale))) + 1,
                 static_cast<int>(std::lround((b.xMin - place.left) / (kPica * place.scale))) + 1, b.text});
    }
    // pdftotext reads tables column by column; what counts is where each word is.
    std::sort(words.begin(), words.end());
    return words;
}

// The lines that carry text on each page, as pdftotext lays them out in 7.2-point columns.
std::vector<std::vector<std::string>> layoutPages(const std::string& pdf) {
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(
        run("pdftotext -layout -fixed " + std::to_string(kPica * kLetter.scale) + " '" + pdf + "' -"));
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && line[0] == '\f') {
            pages.emplace_back();
            line.erase(0, 1);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) pages.back().push_back(line);
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The same, from the stream: each printed line at its column behind pdftotext's indent.
std::vector<std::vector<std::string>> referenceLayout(const std::string& stream) {
    std::vector<std::vector<std::string>> pages;
    std::string current;
    int page = 0, lineNumber = 0, lastPage = -1;
    std::vector<std::pair<int, std::string>> lines;
    for (const Word& w : referenceWords(stream)) {
        if (w.page != page || w.line != lineNumber) {
            if (!current.empty()) lines.emplace_back(page, current);
            current.clear();
            page = w.page;
            lineNumber = w.line;
        }
        current.resize(static_cast<size_t>(kLayoutIndent + w.column - 1), ' ');
        current += w.text;
    }
    if (!current.empty()) lines.emplace_back(page, current);
    for (const auto& [p, text] : lines) {
        while (lastPage < p - 1) {
            pages.emplace_back();
            ++lastPage;
        }
        pages.back().push_back(text);
    }
    return pages;
}

int pageCount(const std::string& pdf) {
    std::string info = run("pdfinfo '" + pdf + "'");
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// "612 x 792" for each page.
std::vector<std::string> pageSizes(const std::string& pdf) {
    std::vector<std::string> sizes;
    std::istringstream in(run("pdfinfo -f 1 -l 100000 '" + pdf + "'"));
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find(" size:");
        if (line.rfind("Page ", 0) != 0 || at == std::string::npos) continue;
        std::string size = line.substr(at + 6);
        size = size.substr(size.find_first_not_of(' '));
        sizes.push_back(size.substr(0, size.find(" pts")));
    }
    return sizes;
}

// --- Streams of the three programs -------------------------------------------------------

TEST(RenderPdf, CheckFromCheckbookHasEveryLineInItsColumn) {
    REQUIRE_POPPLER();
    TempDir dir;
    std::string stream = sample("check.prn");
    std::string pdf = writePdf(dir, stream);
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_EQ(pdfWords(pdf), referenceWords(stream));
    EXPECT_EQ(layoutPages(pdf), referenceLayout(stream));
    // The check's own layout: the month ends in column 46, the words start in column 11, the
    // figures in column 50 and the address block in column 15.
    auto words = pdfWords(pdf);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[0], (Word{1, 3, 42, "MARCH"}));
    EXPECT_EQ(words[3], (Word{1, 7, 11, "ONE"}));
    EXPECT_TRUE(has(words, Word{1, 8, 50, "****1867.42"}));
    EXPECT_TRUE(has(words, Word{1, 10, 15, "HARBOR"}));
    EXPECT_TRUE(has(words, Word{1, 14, 26, "88-41207-3"}));
}

TEST(RenderPdf, CheckOnTheFormLengthPrnsetupSet) {
    REQUIRE_POPPLER();
    TempDir dir;
    // prnsetup started (escape "@", a line end) and set 17 lines (escape "C", 17); checkbook
    // then printed a check. The form starts where the length was set, so the check's 17 lines
    // fill one form of continuous stationery.
    std::string pdf = writePdf(dir, sample("prnsetup_then_check.prn"), Paper::Continuous);
    EXPECT_EQ(pageSizes(pdf), std::vector<std::string>{"684 x 204"});
    auto words = pdfWords(pdf, kContinuous);
    EXPECT_TRUE(has(words, Word{1, 3, 39, "NOVEMBER"}));
    EXPECT_TRUE(has(words, Word{1, 7, 11, "ONE"}));
    EXPECT_TRUE(has(words, Word{1, 8, 50, "****1867.42"}));
    EXPECT_TRUE(has(words, Word{1, 10, 15, "HARBOR"}));
    EXPECT_TRUE(has(words, Word{1, 14, 15, "Account"}));
}

TEST(RenderPdf, FormsAndListFromForm1099KeepTheirPages) {
    REQUIRE_POPPLER();
    TempDir dir;
    // The recipient list with its closing byte 140, then four Form 1099-MISC of 22 lines on
    // continuous forms: three fill the first form of 66 lines, the fourth starts the next.
    std::string stream = sample("form1099.prn");
    std::string pdf = writePdf(dir, stream);
    EXPECT_EQ(pageCount(pdf), 3);
    EXPECT_EQ(pdfWords(pdf), referenceWords(stream));
    EXPECT_EQ(layoutPages(pdf), referenceLayout(stream));
    auto words = pdfWords(pdf);
    // Form 2's rents column (column 43) on line 22 + 6, form 4 at the top of page 3.
    EXPECT_TRUE(has(words, Word{2, 28, 8, "OSPREY"}));
    EXPECT_TRUE(has(words, Word{2, 40, 66, "X"}));
    EXPECT_TRUE(has(words, Word{3, 6, 47, "9,600.00"}));
    EXPECT_TRUE(has(words, Word{3, 11, 62, "960.00"}));
}

TEST(RenderPdf, ListingWithPageBytesHasOnePagePerPageByte) {
    REQUIRE_POPPLER();
    TempDir dir;
    // The recipient list's layout: a header, 50 lines, the byte 140, and 140 again at the end.
    auto header = [] {
        return "\r\n\r\n" + std::string(29, ' ') + "LIST RECIPIENT'S ON FILE\r\n\r\n" +
               "ID NUMBER     RECIPIENT                SOCIAL SECURITY NUMBER  \r\n\r\n";
    };
    std::string stream = header();
    for (int i = 1; i <= 120; ++i) {
        char line[100];
        std::snprintf(line, sizeof line, "%8d      RECIPIENT %-15d%03d-%02d-%04d  \r\n", i, i, i % 1000,
                      i % 100, i);
        stream += line;
        if (i % 50 == 0) stream += "\x8c" + header();
    }
    stream += "\x8c";
    std::string pdf = writePdf(dir, stream);
    EXPECT_EQ(pageCount(pdf), 3);
    EXPECT_EQ(pdfWords(pdf), referenceWords(stream));
    auto pages = layoutPages(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].size(), 22u);  // title, column header and 20 recipients
    EXPECT_EQ(pages[2][0], std::string(kLayoutIndent + 29, ' ') + "LIST RECIPIENT'S ON FILE");
    EXPECT_EQ(pages, referenceLayout(stream));
}

TEST(RenderPdf, HundredPagesOfSixtySixLinesStaySmall) {
    REQUIRE_POPPLER();
    TempDir dir;
    std::string stream;
    for (int i = 1; i <= 6600; ++i) {
        char line[100];
        std::snprintf(line, sizeof line, "%5d  03-%02d-1991  %-25s %-18s %10.2f  %d\r\n", i, i % 28 + 1,
                      i % 3 ? "CITY WATER" : "HARBOR LIGHT UTILITIES", i % 2 ? "MARCH BILL" : "GROCERIES",
                      i * 1.37, i % 2);
        stream += line;
    }
    std::string pdf = writePdf(dir, stream);
    EXPECT_EQ(pageCount(pdf), 100);
    EXPECT_EQ(pdfWords(pdf), referenceWords(stream));
    // Real text, one string per line: a PDF of tens of kilobytes, not a picture of each page.
    EXPECT_LT(testing_support::readFile(pdf).size(), 200u * 1024);
}

// The settings prnsetup sends, each around a line of text: every mode is drawn as the printer
// draws it, in the standard Courier faces every PDF reader has.
TEST(RenderPdf, PrnsetupModesChangeTheLettersNotTheirPlaces) {
    REQUIRE_POPPLER();
    TempDir dir;
    struct Mode {
        const char* on;
        const char* off;
        const char* text;
    };
    const Mode modes[] = {
        {"\x1b"
         "E",
         "\x1b"
         "F",
         "EMPHASIZED"},
        {"\x1b"
         "G",
         "\x1b"
         "H",
         "DOUBLESTRIKE"},
        {"\x1bW\x01", "\x1bW", "DOUBLEWIDTH"},
        {"\x0f", "\x12", "COMPRESSED"},
        {"\x1b"
         "4",
         "\x1b"
         "5",
         "ITALICS"},
        {"\x1b-\x01", "\x1b-", "UNDERLINE"},
        {"\x1bS\x01", "\x1bT", "SUBSCRIPT"},
        {"\x1bS", "\x1bT", "SUPERSCRIPT"},
    };
    std::string stream = "\x1b@\r\n";
    for (const Mode& m : modes) {
        // An off sequence that ends in the byte 0 is written with it.
        std::string off = m.off;
        if (off == "\x1bW" || off == "\x1b-") off.push_back('\0');
        std::string on = m.on;
        if (on == "\x1bS") on.push_back('\0');
        stream += on + "\r\n" + m.text + "\r\n" + off + "\r\n";
    }
    std::string pdf = writePdf(dir, stream, Paper::Letter);
    std::vector<Box> boxes = pdfBoxes(pdf);
    ASSERT_EQ(boxes.size(), 8u);
    const double s = kLetter.scale;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        EXPECT_EQ(b.text, modes[i].text);
        EXPECT_NEAR(b.xMin, kLetter.left, 0.01) << b.text;
        double pitch = (b.xMax - b.xMin) / static_cast<double>(b.text.size());
        double expected = b.text == "DOUBLEWIDTH" ? 2 * kPica : b.text == "COMPRESSED" ? 4.2 : kPica;
        EXPECT_NEAR(pitch, expected * s, 0.01) << b.text;
        // Lines 3, 6, 9 ...: each text line follows the line of its on sequence. Scripts are
        // half high, in the upper or the lower part of the line.
        double top = kLetter.top + s * kLine * static_cast<double>(2 + 3 * i);
        double height = b.yMax - b.yMin;
        // pdftotext's box is Courier's ascent (629/1000 of the size) over the baseline and its
        // descent (157/1000) below.
        if (b.text == "SUPERSCRIPT" || b.text == "SUBSCRIPT") {
            EXPECT_NEAR(height, 0.786 * 6.48 * s, 0.05) << b.text;
            if (b.text == "SUPERSCRIPT")
                EXPECT_LT(b.yMax, top + 8.0 * s);
            else
                EXPECT_GT(b.yMin, top + 2.0 * s);
        } else {
            EXPECT_NEAR(height, 0.786 * 10.8 * s, 0.05) << b.text;
            EXPECT_NEAR(b.yMin, top + (8.6 - 0.629 * 10.8) * s, 0.01) << b.text;
        }
    }
    // The faces these modes use (regular, bold, oblique), named and not embedded, and no other.
    std::string fonts = run("pdffonts '" + pdf + "'");
    for (const char* face : {"Courier ", "Courier-Bold ", "Courier-Oblique "})
        EXPECT_NE(fonts.find(std::string("\n") + face), std::string::npos) << face << fonts;
    EXPECT_EQ(fonts.find(" yes "), std::string::npos) << "an embedded font: " << fonts;
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 2 + 3) << fonts;
}

TEST(RenderPdf, PrnsetupSessionFromThePrograms) {
    REQUIRE_POPPLER();
    TempDir dir;
    // Every mode on and off, 72 lines, a skip of 6, 1/8-inch spacing, the other settings, a
    // form feed and a reset: no text, one blank form of the 72 lines set.
    std::string pdf = writePdf(dir, sample("prnsetup.prn"), Paper::Continuous);
    EXPECT_EQ(pageSizes(pdf), std::vector<std::string>{"684 x 864"});
    EXPECT_TRUE(pdfBoxes(pdf).empty());
}

struct PaperCase {
    const char* name;
    Paper paper;
    std::string stream;
    std::vector<std::string> sizes;
};

void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

class RenderPaper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(RenderPaper, GivesThesePageSizes) {
    REQUIRE_POPPLER();
    TempDir dir;
    EXPECT_EQ(pageSizes(writePdf(dir, GetParam().stream, GetParam().paper)), GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RenderPaper,
    ::testing::Values(PaperCase{"Letter",
                                Paper::Letter,
                                "A\x8c"
                                "B",
                                {"612 x 792", "612 x 792"}},
                      PaperCase{"A4", Paper::A4, "A", {"595.276 x 841.89"}},
                      PaperCase{"Continuous", Paper::Continuous, "A", {"684 x 792"}},
                      PaperCase{"ContinuousFollowsTheFormLength",
                                Paper::Continuous,
                                "\x1b"
                                "C\x16"
                                "A\x0c"
                                "B\x1b"
                                "C" +
                                    std::string(1, '\0') +
                                    "\x03"
                                    "C",
                                {"684 x 264", "684 x 216"}},
                      PaperCase{"LetterTakesALongerFormScaledDown",
                                Paper::Letter,
                                "\x1b"
                                "C" +
                                    std::string(1, '\0') +
                                    "\x0e"
                                    "A",
                                {"612 x 792"}},
                      PaperCase{"A4TakesALongerFormScaledDown",
                                Paper::A4,
                                "\x1b"
                                "C" +
                                    std::string(1, '\0') +
                                    "\x16"
                                    "A",
                                {"595.276 x 841.89"}},
                      PaperCase{"EmptyStreamOneBlankPage", Paper::Letter, "", {"612 x 792"}}),
    [](const ::testing::TestParamInfo<PaperCase>& param) { return std::string(param.param.name); });

TEST(RenderPdf, ColumnsOnA4AndContinuousPaper) {
    REQUIRE_POPPLER();
    TempDir dir;
    std::string stream = sample("check.prn");
    EXPECT_EQ(pdfWords(writePdf(dir, stream, Paper::A4), kA4), referenceWords(stream));
    EXPECT_EQ(pdfWords(writePdf(dir, stream, Paper::Continuous), kContinuous), referenceWords(stream));
}

// On a cut sheet every line of a whole form lies inside the margin an office printer can print,
// however long the form: the first and the last line of 66, and of 132 lines of a 22-inch form.
TEST(RenderPdf, CutSheetsKeepEveryLineInsideTheMargin) {
    REQUIRE_POPPLER();
    TempDir dir;
    for (Paper paper : {Paper::Letter, Paper::A4}) {
        for (int lines : {66, 132}) {
            std::string stream = "\x1b"
                                 "C" +
                                 std::string(1, '\0') + std::string(1, static_cast<char>(lines / 6)) +
                                 std::string(80, 'W') + "\r\n";
            for (int i = 2; i < lines; ++i) stream += "\r\n";
            stream += std::string(80, 'L');
            std::string pdf = writePdf(dir, stream, paper);
            std::vector<Box> boxes = pdfBoxes(pdf);
            ASSERT_EQ(boxes.size(), 2u) << lines;
            double width = paper == Paper::A4 ? 595.276 : 612, height = paper == Paper::A4 ? 841.89 : 792;
            // pdftotext's boxes reach 1.42 points (at full size) above the top of the line.
            double s = paper == Paper::A4 ? kA4.scale : kLetter.scale;
            for (const Box& b : boxes) {
                EXPECT_GE(b.xMin, 18 - 0.01) << lines << " " << b.text;
                EXPECT_LE(b.xMax, width - 18 + 0.05) << lines << " " << b.text;
                EXPECT_GE(b.yMin + 1.42 * s, 18 - 0.01) << lines << " " << b.text;
                EXPECT_LE(b.yMax, height - 18 + 0.01) << lines << " " << b.text;
            }
            EXPECT_EQ(pageSizes(pdf).size(), 1u);
        }
    }
}

TEST(RenderPdf, RandomBytesGiveAValidPdf) {
    REQUIRE_POPPLER();
    TempDir dir;
    std::mt19937 gen(1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5; ++round) {
        std::string stream(20000, '\0');
        for (char& c : stream) c = static_cast<char>(byte(gen));
        auto doc = lpt2pdf::decodeStream(stream);
        std::string pdf = writePdf(dir, stream);
        EXPECT_EQ(pageCount(pdf), static_cast<int>(doc.pages.size()));
    }
}

// --- PNG ---------------------------------------------------------------------------------

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> gray;  // one byte per pixel, 0 black, 255 white
    // Darkest pixel of a rectangle of points at the given resolution.
    int darkest(double x0, double y0, double x1, double y1, int dpi) const {
        int darkest = 255;
        double s = dpi / 72.0;
        for (int y = static_cast<int>(y0 * s); y < static_cast<int>(y1 * s) && y < height; ++y)
            for (int x = static_cast<int>(x0 * s); x < static_cast<int>(x1 * s) && x < width; ++x)
                darkest = std::min<int>(darkest, gray[static_cast<size_t>(y * width + x)]);
        return darkest;
    }
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<std::istringstream*>(closure);
    return in->read(reinterpret_cast<char*>(data), length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_READ_ERROR;
}

Image decodePng(const std::string& png) {
    std::istringstream in(png);
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &in);
    Image img;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        img.width = cairo_image_surface_get_width(s);
        img.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                uint32_t px;
                std::memcpy(&px, data + y * stride + 4 * x, 4);
                img.gray.push_back(static_cast<unsigned char>((px >> 8) & 0xff));  // green
            }
        }
    }
    cairo_surface_destroy(s);
    return img;
}

TEST(RenderPng, CheckPageAtItsResolution) {
    auto doc = lpt2pdf::decodeStream(sample("check.prn"));
    CairoRenderer renderer(Paper::Letter);
    std::string png = renderer.png(doc.pages[0], 100);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    Image img = decodePng(png);
    EXPECT_EQ(img.width, 850);
    EXPECT_EQ(img.height, 1100);
    // "HARBOR" in columns 15 to 20 of line 10 is inked; the column before it and line 16 are not.
    const double s = kLetter.scale, top = kLetter.top;
    double x = kLetter.left + 14 * kPica * s;
    EXPECT_LT(img.darkest(x, top + 9 * kLine * s, x + 6 * kPica * s, top + 10 * kLine * s, 100), 60);
    EXPECT_EQ(img.darkest(x - kPica * s, top + 9 * kLine * s, x - 0.5, top + 10 * kLine * s, 100), 255);
    EXPECT_EQ(img.darkest(0, top + 15 * kLine * s, 612, top + 16 * kLine * s, 100), 255);
    EXPECT_EQ(decodePng(renderer.png(doc.pages[0], 50)).width, 425);
}

TEST(RenderPng, UnderlineIsDrawnBelowTheLetters) {
    CairoRenderer renderer(Paper::Letter);
    auto plain = decodePng(renderer.png(lpt2pdf::decodeStream("ABCD").pages[0], 144));
    auto under = decodePng(renderer.png(lpt2pdf::decodeStream("\x1b-1ABCD").pages[0], 144));
    // Just below the baseline: ink only where the underline runs.
    const double s = kLetter.scale, top = kLetter.top;
    double x0 = kLetter.left, x1 = kLetter.left + 4 * kPica * s;
    EXPECT_EQ(plain.darkest(x0 + 1, top + 10.1 * s, x1 - 1, top + 10.6 * s, 144), 255);
    EXPECT_LT(under.darkest(x0 + 1, top + 10.1 * s, x1 - 1, top + 10.6 * s, 144), 60);
}

TEST(RenderPng, ContinuousStationeryHasTractorHolesAndPerforation) {
    CairoRenderer renderer(Paper::Continuous);
    auto page = lpt2pdf::decodeStream("\x1b"
                                      "C\x11")
                    .pages[0];  // a 17-line form
    Image img = decodePng(renderer.png(page, 100));
    EXPECT_EQ(img.width, 950);
    EXPECT_EQ(img.height, 284);                   // 17/6 inch
    int hole = img.darkest(17, 17, 19, 19, 100);  // a sprocket hole 1/4 inch from the corner
    EXPECT_LT(hole, 240);
    EXPECT_GT(hole, 150);                                      // faint, not ink
    EXPECT_LT(img.darkest(100, 202.5, 600, 204.5, 100), 240);  // the perforation at the foot
    EXPECT_EQ(img.darkest(100, 100, 600, 150, 100), 255);      // blank paper between
}

TEST(RenderPng, WithoutTheFontFileFontconfigFindsOne) {
    TempDir dir;
    auto doc = lpt2pdf::decodeStream(sample("check.prn"));
    CairoRenderer renderer(Paper::Letter, dir.file("no-fonts-here"));
    Image img = decodePng(renderer.png(doc.pages[0], 100));
    const double s = kLetter.scale, top = kLetter.top;
    double x = kLetter.left + 14 * kPica * s;  // "HARBOR", columns 15 to 20 of line 10
    EXPECT_LT(img.darkest(x, top + 9 * kLine * s, x + 6 * kPica * s, top + 10 * kLine * s, 100), 60);
}

}  // namespace
