// The checkbook balance shown over the main menu, and the rounding of amounts to cents.
#pragma once

#include <source_location>

#include "checkbook/book/state.h"

namespace checkbook {

// Sums deposits less checks, to the cent, over every record up to the first empty slot into
// balance and shows it at rows 17 and 18 from column 50.
void computeBalance(CheckbookState& st);

// The amount rounded to the nearest cent, a half cent up, as the single the checkbook stores.
// An amount that is not a number is error 6 (Overflow).
float roundToCents(float amount, std::source_location loc = std::source_location::current());

}  // namespace checkbook
