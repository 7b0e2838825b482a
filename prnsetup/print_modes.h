// The eight print modes of the left column (F1..F8) and the warnings about modes that the
// printer cannot print together.
#pragma once

#include <array>
#include <string_view>

#include "prnsetup/state.h"

namespace prnsetup {

struct PrintMode {
    std::string_view label;  // shown at the left column, followed by the on/off mark
    bool PrinterSettings::*flag;
    std::string_view onSequence;  // each sent as a printer line
    std::string_view offSequence;
};
// F1..F8 in order.
const std::array<PrintMode, 8>& printModes();

struct Conflict {
    bool PrinterSettings::*first;
    bool PrinterSettings::*second;
    std::string_view message;
};
// Tested in this order; the last that applies is the one left standing.
const std::array<Conflict, 6>& conflicts();

// Switches mode n (1..8) and sends its on or off sequence.
void switchPrintMode(PrinterSettings& s, int n);
// The left column, rows 3..17: bright for a mode that is on.
void drawPrintModes(const PrinterSettings& s);
// Clears the message row and shows, blinking, every conflict that applies in turn.
void drawConflicts(const PrinterSettings& s);

}  // namespace prnsetup
