// The recipient menu: adding, changing and deleting recipients of RECIP.DAT.
#pragma once

#include <string_view>

#include "form1099/state.h"

namespace form1099 {

// How an entered field is checked.
enum class CheckKind { None, StartsWithLetter, IdentificationNumber, Amount, YesOrNo };

// Whether an answer passes its field's check (amounts always pass).
bool passesCheck(CheckKind kind, std::string_view answer);

// The recipient menu's entry: the recipient handler installed, the file (re)opened; then the
// menu screen.
Place recipientMenuEntry(RunState& st);
// The menu screen and the command chosen; returns the next place (the main menu, with the file
// closed, for F5).
Place recipientMenu(RunState& st);

}  // namespace form1099
