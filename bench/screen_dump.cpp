// The screens a program shows, as its back end leaves them, for the minimal curses program to
// draw the same cells: bench_screendump PROGRAM FILE KEYS...
// PROGRAM is checkbook, form1099 or prnsetup, run with the settings of the environment (the
// CONLIB_* variables and the working directory), as on the terminal. Each KEYS is a key script
// typed from the start of a fresh run; the screen when the program waits for the next key is
// appended to FILE as "screen ROW COL VISIBLE", then 25 lines of 80 cells "glyph.fg.bg" (the
// glyph as a Unicode code point in hex, the colours as text-mode numbers).
#include <cstdio>
#include <functional>
#include <string>

#include "bench/batch_backend.h"
#include "checkbook/screens/main_menu.h"
#include "conlib/cp437.h"
#include "conlib/runtime.h"
#include "form1099/main_menu.h"
#include "prnsetup/main_screen.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_screendump checkbook|form1099|prnsetup FILE KEYS...\n");
        return 2;
    }
    const std::string program = argv[1];
    std::function<void()> run;
    if (program == "checkbook")
        run = checkbook::run;
    else if (program == "form1099")
        run = form1099::run;
    else if (program == "prnsetup")
        run = prnsetup::run;
    else
        return 2;
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    int status = 0;
    for (int k = 3; k < argc; ++k) {
        const bench::BatchRun r = bench::runBatch(argv[k], conlib::settingsFromEnvironment(), run, "");
        if (r.reason != conlib::EndReason::ScriptEnd || r.keysLeft != 0) {
            std::fprintf(stderr, "bench_screendump: keys \"%s\" did not end at a key wait\n", argv[k]);
            status = 1;
        }
        const conlib::Screen& s = r.screen;
        std::fprintf(out, "screen %d %d %d\n", s.row, s.col, s.cursorVisible ? 1 : 0);
        for (const auto& row : s.cells) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                // The glyph the terminal back end draws for the byte (a zero byte as a blank).
                const auto glyph = row[c].ch == 0 ? U' ' : conlib::cp437Glyphs[row[c].ch];
                std::fprintf(out, "%s%x.%d.%d", c ? " " : "", static_cast<unsigned>(glyph), row[c].fg,
                             row[c].bg);
            }
            std::fputc('\n', out);
        }
    }
    std::fclose(out);
    return status;
}
