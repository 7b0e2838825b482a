// What the utility hands to the printer: control sequences with or without a line end, the
// numbers that become bytes, and the paper width as the printer channel keeps it.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace prnsetup {

using Loc = std::source_location;

// The escape byte that starts every printer command.
inline constexpr char escape = '\x1b';

// Sends bytes as one printer line: they are followed by 13 10.
void sendLine(std::string_view bytes, Loc loc = Loc::current());
// Sends bytes with no line end.
void sendBytes(std::string_view bytes, Loc loc = Loc::current());
// Escape "@" as a printer line: the printer returns to its power-on settings.
void resetPrinter(Loc loc = Loc::current());

// A number as one byte of a command: rounded down; below 0 or above 255 is error 5.
std::string printerByte(float value, Loc loc = Loc::current());

// The line width the printer channel gets for a paper width: the low 8 bits of the whole
// number, where 0 breaks after every printable byte and 255 never breaks.
int printerLineWidth(float paperWidth);
// Gives the printer channel the line width of paperWidth.
void setPaperWidth(float paperWidth, Loc loc = Loc::current());

}  // namespace prnsetup
