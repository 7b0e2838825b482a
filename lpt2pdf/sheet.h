// Where a form lies on the sheet it is drawn on, shared by every renderer.
#pragma once

namespace lpt2pdf {

enum class Paper { Letter, A4, Continuous };

// Points (1/72 inch) per printer unit, on the form as the printer prints it.
inline constexpr double kPointsPerInch = 72.0;

// Fanfold stationery has half an inch of tractor strip on either side of the form.
inline constexpr double kTractorStrip = 0.5 * kPointsPerInch;

// A cut sheet keeps this much blank paper on every side, where an office printer cannot print.
inline constexpr double kSheetMargin = 0.25 * kPointsPerInch;

// A form's place on its sheet: a point (x, y) of the form, in points from the form's column 1
// and top, is drawn at (left + scale * x, top + scale * y) points from the sheet's top left
// corner.
struct Sheet {
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
    double scale = 1;
};

// The sheet for a form of the given length (1/216 inch). Continuous stationery is the form
// itself, as long as it and wide enough for the tractor strips. A letter or A4 sheet takes the
// whole form (8 inches of carriage by its length) inside the margin, scaled down when it does
// not fit, centred across the sheet and at the top margin.
Sheet sheetFor(int formLength, Paper paper);

}  // namespace lpt2pdf
