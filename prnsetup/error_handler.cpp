#include "prnsetup/error_handler.h"

#include <string>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "prnsetup/layout.h"
#include "prnsetup/state.h"

namespace prnsetup {

using namespace conlib;

namespace {

// Printer errors (24 time-out, 25 fault, 27 out of paper, 68 no printer port) and every other
// error get the same answer: the printer is the one thing here that fails.
[[noreturn]] void printerNotReady() {
    placeCursor(18, 17, 0);
    printText("ERROR");
    placeCursor(20, 3, 0);
    printText("Please check to see if your printer");
    placeCursor(21, 3, 0);
    // As wide as the line above: the line-spacing screen's key help reaches further.
    printText("is on line and contains paper.     ");
    placeCursor(22, 3, 0);
    printText(std::string(20, ' '));
    placeCursor(23, 3, 0);
    printText("Press any key to continue");
    waitKey();
    // The restart resets the printer; while it is still not ready that fails and brings this
    // message back, one key press at a time.
    resumeAt(Restart);
}

}  // namespace

void installErrorHandler() { setErrorHandler(printerNotReady); }

}  // namespace prnsetup
