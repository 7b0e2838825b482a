#include "prnsetup/layout.h"

#include <string>

#include "conlib/console.h"

namespace prnsetup {

using namespace conlib;

void brightWhen(bool bright) { setColor(bright ? brightColour : normalColour, 0); }

void clearRightOfRow(int row) { showAt(row, rightColumn, std::string(clearWidth, ' ')); }

void clearRestOfRow(int row) {
    const Screen& s = screen();
    if (s.row != row) return;
    setColor(normalColour, 0);
    printText(std::string(static_cast<std::size_t>(screenCols - s.col + 1), ' '), Sep::RunOn);
}

std::string_view onOffMark(bool on) { return on ? "on " : "off"; }

}  // namespace prnsetup
