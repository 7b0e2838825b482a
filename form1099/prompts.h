// The small prompt operations every screen of the program uses: the menu prompt, the
// continue-or-start-again prompt, centring, the two soft-key sets.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "conlib/console.h"
#include "form1099/state.h"

namespace form1099 {

// F1..F9 deliver "1".."9", F10 nothing.
void menuSoftKeys();
// F1..F9 nothing, F10 "1".
void promptSoftKeys();

// "Press a Key " on row 25: the key pressed and its digit value (0 for anything else); the
// screen is cleared afterwards.
[[nodiscard]] conlib::MenuKey keyPrompt();

// What the user answered at the continue prompt.
enum class ContinueChoice { Enter, F10, StartAgain };

// "Continue ══> {ENTER}  Start Again ══> {Esc} " on row 25: ENTER or F10 go on, Esc is the
// user starting the program again (which the caller returns up as Start), Y runs the alignment
// test and asks again.
[[nodiscard]] ContinueChoice continuePrompt();

// The place after a continue prompt: next, or the title screen when the user started again.
Place afterContinue(ContinueChoice choice, Place next);

// One line "." on the printer and where that dot must stand, on row 23.
void alignmentTest();

// conlib's numericValue as a whole number, rounded down (error 6 outside -32768..32767).
std::int16_t wholeValue(std::string_view text, std::source_location loc = std::source_location::current());

}  // namespace form1099
