// The payer's business data: the input screen (main menu F3, and the repair of a missing
// BUSI.DAT) and the display screen (main menu F4).
#pragma once

#include <string_view>

#include "form1099/state.h"

namespace form1099 {

// Asks every business field; returns once the answers are confirmed with Y and written.
void inputBusinessData(RunState& st);
// Shows BUSI.DAT; N asks everything again. Then the main menu.
Place displayBusinessData(RunState& st);

// Whether a year answer is taken: four characters, the first a digit or "/".
bool yearAccepted(std::string_view answer);
// The message a state answer gets, or empty when it is taken.
std::string_view stateMessage(std::string_view answer);
// An answer that BUSI.DAT cannot hold: a double quote would end its item early.
bool storableInBusinessFile(std::string_view answer);

}  // namespace form1099
