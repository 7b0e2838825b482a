#include "prnsetup/form_settings.h"

#include <string>

#include "conlib/console.h"
#include "prnsetup/layout.h"
#include "prnsetup/line_spacing.h"
#include "prnsetup/printer_codes.h"

namespace prnsetup {

using namespace conlib;

namespace {

// A value too long for the rest of its row goes to the start of the next (the room check).
// That row is otherwise empty, so it is cleared first: nothing of an old value may stay.
void clearSpillRow(int row) {
    setColor(normalColour, colour::black);
    blankRow(row + 1);
}

// Label and value of one right-column entry, with whatever an older, longer value left.
void showSetting(int row, bool bright, std::string_view label, std::string_view value) {
    clearSpillRow(row);
    brightWhen(bright);
    showAt(row, rightColumn, label);
    printText(value, Sep::RunOn);
    clearRestOfRow(row);
}

void showNumberSetting(int row, bool bright, std::string_view label, float value) {
    clearSpillRow(row);
    brightWhen(bright);
    showAt(row, rightColumn, label);
    printNumber(value, Sep::RunOn);
    clearRestOfRow(row);
}

// The skip as shown: " off", or a blank, the number's digits and two blanks.
std::string skipText(const PrinterSettings& s) {
    if (!s.skipShown) return " off";
    std::string digits = numberText(*s.skipShown);
    if (!digits.empty() && digits[0] == ' ') digits.erase(0, 1);
    return " " + digits + "  ";
}

void formLength(PrinterSettings& s) {
    askNumber(linesQuestion, s.formLines);
    s.formInches = 11;
    sendBytes(std::string{escape, 'C'} + printerByte(s.formLines));
}

void formLengthInches(PrinterSettings& s) {
    askNumber(inchesQuestion, s.formInches);
    sendBytes(std::string{escape, 'C', '\0'} + printerByte(s.formInches));
}

void skipOverPerforation(PrinterSettings& s) {
    askNumber(skipQuestion, s.skipLines);
    // Set at the answer; nothing is drawn before an answer within the limit has come.
    s.skipShown = s.skipLines;
    if (s.skipLines > s.formLines) s.formLines = s.skipLines;
    if (s.skipLines == 0) {
        s.skipShown.reset();
        sendBytes(std::string{escape, 'O'});
    } else {
        sendBytes(std::string{escape, 'N'} + printerByte(s.skipLines));
    }
}

}  // namespace

void askNumber(const NumberQuestion& q, float& value) {
    bool disturbed = false;
    for (;;) {
        placeCursor(askRow, rightColumn, std::nullopt);
        promptInput(q.question, NoFlags, value);
        // An answer ends on the row below the question. Anywhere else, "?Redo from start" or
        // an answer longer than the row has written below it, and from row 24 on the screen
        // has scrolled: the main screen, drawn over itself, would show stale rows of settings.
        if (screen().row != askRow + 1 || screen().col != 1) disturbed = true;
        clearRightOfRow(askRow);
        const bool refused = value > q.limit;
        // The limit message replaces the whole row: a longer, blinking conflict message may
        // stand there, and none of it may stay.
        if (q.clearMessageEachAnswer || refused) clearRightOfRow(messageRow);
        if (!refused) break;
        setColor(brightColour, colour::black);
        showAt(messageRow, rightColumn, q.limitMessage);
        setColor(normalColour, colour::black);
    }
    if (disturbed) {
        clearScreen();
        drawLeftFrame();
        drawRightFrame();
    }
}

void drawFormSettings(PrinterSettings& s) {
    if (s.formInches != 11) s.formLines = 66;
    showNumberSetting(3, s.formLines != 66, "Sft  F1) Number of lines set is", s.formLines);
    if (s.formLines != 66) s.formInches = 11;
    showNumberSetting(5, s.formInches != 11, "Sft  F2) Number of inches set is", s.formInches);
    showSetting(7, s.skipShown.has_value(), "Sft  F3) Skip over perforation is", skipText(s));
    showSetting(9, s.spacingLabel != "normal", "Sft  F4) Vertical Line Spacing is ", s.spacingLabel);
    showSetting(11, s.unidirectional, "Sft  F5) Unidirectional printing is ", onOffMark(s.unidirectional));
    showNumberSetting(13, s.paperWidth != 80, "Sft  F6) Paper width is", s.paperWidth);
    showSetting(15, s.paperOutSwitch, "Sft  F7) Paper-Out Switch is ", onOffMark(s.paperOutSwitch));
    showSetting(17, false, "Sft  F8) Do a form feed", "");
    setColor(normalColour, colour::black);
}

std::optional<SpacingExit> formSetting(PrinterSettings& s, int n) {
    switch (n) {
    case 1:
        formLength(s);
        break;
    case 2:
        formLengthInches(s);
        break;
    case 3:
        skipOverPerforation(s);
        break;
    case 4:
        return lineSpacingScreen(s);
    case 5:
        s.unidirectional = !s.unidirectional;
        sendLine(std::string{escape, 'U', s.unidirectional ? '\1' : '\0'});
        break;
    case 6:
        askNumber(columnsQuestion, s.paperWidth);
        setPaperWidth(s.paperWidth);
        break;
    case 7:
        s.paperOutSwitch = !s.paperOutSwitch;
        sendLine(std::string{escape, s.paperOutSwitch ? '8' : '9'});
        break;
    case 8:
        sendBytes("\x8c");  // form feed (12) with its high bit set
        break;
    default:
        break;
    }
    return std::nullopt;
}

}  // namespace prnsetup
