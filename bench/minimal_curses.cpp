// The floor for the terminal figures: the least an ncursesw program does to show the screens
// that bench_screendump wrote (the same glyphs and colours, cell by cell): initscr, colour
// pairs as they are first needed, the cells, one refresh per screen, a key between screens, a
// key after the last one, endwin. bench_minimal_curses FILE
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <vector>

namespace {

constexpr int rows = 25, cols = 80;

struct Cell {
    unsigned glyph;
    int fg, bg;
};

struct Dump {
    int row = 1, col = 1, visible = 0;
    std::vector<Cell> cells;  // rows * cols
};

bool readDumps(const char* path, std::vector<Dump>& dumps) {
    std::FILE* in = std::fopen(path, "r");
    if (!in) return false;
    Dump d;
    while (std::fscanf(in, " screen %d %d %d", &d.row, &d.col, &d.visible) == 3) {
        d.cells.assign(rows * cols, Cell{});
        for (Cell& c : d.cells)
            if (std::fscanf(in, " %x.%d.%d", &c.glyph, &c.fg, &c.bg) != 3) {
                std::fclose(in);
                return false;
            }
        dumps.push_back(d);
    }
    std::fclose(in);
    return !dumps.empty();
}

// Text-mode colour to the terminal's: the same numbering the suite's back end uses.
int terminalColour(int dos) {
    constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return (dos & 8) + ansi[dos & 7];
}

short pairFor(int fg, int bg) {
    static short pairOf[16][8] = {};
    static short next = 1;
    short& p = pairOf[fg & 15][bg & 7];
    if (p == 0) {
        p = next++;
        int f = COLORS >= 16 ? terminalColour(fg & 15) : terminalColour(fg & 7);
        init_pair(p, static_cast<short>(f), static_cast<short>(terminalColour(bg & 7)));
    }
    return p;
}

void draw(const Dump& d) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Cell& cell = d.cells[static_cast<std::size_t>(r * cols + c)];
            wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), L'\0'};
            attr_t attrs = A_NORMAL;
            if (cell.fg & 16) attrs |= A_BLINK;
            if (COLORS < 16 && (cell.fg & 8)) attrs |= A_BOLD;
            cchar_t cc;
            setcchar(&cc, text, attrs, pairFor(cell.fg, cell.bg), nullptr);
            mvwadd_wchnstr(stdscr, r, c, &cc, 1);
        }
    wmove(stdscr, d.row - 1, d.col - 1);
    curs_set(d.visible);
    wrefresh(stdscr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Dump> dumps;
    if (argc != 2 || !readDumps(argv[1], dumps)) {
        std::fprintf(stderr, "usage: bench_minimal_curses SCREENFILE\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    for (const Dump& d : dumps) {
        draw(d);
        wgetch(stdscr);
    }
    endwin();
    return 0;
}
