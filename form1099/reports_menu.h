// The reports menu: its entry (the business data and the printer checked), the menu screen, the
// footer prompt under a report, and the report channel that is the screen or the printer.
#pragma once

#include <string>

#include "form1099/state.h"

namespace form1099 {

// The way in from the main menu and the place form runs, reports quit with Esc and errors of
// this menu go back to: the main handler installed, BUSI.DAT looked for, the printer woken (an
// empty line, then Esc "9" for its paper-out detector). Then the reports menu screen.
Place reportsMenuEntry(RunState& st);
// The menu screen without the entry checks; returns the place of the command chosen (the main
// menu for F6), the menu screen again for any other key.
Place reportsMenu(RunState& st);
// The reports menu's help page; then the menu screen (or the title screen when the user starts
// again).
Place reportsHelp(RunState& st);

// What the user chose at the prompt under a report.
enum class Footer { Continue, Print, MainMenu };
// The prompt under a report: F10 returns Print with the report channel on the printer, ENTER
// Continue with it on the screen, Esc MainMenu.
Footer reportFooter(RunState& st);
// Reopens the report channel on "LPT1:" or "SCRN:".
void useReportChannel(RunState& st, bool printer);

// Polls the keyboard once between records and returns the key typed ("" when none). Esc is
// the user quitting for the reports menu entry: the caller returns that up.
std::string pollBetweenRecords();

}  // namespace form1099
