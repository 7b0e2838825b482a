// The two error handlers: the main one (main menu and reports menu) and the recipient one
// (recipient menu). A handler notes the error and leaves at once for the place of its screen,
// a step of the program's top-level loop, so that an error on that screen (a printer error
// during an alignment test) is caught again by the handler installed.
#pragma once

#include <string_view>
#include <vector>

#include "form1099/state.h"

namespace form1099 {

// Errors continue at the reports menu entry; a missing BUSI.DAT is asked for first and the
// step that needed it runs again.
void installMainErrorHandler(RunState& st);
// Errors continue at the recipient menu entry.
void installRecipientErrorHandler(RunState& st);

// The main handler's screen for the noted error, ending at the continue prompt; then the
// reports menu entry (or the title screen when the user starts again).
Place mainErrorReport(RunState& st);
// The recipient handler's screen for the noted error, ending at the continue prompt; then the
// recipient menu entry (or the title screen).
Place recipientErrorReport(RunState& st);
// "ERROR..........", then the business data input (BUSI.DAT was missing); then the step that
// needed the file, at businessRetry.
Place repairBusinessData(RunState& st);

// A message line of an error screen: its row; shown from column 10.
struct MessageLine {
    int row;
    std::string_view text;
};
// The message lines of error number `code` (none for numbers without one); the recipient
// handler shows only those about the disk and the printer port.
std::vector<MessageLine> errorMessageLines(int code, bool recipientHandler);

}  // namespace form1099
