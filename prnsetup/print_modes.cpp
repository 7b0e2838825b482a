#include "prnsetup/print_modes.h"

#include <string>

#include "conlib/console.h"
#include "prnsetup/layout.h"
#include "prnsetup/printer_codes.h"

namespace prnsetup {

using namespace conlib;
using namespace std::string_view_literals;

const std::array<PrintMode, 8>& printModes() {
    // clang-format off
    static const std::array<PrintMode, 8> modes = {{
        {"F1) Emphasized print ", &PrinterSettings::emphasized, "\x1b" "E"sv, "\x1b" "F"sv},
        {"F2) Double Strike print ", &PrinterSettings::doubleStrike, "\x1b" "G"sv, "\x1b" "H"sv},
        {"F3) Double Width print ", &PrinterSettings::doubleWidth, "\x1b" "W\x01"sv,
         "\x1b" "W\x00"sv},
        {"F4) Compressed print ", &PrinterSettings::compressed, "\x0f"sv, "\x12"sv},
        {"F5) Italics print ", &PrinterSettings::italics, "\x1b" "4"sv, "\x1b" "5"sv},
        {"F6) Underline ", &PrinterSettings::underline, "\x1b" "-\x01"sv, "\x1b" "-\x00"sv},
        // Escape "T" ends both scripts on the printer; the other script's mark stays as it is.
        {"F7) Subscript ", &PrinterSettings::subscript, "\x1b" "S\x01"sv, "\x1b" "T"sv},
        {"F8) Superscript ", &PrinterSettings::superscript, "\x1b" "S\x00"sv, "\x1b" "T"sv},
    }};
    // clang-format on
    return modes;
}

const std::array<Conflict, 6>& conflicts() {
    static const std::array<Conflict, 6> pairs = {{
        {&PrinterSettings::doubleStrike, &PrinterSettings::compressed,
         "Double strike and compressed illegal "},
        {&PrinterSettings::superscript, &PrinterSettings::subscript, "Superscript and subscript illegal    "},
        {&PrinterSettings::doubleStrike, &PrinterSettings::subscript,
         "Double strike and subscript illegal  "},
        {&PrinterSettings::doubleStrike, &PrinterSettings::superscript,
         "Double strike and superscript illegal"},
        {&PrinterSettings::doubleWidth, &PrinterSettings::superscript,
         "Double width and superscript illegal "},
        {&PrinterSettings::doubleWidth, &PrinterSettings::subscript, "Double width and subscript illegal   "},
    }};
    return pairs;
}

void switchPrintMode(PrinterSettings& s, int n) {
    const PrintMode& mode = printModes()[static_cast<std::size_t>(n - 1)];
    bool& on = s.*mode.flag;
    on = !on;
    sendLine(on ? mode.onSequence : mode.offSequence);
}

void drawPrintModes(const PrinterSettings& s) {
    int row = 3;
    for (const PrintMode& mode : printModes()) {
        bool on = s.*mode.flag;
        brightWhen(on);
        showAt(row, leftColumn, std::string(mode.label) + std::string(onOffMark(on)));
        row += 2;
    }
    setColor(normalColour, colour::black);
}

void drawConflicts(const PrinterSettings& s) {
    setColor(normalColour, colour::black);
    clearRightOfRow(messageRow);
    for (const Conflict& c : conflicts()) {
        if (!(s.*c.first && s.*c.second)) continue;
        setColor(blinkingColour, colour::black);
        showAt(messageRow, rightColumn, c.message);
        setColor(normalColour, colour::black);
    }
}

}  // namespace prnsetup
