#include "conlib/runtime.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/printer.h"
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
    s.date = env("CONLIB_DATE");
    return s;
}

void startRuntime(Backend backend, const Settings& settings) {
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

int runOnTerminal(const std::function<void()>& program) {
    Settings s = settingsFromEnvironment();
    std::string lastWords;
    int status = 0;
    try {
        startRuntime(openTerminal(), s);
        program();
        if (handlingError()) raiseError(19, std::source_location::current());
    } catch (const ProgramEnd& end) {
        lastWords = end.message;
        status = end.reason == EndReason::Exit ? 0 : 1;
        if (end.reason == EndReason::Signal && terminalSignal() != 0) status = 128 + terminalSignal();
    } catch (const ResumeAt& r) {
        lastWords = "no place to resume at (" + std::to_string(r.place) + ")";
        status = 1;
    } catch (const std::exception& e) {
        lastWords = e.what();
        status = 1;
    }
    closeTerminal();
    stopRuntime();
    if (!lastWords.empty()) std::fprintf(stderr, "%s\n", lastWords.c_str());
    return status;
}

}  // namespace conlib
