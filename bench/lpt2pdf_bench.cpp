// lpt2pdf on a 100-page listing as the programs print one: 66 lines a form, fed on to the next
// form by the 67th line feed, a bold title and a few bold figures and compressed lines on each
// page. Each conversion is timed beside the floor, a one-pass writer of the same text as a plain
// PDF in base-14 Courier; "x_floor" is the conversion's time over the floor's, both measured in
// this process. BM_CairoGlyphsOnly is what cairo alone costs for the same glyphs: the glyph
// arrays of every page built beforehand, only the drawing and the PDF timed; no renderer that
// draws these glyphs with cairo can be faster.

#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "bench/pdf_floor.h"
#include "lpt2pdf/render_cairo.h"
#include "lpt2pdf/render_pdf.h"
#include "lpt2pdf/stream_decoder.h"

namespace {

constexpr int kPages = 100;
constexpr int kLinesPerPage = 66;

struct Listing {
    std::string stream;  // the bytes sent to the printer
    std::string text;    // the same characters, one line per '\n', for the floor
};

// A check register: lines of 60 to 80 characters.
Listing makeListing() {
    static const char* const kPayees[] = {"CITY WATER", "HARBOR LIGHT UTILITIES",
                                          "GROCERIES",  "NORTHSIDE HARDWARE & SUPPLY",
                                          "RENT",       "TELEPHONE CO"};
    static const char* const kPurposes[] = {"MARCH BILL",       "WEEKLY", "REPAIRS TO PORCH",
                                            "QUARTERLY (EST.)", "",       "DEPOSIT SLIP 114"};
    Listing l;
    int record = 0;
    char line[160];
    auto add = [&](const std::string& visible, const std::string& sent) {
        l.text += visible + "\n";
        l.stream += sent + "\r\n";
    };
    for (int page = 1; page <= kPages; ++page) {
        std::snprintf(line, sizeof line, "CHECK REGISTER  ACCOUNT 0042-17734  %38s %3d", "PAGE", page);
        add(line, "\x1b"
                  "E" +
                      std::string(line) +
                      "\x1b"
                      "F");
        add("", "");
        std::snprintf(line, sizeof line, "%5s  %-10s  %-27s %-18s %10s  %s", "NUM", "DATE", "PAYEE",
                      "PURPOSE", "AMOUNT", "R");
        add(line, line);
        add(std::string(78, '-'), std::string(78, '-'));
        for (int n = 4; n < kLinesPerPage; ++n) {
            ++record;
            std::snprintf(line, sizeof line, "%5d  03-%02d-1991  %-27s %-18s", record, record % 28 + 1,
                          kPayees[record % 6], kPurposes[record % 5]);
            std::string head = line;
            std::snprintf(line, sizeof line, "%10.2f", record * 1.37);
            std::string amount = line;
            std::string tail = record % 3 ? "  X" : "";
            if (record % 11 == 0) {
                // A figure picked out in bold.
                add(head + " " + amount + tail, head +
                                                    " \x1b"
                                                    "E" +
                                                    amount +
                                                    "\x1b"
                                                    "F" +
                                                    tail);
            } else if (record % 17 == 0) {
                // A memo line in compressed print.
                std::snprintf(line, sizeof line,
                              "      MEMO %05d: SPLIT BETWEEN HOUSEHOLD AND OFFICE, SEE FILE %d", record,
                              record % 97);
                add(line, "\x0f" + std::string(line) + "\x12");
            } else {
                add(head + " " + amount + tail, head + " " + amount + tail);
            }
        }
    }
    return l;
}

const Listing& listing() {
    static const Listing l = makeListing();
    return l;
}

// Fastest time per 100 pages seen in this process, in seconds, by what was timed.
double gFloor = std::numeric_limits<double>::infinity();
double gConvert = std::numeric_limits<double>::infinity();
double gRender = std::numeric_limits<double>::infinity();
double gDecode = std::numeric_limits<double>::infinity();
double gFloorDeflated = std::numeric_limits<double>::infinity();

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The floor's time per conversion, from runs made here if the floor's benchmark has not run.
double floorSeconds() {
    if (gFloor == std::numeric_limits<double>::infinity()) {
        const std::string& text = listing().text;
        for (int i = 0; i < 30; ++i) {
            auto start = Clock::now();
            std::string pdf = bench::floorPdf(text, kLinesPerPage);
            benchmark::DoNotOptimize(pdf.data());
            gFloor = std::min(gFloor, seconds(Clock::now() - start));
        }
    }
    return gFloor;
}

// Runs one timed conversion per iteration and records the fastest.
template <typename F>
void timeEach(benchmark::State& state, double& fastest, F convert) {
    for (auto _ : state) {
        auto start = Clock::now();
        convert();
        fastest = std::min(fastest, seconds(Clock::now() - start));
    }
}

void BM_Floor(benchmark::State& state) {
    const std::string& text = listing().text;
    size_t size = 0;
    timeEach(state, gFloor, [&] {
        std::string pdf = bench::floorPdf(text, kLinesPerPage);
        benchmark::DoNotOptimize(pdf.data());
        size = pdf.size();
    });
    state.counters["pdf_bytes"] = static_cast<double>(size);
}

// The floor with its pages compressed as cairo compresses them: what zlib alone adds.
void BM_FloorDeflated(benchmark::State& state) {
    const std::string& text = listing().text;
    double floor = floorSeconds();
    size_t size = 0;
    auto start = Clock::now();
    timeEach(state, gFloorDeflated, [&] {
        std::string pdf = bench::floorPdf(text, kLinesPerPage, true);
        benchmark::DoNotOptimize(pdf.data());
        size = pdf.size();
    });
    double perRun = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["pdf_bytes"] = static_cast<double>(size);
    state.counters["x_floor"] = perRun / floor;
}

// What the lpt2pdf command does in memory: decode the stream, load the fonts, draw the PDF.
void BM_Lpt2pdfConvert(benchmark::State& state) {
    const std::string& stream = listing().stream;
    double floor = floorSeconds();
    size_t size = 0;
    auto start = Clock::now();
    timeEach(state, gConvert, [&] {
        lpt2pdf::Document doc = lpt2pdf::decodeStream(stream);
        std::string pdf = lpt2pdf::pdfOf(doc, lpt2pdf::Paper::Letter, "listing");
        benchmark::DoNotOptimize(pdf.data());
        size = pdf.size();
    });
    double perRun = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["pdf_bytes"] = static_cast<double>(size);
    state.counters["x_floor"] = perRun / floor;
}

// Drawing only: the stream decoded and the fonts loaded beforehand.
void BM_Lpt2pdfRender(benchmark::State& state) {
    lpt2pdf::Document doc = lpt2pdf::decodeStream(listing().stream);
    double floor = floorSeconds();
    auto start = Clock::now();
    timeEach(state, gRender, [&] {
        std::string pdf = lpt2pdf::pdfOf(doc, lpt2pdf::Paper::Letter, "listing");
        benchmark::DoNotOptimize(pdf.data());
    });
    double perRun = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["x_floor"] = perRun / floor;
}

void BM_Lpt2pdfDecode(benchmark::State& state) {
    const std::string& stream = listing().stream;
    size_t runs = 0;
    timeEach(state, gDecode, [&] {
        lpt2pdf::Document doc = lpt2pdf::decodeStream(stream);
        benchmark::DoNotOptimize(doc.pages.data());
        runs = 0;
        for (const auto& p : doc.pages) runs += p.runs.size();
    });
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["stream_bytes"] = static_cast<double>(stream.size());
}

// The glyphs lpt2pdf draws, page by page and style by style, with their font matrices: the
// regular and the bold face, blanks among three or more left out, everything else at its column.
struct CairoPages {
    struct Batch {
        size_t face = 0;
        cairo_matrix_t matrix{};
        std::vector<cairo_glyph_t> glyphs;
    };
    std::array<cairo_font_face_t*, 2> faces{};
    std::vector<std::vector<Batch>> pages;
    std::vector<lpt2pdf::Sheet> sheets;
};

cairo_font_face_t* faceFromFile(const std::string& path) {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    FT_Face ft = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &ft) != 0) return nullptr;
    return cairo_ft_font_face_create_for_ft_face(ft, 0);  // kept for the whole process
}

const CairoPages& cairoPages() {
    static const CairoPages prepared = [] {
        CairoPages c;
        std::string dir = lpt2pdf::kDejaVuDir;
        c.faces = {faceFromFile(dir + "/DejaVuSansMono.ttf"), faceFromFile(dir + "/DejaVuSansMono-Bold.ttf")};
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, 1000, 1000);
        cairo_matrix_init_identity(&identity);
        std::array<std::array<unsigned long, 95>, 2> glyphOf{};
        double advance = 0.6;
        std::string ascii;
        for (int ch = 32; ch < 127; ++ch) ascii.push_back(static_cast<char>(ch));
        for (size_t f = 0; f < c.faces.size(); ++f) {
            if (!c.faces[f]) continue;
            cairo_scaled_font_t* font = cairo_scaled_font_create(c.faces[f], &size, &identity, options);
            cairo_glyph_t* glyphs = nullptr;
            int count = 0;
            cairo_scaled_font_text_to_glyphs(font, 0, 0, ascii.data(), static_cast<int>(ascii.size()),
                                             &glyphs, &count, nullptr, nullptr, nullptr);
            for (int k = 0; k < count && k < 95; ++k) glyphOf[f][k] = glyphs[k].index;
            cairo_glyph_free(glyphs);
            if (f == 0) {
                cairo_text_extents_t extents;
                cairo_scaled_font_text_extents(font, "0", &extents);
                if (extents.x_advance > 0) advance = extents.x_advance / 1000;
            }
            cairo_scaled_font_destroy(font);
        }
        cairo_font_options_destroy(options);

        lpt2pdf::Document doc = lpt2pdf::decodeStream(listing().stream);
        for (const lpt2pdf::Page& page : doc.pages) {
            lpt2pdf::Sheet sheet = lpt2pdf::sheetFor(page.length, lpt2pdf::Paper::Letter);
            std::vector<lpt2pdf::Style> styles;
            std::vector<CairoPages::Batch> batches;
            for (const lpt2pdf::TextRun& run : page.runs) {
                size_t b = std::find(styles.begin(), styles.end(), run.style) - styles.begin();
                lpt2pdf::RunPlacement p = lpt2pdf::placeRun(run);
                p.x = sheet.left + sheet.scale * p.x;
                p.baseline = sheet.top + sheet.scale * p.baseline;
                p.pitch *= sheet.scale;
                p.height *= sheet.scale;
                if (b == styles.size()) {
                    styles.push_back(run.style);
                    CairoPages::Batch batch;
                    batch.face = run.style.emphasized || run.style.doubleStrike ? 1 : 0;
                    cairo_matrix_init_scale(&batch.matrix, p.pitch / advance, p.height);
                    batches.push_back(batch);
                }
                const std::u32string& t = run.text;
                for (size_t i = 0; i < t.size();) {
                    size_t end = i + 1;
                    if (t[i] == U' ') {
                        while (end < t.size() && t[end] == U' ') ++end;
                        if (end - i >= 3) {
                            i = end;
                            continue;
                        }
                    }
                    for (; i < end; ++i) {
                        char32_t code = t[i];
                        batches[b].glyphs.push_back(
                            {glyphOf[batches[b].face][code >= 32 && code < 127 ? code - 32 : 0],
                             p.x + static_cast<double>(i) * p.pitch, p.baseline});
                    }
                }
            }
            c.pages.push_back(std::move(batches));
            c.sheets.push_back(sheet);
        }
        return c;
    }();
    return prepared;
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double gCairo = std::numeric_limits<double>::infinity();

void BM_CairoGlyphsOnly(benchmark::State& state) {
    const CairoPages& c = cairoPages();
    double floor = floorSeconds();
    size_t size = 0;
    auto start = Clock::now();
    timeEach(state, gCairo, [&] {
        std::string out;
        cairo_surface_t* surface =
            cairo_pdf_surface_create_for_stream(appendTo, &out, c.sheets[0].width, c.sheets[0].height);
        cairo_t* cr = cairo_create(surface);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        for (size_t pg = 0; pg < c.pages.size(); ++pg) {
            cairo_pdf_surface_set_size(surface, c.sheets[pg].width, c.sheets[pg].height);
            cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
            for (const CairoPages::Batch& b : c.pages[pg]) {
                cairo_set_font_face(cr, c.faces[b.face]);
                cairo_set_font_matrix(cr, &b.matrix);
                cairo_show_glyphs(cr, b.glyphs.data(), static_cast<int>(b.glyphs.size()));
            }
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        benchmark::DoNotOptimize(out.data());
        size = out.size();
    });
    double perRun = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["pdf_bytes"] = static_cast<double>(size);
    state.counters["x_floor"] = perRun / floor;
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDeflated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lpt2pdfConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lpt2pdfRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lpt2pdfDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoGlyphsOnly)->Unit(benchmark::kMillisecond);

void report(const char* what, double secondsPerRun) {
    if (secondsPerRun == std::numeric_limits<double>::infinity()) return;
    std::printf("  %-26s %8.3f ms per %d pages", what, 1000 * secondsPerRun, kPages);
    if (gFloor != std::numeric_limits<double>::infinity() && secondsPerRun != gFloor)
        std::printf("  %6.2fx the floor", secondsPerRun / gFloor);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Fastest single run in this process:\n");
    report("floor (one-pass PDF)", gFloor);
    report("floor, pages deflated", gFloorDeflated);
    report("lpt2pdf convert", gConvert);
    report("lpt2pdf render only", gRender);
    report("lpt2pdf decode only", gDecode);
    report("cairo alone, same glyphs", gCairo);
    return 0;
}
