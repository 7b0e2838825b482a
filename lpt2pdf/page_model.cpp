#include "lpt2pdf/page_model.h"

#include <algorithm>

namespace lpt2pdf {

int charWidth(const Style& style) {
    int width = 72;
    if (style.pitch == Pitch::Elite) width = 60;
    if (style.pitch == Pitch::Compressed) width = 42;  // 17.14 characters per inch
    return style.doubleWidth ? 2 * width : width;
}

int advance(const Style& style) {
    // The added space widens with the characters in double width.
    return charWidth(style) + (style.doubleWidth ? 2 * style.extraSpace : style.extraSpace);
}

BitImage printedDots(const BitImage& image) {
    constexpr int kDotDiameter = kUnitsPerInchX / 72;
    int reach = std::max(1, (kDotDiameter + image.dotWidth / 2) / image.dotWidth);
    if (reach == 1) return image;
    BitImage out = image;
    out.columns = image.columns + reach - 1;
    out.bits.assign(out.byteCount(), 0);
    for (int row = 0; row < image.rows; ++row) {
        for (int column = 0; column < image.columns; ++column) {
            if (!image.dot(row, column)) continue;
            for (int k = column; k < column + reach; ++k)
                out.bits[out.byteOf(row, k)] |= static_cast<unsigned char>(0x80u >> (k % 8));
        }
    }
    return out;
}

}  // namespace lpt2pdf
