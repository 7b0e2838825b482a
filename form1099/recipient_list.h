// The list of the recipients on file (reports menu F1): number, name and social security
// number of every live recipient, on the screen a page at a time or on the printer.
#pragma once

#include <string_view>

#include "form1099/state.h"

namespace form1099 {

inline constexpr std::string_view listTitle = "LIST RECIPIENT'S ON FILE";
inline constexpr std::string_view listColumnHeader =
    "ID NUMBER     RECIPIENT                SOCIAL SECURITY NUMBER  ";
inline constexpr std::string_view listLineTemplate =
    "     ###      \\                  \\     \\          \\ ";
// List lines on a screen page and on a printer page.
inline constexpr int listLinesOnScreen = 17;
inline constexpr int listLinesOnPaper = 50;

// The list report; then the reports menu (the main menu for Esc at a footer, the reports menu
// entry for Esc while the file is read).
Place listRecipients(RunState& st);
// Fills recipientList from the recipient file: live records in record order. False when the
// user quit with Esc between records.
bool loadRecipientList(RunState& st);

}  // namespace form1099
