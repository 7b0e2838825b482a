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
    "Total Rents                     ########,.##",
    "Total Royalities                ########,.##",
    "Total Prizes                    ########,.##",
    "Total Federal Tax Withheld      ########,.##",
    "Total Fishing Boat              ########,.##",
    "Total Medical Payments          ########,.##",
    "Total Nonemployee Compensation  ########,.##",
};

// The totals report; returns for the reports menu (Esc at its footer goes to the main menu).
void showTotals(RunState& st);
// Sums the seven amounts of every live recipient in single precision. Esc between records goes
// to the reports menu entry.
void computeTotals(RunState& st);

}  // namespace form1099
