// The pure parts of the terminal back end: which key value a terminal key gives, which colour
// pair and attributes a cell is drawn with, which glyph stands for a byte. Kept apart from
// curses so the tables can be tested without a terminal; only terminal.cpp includes curses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conlib/screen.h"

namespace conlib::term {

// The curses key codes the decoder knows, as plain numbers (terminal.cpp checks each one
// against the curses header).
namespace curses_key {
inline constexpr int Down = 0402, Up = 0403, Left = 0404, Right = 0405, Home = 0406, Backspace = 0407,
                     F0 = 0410, Dc = 0512, Ic = 0513, NPage = 0522, PPage = 0523, Enter = 0527, A1 = 0534,
                     A3 = 0535, B2 = 0536, C1 = 0537, C3 = 0540, BTab = 0541, End = 0550, Find = 0552,
                     Select = 0601, Resize = 0632, Max = 0777;
// Function key n (F1 = function(1)).
constexpr int function(int n) { return F0 + n; }
}  // namespace curses_key

// Key codes of the escape sequences this back end registers itself, so they decode the same
// whatever the terminfo entry calls them: the base plus the scan code of an extended key, or
// the base plus 256 plus a character. Far above the codes curses hands out for its own
// extended key names.
inline constexpr int ownKeyBase = 0x2000;

// How a terminal reports the shifted function keys.
enum class KeyProfile {
    Xterm,         // Shift-F1..F8 are the terminal's F13..F20 (xterm, tmux, screen)
    LinuxConsole,  // Shift-F1..F8 are its F11..F18
};

// The profile of a terminal type (the TERM name).
KeyProfile keyProfileFor(std::string_view termName);

// The key value of a curses key code (a function key, an arrow, ...), or "" for a key the
// library has no value for.
std::string keyValueOfCode(int code, KeyProfile profile);

// The key value of a typed character (a Unicode code point), or "" for none (NUL).
// Characters code page 437 lacks arrive as "?"; Delete (127) is Backspace.
std::string keyValueOfChar(char32_t ch);

// An escape sequence registered with curses, and the key it stands for: an extended key
// (scanCode), or a character (scanCode 0) such as a digit of the keypad in application mode.
struct KeySequence {
    std::string_view sequence;
    int scanCode;
    char character = 0;
};
// The sequences registered on every terminal: the xterm forms that tmux and xterm send but
// some terminfo entries (screen, linux) lack, such as Shift-F1 = ESC [1;2P.
std::span<const KeySequence> registeredSequences();
// The key code a registered sequence is given.
int ownKeyCode(const KeySequence& k);

// How far the characters after an ESC form an escape sequence. Curses hands over an ESC and
// the rest one by one when it does not know a sequence (say Ctrl-Shift-Up under `screen`);
// a whole one is dropped, so that no stray Esc and "[1;6A" reach the program.
enum class SequenceState {
    Partial,       // could still become a sequence
    Complete,      // a whole CSI (ESC [ parameters final) or SS3 (ESC O final) sequence
    NotASequence,  // an Esc followed by ordinary keys
};
SequenceState sequenceState(std::u32string_view afterEsc);

// How many colours the terminal offers, which decides how a cell's colours are drawn.
enum class ColourMode {
    Mono,     // no colours: bright as bold, a coloured background as reverse video
    Eight,    // 8 colours and at least 64 pairs: bright foregrounds as bold
    Sixteen,  // 16 or more colours and at least 129 pairs: bright colours 8..15
};

// The mode for a terminal with `colors` colours and `pairs` colour pairs (0, 0: no colour).
ColourMode colourModeFor(int colors, int pairs);

// The terminal colour number (ANSI order: 0 black, 1 red, 2 green, 3 yellow, 4 blue, ...) of a
// text-mode colour 0..15 (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white,
// 8..15 their bright forms, which become 8..15 of the terminal).
int terminalColour(int dosColour);

// How one cell is drawn.
struct CellLook {
    int pair = 0;       // colour pair
    bool bold = false;  // bright foreground where the terminal has only 8 colours
    bool blink = false;
    bool reverse = false;  // mono terminals: a coloured background
    bool blank = false;    // draw a blank instead of the glyph (invisible text without colour)
    bool operator==(const CellLook&) const = default;
};

// The look of a cell with foreground fg (0..15, +16 blinking) and background bg (0..7).
CellLook lookOf(int fg, int bg, ColourMode mode);

// Colour pairs 1..pairsUsed(mode)-1 are set up at start; pair 0 is white on black.
int pairsUsed(ColourMode mode);

// The terminal colours (foreground, background) of a colour pair.
std::pair<int, int> pairColours(int pair, ColourMode mode);

// The Unicode character a CP437 byte is drawn as: its glyph, bytes below 32 included (never a
// control character), byte 0 a blank.
char32_t glyphOf(std::uint8_t byte);

// The terminal needs 80 columns and 25 rows for the screen model.
bool bigEnough(int cols, int rows);
// The one line shown while the terminal is too small, cut to its width.
std::string tooSmallMessage(int cols, int rows);

// Whether the terminal shows the screen or the enlarge message, which takes no keys: a key read
// while the message shows is dropped, and so is every key typed but not yet read when the
// terminal becomes big enough (it was typed while the message showed), so that none reaches a
// screen its typist could not see.
struct SizeGate {
    bool tooSmall = false;
    // After a resize to cols x rows; true when the keys typed and not yet read are to be dropped.
    bool resized(int cols, int rows);
    // Whether a key read now reaches the program.
    bool passes() const { return !tooSmall; }
};

using Cells = decltype(Screen::cells);

// The cells (row, column counted from 0) where `now` differs from what the terminal shows;
// every cell when nothing is known to be shown (shown == nullptr).
std::vector<std::pair<int, int>> cellsToDraw(const Cells* shown, const Cells& now);

}  // namespace conlib::term
