// The least work that turns pages of text into a PDF: one pass over the text, base-14 Courier
// (nothing embedded), one uncompressed content stream per page, each line placed with Td and
// shown with Tj, and the cross-reference table at the end. The benchmarks measure the converter
// against it; it is not a converter itself (no modes, no fonts, no compression).
#pragma once

#include <string>
#include <string_view>

namespace bench {

// text: lines ended by '\n'; every linesPerPage lines start a new page of US letter. 10-point
// Courier on 12-point lines, column 1 at 0.3 inch. With deflate, each page's content stream is
// compressed with zlib at its default level, as cairo compresses its own: the floor of a writer
// whose pages must be compressed.
std::string floorPdf(std::string_view text, int linesPerPage = 66, bool deflate = false);

}  // namespace bench
