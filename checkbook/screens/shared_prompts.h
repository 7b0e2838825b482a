// Operations several checkbook commands share: the report destination prompt and channel, the
// continue-or-menu prompt, the check of a typed date and the warning before a deletion.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/book/state.h"

namespace checkbook {

// Channel every report is printed on: "SCRN:" or "LPT1:" (it is also PAYEE.DAT's channel).
inline constexpr int reportChannel = 3;

// Where the report prompt sends what follows: the screen, the printer (F10), or the printer for
// this and the rest of the report ({A}, where it is offered).
enum class Destination { Screen, Printer, PrintAll };
// Whether the report now goes to the printer.
inline bool onPrinter(Destination d) { return d != Destination::Screen; }

// Asks on row 25 whether the report goes to the printer, offering {A} when offerPrintAll;
// returns with the report channel on the screen or on the printer. Esc goes to the full main
// menu.
Destination chooseReportDestination(bool offerPrintAll = false);
// Reopens the report channel on the screen.
void reportToScreen();
// Says so on row 24, then reopens the report channel on the printer.
void reportToPrinter();
// Waits on row 25 for ENTER (then clears the screen and returns) or Esc (the full main menu).
void continueOrMenuPrompt();
// Sets the computer's date from dateText, the date as typed; a date it refuses is asked for
// again on a screen of its own until one is accepted, and dateText becomes that answer.
void applyDate(CheckbookState& st, std::string& dateText);
// The full-screen warning before a deletion of subject ("Check", "Payee", "Ledger"); true when
// the user confirmed with F9 (or typed 9). F9 keeps delivering "9".
bool deleteWarning(std::string_view subject);

}  // namespace checkbook
