// The run of one program: its settings, its back end, and how it ends.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "conlib/backend.h"

namespace conlib {

// How long a printer may take no byte before the statement fails with a time-out (24).
inline constexpr int defaultPrinterTimeoutMs = 5000;

// Platform settings, read from the CONLIB_* environment variables.
struct Settings {
    std::array<std::string, 4> driveDirs;  // directories standing for drives A..D ("" = start directory)
    std::string startDir;                  // the current drive: where the program was started
    std::string printer;                   // "" = LPT1.PRN in the start directory; "|cmd"; "none"; a path
    std::string printerStatus;             // file whose first word is the printer's status ("" = ready)
    int printerTimeoutMs = defaultPrinterTimeoutMs;  // how long the printer may take no byte
    std::string date;                                // mm-dd-yyyy the clock starts at ("" = today)
};

// The settings of this process's environment and working directory.
Settings settingsFromEnvironment();

// Why a program ended.
enum class EndReason { Exit, Break, Fatal, ScriptEnd, Signal };

// Thrown to end the program; caught only by the runner around the program.
struct ProgramEnd {
    EndReason reason;
    std::string message;  // the last words ("*Break*", "Device Timeout in line 12"), or ""
};

// Starts a fresh library state on a back end: screen cleared, no files, no handler, printer
// width 80 at position 0, the clock from settings.date. From then on a write that the system
// refuses (a file-size limit, a printer command that has gone) fails with an error the program
// reports, instead of a signal ending the process.
void startRuntime(Backend backend, const Settings& settings);
// Closes every file and the printer destination.
void stopRuntime();

// The settings the run was started with.
const Settings& settings();
// The back end in use.
Backend& backend();

// How many runs of a program may share a start directory.
enum class Runs { Any, OnePerStartDirectory };

// Runs program (named name, for what it says on standard error) on a real terminal with the
// environment's settings and returns the exit status. Without a terminal on standard input and
// on standard output, or with another run of it holding the start directory, it says so and
// returns 1 before any file is touched. The terminal is restored on every way out; last words
// go to standard error afterwards.
int runOnTerminal(std::string_view name, const std::function<void()>& program, Runs runs = Runs::Any);

// Runs a command of a program's command line with the environment's settings and no terminal
// (nothing is drawn, no key ever arrives), and returns the status the command returns. An error
// the command leaves to the library ends it: "<name>: " and the library's words on standard
// error, status 1.
int runCommand(std::string_view name, const std::function<int()>& command);
// The same with the settings given instead of the environment's (a test's directories).
int runCommand(std::string_view name, const Settings& settings, const std::function<int()>& command);

}  // namespace conlib
