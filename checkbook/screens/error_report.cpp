/*
 * Answers trapped errors and draws the menu's banner. A missing file leads to creating CKBOOK on
 * the data drive and repeating the failed operation; other errors are shown until a key is
 * pressed. The handler then leaves through resumeAt, and run() enters mainMenu again at the place
 * given.
 */
#include "checkbook/screens/error_report.h"

#include "checkbook/book/records.h"
#include "checkbook/screens/keyboard.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"

namespace checkbook {

using namespace conlib;

void armErrorReport(CheckbookState& st, Place after) {
    // The handler holds st by reference, so st must outlive it; after is copied, so each arming
    // fixes its own place to continue.
    setErrorHandler([&st, after] { errorReport(st, after); });
}

namespace {
void showError(int number, int line) {
    clearScreen();
    printText("Error in line ", Sep::RunOn);
    printNumber(static_cast<float>(line));
    printText("Error code ", Sep::RunOn);
    printNumber(static_cast<float>(number));
    printText("");
    keyPrompt();
}
}  // namespace

void errorReport(CheckbookState& st, Place after) {
    if (errorNumber() == err::FileNotFound) {
        closeFile(checkbookChannel);
        int created = openRecordFileRaw(checkbookChannel, st.dataDrive + ":CKBOOK. ", 128);
        // Zero means the file was made; otherwise created is the error code shown.
        if (created == 0) retryFailed();
        // The default checkbook cannot be made (a write-protected drive): say why, and let the
        // user choose another drive instead of ending the program.
        showError(created, errorLine());
        resumeAt(ChooseWithoutListing);
    }
    showError(errorNumber(), errorLine());
    resumeAt(after);
}

void drawTitle() {
    static constexpr std::string_view rows[] = {
        "╖╖  ╓─┐ ╓─┐ ┌╥┐ ╓─╖ ╓─┐ ╖"_cp,
        "╟╨╖ ╟┐  ╙─╖  ║  ╟╥╜ ╟┐  ║"_cp,
        "╜ ╜ ╙─┘ └─╜  ╨  ╜╙  ╙─┘ ╙─┘   2.3"_cp,
    };
    setColor(colour::brightWhite, colour::black);
    for (int r = 0; r < 3; ++r) {
        placeCursor(2 + r, 11, 0);
        printText(rows[r], Sep::RunOn);
    }
    setColor(colour::white, colour::black);
}

}  // namespace checkbook
