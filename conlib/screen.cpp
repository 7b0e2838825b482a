#include "conlib/screen.h"

#include <algorithm>

#include "conlib/cp437.h"

namespace conlib {

namespace {
Cell blankCell(int bg) { return Cell{' ', 7, static_cast<std::uint8_t>(bg)}; }
}  // namespace

void Screen::clear() {
    for (auto& r : cells) r.fill(blankCell(bg));
    row = 1;
    col = 1;
    ++version;
}

void Screen::scrollUp() {
    std::move(cells.begin() + 1, cells.begin() + 24, cells.begin());
    cells[23].fill(blankCell(bg));
    ++version;
}

void Screen::lineEnd() {
    if (row >= 24) {
        scrollUp();
        row = 24;
    } else {
        ++row;
    }
    col = 1;
    ++version;
}

void Screen::put(int r, int c, std::uint8_t byte) {
    cells[r - 1][c - 1] = Cell{byte, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
    ++version;
}

void Screen::blankRow(int r) {
    cells[r - 1].fill(Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
    ++version;
}

bool Screen::writeChar(std::uint8_t byte) {
    switch (byte) {
    case 7:
        return true;
    case 10:
    case 13:
        lineEnd();
        return false;
    case 12:
        clear();
        return false;
    case 8:
    case 29:
        if (col > 1) --col;
        ++version;
        return false;
    case 28:
        if (col < screenCols) ++col;
        ++version;
        return false;
    case 9:
        do {
            writeChar(' ');
        } while ((col - 1) % 8 != 0);
        return false;
    default:
        break;
    }
    put(row, col, byte);
    if (col == screenCols)
        lineEnd();
    else
        ++col;
    return false;
}

std::string Screen::rowBytes(int r) const {
    std::string out;
    for (const Cell& c : cells[r - 1]) out += static_cast<char>(c.ch);
    return out;
}

std::string Screen::rowText(int r) const {
    std::string bytes = rowBytes(r);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return cp437ToUtf8(bytes);
}

}  // namespace conlib
