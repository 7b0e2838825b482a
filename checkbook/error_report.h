// The checkbook manager's error handler and the title banner of its main menu.
#pragma once

#include "checkbook/state.h"

namespace checkbook {

// Installs errorReport as the handler for every error that follows.
void armErrorReport(CheckbookState& st);
// The handler: a missing file on the data drive becomes the default checkbook CKBOOK and the
// failed operation runs again; any other error is shown with its line and number, then the
// program continues at the full main menu.
void errorReport(CheckbookState& st);
// The program's name in large letters with its version, rows 2 to 4 from column 11.
void drawTitle();

}  // namespace checkbook
