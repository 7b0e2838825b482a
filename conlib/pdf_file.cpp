#include "conlib/pdf_file.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace conlib {

namespace {

// The base font names, in the order of StandardFont.
constexpr const char* kFontNames[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
                                      "Symbol",  "Helvetica",    "Helvetica-Bold"};

void appendInteger(std::string& out, long long n) {
    char buffer[24];
    int length = std::snprintf(buffer, sizeof buffer, "%lld", n);
    out.append(buffer, static_cast<size_t>(length));
}

}  // namespace

void appendString(std::string& out, std::string_view bytes) {
    out += '(';
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    out += ')';
}

void appendNumber(std::string& out, double value, int decimals) {
    long long unit = 1;
    for (int d = 0; d < decimals; ++d) unit *= 10;
    long long scaled = std::llround(value * static_cast<double>(unit));
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    appendInteger(out, scaled / unit);
    long long fraction = scaled % unit;
    if (fraction == 0) return;
    char digits[12];
    digits[0] = '.';
    for (int d = decimals; d >= 1; --d) {
        digits[d] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int length = decimals + 1;
    while (digits[length - 1] == '0') --length;
    out.append(digits, static_cast<size_t>(length));
}

PdfFile::PdfFile(ByteSink sink, std::span<const StandardFont> fonts) : sink_(std::move(sink)) {
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    catalog_ = reserve();
    tree_ = reserve();
    for (const StandardFont font : fonts) {
        const int number = reserve();
        fonts_.push_back(number);
        // Symbol has its own encoding.
        const std::string encoding = font == StandardFont::Symbol ? "" : "/Encoding/WinAnsiEncoding";
        object(number, std::string("<</Type/Font/Subtype/Type1/BaseFont/") +
                           kFontNames[static_cast<size_t>(font)] + encoding + ">>");
    }
}

int PdfFile::reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size()) - 1;
}

void PdfFile::write(std::string_view bytes) {
    if (good_ && !sink_(bytes)) good_ = false;
    written_ += bytes.size();
}

void PdfFile::object(int number, std::string_view body) {
    offsets_[static_cast<size_t>(number)] = written_;
    std::string head;
    appendInteger(head, number);
    head += " 0 obj\n";
    write(head);
    write(body);
    write("\nendobj\n");
}

void PdfFile::stream(int number, std::string_view entries, std::string_view data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    packed_.resize(length);
    bool deflated = compress2(reinterpret_cast<Bytef*>(packed_.data()), &length,
                              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                              Z_DEFAULT_COMPRESSION) == Z_OK;
    std::string_view body = deflated ? std::string_view(packed_.data(), length) : data;
    offsets_[static_cast<size_t>(number)] = written_;
    std::string head;
    appendInteger(head, number);
    head += " 0 obj\n<<";
    head += entries;
    head += "/Length ";
    appendInteger(head, static_cast<long long>(body.size()));
    if (deflated) head += "/Filter/FlateDecode";
    head += ">>stream\n";
    write(head);
    write(body);
    write("\nendstream\nendobj\n");
}

void PdfFile::page(double width, double height, int contents, std::string_view resources) {
    int number = reserve();
    std::string dict = "<</Type/Page/Parent ";
    appendInteger(dict, tree_);
    dict += " 0 R/MediaBox[0 0 ";
    appendNumber(dict, width);
    dict += ' ';
    appendNumber(dict, height);
    dict += "]/Resources";
    dict += resources;
    dict += "/Contents ";
    appendInteger(dict, contents);
    dict += " 0 R>>";
    object(number, dict);
    pages_.push_back(number);
}

void PdfFile::finish(const std::string& title, std::string_view creator) {
    std::string tree = "<</Type/Pages/Count ";
    appendInteger(tree, static_cast<long long>(pages_.size()));
    tree += "/Kids[";
    offsets_[static_cast<size_t>(tree_)] = written_;
    std::string head;
    appendInteger(head, tree_);
    head += " 0 obj\n";
    write(head);
    write(tree);
    std::string kids;
    for (size_t i = 0; i < pages_.size(); ++i) {
        appendInteger(kids, pages_[i]);
        kids += " 0 R ";
        if (kids.size() > 60000 || i + 1 == pages_.size()) {
            write(kids);
            kids.clear();
        }
    }
    write("]>>\nendobj\n");
    object(catalog_, "<</Type/Catalog/Pages " + std::to_string(tree_) + " 0 R>>");
    int info = reserve();
    std::string dict = "<</Title";
    appendString(dict, title);
    dict += "/Creator";
    appendString(dict, creator);
    dict += "/Producer";
    appendString(dict, creator);
    object(info, dict + ">>");

    size_t xref = written_;
    std::string table = "xref\n0 ";
    appendInteger(table, static_cast<long long>(offsets_.size()));
    table += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[i]);
        table += entry;
        if (table.size() > 60000) {
            write(table);
            table.clear();
        }
    }
    table += "trailer\n<</Size ";
    appendInteger(table, static_cast<long long>(offsets_.size()));
    table += "/Root ";
    appendInteger(table, catalog_);
    table += " 0 R/Info ";
    appendInteger(table, info);
    table += " 0 R>>\nstartxref\n";
    appendInteger(table, static_cast<long long>(xref));
    table += "\n%%EOF\n";
    write(table);
}

}  // namespace conlib
