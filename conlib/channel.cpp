#include "conlib/channel.h"

#include <string>
#include <variant>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/file_table.h"
#include "conlib/printable.h"
#include "conlib/printer.h"

namespace conlib {

namespace {

constexpr int zoneWidth = 14;
constexpr int screenWidth = 80;
// A printer width of 255 means the line never breaks by itself.
constexpr int endlessWidth = 255;

// A line of output is either of the two below: pos() is the number of characters before the
// next one (0 at the left edge), width() the characters on a line (0 when lines never break by
// themselves), put() writes a byte as it stands, putText() a byte of text, and lineEnd() ends
// the line. The print statements are written once against that, for the screen and for the
// printer alike.
struct ScreenLine {
    int pos() const { return screen().col - 1; }
    int width() const { return screenWidth; }
    void put(unsigned char byte) {
        if (mutableScreen().writeChar(byte)) beep();
    }
    void putText(unsigned char byte) { put(byte); }
    void lineEnd() { mutableScreen().lineEnd(); }
};

// Collects one statement's printer bytes against a copy of the line state, so nothing is
// counted until the bytes have actually been handed over. On a printer set to the PC table,
// text goes as the characters that table prints (a name never acts as a control code).
class PrinterBytes {
public:
    PrinterBytes(int startPos, int lineWidth, bool pcTable)
        : pos_(startPos), width_(lineWidth), pcTable_(pcTable) {}
    int pos() const { return pos_; }
    int width() const { return width_ >= endlessWidth ? 0 : width_; }
    void put(unsigned char byte) {
        bytes_ += static_cast<char>(byte);
        if (byte == 13) {
            bytes_ += '\n';
            pos_ = 0;
        } else if (byte >= 32) {
            ++pos_;
            if (width() > 0 && pos_ >= width_) put(13);
        }
    }
    void putText(unsigned char byte) { put(pcTable_ ? detail::printableByte(byte) : byte); }
    void lineEnd() { put(13); }
    const std::string& bytes() const { return bytes_; }

private:
    int pos_;
    int width_;
    bool pcTable_;
    std::string bytes_;
};

// Before an item: an item that does not fit in the rest of a line already begun starts a new one.
template <class Line>
void roomCheck(Line& line, std::size_t length) {
    int w = line.width();
    if (w == 0 || line.pos() == 0) return;
    if (length > static_cast<std::size_t>(w - line.pos())) line.lineEnd();
}

template <class Line>
void writeText(Line& line, std::string_view text) {
    for (char c : text) line.putText(static_cast<unsigned char>(c));
}

template <class Line>
void writeCodes(Line& line, std::string_view codes) {
    for (char c : codes) line.put(static_cast<unsigned char>(c));
}

template <class Line>
void separator(Line& line, Sep sep) {
    switch (sep) {
    case Sep::EndLine:
        line.lineEnd();
        break;
    case Sep::RunOn:
        break;
    case Sep::NextZone: {
        int next = (line.pos() / zoneWidth + 1) * zoneWidth;
        // A zone too short to hold a whole zone's worth of text is not started.
        if (line.width() > 0 && next + zoneWidth > line.width()) {
            line.lineEnd();
        } else {
            while (line.pos() < next) line.put(' ');
        }
        break;
    }
    }
}

template <class Line>
void padTo(Line& line, int n) {
    if (line.width() > 0) n %= line.width();
    while (line.pos() < n) line.put(' ');
}

// Where a channel's output goes, or the error for printing to it.
struct Route {
    bool printer = false;
    int width = screenWidth;
};

int route(Channel ch, Route& out) {
    if (ch == screenChannel) {
        out = Route{false, screenWidth};
        return 0;
    }
    if (ch == printerChannel) {
        out = Route{true, detail::printerLine().width};
        return 0;
    }
    if (int e = detail::checkOpen(ch.id)) return e;
    const auto& data = detail::fileEntry(ch.id).data;
    if (std::holds_alternative<detail::ScreenChannel>(data)) {
        out = Route{false, screenWidth};
        return 0;
    }
    if (const auto* printer = std::get_if<detail::PrinterChannel>(&data)) {
        out = Route{true, printer->width};
        return 0;
    }
    return err::BadFileMode;  // a record or text file
}

// Runs one print statement on a channel. On the printer the statement's bytes go out in one
// write after the status check; an error leaves the line state as it was, so a retry prints
// the whole statement again and a resume leaves nothing half-counted.
template <class Body>
void runStatement(Channel ch, std::source_location loc, Body&& body) {
    trapped(loc, [&]() -> int {
        Route r;
        if (int e = route(ch, r)) return e;
        if (!r.printer) {
            ScreenLine line;
            body(line);
            return 0;
        }
        PrinterBytes line(detail::printerLine().pos, r.width, detail::pcTableSet());
        body(line);
        if (int e = detail::printerStatus()) return e;
        if (int e = detail::printerSend(line.bytes())) return e;
        detail::printerLine().pos = line.pos();
        return 0;
    });
}

bool sameDevice(std::string_view name, std::string_view device) {
    if (name.size() != device.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != device[i]) return false;
    }
    return true;
}

}  // namespace

void printText(Channel ch, std::string_view text, Sep sep, std::source_location loc) {
    runStatement(ch, loc, [&](auto& line) {
        roomCheck(line, text.size());
        writeText(line, text);
        separator(line, sep);
    });
}

void printNumber(Channel ch, float value, Sep sep, std::source_location loc) {
    printText(ch, numberText(value) + " ", sep, loc);
}

void tabTo(Channel ch, int n, std::source_location loc) {
    if (n < 0 || n >= endlessWidth) {
        trapped(loc, [] { return err::IllegalFunctionCall; });
        return;
    }
    runStatement(ch, loc, [&](auto& line) { padTo(line, n); });
}

void printWithoutRoomCheck(Channel ch, std::string_view text, Sep sep, std::source_location loc) {
    runStatement(ch, loc, [&](auto& line) {
        writeText(line, text);
        separator(line, sep);
    });
}

void printCodes(Channel ch, std::string_view codes, Sep sep, std::source_location loc) {
    runStatement(ch, loc, [&](auto& line) {
        writeCodes(line, codes);
        separator(line, sep);
    });
}

void resetPrinterToPcTable() { detail::resetToPcTable(); }

void openDeviceChannel(int number, std::string_view device, std::source_location loc) {
    trapped(loc, [&]() -> int {
        if (int e = detail::checkFileNumber(number)) return e;
        detail::OpenFile& f = detail::fileEntry(number);
        if (!f.free()) return err::FileAlreadyOpen;
        if (sameDevice(device, "SCRN:")) {
            f = detail::OpenFile{detail::ScreenChannel{}, {}, {}};
        } else if (sameDevice(device, "LPT1:")) {
            if (!detail::printerInstalled()) return err::DeviceUnavailable;
            f = detail::OpenFile{detail::PrinterChannel{detail::printerLine().width}, {}, {}};
        } else {
            return err::BadFileName;
        }
        return 0;
    });
}

void setDeviceWidth(std::string_view device, int width, std::source_location loc) {
    if (sameDevice(device, "SCRN:")) {
        setScreenWidth(width, loc);
        return;
    }
    trapped(loc, [&]() -> int {
        if (!sameDevice(device, "LPT1:")) return err::BadFileName;
        if (width < 1 || width > endlessWidth) return err::IllegalFunctionCall;
        detail::printerLine().width = width;
        return 0;
    });
}

// The screen's print statements.
void printText(std::string_view text, Sep sep, Loc loc) { printText(screenChannel, text, sep, loc); }
void printNumber(float value, Sep sep, Loc loc) { printNumber(screenChannel, value, sep, loc); }
void tabTo(int n, Loc loc) { tabTo(screenChannel, n, loc); }

}  // namespace conlib
