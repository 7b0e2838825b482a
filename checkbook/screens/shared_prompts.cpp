/*
 * Asks the questions that several commands share and carries out the answer: where a report goes,
 * whether to go on, which date to set, whether to delete. The key prompts change the soft keys,
 * the colour or the cursor, which the screens share, so what each one puts back on its way out
 * matters to the screen that follows. The date step swaps the error handler for the length of one
 * call.
 */
#include "checkbook/screens/shared_prompts.h"

#include <cstdlib>
#include <optional>
#include <source_location>
#include <string>

#include "checkbook/screens/error_report.h"
#include "checkbook/screens/keyboard.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

// Passes no row or column, only the cursor flag.
void showCursor() { placeCursor(std::nullopt, std::nullopt, 1); }

// Soft keys, cursor and colour as every other screen expects them after the report prompt.
void restoreAfterDestination() {
    // Runs on each way out of chooseReportDestination, and on Esc before the jump, which leaves
    // the prompt.
    menuSoftKeys();
    showCursor();
    setColor(colour::white, colour::black);
}

// Entered when the computer refuses the typed date: says so and asks again; the retried step
// then reads the new answer.
void dateHandler(std::string& dateText) {
    beep();
    clearScreen();
    printText("The date was entered as ", Sep::RunOn);
    setColor(colour::brightWhite, colour::black);
    printText(dateText, Sep::RunOn);
    setColor(colour::white, colour::black);
    printText(" and contains an error");
    printText("");
    printText("Please try again");
    printText("");
    promptInput("What is the DATE? ", NoQuestionMark, dateText);
    // Has to come last: the retried step reads dateText, which by now holds the new answer.
    retryFailed();
}

}  // namespace

// The channel number is shared with PAYEE.DAT, so whatever is open on it is closed before the
// device is opened.
void reportToScreen() {
    closeFile(reportChannel);
    openDeviceChannel(reportChannel, "SCRN:");
}

void reportToPrinter() {
    showAt(24, 1, "Directing output to printer.  Please wait...");
    closeFile(reportChannel);
    openDeviceChannel(reportChannel, "LPT1:");
}

// The channel is put on the screen before the question, so ENTER and Esc need no further switch.
// Keys that are not offered are ignored and the wait goes on.
Destination chooseReportDestination(bool offerPrintAll) {
    setColor(colour::brightWhite, colour::black);
    reportToScreen();
    promptSoftKeys();
    if (offerPrintAll)
        showAt(25, 1, "Print Report ══> {F10}   Print All ══> {A}   Con't ══> {ENTER}   Menu ══> {Esc}"_cp);
    else
        showAt(25, 1, "Print report ══> {F10}        Continue ══> {ENTER}      Main Menu ══> {Esc}"_cp);
    for (;;) {
        const std::string key = waitForKey();
        if (key == "\x1b") {
            restoreAfterDestination();
            jumpTo(FullMainMenu);
        }
        if (key == "\r") {
            restoreAfterDestination();
            return Destination::Screen;
        }
        // Without the offer, "A" is ignored like other keys. F10 is taken as "1", so typing 1 also
        // chooses the printer.
        const bool printAll = key == "A" && offerPrintAll;
        if (key == "1" || printAll) {
            reportToPrinter();
            restoreAfterDestination();
            return printAll ? Destination::PrintAll : Destination::Printer;
        }
    }
}

// The colour is the caller's to set and reset. ENTER clears the whole screen, so a caller that
// goes on with a list has to print its heading again.
void continueOrMenuPrompt() {
    clearSoftKeys();
    showAt(25, 30, "Continue ══> {ENTER}     Main Menu ══> {Esc}"_cp);
    for (;;) {
        const std::string key = waitForKey();
        if (key == "\x1b") jumpTo(FullMainMenu);
        if (key == "\r") {
            showCursor();
            clearScreen();
            return;
        }
    }
}

void applyDate(CheckbookState& st, std::string& dateText) {
    // Only this one step answers a failure with the date screen; every other error, before and
    // after it, goes to the general handler.
    setErrorHandler([&dateText] { dateHandler(dateText); });
    trapped(std::source_location::current(), [&dateText] { return setSystemDateRaw(dateText); });
    // The date handler holds a reference to the caller's string, so it must not stay installed
    // after the return.
    armErrorReport(st);
}

bool deleteWarning(std::string_view subject) {
    clearScreen();
    setColor(colour::brightWhite, colour::black);
    showAt(3, 26, "********** WARNING ********* ");
    setColor(colour::white, colour::black);
    placeCursor(6, 24, 0);
    printTemplate("This routine will DELETE & DATA", {std::string(subject)}, Sep::RunOn);
    placeCursor(7, 25, 0);
    printTemplate("pertaining to the & selected.", {std::string(subject)}, Sep::RunOn);
    setColor(colour::brightWhite, colour::black);
    showAt(10, 14, "*********************** WARNING *************************");
    setColor(colour::white, colour::black);
    showAt(12, 22, "If you wish to DELETE Record press ");
    setColor(colour::blinkingWhite, colour::black);
    printText("{F9}", Sep::RunOn);
    setColor(colour::white, colour::black);
    showAt(14, 39, "or");
    showAt(16, 34, "press {ENTER}");
    clearSoftKeys();
    // Set after the clearing, which would otherwise remove it again.
    setSoftKey(9, "9");
    // A single key decides: anything but "9" counts as no, not just ENTER.
    const bool confirmed = waitForKey() == "9";
    showCursor();
    return confirmed;
}

}  // namespace checkbook
