// The console: every operation the programs use on the text screen and the keyboard.
// Rows and columns count from 1; only tabTo counts print positions from 0.
// Arguments out of range fail with error 5 through the error trap.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "conlib/screen.h"
#include "conlib/values.h"

namespace conlib {

using Loc = std::source_location;

// Prompted-input flags.
enum InputFlags : int { NoFlags = 0, NoQuestionMark = 1, StayOnLine = 2 };

// 80x25 text on page 0.
void setTextMode();
// Screen width 40 or 80 (the programs use 80); anything else is error 5.
void setScreenWidth(int width, Loc loc = Loc::current());
// Shows or hides the soft-key labels on row 25 (hiding blanks the row).
void setSoftKeyLine(bool shown);
// Fills every row with blanks in the current background; cursor to row 1, column 1.
void clearScreen();
// The colours the programs draw in, as the text mode numbers them.
namespace colour {
inline constexpr int black = 0;
inline constexpr int white = 7;         // normal text
inline constexpr int brightWhite = 15;  // headings, prompts and what is asked
inline constexpr int blink = 16;        // added to a foreground
inline constexpr int blinkingWhite = white + blink;
}  // namespace colour
// Colours for what is printed next: foreground 0..31 (16 = blink), background 0..7 (kept if absent).
void setColor(int fg, Loc loc = Loc::current());
void setColor(int fg, int bg, Loc loc = Loc::current());
// Cursor to row 1..25, column 1..80; visible 0 or 1. An absent argument keeps its value.
void placeCursor(std::optional<int> row, std::optional<int> col, std::optional<int> visible,
                 Loc loc = Loc::current());
inline void placeCursor(int row, int col, int visible, Loc loc = Loc::current()) {
    placeCursor(std::optional<int>(row), std::optional<int>(col), std::optional<int>(visible), loc);
}

// Prints text (CP437) at the cursor after the room check, then applies the separator.
void printText(std::string_view text, Sep sep = Sep::EndLine, Loc loc = Loc::current());
// Shows text at row, column with the cursor hidden, the cursor staying after it: the screens'
// fixed texts (no line end, which on rows 24 and 25 would scroll the screen).
void showAt(int row, int col, std::string_view text, Loc loc = Loc::current());
// Blanks all 80 cells of row 1..25 in the current colours. The cursor stays where it is and
// nothing scrolls, as printing into column 80 (which moves on to the next row) would.
void blankRow(int row, Loc loc = Loc::current());
// Prints numberText(value) and a blank, as printText.
void printNumber(float value, Sep sep = Sep::EndLine, Loc loc = Loc::current());
// Blanks until n characters stand before the cursor on its row (n counts from 0).
void tabTo(int n, Loc loc = Loc::current());

// A number as printed: " " or "-", up to 7 significant digits, exponent form when needed.
std::string numberText(float value);
// count copies of the character code (count 0..255 and code 0..255, else error 5).
std::string repeatChar(int count, int code, Loc loc = Loc::current());
// A frame's side: count copies of one box character, written as it looks ("─"_cp).
std::string boxRun(std::string_view glyph, int count, Loc loc = Loc::current());
// A short tone.
void beep();

// The next key value: "" when none waits, one character, or a zero byte and a scan code.
// Soft-key texts are delivered one character per call. Never waits.
std::string pollKey();
// Polls until a key arrives and returns it. The records written before are put on the disk
// first (a flush that fails is reported as the error of this call).
std::string waitKey(Loc loc = Loc::current());
// What F1..F10 deliver: n 1..10 (else error 5), at most 15 characters kept.
void setSoftKey(int n, std::string_view text, Loc loc = Loc::current());
// The soft-key text of F n.
std::string softKey(int n);

// Prompted input: prints the prompt (and "? " unless NoQuestionMark), reads a line with the
// line editor and assigns its comma-separated items to the targets; bad lines re-ask with
// "?Redo from start". An empty line assigns nothing.
void promptInput(std::string_view prompt, int flags, const Targets& targets, Loc loc = Loc::current());
inline void promptInput(std::string_view prompt, int flags, std::string& target, Loc loc = Loc::current()) {
    promptInput(prompt, flags, Targets{&target}, loc);
}
inline void promptInput(std::string_view prompt, int flags, float& target, Loc loc = Loc::current()) {
    promptInput(prompt, flags, Targets{&target}, loc);
}
inline void promptInput(std::string_view prompt, int flags, Cents& target, Loc loc = Loc::current()) {
    promptInput(prompt, flags, Targets{&target}, loc);
}
// Prompted input of a whole line, commas and blanks kept; an empty line leaves target.
void promptLine(std::string_view prompt, int flags, std::string& target, Loc loc = Loc::current());
// Offered each key the line editor refuses (PgUp, PgDn, ...) while a line is read: true when
// the caller took it (no beep). It may draw elsewhere on the screen; the cursor, its colours
// and the answer typed so far are put back afterwards.
using SpareKeys = std::function<bool(const std::string& key)>;
// promptLine, with the keys the editor refuses offered to spare first.
void promptLine(std::string_view prompt, int flags, std::string& target, const SpareKeys& spare,
                Loc loc = Loc::current());
// An answer with nothing in it: empty, or blanks only.
bool nothingTyped(std::string_view answer);
// The number a text begins with, blanks anywhere ignored ("3 BLUE" is 3, "12-25-86" is 12,
// "2.5D2" is 250); 0 when it begins with none; infinite when too large for a single.
float numericValue(std::string_view text);
// Reads text as prompted input reads an answer of one number ("$1,500.00" included): true with
// the value when it is one, false when it is not a number or too large for a single.
bool typedNumber(std::string_view text, float& value);

// Caps Lock forced on: letters typed arrive as capitals.
void setCapsLock(bool on);
bool capsLock();
// Caps Lock on unless it is on already, so letters typed arrive as capitals.
void forceCapsLock();

// A key pressed at a menu, and the number its digits make (0 when it has none).
struct MenuKey {
    std::string key;
    int choice = 0;
};
// The menus' key prompt: text in bright white at row 25, column 1, the cursor hidden; waits for
// a key and returns it, the colours normal white again.
MenuKey promptKey(std::string_view text);
// text preceded by half of (width - its length) blanks, none when it is wider.
std::string centerText(std::string_view text, int width = 80);

// The programs' clock as "mm-dd-yyyy".
std::string systemDate();
// Sets the programs' clock from "m-d-yy", "mm/dd/yyyy" and the like; error 5 when invalid.
void setSystemDate(std::string_view text, Loc loc = Loc::current());
// As setSystemDate, but the error number (0 when set) is returned instead of raised: for a
// program whose retried step must read a date typed again since the failure.
int setSystemDateRaw(std::string_view text);

// Closes every file and ends the program; the screen stays as it is.
[[noreturn]] void exitToSystem();

// The screen model (for back ends and tests).
const Screen& screen();
Screen& mutableScreen();
// Hands the screen to the back end now (done before every key read).
void presentScreen();

}  // namespace conlib
