// Operations several checkbook commands share: the report destination prompt and channel, the
// continue-or-menu prompt, the check of a typed date, the warning before a deletion, and the
// rules by which typed or stored texts are read.
#pragma once

#include <string_view>

#include "checkbook/state.h"

namespace checkbook {

// Channel every report is printed on: "SCRN:" or "LPT1:" (it is also PAYEE.DAT's channel).
inline constexpr int reportChannel = 3;

// Whether text sorts before bound, byte by byte ("" and " 5" sort below "1").
bool sortsBelow(std::string_view text, std::string_view bound);
// The value of the number a text begins with (blanks ignored), 0 when it begins with none.
float numericValue(std::string_view text);

// Asks on row 25 whether the report goes to the printer; returns with the report channel on the
// screen (lastKey empty) or on the printer (lastKey "1", and printAll set by {A} when
// printAllOffered). Esc goes to the full main menu.
void chooseReportDestination(CheckbookState& st);
// Reopens the report channel on the screen.
void reportToScreen();
// Says so on row 24, then reopens the report channel on the printer.
void reportToPrinter();
// Waits on row 25 for ENTER (then clears the screen and returns) or Esc (the full main menu).
void continueOrMenuPrompt(CheckbookState& st);
// Sets the computer's date from dateText; a date it refuses is asked for again on a screen of
// its own until one is accepted.
void applyDate(CheckbookState& st);
// The full-screen warning before a deletion of subject ("Check", "Payee", "Ledger"); on return
// lastKey is "9" when the user confirmed with F9 (or typed 9). F9 keeps delivering "9".
void deleteWarning(CheckbookState& st, std::string_view subject);

}  // namespace checkbook
