#include "form1099/prompts.h"

#include <cmath>
#include <limits>

#include "conlib/bsf.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"

namespace form1099 {

using namespace conlib;

void menuSoftKeys() {
    for (int k = 1; k <= 9; ++k) setSoftKey(k, std::string(1, static_cast<char>('0' + k)));
    setSoftKey(10, "");
}

void promptSoftKeys() {
    for (int k = 1; k <= 9; ++k) setSoftKey(k, "");
    setSoftKey(10, "1");
}

MenuKey keyPrompt() {
    menuSoftKeys();
    MenuKey pressed = promptKey("Press a Key ");
    menuSoftKeys();
    clearScreen();
    return pressed;
}

ContinueChoice continuePrompt() {
    for (;;) {
        setColor(colour::brightWhite, colour::black);
        promptSoftKeys();
        placeCursor(25, 1, 0);
        printText(centerText("Continue ══> {ENTER}  Start Again ══> {Esc} "_cp), Sep::RunOn);
        for (;;) {
            const std::string key = waitKey();
            // Starting again leaves the screen as it is: the title screen clears it.
            if (key == "\x1b") return ContinueChoice::StartAgain;
            if (key == "\r" || key == "1") {
                menuSoftKeys();
                placeCursor(std::nullopt, std::nullopt, 1);
                clearScreen();
                setColor(colour::white, colour::black);
                return key == "1" ? ContinueChoice::F10 : ContinueChoice::Enter;
            }
            if (key == "Y" || key == "y") break;
        }
        alignmentTest();
        placeCursor(10, 1, 0);
        printText("Press {Y} if you want an alignment test ", Sep::RunOn);
    }
}

Place afterContinue(ContinueChoice choice, Place next) {
    return choice == ContinueChoice::StartAgain ? Start : next;
}

void alignmentTest() {
    printText(printerChannel, ".");
    placeCursor(23, 1, 0);
    printText("A . should be 1/8 inch above top of Form 1099 MISC.  Press {ENTER} to continue", Sep::RunOn);
}

std::int16_t wholeValue(std::string_view text, std::source_location loc) {
    return static_cast<std::int16_t>(wholeNumber(numericValue(text), loc));
}

}  // namespace form1099
