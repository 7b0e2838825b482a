#include "prnsetup/title.h"

#include <string>

#include "conlib/console.h"
#include "conlib/cp437.h"
#include "prnsetup/layout.h"

namespace prnsetup {

using namespace conlib;

void titleScreen() {
    clearScreen();
    placeCursor(std::nullopt, std::nullopt, 0);
    setColor(normalColour, 0);
    tabTo(4);
    printText(std::string("╔"_cp) + repeatChar(73, 205) + std::string("╗"_cp));
    for (int row = 2; row <= 22; ++row) {
        tabTo(4);
        printText("║"_cp, Sep::RunOn);
        tabTo(78);
        printText("║"_cp);
    }
    tabTo(4);
    printText(std::string("╚"_cp) + repeatChar(73, 205) + std::string("╝"_cp), Sep::RunOn);

    setColor(brightColour, 0);
    showAt(3, 13, "╖ ╖ ╔═╗ ╔═╗ ╔═╗ ╥ ╔═╕ ╔═╗"_cp);
    showAt(4, 13, "╠═╣ ╠═╣ ╠╦╝ ╠╦╝ ║ ╠═  ╠╦╝"_cp);
    showAt(5, 13, "╜ ╜ ╜ ╜ ╜╚╛ ╜╚╛ ╨ ╚═╛ ╜╚╛"_cp);
    showAt(6, 28, "For the EPSON (r) Printer");
    setColor(normalColour, 0);

    setColor(brightColour, 0);
    showAt(25, 30, "{ENTER} ══> Continue"_cp);
    setColor(normalColour, 0);

    while (waitKey() != "\r") {
    }
}

}  // namespace prnsetup
