#include "prnsetup/main_screen.h"

#include <optional>
#include <string>

#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "prnsetup/error_handler.h"
#include "prnsetup/form_settings.h"
#include "prnsetup/layout.h"
#include "prnsetup/print_modes.h"
#include "prnsetup/printer_codes.h"
#include "prnsetup/title.h"

namespace prnsetup {

using namespace conlib;

namespace {

void assignSoftKeys() {
    for (int k = 1; k <= 10; ++k) setSoftKey(k, std::string(1, static_cast<char>('I' + k)));
}

[[noreturn]] void endProgram() {
    clearScreen();
    exitToSystem();
}

// The main screen again over the line-spacing screen's leaving, which kept only the left frame.
void backFromSpacing(PrinterSettings& s, SpacingExit exit) {
    if (exit == SpacingExit::Reset) {
        resetToDefaults(s, true);
        return;
    }
    drawRightFrame();
    drawMainScreen(s);
}

[[noreturn]] void keyLoop(PrinterSettings& s) {
    for (;;) {
        std::string key = waitKey();
        if (key == "\x1b") {
            resetToDefaults(s, false);
            continue;
        }
        if (key == "S" || key == "s") endProgram();
        int n = keyFunctionNumber(key);
        if (n == 10) endProgram();
        if (n >= 1 && n <= 8) {
            switchPrintMode(s, n);
        } else if (n >= 11 && n <= 18) {
            if (std::optional<SpacingExit> exit = formSetting(s, n - 10)) backFromSpacing(s, *exit);
        } else if (n != 9) {
            continue;  // not a key of this screen: nothing is drawn again
        }
        drawMainScreen(s);
    }
}

}  // namespace

void drawMainScreen(PrinterSettings& s) {
    drawConflicts(s);
    showAt(1, 10, "Printer Font Set");
    showAt(1, 45, "Printer Form Length Set");
    drawPrintModes(s);
    drawFormSettings(s);
    setColor(brightColour, colour::black);
    showAt(20, leftColumn, "Option ══> Select Function Key"_cp);
    showAt(21, leftColumn, "{Esc}  ══> Reset to Defaults"_cp);
    showAt(22, leftColumn, "{S}    ══> SYSTEM"_cp);
    showAt(20, 55, "MESSAGES");
    setColor(normalColour, colour::black);
    placeCursor(std::nullopt, std::nullopt, 0);
}

void resetToDefaults(PrinterSettings& s, bool withRightFrame) {
    resetPrinter();
    resetSettings(s);
    if (withRightFrame) drawRightFrame();
    drawMainScreen(s);
}

void startUp(PrinterSettings& s) {
    setSoftKeyLine(false);
    assignSoftKeys();
    resetPrinter();
    clearScreen();
    placeCursor(std::nullopt, std::nullopt, 0);
    drawLeftFrame();
    resetSettings(s);
    drawRightFrame();
    drawMainScreen(s);
    keyLoop(s);
}

void run() {
    PrinterSettings s;
    installErrorHandler();
    setSoftKeyLine(false);
    titleScreen();
    for (;;) {
        try {
            startUp(s);
        } catch (const ResumeAt&) {
            // The only place there is: start-up again, with the printer reset.
        }
    }
}

}  // namespace prnsetup
