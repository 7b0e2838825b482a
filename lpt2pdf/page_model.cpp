#include "lpt2pdf/page_model.h"

namespace lpt2pdf {

int charWidth(const Style& style) {
    int width = 12;
    if (style.pitch == Pitch::Elite) width = 10;
    if (style.pitch == Pitch::Compressed) width = 7;  // 17.14 characters per inch
    return style.doubleWidth ? 2 * width : width;
}

}  // namespace lpt2pdf
