// The structure of a PDF file written front to back as its pages come: numbered objects, each
// written once and never held, the page tree and the cross-reference table at the end. Memory
// grows only by the offset of each object.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lpt2pdf {

// Takes the bytes of an output as they are made; false when they cannot be kept.
using ByteSink = std::function<bool(std::string_view)>;

class PdfFile {
public:
    // Writes the header; the standard fonts' dictionaries are objects of the file from the start.
    explicit PdfFile(ByteSink sink);

    // A new object number.
    int reserve();
    // Writes object number with the dictionary or value body.
    void object(int number, std::string_view body);
    // Writes a stream object: its dictionary entries (without << >> and /Length) and its data,
    // deflated.
    void stream(int number, std::string_view entries, std::string_view data);
    // Adds a page of the given size (points) whose contents and resources are those objects.
    void page(double width, double height, int contents, std::string_view resources);
    // Ends the file: the page tree, the information dictionary with title, the cross references.
    void finish(const std::string& title);

    // The object of a standard font: Courier, Courier-Bold, Courier-Oblique,
    // Courier-BoldOblique and Symbol.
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
    int fonts_[5] = {};
    std::string packed_;  // kept from stream to stream so that its storage is reused
};

// A number as PDF writes it: at most this many decimals (up to 9), no trailing zeros.
void appendNumber(std::string& out, double value, int decimals = 3);

}  // namespace lpt2pdf
