// The structure of a PDF file written front to back as its pages come: numbered objects, each
// written once and never held, the page tree and the cross-reference table at the end. Memory
// grows only by the offset of each object. lpt2pdf draws printer pages with it, form1099 its
// recipient statements.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace conlib {

// Takes the bytes of an output as they are made; false when they cannot be kept.
using ByteSink = std::function<bool(std::string_view)>;

// The standard fonts every PDF reader has, named and never embedded: all but Symbol take their
// text in WinAnsi bytes.
enum class StandardFont {
    Courier,
    CourierBold,
    CourierOblique,
    CourierBoldOblique,
    Symbol,
    Helvetica,
    HelveticaBold,
};

class PdfFile {
public:
    // Writes the header; the dictionaries of the fonts the file uses are objects of the file
    // from the start, in the order given.
    PdfFile(ByteSink sink, std::span<const StandardFont> fonts);

    // A new object number.
    int reserve();
    // Writes object number with the dictionary or value body.
    void object(int number, std::string_view body);
    // Writes a stream object: its dictionary entries (without << >> and /Length) and its data,
    // deflated.
    void stream(int number, std::string_view entries, std::string_view data);
    // Adds a page of the given size (points) whose contents and resources are those objects.
    void page(double width, double height, int contents, std::string_view resources);
    // Ends the file: the page tree, the information dictionary with title and the program that
    // made it, the cross references.
    void finish(const std::string& title, std::string_view creator);

    // The object of the font at index in the list the file was made with.
    int font(size_t index) const { return fonts_[index]; }
    // Whether every byte so far went to the sink.
    bool good() const { return good_; }

private:
    void write(std::string_view bytes);

    ByteSink sink_;
    bool good_ = true;
    size_t written_ = 0;
    std::vector<size_t> offsets_{0};  // by object number; 0 is the free list's head
    std::vector<int> pages_;
    int catalog_ = 0, tree_ = 0;
    std::vector<int> fonts_;
    std::string packed_;  // kept from stream to stream so that its storage is reused
};

// A number as PDF writes it: at most this many decimals (up to 9), no trailing zeros.
void appendNumber(std::string& out, double value, int decimals = 3);
// Bytes as a PDF string: in parentheses, with parentheses and backslashes escaped.
void appendString(std::string& out, std::string_view bytes);

}  // namespace conlib
