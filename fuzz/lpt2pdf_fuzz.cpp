// The printer-stream decoder: the input fed whole and in pieces, which must give the same
// forms with the same characters and the same dots in the same places, only printable
// characters, and every dot inside its form and the carriage.
//
// Input: a byte choosing the piece size (1..32 bytes), then the printer stream.
#include <algorithm>
#include <compare>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lpt2pdf/stream_decoder.h"

namespace {

// One character or one dot on paper: where, how and what. The runs a decoder cuts the text
// into may differ with the pieces it was fed (a run continued after a carriage return, or a new
// one), the ink may not.
struct Mark {
    std::size_t page;
    int y, x;
    int style;
    char32_t ch;  // 0 for a dot
    auto operator<=>(const Mark&) const = default;
};

int styleCode(const lpt2pdf::Style& s) {
    return s.emphasized | s.doubleStrike << 1 | s.doubleWidth << 2 | s.italic << 3 | s.underline << 4 |
           static_cast<int>(s.pitch) << 5 | static_cast<int>(s.script) << 7 | s.extraSpace << 9;
}

std::vector<Mark> ink(const lpt2pdf::Document& d) {
    std::vector<Mark> marks;
    for (std::size_t p = 0; p < d.pages.size(); ++p) {
        for (const auto& run : d.pages[p].runs) {
            const int w = lpt2pdf::advance(run.style);
            for (std::size_t i = 0; i < run.text.size(); ++i) {
                // A blank leaves no ink unless it is underlined.
                if (run.text[i] == U' ' && !run.style.underline) continue;
                marks.push_back(
                    {p, run.y, run.x + w * static_cast<int>(i), styleCode(run.style), run.text[i]});
            }
        }
        for (const auto& image : d.pages[p].images) {
            for (int row = 0; row < image.rows; ++row)
                for (int column = 0; column < image.columns; ++column)
                    if (image.dot(row, column))
                        marks.push_back({p, image.y + row * lpt2pdf::kPinSpacing,
                                         image.x + column * image.dotWidth, image.dotWidth, 0});
        }
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

bool sameDocument(const lpt2pdf::Document& a, const lpt2pdf::Document& b) {
    if (a.tooLong != b.tooLong || a.pages.size() != b.pages.size()) return false;
    for (std::size_t p = 0; p < a.pages.size(); ++p)
        if (a.pages[p].length != b.pages[p].length) return false;
    return ink(a) == ink(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = data[0] % 32 + 1;
    const std::string_view stream = fuzz::bytesOf(data + 1, size - 1);

    const lpt2pdf::Document whole = lpt2pdf::decodeStream(stream);
    fuzz::require(!whole.pages.empty() || whole.tooLong, "a decoded stream has no page");
    fuzz::require(whole.pages.size() <= lpt2pdf::kMaxPages, "more pages than a conversion feeds");
    for (const auto& page : whole.pages) {
        fuzz::require(page.length > 0, "a form of no length");
        for (const auto& run : page.runs) {
            for (char32_t c : run.text)
                fuzz::require(c >= 32 && c != 127 && (c < 128 || c >= 160),
                              "a text run holds a character that is not printable");
            fuzz::require(run.x >= 0 && run.y >= 0, "a text run starts outside its form");
        }
        for (const auto& image : page.images) {
            fuzz::require(image.columns > 0 && image.dotWidth > 0, "an image without columns");
            fuzz::require(image.x >= 0 && image.x + image.columns * image.dotWidth <= lpt2pdf::kCarriageWidth,
                          "an image reaches past the carriage");
            fuzz::require(image.y >= 0 && image.y < page.length, "an image starts outside its form");
            fuzz::require(image.bits.size() == static_cast<std::size_t>(image.rows * image.rowBytes()),
                          "an image's dots do not fill its rows");
        }
    }

    lpt2pdf::Document pieces;
    lpt2pdf::StreamDecoder decoder([&](lpt2pdf::Page&& page) { pieces.pages.push_back(std::move(page)); });
    for (std::size_t at = 0; at < stream.size(); at += piece) decoder.feed(stream.substr(at, piece));
    pieces.tooLong = decoder.finish().tooLong;
    fuzz::require(sameDocument(whole, pieces), "the stream decodes differently in pieces");
    return 0;
}
