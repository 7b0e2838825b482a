#include "conlib/line_editor.h"

#include <algorithm>

#include "conlib/console.h"
#include "conlib/keys.h"
#include "conlib/runtime.h"

namespace conlib::detail {

namespace {

constexpr char keyEnter = 13, keyEsc = 27, keyBackspace = 8, keyTab = 9, keyCtrlC = 3;

bool printable(unsigned char c) { return (c >= 32 && c != 127); }

}  // namespace

EditResult LineEditor::typeText(const std::string& text) {
    if (insertMode || cursor == answer.size()) {
        if (answer.size() + text.size() > maxAnswer) return EditResult::Refused;
        answer.insert(cursor, text);
    } else {
        // Overwriting: only what runs past the end lengthens the answer.
        std::size_t over = std::min(text.size(), answer.size() - cursor);
        if (answer.size() + (text.size() - over) > maxAnswer) return EditResult::Refused;
        answer.replace(cursor, over, text);
    }
    cursor += text.size();
    return EditResult::Continue;
}

EditResult LineEditor::feed(const std::string& key) {
    if (key.empty()) return EditResult::Continue;

    if (key.size() == 2 && key[0] == '\0') {
        switch (static_cast<unsigned char>(key[1])) {
        case scan::Left:
            if (cursor > 0) --cursor;
            insertMode = false;
            return EditResult::Continue;
        case scan::Right:
            if (cursor < answer.size()) ++cursor;
            insertMode = false;
            return EditResult::Continue;
        case scan::End:
            cursor = answer.size();
            insertMode = false;
            return EditResult::Continue;
        case scan::CtrlEnd:
            answer.erase(cursor);
            insertMode = false;
            return EditResult::Continue;
        case scan::Ins:
            insertMode = !insertMode;
            return EditResult::Continue;
        case scan::Del:
            if (cursor < answer.size()) answer.erase(cursor, 1);
            return EditResult::Continue;
        default:
            // Up, Down, Home, Ctrl-Home, function keys without a text and the rest.
            return EditResult::Refused;
        }
    }
    if (key.size() != 1) return EditResult::Refused;

    auto c = static_cast<unsigned char>(key[0]);
    switch (c) {
    case keyEnter:
        return EditResult::Done;
    case keyCtrlC:
        return EditResult::Break;
    case keyEsc:
        answer.clear();
        cursor = 0;
        insertMode = false;
        return EditResult::Continue;
    case keyBackspace:
        if (cursor > 0) {
            answer.erase(cursor - 1, 1);
            --cursor;
        }
        return EditResult::Continue;
    case keyTab: {
        // Tab stops at screen columns 9, 17, ...; a row of 80 holds whole stops, so wrapping
        // does not change where they fall.
        std::size_t col = static_cast<std::size_t>(startCol) + cursor;
        std::size_t blanks = 8 - (col - 1) % 8;
        return typeText(std::string(blanks, ' '));
    }
    default:
        break;
    }
    if (!printable(c)) return EditResult::Refused;  // Ctrl-B, Ctrl-F, line feed, other controls
    return typeText(key);
}

namespace {

// Screen position of answer index i, given where the answer starts.
struct Pos {
    int row, col;
};
Pos positionOf(int startRow, int startCol, std::size_t i) {
    int offset = startCol - 1 + static_cast<int>(i);
    return Pos{startRow + offset / screenCols, offset % screenCols + 1};
}

// Makes the cursor show while the answer is typed and puts back what was there before,
// whichever way the input ends.
struct CursorShown {
    Screen& s;
    bool before;
    explicit CursorShown(Screen& scr) : s(scr), before(scr.cursorVisible) {
        s.cursorVisible = true;
        ++s.version;
    }
    ~CursorShown() {
        s.cursorVisible = before;
        ++s.version;
    }
    CursorShown(const CursorShown&) = delete;
    CursorShown& operator=(const CursorShown&) = delete;
};

// Draws the answer from its start, blanks what a longer earlier answer covered, and puts the
// cursor at the editor's cursor. Rows 1..24 scroll up when the answer reaches past row 24;
// an answer begun on row 25 (which never scrolls) is cut at the row's end.
void draw(Screen& s, int& startRow, int startCol, const LineEditor& ed, std::size_t& drawn) {
    if (startRow <= 24) {
        while (positionOf(startRow, startCol, ed.answer.size()).row > 24) {
            s.scrollUp();
            --startRow;
        }
    }
    std::size_t extent = std::max(drawn, ed.answer.size());
    for (std::size_t i = 0; i < extent; ++i) {
        Pos p = positionOf(startRow, startCol, i);
        if (p.row < 1 || p.row > screenRows) continue;
        if (startRow == screenRows && p.row != screenRows) continue;
        auto byte = i < ed.answer.size() ? static_cast<std::uint8_t>(ed.answer[i]) : std::uint8_t{' '};
        s.put(p.row, p.col, byte);
    }
    drawn = ed.answer.size();

    Pos c = positionOf(startRow, startCol, ed.cursor);
    if (startRow == screenRows && c.row != screenRows) c = Pos{screenRows, screenCols};
    s.row = std::clamp(c.row, 1, screenRows);
    s.col = c.col;
    ++s.version;
}

// Offers a refused key to spare; what it draws elsewhere leaves the cursor and the colours
// of the answer as they were.
bool takenBySpare(Screen& s, const SpareKeys& spare, const std::string& key) {
    if (!spare) return false;
    const int row = s.row, col = s.col, fg = s.fg, bg = s.bg;
    const bool visible = s.cursorVisible;
    const bool taken = spare(key);
    s.row = row;
    s.col = col;
    s.fg = fg;
    s.bg = bg;
    s.cursorVisible = visible;
    ++s.version;
    return taken;
}

}  // namespace

std::string editLine(const SpareKeys& spare) {
    Screen& s = mutableScreen();
    LineEditor ed;
    int startRow = s.row;
    int startCol = s.col;
    ed.startCol = startCol;
    std::size_t drawn = 0;
    CursorShown shown(s);

    for (;;) {
        const std::string key = waitKey();
        EditResult r = ed.feed(key);
        switch (r) {
        case EditResult::Continue:
            draw(s, startRow, startCol, ed, drawn);
            break;
        case EditResult::Refused:
            if (!takenBySpare(s, spare, key)) {
                beep();
                break;
            }
            // What the caller drew may stand where the answer does.
            draw(s, startRow, startCol, ed, drawn);
            break;
        case EditResult::Done:
            ed.cursor = ed.answer.size();
            draw(s, startRow, startCol, ed, drawn);
            return ed.answer;
        case EditResult::Break:
            ed.cursor = ed.answer.size();
            draw(s, startRow, startCol, ed, drawn);
            if (s.col != 1) printText("");
            printText("*Break*");
            throw ProgramEnd{EndReason::Break, "*Break*"};
        }
    }
}

}  // namespace conlib::detail
