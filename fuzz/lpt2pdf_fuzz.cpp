// The printer-stream decoder: the input fed whole and in pieces, which must give the same
// forms with the same characters in the same places, and only printable text.
//
// Input: a byte choosing the piece size (1..32 bytes), then the printer stream.
#include <algorithm>
#include <compare>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lpt2pdf/stream_decoder.h"

namespace {

// One character on paper: where, how and what. The runs a decoder cuts the text into may differ
// with the pieces it was fed (a run continued after a carriage return, or a new one), the ink
// may not.
struct Mark {
    std::size_t page;
    int y, x;
    int style;
    char ch;
    auto operator<=>(const Mark&) const = default;
};

int styleCode(const lpt2pdf::Style& s) {
    return s.emphasized | s.doubleStrike << 1 | s.doubleWidth << 2 | s.italic << 3 | s.underline << 4 |
           static_cast<int>(s.pitch) << 5 | static_cast<int>(s.script) << 7;
}

std::vector<Mark> ink(const lpt2pdf::Document& d) {
    std::vector<Mark> marks;
    for (std::size_t p = 0; p < d.pages.size(); ++p)
        for (const auto& run : d.pages[p].runs) {
            const int w = lpt2pdf::charWidth(run.style);
            for (std::size_t i = 0; i < run.text.size(); ++i) {
                // A blank leaves no ink unless it is underlined.
                if (run.text[i] == ' ' && !run.style.underline) continue;
                marks.push_back(
                    {p, run.y, run.x + w * static_cast<int>(i), styleCode(run.style), run.text[i]});
            }
        }
    std::sort(marks.begin(), marks.end());
    return marks;
}

bool sameDocument(const lpt2pdf::Document& a, const lpt2pdf::Document& b) {
    if (a.truncated != b.truncated || a.pages.size() != b.pages.size()) return false;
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
    fuzz::require(!whole.pages.empty(), "a decoded stream has no page");
    fuzz::require(whole.pages.size() <= lpt2pdf::kMaxPages, "more pages than a conversion keeps");
    for (const auto& page : whole.pages) {
        fuzz::require(page.length > 0, "a form of no length");
        for (const auto& run : page.runs) {
            for (char c : run.text)
                fuzz::require(c >= 32 && c <= 126, "a text run holds a character that is not printable");
            fuzz::require(run.x >= 0 && run.y >= 0, "a text run starts outside its form");
        }
    }

    lpt2pdf::StreamDecoder decoder;
    for (std::size_t at = 0; at < stream.size(); at += piece) decoder.feed(stream.substr(at, piece));
    fuzz::require(sameDocument(whole, decoder.finish()), "the stream decodes differently in pieces");
    return 0;
}
