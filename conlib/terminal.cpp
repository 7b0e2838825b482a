// The back end for users: draws the screen model on a real terminal with ncursesw and turns the
// terminal's keys into the library's key values. The only file that sees curses.
#include "conlib/terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
// Function-like curses macros (erase, clear, timeout, ...) would clash with C++ names.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "conlib/cp437.h"
#include "conlib/keys.h"
#include "conlib/runtime.h"
#include "conlib/screen.h"
#include "conlib/terminal_map.h"

namespace conlib {

namespace term {

namespace ck = curses_key;
static_assert(ck::Down == KEY_DOWN && ck::Up == KEY_UP && ck::Left == KEY_LEFT && ck::Right == KEY_RIGHT &&
              ck::Home == KEY_HOME && ck::Backspace == KEY_BACKSPACE && ck::F0 == KEY_F0 &&
              ck::Dc == KEY_DC && ck::Ic == KEY_IC && ck::NPage == KEY_NPAGE && ck::PPage == KEY_PPAGE &&
              ck::Enter == KEY_ENTER && ck::A1 == KEY_A1 && ck::A3 == KEY_A3 && ck::B2 == KEY_B2 &&
              ck::C1 == KEY_C1 && ck::C3 == KEY_C3 && ck::BTab == KEY_BTAB && ck::End == KEY_END &&
              ck::Find == KEY_FIND && ck::Select == KEY_SELECT && ck::Resize == KEY_RESIZE &&
              ck::Max == KEY_MAX);
static_assert(ownKeyBase > KEY_MAX + 1000 && ownKeyBase + 512 < 0x10000,
              "own key codes must fit curses' 16-bit key table above its own codes");

namespace {

struct CodeScan {
    int code;
    int scan;
};

// Keys every terminal reports the same way.
constexpr CodeScan commonCodes[] = {
    {ck::Up, scan::Up},     {ck::Down, scan::Down}, {ck::Left, scan::Left},  {ck::Right, scan::Right},
    {ck::Home, scan::Home}, {ck::End, scan::End},   {ck::PPage, scan::PgUp}, {ck::NPage, scan::PgDn},
    {ck::Ic, scan::Ins},    {ck::Dc, scan::Del},    {ck::A1, scan::Home},    {ck::A3, scan::PgUp},
    {ck::C1, scan::End},    {ck::C3, scan::PgDn},   {ck::Find, scan::Home},  {ck::Select, scan::End},
    {ck::BTab, 15},  // Shift-Tab
};

// A run of the terminal's function keys: function(first) .. function(first + count - 1) give scan codes
// from firstScan on.
struct FunctionRun {
    int first;
    int count;
    int firstScan;
};

// xterm numbering: F13..F24 are the shifted keys, F25..F36 the control keys, F49..F60 Alt.
constexpr FunctionRun xtermFunctions[] = {
    {1, 10, scan::F1},       // F1..F10
    {11, 2, 133},            // F11, F12
    {13, 8, scan::ShiftF1},  // Shift-F1..F8
    {21, 2, 92},             // Shift-F9, F10
    {23, 2, 135},            // Shift-F11, F12
    {25, 10, 94},            // Ctrl-F1..F10
    {35, 2, 137},            // Ctrl-F11, F12
    {49, 10, 104},           // Alt-F1..F10
    {59, 2, 139},            // Alt-F11, F12
};

// The Linux console's keymap sends the shifted F1..F10 as its F11..F20.
constexpr FunctionRun linuxFunctions[] = {
    {1, 10, scan::F1},       // F1..F10
    {11, 8, scan::ShiftF1},  // Shift-F1..F8
    {19, 2, 92},             // Shift-F9, F10
};

constexpr KeySequence ownSequences[] = {
    {"\033OP", scan::F1},
    {"\033OQ", scan::F1 + 1},
    {"\033OR", scan::F1 + 2},
    {"\033OS", scan::F1 + 3},
    {"\033[15~", scan::F1 + 4},
    {"\033[17~", scan::F1 + 5},
    {"\033[18~", scan::F1 + 6},
    {"\033[19~", scan::F1 + 7},
    {"\033[20~", scan::F1 + 8},
    {"\033[21~", scan::F1 + 9},
    {"\033[1;2P", scan::ShiftF1},
    {"\033[1;2Q", scan::ShiftF1 + 1},
    {"\033[1;2R", scan::ShiftF1 + 2},
    {"\033[1;2S", scan::ShiftF1 + 3},
    {"\033[15;2~", scan::ShiftF1 + 4},
    {"\033[17;2~", scan::ShiftF1 + 5},
    {"\033[18;2~", scan::ShiftF1 + 6},
    {"\033[19;2~", scan::ShiftF1 + 7},
    {"\033[A", scan::Up},
    {"\033[B", scan::Down},
    {"\033[C", scan::Right},
    {"\033[D", scan::Left},
    {"\033OA", scan::Up},
    {"\033OB", scan::Down},
    {"\033OC", scan::Right},
    {"\033OD", scan::Left},
    {"\033[H", scan::Home},
    {"\033[F", scan::End},
    {"\033OH", scan::Home},
    {"\033OF", scan::End},
    {"\033[1~", scan::Home},
    {"\033[4~", scan::End},
    {"\033[7~", scan::Home},
    {"\033[8~", scan::End},
    {"\033[2~", scan::Ins},
    {"\033[3~", scan::Del},
    {"\033[5~", scan::PgUp},
    {"\033[6~", scan::PgDn},
    {"\033[1;5H", scan::CtrlHome},
    {"\033[1;5F", scan::CtrlEnd},
    {"\033[1;5D", scan::CtrlLeft},
    {"\033[1;5C", scan::CtrlRight},
    {"\033[Z", 15},  // Shift-Tab
    // The keypad in application mode (smkx of xterm switches it on).
    {"\033OM", 0, '\r'},
    {"\033Op", 0, '0'},
    {"\033Oq", 0, '1'},
    {"\033Or", 0, '2'},
    {"\033Os", 0, '3'},
    {"\033Ot", 0, '4'},
    {"\033Ou", 0, '5'},
    {"\033Ov", 0, '6'},
    {"\033Ow", 0, '7'},
    {"\033Ox", 0, '8'},
    {"\033Oy", 0, '9'},
    {"\033On", 0, '.'},
    {"\033Ok", 0, '+'},
    {"\033Om", 0, '-'},
    {"\033Oj", 0, '*'},
    {"\033Oo", 0, '/'},
    {"\033Ol", 0, ','},
};

// Text-mode colour 0..7 to the terminal's colour number.
constexpr int ansiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

KeyProfile keyProfileFor(std::string_view termName) {
    return termName.starts_with("linux") ? KeyProfile::LinuxConsole : KeyProfile::Xterm;
}

std::string keyValueOfCode(int code, KeyProfile profile) {
    if (code == ck::Enter) return "\r";
    if (code == ck::Backspace) return "\b";
    if (code >= ownKeyBase && code < ownKeyBase + 256) return extendedKey(code - ownKeyBase);
    if (code >= ownKeyBase + 256 && code < ownKeyBase + 512)
        return std::string(1, static_cast<char>(code - ownKeyBase - 256));
    for (const CodeScan& c : commonCodes)
        if (c.code == code) return extendedKey(c.scan);
    std::span<const FunctionRun> runs = profile == KeyProfile::LinuxConsole
                                            ? std::span<const FunctionRun>(linuxFunctions)
                                            : std::span<const FunctionRun>(xtermFunctions);
    for (const FunctionRun& r : runs) {
        int n = code - ck::F0;
        if (n >= r.first && n < r.first + r.count) return extendedKey(r.firstScan + n - r.first);
    }
    return "";
}

std::string keyValueOfChar(char32_t ch) {
    if (ch == 0) return "";
    if (ch == 127) return "\b";
    if (ch < 128) return std::string(1, static_cast<char>(ch));
    int b = unicodeToCp437(ch);
    return std::string(1, b < 0 ? '?' : static_cast<char>(b));
}

std::span<const KeySequence> registeredSequences() { return ownSequences; }

int ownKeyCode(const KeySequence& k) {
    return k.scanCode != 0 ? ownKeyBase + k.scanCode
                           : ownKeyBase + 256 + static_cast<unsigned char>(k.character);
}

SequenceState sequenceState(std::u32string_view afterEsc) {
    if (afterEsc.empty()) return SequenceState::Partial;
    auto in = [](char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; };
    char32_t kind = afterEsc[0];
    if (kind != U'[' && kind != U'O') return SequenceState::NotASequence;
    std::size_t i = 1;
    while (i < afterEsc.size() && in(afterEsc[i], 0x30, 0x3F)) ++i;  // parameters
    if (kind == U'[')
        while (i < afterEsc.size() && in(afterEsc[i], 0x20, 0x2F)) ++i;  // intermediates
    if (i == afterEsc.size()) return SequenceState::Partial;
    if (in(afterEsc[i], 0x40, 0x7E) && i + 1 == afterEsc.size()) return SequenceState::Complete;
    return SequenceState::NotASequence;
}

ColourMode colourModeFor(int colors, int pairs) {
    if (colors >= 16 && pairs >= pairsUsed(ColourMode::Sixteen)) return ColourMode::Sixteen;
    if (colors >= 8 && pairs >= pairsUsed(ColourMode::Eight)) return ColourMode::Eight;
    return ColourMode::Mono;
}

int terminalColour(int dosColour) {
    int c = dosColour & 15;
    return (c & 8) + ansiOfDos[c & 7];
}

CellLook lookOf(int fg, int bg, ColourMode mode) {
    int f = fg & 15;
    int b = bg & 7;
    CellLook look;
    look.blink = (fg & 16) != 0;
    switch (mode) {
    case ColourMode::Sixteen:
        look.pair = 1 + f + b * 16;
        break;
    case ColourMode::Eight:
        // 64 combinations in the 64 pairs of a `screen` terminal: white on black is pair 0 (set
        // to exactly that at start), so black on black moves into pair 7, its natural slot.
        look.pair = (f & 7) + b * 8;
        if (look.pair == 7)
            look.pair = 0;
        else if (look.pair == 0)
            look.pair = 7;
        look.bold = (f & 8) != 0;
        break;
    case ColourMode::Mono:
        look.bold = (f & 8) != 0;
        look.reverse = b != 0;
        look.blank = f == b;  // the same colour on itself cannot be seen
        break;
    }
    return look;
}

int pairsUsed(ColourMode mode) {
    switch (mode) {
    case ColourMode::Sixteen:
        return 1 + 16 * 8;
    case ColourMode::Eight:
        return 8 * 8;
    case ColourMode::Mono:
        break;
    }
    return 1;
}

std::pair<int, int> pairColours(int pair, ColourMode mode) {
    if (pair <= 0 || pair >= pairsUsed(mode)) return {terminalColour(7), terminalColour(0)};
    if (mode == ColourMode::Sixteen)
        return {terminalColour((pair - 1) % 16), terminalColour((pair - 1) / 16)};
    if (pair == 7) return {terminalColour(0), terminalColour(0)};
    return {terminalColour(pair % 8), terminalColour(pair / 8)};
}

char32_t glyphOf(std::uint8_t byte) { return byte == 0 ? U' ' : cp437Glyphs[byte]; }

bool bigEnough(int cols, int rows) { return cols >= screenCols && rows >= screenRows; }

std::string tooSmallMessage(int cols, int rows) {
    std::string text = "Please enlarge the terminal to 80x25 (now " + std::to_string(cols) + "x" +
                       std::to_string(rows) + ")";
    auto width = static_cast<std::size_t>(std::max(cols, 0));
    if (text.size() > width) text.resize(width);
    return text;
}

bool SizeGate::resized(int cols, int rows) {
    const bool was = tooSmall;
    tooSmall = !bigEnough(cols, rows);
    return was && !tooSmall;
}

std::vector<std::pair<int, int>> cellsToDraw(const Cells* shown, const Cells& now) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < screenRows; ++r)
        for (int c = 0; c < screenCols; ++c)
            if (!shown || (*shown)[r][c] != now[r][c]) out.emplace_back(r, c);
    return out;
}

}  // namespace term

namespace {

using namespace term;

// What the terminal shows and what it should show.
struct Terminal {
    SCREEN* screen = nullptr;
    ColourMode mode = ColourMode::Mono;
    KeyProfile profile = KeyProfile::Xterm;
    std::optional<Screen> model;  // the last screen presented
    Cells shown{};                // the cells drawn on the terminal
    bool shownValid = false;      // false: the terminal content is unknown, draw everything
    SizeGate size;                // whether the terminal shows the enlarge message instead
    int cursorState = -1;         // the last curs_set value, -1 unknown
    std::uint64_t drawnVersion = 0;
    int drawnRow = 0, drawnCol = 0;
    bool drawnCursor = false;
};

std::optional<Terminal> tty;

// ---- Signals ---------------------------------------------------------------------------------
// A first signal that ends the program only sets the flag, so the program ends the ordinary way
// (files closed, terminal restored). A second one while the first is still pending means the
// program is stuck: restore the terminal from the handler and leave at once. A fault (a bad
// address, an abort) cannot wait for that: the terminal is restored in the handler and the
// signal then ends the program as it would have. SIGPIPE and SIGXFSZ are ignored by the
// runtime (a refused write is an error the program reports), so they end nothing.

constexpr int endingSignals[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Every signal handled while the terminal is open, the real-time ones included (found at run
// time), and the actions in force before.
struct HandledSignal {
    int sig;
    struct sigaction previous;
};
HandledSignal handled[std::size(endingSignals) + std::size(faultSignals) + 64];
std::size_t handledCount = 0;

volatile std::sig_atomic_t pendingSignal = 0;
int ttyFd = STDOUT_FILENO;
termios savedModes{};
bool haveSavedModes = false;
char resetSequence[512];
std::size_t resetLength = 0;

// Gives the terminal back from inside a handler: only async-signal-safe calls.
void restoreFromHandler() {
    if (haveSavedModes) tcsetattr(ttyFd, TCSANOW, &savedModes);
    std::size_t done = 0;
    while (done < resetLength) {
        ssize_t n = write(ttyFd, resetSequence + done, resetLength - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

void onSignal(int sig) {
    if (pendingSignal != 0) {
        restoreFromHandler();
        _exit(128 + sig);
    }
    pendingSignal = sig;
}

void onFault(int sig) {
    const int saved = errno;
    restoreFromHandler();
    // The handler was reset on entry (SA_RESETHAND): raised again, the signal is delivered as
    // soon as this returns, with its own action (a core dump where one is wanted).
    raise(sig);
    errno = saved;
}

// Whether tigetstr found the string capability: it answers null for one the terminal lacks
// and (char*)-1 for a name that is no string capability.
bool hasCapability(const char* cap) {
    return cap != nullptr && cap != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// Appends a terminfo string (without its padding delays) to the reset sequence, or the
// fallback when the terminal has no such capability.
void addReset(const char* capName, const char* fallback) {
    char* cap = tigetstr(capName);
    const char* s = hasCapability(cap) ? cap : fallback;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close) {
                p = close;
                continue;
            }
        }
        if (resetLength + 1 < sizeof resetSequence) resetSequence[resetLength++] = *p;
    }
}

// The actions in force before the terminal was opened (curses puts its own handlers in place
// while starting, which must not outlive it).
void savePreviousActions() {
    handledCount = 0;
    auto add = [](int sig) {
        if (handledCount == std::size(handled)) return;
        HandledSignal& h = handled[handledCount++];
        h.sig = sig;
        sigaction(sig, nullptr, &h.previous);
    };
    for (int sig : endingSignals) add(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) add(sig);
    for (int sig : faultSignals) add(sig);
}

bool isFault(int sig) {
    return std::find(std::begin(faultSignals), std::end(faultSignals), sig) != std::end(faultSignals);
}

void installSignals() {
    pendingSignal = 0;
    resetLength = 0;
    addReset("sgr0", "\033[0m");
    addReset("cnorm", "\033[?25h");
    addReset("rmkx", "");
    // Without an alternate screen the program's screen stays: start the shell on a new line.
    addReset("rmcup", "\r\n");
    for (std::size_t k = 0; k < handledCount; ++k) {
        const int sig = handled[k].sig;
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        if (isFault(sig)) {
            sa.sa_handler = onFault;
            sa.sa_flags = SA_RESETHAND;
        } else {
            sa.sa_handler = onSignal;
            sa.sa_flags = 0;  // no restart: a waiting read returns and notices the flag
        }
        sigaction(sig, &sa, nullptr);
    }
}

void restoreSignals() {
    for (std::size_t k = 0; k < handledCount; ++k) sigaction(handled[k].sig, &handled[k].previous, nullptr);
}

// Whether the keyboard input has ended (the terminal hung up, or input is not a terminal and is
// used up): readable, yet nothing to read.
bool inputEnded() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    int waiting = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0) return waiting == 0;
    return !isatty(STDIN_FILENO);  // a file or /dev/null that cannot count its bytes
}

void throwIfSignalled() {
    if (pendingSignal != 0) throw ProgramEnd{EndReason::Signal, ""};
}

// ---- Drawing ---------------------------------------------------------------------------------

void setCursor(int state) {
    if (tty->cursorState == state) return;
    curs_set(state);
    tty->cursorState = state;
}

void drawCell(int r, int c, const Cell& cell) {
    CellLook look = lookOf(cell.fg, cell.bg, tty->mode);
    wchar_t text[2] = {look.blank ? L' ' : static_cast<wchar_t>(glyphOf(cell.ch)), L'\0'};
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.blink) attrs |= A_BLINK;
    if (look.reverse) attrs |= A_REVERSE;
    // Normal text goes in pair 0 (set to white on black at start): curses ends every refresh
    // back in pair 0, so text drawn in it needs no colour sequence before or after it.
    int pair = look.pair;
    if (tty->mode == ColourMode::Sixteen && pair == lookOf(7, 0, ColourMode::Sixteen).pair) pair = 0;
    cchar_t cc;
    setcchar(&cc, text, attrs, static_cast<short>(pair), nullptr);
    // Writes in place without moving on, so the bottom-right cell cannot scroll the terminal.
    mvwadd_wchnstr(stdscr, r, c, &cc, 1);
}

void showTooSmall() {
    werase(stdscr);
    std::string text = tooSmallMessage(COLS, LINES);
    mvwaddnstr(stdscr, 0, 0, text.c_str(), static_cast<int>(text.size()));
    setCursor(0);
    wrefresh(stdscr);
}

// Brings the terminal up to the model: only the cells that changed since the last drawing.
void drawModel() {
    const Screen& s = *tty->model;
    for (auto [r, c] : cellsToDraw(tty->shownValid ? &tty->shown : nullptr, s.cells))
        drawCell(r, c, s.cells[r][c]);
    tty->shown = s.cells;
    tty->shownValid = true;
    wmove(stdscr, std::clamp(s.row, 1, screenRows) - 1, std::clamp(s.col, 1, screenCols) - 1);
    setCursor(s.cursorVisible ? 1 : 0);
    wrefresh(stdscr);
    tty->drawnVersion = s.version;
    tty->drawnRow = s.row;
    tty->drawnCol = s.col;
    tty->drawnCursor = s.cursorVisible;
}

// After a resize the terminal's content is unknown: the message or a complete redraw.
void redrawAll() {
    if (tty->size.resized(COLS, LINES)) flushinp();
    tty->shownValid = false;
    clearok(curscr, TRUE);
    if (tty->size.tooSmall) {
        showTooSmall();
        return;
    }
    werase(stdscr);
    if (tty->model)
        drawModel();
    else
        wrefresh(stdscr);
}

void present(const Screen& s) {
    if (!tty) return;
    if (tty->model && tty->shownValid && s.version == tty->drawnVersion && s.row == tty->drawnRow &&
        s.col == tty->drawnCol && s.cursorVisible == tty->drawnCursor)
        return;
    tty->model = s;
    if (tty->size.passes()) drawModel();
}

// ---- Keys ------------------------------------------------------------------------------------

// After a lone ESC from curses: reads on while the following characters form an escape
// sequence curses did not know, and drops it (true). Anything else is put back unread (false),
// so Esc followed by ordinary keys arrives as it was typed.
bool dropUnknownSequence() {
    struct Item {
        bool isCode;
        wint_t value;
    };
    std::vector<Item> taken;
    std::u32string chars;
    bool dropped = false;
    for (;;) {
        SequenceState state = sequenceState(chars);
        if (state == SequenceState::Complete) {
            dropped = true;
            break;
        }
        if (state == SequenceState::NotASequence || chars.size() > 32) break;
        // curses has already waited its escape delay for the first one; the rest of a
        // sequence follows at once.
        wtimeout(stdscr, chars.empty() ? 0 : 25);
        wint_t wc = 0;
        int got = wget_wch(stdscr, &wc);
        if (got == ERR) break;
        taken.push_back({got == KEY_CODE_YES, wc});
        if (got == KEY_CODE_YES) break;
        chars.push_back(static_cast<char32_t>(wc));
    }
    if (dropped) return true;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (it->isCode)
            ungetch(static_cast<int>(it->value));
        else
            unget_wch(static_cast<wchar_t>(it->value));
    }
    return false;
}

std::string readKey(int waitMs) {
    throwIfSignalled();
    if (!tty) return "";
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A pass that polls between records would otherwise make system calls per record; the
    // terminal is looked at once a millisecond at most, so a key typed is still seen at once.
    static Clock::time_point lastEmptyPoll;
    if (waitMs == 0 && start - lastEmptyPoll < std::chrono::milliseconds(1)) return "";
    auto remaining = [&]() -> long long {
        if (waitMs < 0) return 1;
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        return waitMs - spent.count();
    };
    for (;;) {
        // Short slices, so a signal's flag is seen soon even while waiting for a key.
        int slice = waitMs < 0 ? 100 : static_cast<int>(std::clamp(remaining(), 0LL, 100LL));
        wtimeout(stdscr, slice);
        wint_t wc = 0;
        int got = wget_wch(stdscr, &wc);
        throwIfSignalled();
        if (got == KEY_CODE_YES) {
            if (wc == KEY_RESIZE)
                redrawAll();
            else if (!tty->size.passes())
                continue;
            else if (std::string key = keyValueOfCode(static_cast<int>(wc), tty->profile); !key.empty())
                return key;
        } else if (got == OK) {
            if (!tty->size.passes()) continue;
            if (wc == 27 && dropUnknownSequence()) continue;
            if (std::string key = keyValueOfChar(static_cast<char32_t>(wc)); !key.empty()) return key;
        } else if (inputEnded()) {
            // No key can come any more; end as on a hang-up rather than spin.
            pendingSignal = SIGHUP;
            throwIfSignalled();
        } else if (remaining() <= 0) {
            if (waitMs == 0) lastEmptyPoll = Clock::now();
            return "";
        }
        // An ignored key, a resize or an interrupted wait: go on within the time left.
    }
}

// ncursesw needs a UTF-8 character type to draw the glyphs; a terminal without a locale set
// (LANG empty, as under many service managers) is taken to be UTF-8. Only LC_CTYPE is set:
// number formatting and parsing elsewhere must keep the "C" decimal point.
void chooseCharacterLocale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name)) return;
}

void setUpColours() {
    if (!has_colors()) return;
    start_color();
    // Pair 0 is white on black, not whatever the terminal's default colours are.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    tty->mode = colourModeFor(COLORS, COLOR_PAIRS);
    for (int p = 1; p < pairsUsed(tty->mode); ++p) {
        auto [fg, bg] = pairColours(p, tty->mode);
        init_pair(static_cast<short>(p), static_cast<short>(fg), static_cast<short>(bg));
    }
}

}  // namespace

Backend openTerminal() {
    if (!tty) {
        chooseCharacterLocale();
        ttyFd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
        haveSavedModes = tcgetattr(ttyFd, &savedModes) == 0;
        savePreviousActions();
        SCREEN* screen = newterm(nullptr, stdout, stdin);
        // A terminal that cannot place the cursor (TERM=dumb) cannot show the screen.
        char* cup = screen ? tigetstr("cup") : nullptr;
        if (!screen || !hasCapability(cup)) {
            if (screen) {
                endwin();
                delscreen(screen);
            }
            const char* name = std::getenv("TERM");
            throw std::runtime_error(std::string("cannot use the terminal (TERM=") + (name ? name : "") +
                                     ")");
        }
        tty.emplace();
        tty->screen = screen;
        set_term(screen);
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        meta(stdscr, TRUE);
        scrollok(stdscr, FALSE);
        leaveok(stdscr, FALSE);
        set_escdelay(25);  // Esc alone arrives at once, not after a second
        setUpColours();
        tty->profile = keyProfileFor(termname());
        for (const KeySequence& k : registeredSequences())
            define_key(std::string(k.sequence).c_str(), ownKeyCode(k));
        setCursor(0);
        installSignals();
        redrawAll();
    }
    Backend b;
    b.present = [](const Screen& s) { present(s); };
    b.readKey = [](int waitMs) { return readKey(waitMs); };
    b.beep = [] {
        if (tty) ::beep();
    };
    return b;
}

void closeTerminal() {
    if (!tty) return;
    curs_set(1);
    wattrset(stdscr, A_NORMAL);
    endwin();
    delscreen(tty->screen);
    tty.reset();
    restoreSignals();
}

bool keyboardIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool screenIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool terminalSignalled() { return pendingSignal != 0; }

int terminalSignal() { return pendingSignal; }

}  // namespace conlib
