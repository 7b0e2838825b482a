#include "bench/pdf_floor.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace bench {

namespace {

// Objects 1 to 3 are fixed; page n (from 0) is object 4 + 2n, its content 5 + 2n.
constexpr int kCatalog = 1, kPages = 2, kFont = 3, kFirstPage = 4;

class Writer {
public:
    std::string out;
    std::vector<size_t> offsets{0, 0, 0, 0};  // by object number; 0 is the free head

    void begin(int object) {
        if (offsets.size() <= static_cast<size_t>(object)) offsets.resize(object + 1);
        offsets[object] = out.size();
        number(object);
        out += " 0 obj\n";
    }
    void end() { out += "endobj\n"; }
    void number(long n) {
        char buf[24];
        int len = std::snprintf(buf, sizeof buf, "%ld", n);
        out.append(buf, static_cast<size_t>(len));
    }
};

void showLine(std::string& content, std::string_view line) {
    content += '(';
    for (char c : line) {
        if (c == '(' || c == ')' || c == '\\') content += '\\';
        content += c;
    }
    content += ") Tj\n";
}

}  // namespace

std::string floorPdf(std::string_view text, int linesPerPage, bool deflate) {
    Writer w;
    w.out.reserve(text.size() + text.size() / 4 + 4096);
    w.out += "%PDF-1.4\n";
    w.begin(kCatalog);
    w.out += "<< /Type /Catalog /Pages 2 0 R >>\n";
    w.end();
    w.begin(kFont);
    w.out += "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\n";
    w.end();

    std::string content;
    std::vector<Bytef> packed;
    int pages = 0;
    size_t at = 0;
    while (at < text.size()) {
        content.clear();
        content += "BT\n/F1 10 Tf\n21.6 783.4 Td\n";
        for (int line = 0; line < linesPerPage && at < text.size(); ++line) {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            if (line > 0) content += "0 -12 Td\n";
            showLine(content, text.substr(at, end - at));
            at = end + 1;
        }
        content += "ET\n";
        int page = kFirstPage + 2 * pages++;
        w.begin(page);
        w.out += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
                 "/F1 3 0 R >> >> /Contents ";
        w.number(page + 1);
        w.out += " 0 R >>\n";
        w.end();
        std::string_view body = content;
        if (deflate) {
            uLongf length = compressBound(static_cast<uLong>(content.size()));
            packed.resize(length);
            if (compress2(packed.data(), &length, reinterpret_cast<const Bytef*>(content.data()),
                          static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION) == Z_OK)
                body = std::string_view(reinterpret_cast<const char*>(packed.data()), length);
        }
        w.begin(page + 1);
        w.out += "<< /Length ";
        w.number(static_cast<long>(body.size()));
        if (body.data() != content.data()) w.out += " /Filter /FlateDecode";
        w.out += " >>\nstream\n";
        w.out += body;
        w.out += "\nendstream\n";
        w.end();
    }

    w.begin(kPages);
    w.out += "<< /Type /Pages /Count ";
    w.number(pages);
    w.out += " /Kids [";
    for (int i = 0; i < pages; ++i) {
        w.number(kFirstPage + 2 * i);
        w.out += " 0 R ";
    }
    w.out += "] >>\n";
    w.end();

    size_t xref = w.out.size();
    w.out += "xref\n0 ";
    w.number(static_cast<long>(w.offsets.size()));
    w.out += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < w.offsets.size(); ++i) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", w.offsets[i]);
        w.out += entry;
    }
    w.out += "trailer\n<< /Size ";
    w.number(static_cast<long>(w.offsets.size()));
    w.out += " /Root 1 0 R >>\nstartxref\n";
    w.number(static_cast<long>(xref));
    w.out += "\n%%EOF\n";
    return w.out;
}

}  // namespace bench
