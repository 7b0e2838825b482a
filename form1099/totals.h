// The totals of every amount box over the live recipients (reports menu F4), on the screen and,
// on request, on the printer.
#pragma once

#include <array>
#include <string_view>

#include "form1099/state.h"

namespace form1099 {

inline constexpr std::string_view totalsTitle = "Totals for 1099's on file for ";
// One line per sum of RunState::totals, in its order.
inline constexpr std::array<std::string_view, 7> totalsLines = {
    "Total Rents                     ########,.##", "Total Royalities                ########,.##",
    "Total Prizes                    ########,.##", "Total Federal Tax Withheld      ########,.##",
    "Total Fishing Boat              ########,.##", "Total Medical Payments          ########,.##",
    "Total Nonemployee Compensation  ########,.##",
};

// The totals report; then the reports menu (the main menu for Esc at its footer, the reports
// menu entry for Esc while the file is read).
Place showTotals(RunState& st);
// Sums the seven amounts of every live recipient in single precision. False when the user quit
// with Esc between records.
bool computeTotals(RunState& st);

}  // namespace form1099
