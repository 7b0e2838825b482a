#include "prnsetup/layout.h"

#include <string>

#include "conlib/console.h"
#include "conlib/cp437.h"

namespace prnsetup {

using namespace conlib;

void brightWhen(bool bright) { setColor(bright ? brightColour : normalColour, colour::black); }

void clearRightOfRow(int row) { showAt(row, rightColumn, std::string(clearWidth, ' ')); }

void clearRestOfRow(int row) {
    const Screen& s = screen();
    if (s.row != row) return;
    setColor(normalColour, colour::black);
    printText(std::string(static_cast<std::size_t>(screenCols - s.col + 1), ' '), Sep::RunOn);
}

std::string_view onOffMark(bool on) { return on ? "on " : "off"; }

int keyFunctionNumber(std::string_view key) {
    if (key.empty()) return 0;
    return static_cast<unsigned char>(key.back()) - 73;
}

void drawLeftFrame() {
    setColor(normalColour, colour::black);
    showAt(19, 1, "╔"_cp);
    printText(boxRun("═"_cp, 36) + std::string("╗"_cp), Sep::RunOn);
    for (int row = 20; row <= 23; ++row) {
        showAt(row, 1, "║"_cp);
        tabTo(37);
        printText("║"_cp, Sep::RunOn);
    }
    showAt(24, 1, "╚"_cp);
    printText(boxRun("═"_cp, 36) + std::string("╝"_cp), Sep::RunOn);
}

void drawRightFrame() {
    setColor(normalColour, colour::black);
    showAt(19, 38, "╦"_cp);
    printText(boxRun("═"_cp, 38) + std::string("╗"_cp), Sep::RunOn);
    showAt(20, 77, "║"_cp);
    showAt(21, 77, "║"_cp);
    showAt(21, 38, "╠"_cp);
    printText(boxRun("═"_cp, 38) + std::string("╝"_cp), Sep::RunOn);
}

}  // namespace prnsetup
