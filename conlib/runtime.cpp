#include "conlib/runtime.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <tuple>
#include <utility>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/printer.h"
#include "conlib/run_lock.h"
#include "conlib/runtime_parts.h"
#include "conlib/terminal.h"

namespace conlib {

namespace {
Settings current;
Backend active;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

Settings settingsFromEnvironment() {
    Settings s;
    const char* names[4] = {"CONLIB_DRIVE_A", "CONLIB_DRIVE_B", "CONLIB_DRIVE_C", "CONLIB_DRIVE_D"};
    for (int d = 0; d < 4; ++d) s.driveDirs[d] = env(names[d]);
    char cwd[4096];
    s.startDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    s.printer = env("CONLIB_PRINTER");
    s.printerStatus = env("CONLIB_PRINTER_STATUS");
    s.printerTimeoutMs = detail::printerTimeoutMs(env("CONLIB_PRINTER_TIMEOUT"));
    s.date = env("CONLIB_DATE");
    return s;
}

void startRuntime(Backend backend, const Settings& settings) {
    // A write past the file-size limit, or to a printer command that has ended, must fail with
    // its error, so that the record files undo it and the program reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    closeAllFiles();
    detail::stopPrinter();
    current = settings;
    active = std::move(backend);
    resetErrorTrap();
    detail::resetConsole();
    detail::startClock(settings.date);
    detail::startPrinter(settings);
}

void stopRuntime() {
    closeAllFiles();
    detail::stopPrinter();
    resetErrorTrap();
}

const Settings& settings() { return current; }
Backend& backend() { return active; }

namespace {

// The exit status and last words of a run that ended by throwing what is being handled: the
// program's own end, a resume with no place to go, or a failure of the system; anything else
// goes on up.
std::pair<int, std::string> thrownEnd() {
    try {
        throw;
    } catch (const ProgramEnd& end) {
        int status = end.reason == EndReason::Exit ? 0 : 1;
        if (end.reason == EndReason::Signal && terminalSignal() != 0) status = 128 + terminalSignal();
        return {status, end.message};
    } catch (const ResumeAt& r) {
        return {1, "no place to resume at (" + std::to_string(r.place) + ")"};
    } catch (const std::exception& e) {
        return {1, e.what()};
    }
}

}  // namespace

int runOnTerminal(std::string_view name, const std::function<void()>& program, Runs runs) {
    const std::string who(name);
    if (!keyboardIsTerminal()) {
        std::fprintf(stderr, "%s: needs a terminal: standard input is not one\n", who.c_str());
        return 1;
    }
    // A screen drawn into a file or /dev/null is seen by no one, and keys typed to it would
    // change the user's data blind.
    if (!screenIsTerminal()) {
        std::fprintf(stderr, "%s: needs a terminal: standard output is not one\n", who.c_str());
        return 1;
    }
    Settings s = settingsFromEnvironment();
    if (runs == Runs::OnePerStartDirectory && holdRunLock(name, s.startDir) == RunLock::Busy) {
        std::fprintf(stderr, "%s: another %s is running in %s\n", who.c_str(), who.c_str(),
                     s.startDir.c_str());
        return 1;
    }
    std::string lastWords;
    int status = 0;
    try {
        startRuntime(openTerminal(), s);
        program();
        if (handlingError()) raiseError(err::NoResume, std::source_location::current());
    } catch (...) {
        std::tie(status, lastWords) = thrownEnd();
    }
    closeTerminal();
    stopRuntime();
    dropRunLock();
    if (!lastWords.empty()) std::fprintf(stderr, "%s\n", lastWords.c_str());
    return status;
}

int runCommand(std::string_view name, const std::function<int()>& command) {
    return runCommand(name, settingsFromEnvironment(), command);
}

int runCommand(std::string_view name, const Settings& settings, const std::function<int()>& command) {
    Backend none;
    none.present = [](const Screen&) {};
    // A command asks for no key; one that waits for a key would wait for ever.
    none.readKey = [](int waitMs) -> std::string {
        if (waitMs != 0) throw ProgramEnd{EndReason::Fatal, "waits for a key, but there is no terminal"};
        return "";
    };
    none.beep = [] {};
    int status = 0;
    std::string lastWords;
    try {
        startRuntime(std::move(none), settings);
        status = command();
    } catch (...) {
        std::tie(status, lastWords) = thrownEnd();
    }
    stopRuntime();
    if (!lastWords.empty())
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), lastWords.c_str());
    return status;
}

}  // namespace conlib
