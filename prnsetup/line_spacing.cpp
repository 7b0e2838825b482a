#include "prnsetup/line_spacing.h"

#include <string>

#include "conlib/console.h"
#include "conlib/cp437.h"
#include "prnsetup/layout.h"
#include "prnsetup/printer_codes.h"

namespace prnsetup {

using namespace conlib;

namespace {

struct Spacing {
    std::string_view line;
    bool PrinterSettings::*flag;
    std::string_view label;  // what the main screen shows while this one is on
    char command;            // sent after escape, as a printer line
};

constexpr Spacing spacings[] = {
    {"F1) Line spacing set at 1/6 inch         ", &PrinterSettings::spacingSixth, "normal", '2'},
    {"F2) Line spacing set at 1/8 inch         ", &PrinterSettings::spacingEighth, "1/8 in.", '0'},
    {"F3) Line spacing set at 7/72 inch        ", &PrinterSettings::spacingSevenSeventySecond, "7/72 in",
     '1'},
};

void drawSpacingScreen(PrinterSettings& s) {
    setColor(normalColour, colour::black);
    showAt(24, rightColumn, std::string(clearWidth, ' '));
    showAt(1, 10, "Printer Line Spacing ");
    int row = 3;
    for (const Spacing& sp : spacings) {
        bool on = s.*sp.flag;
        if (on) s.spacingLabel = sp.label;
        brightWhen(on);
        showAt(row, leftColumn, std::string(sp.line) + std::string(onOffMark(on)));
        row += 2;
    }
    setColor(brightColour, colour::black);
    showAt(20, leftColumn, "Option  ══> Select Function Key"_cp);
    showAt(21, leftColumn, "{Esc}   ══> Reset to Defaults"_cp);
    showAt(22, leftColumn, "{ENTER} ══> Return"_cp);
    setColor(normalColour, colour::black);
}

// F1..F3 choose a spacing; F4..F10 only switch 1/6 off.
void chooseSpacing(PrinterSettings& s, int n) {
    s.spacingSixth = false;
    if (n > 3) return;
    const Spacing& chosen = spacings[n - 1];
    sendLine(std::string{escape, chosen.command});
    for (const Spacing& sp : spacings) s.*sp.flag = &sp == &chosen;
}

}  // namespace

SpacingExit lineSpacingScreen(PrinterSettings& s) {
    clearScreen();
    drawLeftFrame();
    for (;;) {
        drawSpacingScreen(s);
        for (;;) {
            std::string key = waitKey();
            if (key == "\x1b" || key == "\r") {
                clearScreen();
                drawLeftFrame();
                return key == "\x1b" ? SpacingExit::Reset : SpacingExit::Return;
            }
            placeCursor(std::nullopt, std::nullopt, 1);
            int n = keyFunctionNumber(key);
            if (n < 1 || n > 10) continue;
            chooseSpacing(s, n);
            break;
        }
    }
}

}  // namespace prnsetup
