#include "conlib/console.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/keys.h"
#include "conlib/runtime.h"
#include "conlib/runtime_parts.h"

namespace conlib {

namespace {

struct ConsoleState {
    Screen screen;
    std::array<std::string, 10> softKeys;
    std::string pending;  // rest of a soft-key text being delivered
    std::size_t pendingPos = 0;
    bool softKeyLine = false;
    bool capsForced = false;
    int width = 80;
};
ConsoleState con;

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

void requireRange(bool ok, Loc loc) {
    trapped(loc, [&] { return ok ? 0 : err::IllegalFunctionCall; });
}

void drawSoftKeyLine() {
    Screen& s = con.screen;
    for (int c = 1; c <= screenCols; ++c) s.put(25, c, ' ');
    if (!con.softKeyLine) return;
    // Each label: the key's number and the first five characters of its text.
    for (int k = 0; k < 10; ++k) {
        int col = 1 + k * 8;
        std::string label = std::to_string(k + 1);
        for (unsigned char ch : con.softKeys[k].substr(0, 5)) label += ch < 32 ? ' ' : static_cast<char>(ch);
        for (std::size_t i = 0; i < label.size() && col + static_cast<int>(i) <= screenCols; ++i)
            s.put(25, col + static_cast<int>(i), static_cast<std::uint8_t>(label[i]));
    }
}

// Soft-key replacement, Ctrl-C and the forced Caps Lock applied to a raw key.
std::string deliver(const std::string& raw) {
    if (raw.empty()) return raw;
    int code = scanCodeOf(raw);
    if (code >= scan::F1 && code < scan::F1 + 10) {
        const std::string& text = con.softKeys[code - scan::F1];
        if (!text.empty()) {
            con.pending = text;
            con.pendingPos = 1;
            return text.substr(0, 1);
        }
        return raw;
    }
    if (raw == "\x03") {
        if (con.screen.col != 1) printText("");
        printText("*Break*");
        throw ProgramEnd{EndReason::Break, "*Break*"};
    }
    if (con.capsForced && raw.size() == 1 && raw[0] >= 'a' && raw[0] <= 'z')
        return std::string(1, static_cast<char>(raw[0] - 'a' + 'A'));
    return raw;
}

std::string pendingKey() {
    if (con.pendingPos < con.pending.size()) return con.pending.substr(con.pendingPos++, 1);
    con.pending.clear();
    con.pendingPos = 0;
    return "";
}

}  // namespace

namespace detail {
void resetConsole() {
    con = ConsoleState{};
    con.screen.clear();
}
}  // namespace detail

const Screen& screen() { return con.screen; }
Screen& mutableScreen() { return con.screen; }

void presentScreen() {
    Backend& b = backend();
    if (b.present) b.present(con.screen);
}

void setTextMode() {
    con.screen.fg = 7;
    con.screen.bg = 0;
    con.screen.clear();
}

void setScreenWidth(int width, Loc loc) {
    requireRange(width == 40 || width == 80, loc);
    con.width = width;
}

void setSoftKeyLine(bool shown) {
    con.softKeyLine = shown;
    drawSoftKeyLine();
}

void clearScreen() {
    con.screen.clear();
    if (con.softKeyLine) drawSoftKeyLine();
}

void setColor(int fg, Loc loc) {
    requireRange(inRange(fg, 0, 31), loc);
    con.screen.fg = fg;
}

void setColor(int fg, int bg, Loc loc) {
    requireRange(inRange(fg, 0, 31) && inRange(bg, 0, 7), loc);
    con.screen.fg = fg;
    con.screen.bg = bg;
}

void placeCursor(std::optional<int> row, std::optional<int> col, std::optional<int> visible, Loc loc) {
    requireRange((!row || inRange(*row, 1, 25)) && (!col || inRange(*col, 1, 80)) &&
                     (!visible || inRange(*visible, 0, 1)),
                 loc);
    Screen& s = con.screen;
    if (row) s.row = *row;
    if (col) s.col = *col;
    if (visible) s.cursorVisible = *visible == 1;
    ++s.version;
}

void showAt(int row, int col, std::string_view text, Loc loc) {
    placeCursor(row, col, 0, loc);
    printText(text, Sep::RunOn, loc);
}

void blankRow(int row, Loc loc) {
    requireRange(inRange(row, 1, screenRows), loc);
    con.screen.blankRow(row);
}

std::string numberText(float value) {
    if (value == 0 || std::isnan(value)) return " 0";
    if (std::isinf(value)) value = std::copysign(3.402823e38f, value);
    std::string out = value < 0 ? "-" : " ";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 6);
    int exp = std::atoi(std::strchr(buf, 'e') + 1);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (exp >= 7 || exp < -7) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return out + e;
    }
    if (exp >= 0) {
        auto intDigits = static_cast<std::size_t>(exp) + 1;
        if (digits.size() <= intDigits) return out + digits + std::string(intDigits - digits.size(), '0');
        return out + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
    return out + "." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
}

std::string repeatChar(int count, int code, Loc loc) {
    requireRange(inRange(count, 0, 255) && inRange(code, 0, 255), loc);
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

std::string boxRun(std::string_view glyph, int count, Loc loc) {
    requireRange(glyph.size() == 1, loc);
    return repeatChar(count, static_cast<unsigned char>(glyph[0]), loc);
}

void beep() {
    Backend& b = backend();
    if (b.beep) b.beep();
}

std::string pollKey() {
    if (std::string k = pendingKey(); !k.empty()) return k;
    presentScreen();
    return deliver(backend().readKey(0));
}

std::string waitKey(Loc loc) {
    for (;;) {
        if (std::string k = pendingKey(); !k.empty()) return k;
        // What was written is on the disk before the next question shows.
        syncWrittenRecords(loc);
        presentScreen();
        if (std::string k = deliver(backend().readKey(-1)); !k.empty()) return k;
    }
}

void setSoftKey(int n, std::string_view text, Loc loc) {
    requireRange(inRange(n, 1, 10), loc);
    con.softKeys[n - 1] = std::string(text.substr(0, 15));
    if (con.softKeyLine) drawSoftKeyLine();
}

std::string softKey(int n) { return inRange(n, 1, 10) ? con.softKeys[n - 1] : ""; }

void setCapsLock(bool on) { con.capsForced = on; }
bool capsLock() { return con.capsForced; }

void exitToSystem() {
    closeAllFiles();
    throw ProgramEnd{EndReason::Exit, ""};
}

void forceCapsLock() {
    if (!capsLock()) setCapsLock(true);
}

MenuKey promptKey(std::string_view text) {
    setColor(15, 0);
    placeCursor(25, 1, 0);
    printText(text, Sep::RunOn);
    MenuKey pressed{waitKey()};
    int value = 0;
    for (char c : pressed.key) {
        if (c < '0' || c > '9' || value > 3276) break;
        value = value * 10 + (c - '0');
    }
    // The choice is a 16-bit whole number, as the menus have always read it.
    pressed.choice = value;
    setColor(7, 0);
    return pressed;
}

std::string centerText(std::string_view text, int width) {
    const int pad = (width - static_cast<int>(text.size())) / 2;
    return std::string(pad > 0 ? static_cast<std::size_t>(pad) : 0, ' ') + std::string(text);
}

}  // namespace conlib
