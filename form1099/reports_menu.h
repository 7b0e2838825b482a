// The reports menu: its entry (the business data and the printer checked), the menu screen, the
// footer prompt under a report, and the report channel that is the screen or the printer.
#pragma once

#include <string>

#include "form1099/state.h"

namespace form1099 {

// The way in from the main menu and the place every report, form run and error of this menu
// goes back to: the main handler installed, BUSI.DAT looked for, the printer woken (an empty
// line, then Esc "9" for its paper-out detector), then the menu. Returns when the user asks for
// the main menu.
void reportsMenuEntry(RunState& st);
// The menu screen and its commands, without the entry checks; returns for the main menu.
void reportsMenu(RunState& st);

// The prompt under a report: F10 returns with the report channel on the printer, ENTER with it
// on the screen; Esc goes to the main menu.
void reportFooter(RunState& st);
// Reopens the report channel on "LPT1:" or "SCRN:".
void useReportChannel(RunState& st, bool printer);

// Polls the keyboard once between records: Esc goes to the reports menu entry; any other key
// is returned ("" when none was typed).
std::string pollBetweenRecords();

}  // namespace form1099
