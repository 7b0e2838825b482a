#include "lpt2pdf/page_model.h"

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

}  // namespace lpt2pdf
