// The printer set-up utility's one program-wide state, shared by all its screens.
#pragma once

#include <optional>
#include <string>

namespace prnsetup {

// Where the program continues after the error message (the title is not shown again).
enum Place : int {
    Restart = 1,  // soft keys, printer reset, main screen with every setting at its start value
};

// What the printer has been told since its last reset, as the main screen shows it.
struct PrinterSettings {
    // Print modes (F1..F8).
    bool emphasized = false;
    bool doubleStrike = false;
    bool doubleWidth = false;
    bool compressed = false;
    bool italics = false;
    bool underline = false;
    bool subscript = false;
    bool superscript = false;

    // Vertical line spacing: exactly one is on after a choice, none after F4..F10 there.
    bool spacingSixth = true;
    bool spacingEighth = false;
    bool spacingSevenSeventySecond = false;
    std::string spacingLabel = "normal";  // "normal", "1/8 in." or "7/72 in"

    float formLines = 66;
    float formInches = 11;
    std::optional<float> skipShown;  // the skip as shown: empty is "off"
    float skipLines = 0;             // last number asked for the skip; survives every reset
    bool unidirectional = false;
    float paperWidth = 80;
    bool paperOutSwitch = false;
};

// Back to the printer's power-on state: everything but the remembered skip number.
inline void resetSettings(PrinterSettings& s) {
    PrinterSettings fresh;
    fresh.skipLines = s.skipLines;
    s = fresh;
}

}  // namespace prnsetup
