// Form 1099-MISC on the printer: one 22-line form per live recipient, on the three-to-a-sheet
// forms the IRS supplies (a pause for the next sheet after every third form) or on continuous
// forms (a pause key).
#pragma once

#include "form1099/prompts.h"
#include "form1099/state.h"

namespace form1099 {

// Tab positions of the two kinds of form; only the first amount column differs.
inline constexpr FormColumns irsFormColumns{7, 41, 55, 65};
inline constexpr FormColumns continuousFormColumns{7, 42, 55, 65};
// The recipient's identification number, on the line of the payer's.
inline constexpr int recipientIdColumn = 25;
// Printer lines of one form; three of them fill an IRS sheet.
inline constexpr int formLines = 22;

// Reports menu F2: every live recipient on IRS forms, then the reports menu entry (also for Esc
// between records; the title screen when the user starts again at the alignment screen).
Place printIrsForms(RunState& st);
// Reports menu F3: every live recipient on continuous forms, then the reports menu entry (as
// for IRS forms).
Place printContinuousForms(RunState& st);

// Asks the user to align the form; ENTER or F10 goes on, Y prints the alignment dot, Esc is the
// user starting the program again.
[[nodiscard]] ContinueChoice alignmentScreen();
// The 22 lines of the form of the recipient in the buffer, in st.formColumns.
void printForm(const RunState& st);

}  // namespace form1099
