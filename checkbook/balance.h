// The checkbook balance shown over the main menu.
#pragma once

#include "checkbook/state.h"

namespace checkbook {

// Sums deposits less checks over records 1..1500 up to the first empty slot into balance and
// shows it at rows 17 and 18 from column 50.
void computeBalance(CheckbookState& st);

}  // namespace checkbook
