// The bytes a printer set to the PC character table takes as characters, and the plain letter
// sent in place of each byte it would take as a control code. Library-internal.
#pragma once

namespace conlib::detail {

// The byte to send for the CP437 character b on a printer with the PC character table: b itself
// where the printer prints it (32..126 and 160..254), else the nearest plain character, so that
// text never switches a mode, moves the paper or deletes what was printed.
unsigned char printableByte(unsigned char b);

}  // namespace conlib::detail
