#include "lpt2pdf/sheet.h"

#include <algorithm>

#include "lpt2pdf/page_model.h"

namespace lpt2pdf {

namespace {

constexpr double kLetterWidth = 8.5 * kPointsPerInch;
constexpr double kLetterHeight = 11 * kPointsPerInch;
constexpr double kA4Width = 210 / 25.4 * kPointsPerInch;
constexpr double kA4Height = 297 / 25.4 * kPointsPerInch;
// On fanfold stationery column 1 is 0.3 inch in from the strip's perforation: the 8-inch line
// leaves 0.2 inch on the right of the 8.5-inch form.
constexpr double kFormMargin = 0.3 * kPointsPerInch;

}  // namespace

Sheet sheetFor(int formLength, Paper paper) {
    double form = formLength * kPointsPerInch / kUnitsPerInchY;
    double line = kCarriageWidth * kPointsPerInch / kUnitsPerInchX;
    if (paper == Paper::Continuous)
        return {kLetterWidth + 2 * kTractorStrip, form, kTractorStrip + kFormMargin, 0, 1};
    double width = paper == Paper::A4 ? kA4Width : kLetterWidth;
    double height = paper == Paper::A4 ? kA4Height : kLetterHeight;
    double scale = std::min({1.0, (width - 2 * kSheetMargin) / line, (height - 2 * kSheetMargin) / form});
    return {width, height, (width - scale * line) / 2, kSheetMargin, scale};
}

}  // namespace lpt2pdf
