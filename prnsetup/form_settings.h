// The eight form settings of the right column (Shift-F1..Shift-F8): the numbers asked for on
// the ask row with their limits, and the bytes each setting sends.
#pragma once

#include <optional>
#include <string_view>

#include "prnsetup/line_spacing.h"
#include "prnsetup/state.h"

namespace prnsetup {

// A question on the ask row and the number above which its answer is refused.
struct NumberQuestion {
    std::string_view question;
    float limit;
    std::string_view limitMessage;
    bool clearMessageEachAnswer;
};
inline constexpr NumberQuestion linesQuestion{"Number of lines on the form", 85,
                                              "Number of lines must be less than 85", false};
inline constexpr NumberQuestion inchesQuestion{"Number of inches on the form", 22,
                                               "Number of inches must be less than 22", true};
inline constexpr NumberQuestion skipQuestion{"Number of lines to skip", 85,
                                             "Number of lines must be less than 85", true};
inline constexpr NumberQuestion columnsQuestion{"Number of columns on the paper", 231,
                                                "Number of columns must be less than 232", false};

// Asks on the ask row until the answer is within the limit; an empty answer keeps value.
// When the answer did not stay on the ask row, the screen is cleared and the frames drawn, so
// that the main screen drawn next stands alone.
void askNumber(const NumberQuestion& q, float& value);

// The right column, rows 3..17 (keeping only the form length that was set last).
void drawFormSettings(PrinterSettings& s);
// Form setting n (1..8): ask, switch or send; the line-spacing screen for 4, and how it was
// left (nothing for the others).
std::optional<SpacingExit> formSetting(PrinterSettings& s, int n);

}  // namespace prnsetup
