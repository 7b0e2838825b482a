// The checkbook manager's error handler and the title banner of its main menu.
#pragma once

#include "checkbook/book/state.h"

namespace checkbook {

// Installs errorReport as the handler for every error that follows, continuing at `after`.
void armErrorReport(CheckbookState& st, Place after = FullMainMenu);
// The handler: a missing file on the data drive becomes the default checkbook CKBOOK and the
// failed operation runs again; any other error is shown with its line and number, then the
// program continues at `after` (the full main menu, or, for the drive's listing, the menu that
// asks for a checkbook without listing).
void errorReport(CheckbookState& st, Place after);
// The program's name in large letters with its version, rows 2 to 4 from column 11.
void drawTitle();

}  // namespace checkbook
