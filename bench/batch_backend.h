// Running a program's real code without a terminal, for the whole-process measurements: the
// keys of a script are given only to reads that wait (as a user who waits for each prompt),
// polls between records see no key, and nothing is drawn.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conlib/runtime.h"
#include "conlib/screen.h"

namespace bench {

struct BatchRun {
    conlib::EndReason reason = conlib::EndReason::Exit;
    std::string message;  // last words of a program that ended itself
    std::size_t keysLeft = 0;
    conlib::Screen screen;  // the screen when the run ended
};

// Runs program with the keys (a key script) on a back end that draws nothing; the run ends
// when the program waits for a key and none is left (reason ScriptEnd), or, as Fatal, when it
// waits for a key with errorText on the screen (the program's report of an error, which the
// next keys of the script would otherwise answer as if nothing had happened).
BatchRun runBatch(std::string_view keys, const conlib::Settings& settings,
                  const std::function<void()>& program, std::string_view errorText);

// The settings of a batch run: every drive and the start directory are dir, the printer is
// printer ("" = dir/LPT1.PRN), the clock starts at 03-15-1991.
conlib::Settings batchSettings(const std::string& dir, const std::string& printer);

// The command line of a batch program: [--printer PATH] [--show] OPERAND...; false on an
// unknown option.
struct BatchOptions {
    std::string printer = "/dev/null";
    bool show = false;  // the final screen on standard error
    std::vector<std::string> operands;
};
bool parseBatchOptions(int argc, char** argv, BatchOptions& options);

// runBatch in dir with the options' printer, showing the final screen when asked; false (with
// the screen on standard error) when the run did not end at a key wait with every key used.
bool runPasses(std::string_view keys, const BatchOptions& options, const std::string& dir,
               const std::function<void()>& program, std::string_view errorText, BatchRun& run);

// The text of a screen row from column col on, blanks at both ends removed.
std::string rowTextFrom(const conlib::Screen& screen, int row, int col);

}  // namespace bench
