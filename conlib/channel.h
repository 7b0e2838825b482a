// Output channels: the screen, the printer (LPT1:), and numbered report channels opened on
// "SCRN:" or "LPT1:". One piece of report code prints to a channel whichever it is.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "conlib/values.h"

namespace conlib {

// Where print statements go: the screen, the printer, or numbered channel 1..127.
struct Channel {
    int id;
    bool operator==(const Channel&) const = default;
};
inline constexpr Channel screenChannel{0};
inline constexpr Channel printerChannel{-1};
constexpr Channel channel(int number) { return Channel{number}; }

// Print statements on a channel; the screen versions of console.h are these on screenChannel.
// On the printer each statement is handed over in one write, after the status check.
void printText(Channel ch, std::string_view text, Sep sep = Sep::EndLine,
               std::source_location loc = std::source_location::current());
void printNumber(Channel ch, float value, Sep sep = Sep::EndLine,
                 std::source_location loc = std::source_location::current());
void tabTo(Channel ch, int n, std::source_location loc = std::source_location::current());
// Writes text without the room check (formatted template output), then sep.
void printWithoutRoomCheck(Channel ch, std::string_view text, Sep sep = Sep::EndLine,
                           std::source_location loc = std::source_location::current());
// Sends a program's own printer codes (escape sequences, the page-break byte) byte for byte,
// without the room check, then sep. The print statements above send text, which on a printer
// reset to the PC table never acts as a control code.
void printCodes(Channel ch, std::string_view codes, Sep sep = Sep::RunOn,
                std::source_location loc = std::source_location::current());

// The reset checkbook and form1099 make when they start: the printer's power-on settings and the
// PC character table (escape "@", escape "t" 1), so that what an earlier program set up (a
// prnsetup run) is gone and CP437 letters print as letters. The reset goes out ahead of the
// first printer bytes after it, in the same write: a run that prints nothing sends nothing, and
// a statement that fails sends neither. From then on every byte of text a print statement sends
// to the printer is one the PC table prints as a character; where the printer would take a byte
// as a control code, the nearest plain letter goes instead (e for the e grave 0x8A).
void resetPrinterToPcTable();

// Opens "SCRN:" or "LPT1:" for output as file number 1..127 (68 when no printer is installed).
void openDeviceChannel(int number, std::string_view device,
                       std::source_location loc = std::source_location::current());
// Line width of "LPT1:" for what follows (1..255; 255 means no automatic break).
void setDeviceWidth(std::string_view device, int width,
                    std::source_location loc = std::source_location::current());

}  // namespace conlib
