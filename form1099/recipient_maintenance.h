// The recipient menu: adding, changing and deleting recipients of RECIP.DAT.
#pragma once

#include <string_view>

#include "form1099/state.h"

namespace form1099 {

// How an entered field is checked.
enum class CheckKind { None, StartsWithLetter, SocialSecurity, Amount, YesOrNo };

// Whether an answer passes its field's check (amounts always pass).
bool passesCheck(CheckKind kind, std::string_view answer);
// Eleven characters, hyphens 4th and 7th, the first "0" or above; the rest is not checked.
bool validSocialSecurity(std::string_view answer);

// The recipient menu from its entry: recipient handler, the file opened, the menu screen.
// Returns (with the file closed) when the user asks for the main menu.
void recipientMenu(RunState& st);

}  // namespace form1099
