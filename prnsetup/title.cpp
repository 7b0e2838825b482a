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
    setColor(normalColour, colour::black);
    tabTo(4);
    printText(std::string("╔"_cp) + boxRun("═"_cp, 73) + std::string("╗"_cp));
    for (int row = 2; row <= 22; ++row) {
        tabTo(4);
        printText("║"_cp, Sep::RunOn);
        tabTo(78);
        printText("║"_cp);
    }
    tabTo(4);
    printText(std::string("╚"_cp) + boxRun("═"_cp, 73) + std::string("╝"_cp), Sep::RunOn);

    setColor(brightColour, colour::black);
    showAt(3, 13, "╖ ╖ ╔═╗ ╔═╗ ╔═╗ ╥ ╔═╕ ╔═╗"_cp);
    showAt(4, 13, "╠═╣ ╠═╣ ╠╦╝ ╠╦╝ ║ ╠═  ╠╦╝"_cp);
    showAt(5, 13, "╜ ╜ ╜ ╜ ╜╚╛ ╜╚╛ ╨ ╚═╛ ╜╚╛"_cp);
    showAt(6, 28, "For the EPSON (r) Printer");
    setColor(normalColour, colour::black);

    setColor(brightColour, colour::black);
    showAt(25, 30, "{ENTER} ══> Continue"_cp);
    setColor(normalColour, colour::black);

    while (waitKey() != "\r") {
    }
}

}  // namespace prnsetup
