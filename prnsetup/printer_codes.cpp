#include "prnsetup/printer_codes.h"

#include <cmath>

#include "conlib/channel.h"
#include "conlib/error_trap.h"

namespace prnsetup {

using namespace conlib;

void sendLine(std::string_view bytes, Loc loc) { printText(printerChannel, bytes, Sep::EndLine, loc); }

void sendBytes(std::string_view bytes, Loc loc) { printText(printerChannel, bytes, Sep::RunOn, loc); }

void resetPrinter(Loc loc) { sendLine(std::string{escape, '@'}, loc); }

std::string printerByte(float value, Loc loc) {
    float whole = std::floor(value);
    // Checked as a float, so no value is ever converted out of an int's range.
    trapped(loc, [whole] { return whole >= 0 && whole <= 255 ? 0 : err::IllegalFunctionCall; });
    return std::string(1, static_cast<char>(static_cast<unsigned char>(whole)));
}

int printerLineWidth(float paperWidth) {
    // fmod keeps the low 8 bits of any whole float, negative ones included (-1 gives 255).
    double low = std::fmod(std::floor(static_cast<double>(paperWidth)), 256.0);
    if (low < 0) low += 256.0;
    return static_cast<int>(low);
}

void setPaperWidth(float paperWidth, Loc loc) {
    int width = printerLineWidth(paperWidth);
    // The channel takes widths from 1; a width of 1 is exactly the break after every
    // printable byte that 0 stands for.
    setDeviceWidth("LPT1:", width == 0 ? 1 : width, loc);
}

}  // namespace prnsetup
