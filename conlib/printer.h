// The LPT1 byte stream: where it goes (a file, a command, a device, nowhere) and its status.
// Library-internal: programs print with channel.h.
#pragma once

#include <string>
#include <string_view>

namespace conlib {
struct Settings;
}

namespace conlib::detail {

// Printer line state: the width and the characters since the last carriage return.
struct PrinterLine {
    int width = 80;
    int pos = 0;
};
PrinterLine& printerLine();

// The printer's time in milliseconds from a setting in seconds ("5", "0.5"; more than 0, at
// most an hour, to the millisecond); anything else, an empty setting included, gives the
// default.
int printerTimeoutMs(std::string_view seconds);

// Sets up the destination from the settings (width 80, position 0, no reset made). No bytes
// are sent.
void startPrinter(const Settings& settings);
// Closes the destination. A pipe's command sees the end of its input and is waited for up to
// the printer's time (not at all when it had stopped taking bytes); one still running then is
// left to finish its job on its own, never signalled.
void stopPrinter();
// Whether a printer port is installed (the destination is not "none").
bool printerInstalled();
// 0 when the printer can take bytes, else 68 (no port), 24, 25 or 27 from the status file's
// first word. A status file that cannot be read, or whose first bytes hold no word it knows (a
// device, a FIFO nobody writes, an endless file), is 24. Never waits, reads a few bytes at most.
int printerStatus();
// Hands one statement's bytes to the destination: 0 or the error number. The destination is
// never waited on for longer than the printer's time without taking a byte (each byte it takes
// starts the time again): a printer command, FIFO or device that takes none for that long is
// 24, as is a FIFO nobody is at; one that fails or whose reader has gone is 25. What a pipe, a
// FIFO or a device took before the error stays sent (it cannot be taken back), and the
// statement's line state is left as it was, so a retry sends the whole statement again, as the
// old printer port did; a printer file keeps whole statements only (a part it took is taken
// back). A reset made and not yet sent goes ahead of the bytes in the same write, and counts as
// sent only when the write succeeds; a statement with no bytes sends nothing, the reset
// included.
int printerSend(std::string_view bytes);

// Makes the reset to the power-on settings and the PC character table (escape "@", escape "t"
// 1), to be sent ahead of the next statement's bytes.
void resetToPcTable();
// Whether this run has made that reset: then the printer takes the text of print statements by
// the PC table (printable.h).
bool pcTableSet();

// Tests: capture the stream in memory instead of the destination (nullptr to stop).
void capturePrinter(std::string* sink);

}  // namespace conlib::detail
