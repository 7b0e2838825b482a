// The 80x25 text screen as a model: a CP437 byte and colours per cell, the cursor, and the
// scrolling of rows 1 to 24. It knows nothing of terminals. Rows and columns count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace conlib {

inline constexpr int screenRows = 25;
inline constexpr int screenCols = 80;

// One character cell: foreground 0..15 (+16 blinking), background 0..7.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<std::array<Cell, screenCols>, screenRows> cells{};
    int row = 1;  // cursor row, 1..25
    int col = 1;  // cursor column, 1..80
    bool cursorVisible = false;
    int fg = 7;                 // colour of what is printed next (0..31)
    int bg = 0;                 // its background, also the fill of clearing and scrolling (0..7)
    std::uint64_t version = 0;  // bumped on every change, so a back end can skip idle redraws

    // Cell at row, column (counted from 1).
    const Cell& at(int r, int c) const { return cells[r - 1][c - 1]; }

    // Blanks every row in the current background; cursor to row 1, column 1.
    void clear();
    // Stores byte at the cursor in the current colours and moves on; passing column 80 ends
    // the line. Control bytes act as on the text screen (13/10 line end, 12 clear, 8/29 left,
    // 28 right, 9 tab); 7 is left to the caller (it returns true for the bell).
    bool writeChar(std::uint8_t byte);
    // Cursor to column 1 of the next row; on row 24 or 25 rows 1..24 scroll up instead.
    void lineEnd();
    // Rows 1..24 up by one; row 24 blank in the current background; row 25 never moves.
    void scrollUp();
    // Stores a byte at a cell without moving the cursor (used by the line editor's redraw).
    void put(int r, int c, std::uint8_t byte);
    // Blanks the 80 cells of row r in the current colours; the cursor stays and nothing scrolls.
    void blankRow(int r);

    // Row r as CP437 bytes (80 of them).
    std::string rowBytes(int r) const;
    // Row r as UTF-8, trailing blanks removed.
    std::string rowText(int r) const;
};

}  // namespace conlib
