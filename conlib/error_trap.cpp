#include "conlib/error_trap.h"

#include <utility>

#include "conlib/console.h"
#include "conlib/runtime.h"

namespace conlib {

namespace {

struct Trap {
    ErrorHandler handler;
    int number = 0;
    int line = 0;
    bool handling = false;
};
Trap trap;

// Thrown by retryFailed back to the raiseError that called the handler.
struct RetryUnwind {};

// The library's own report: the message on a new line, " in line ", the line; then the end.
[[noreturn]] void fatal(int code, int line) {
    trap = Trap{};
    std::string words = errorMessage(code) + " in line " + std::to_string(line);
    if (screen().col != 1) printText("");
    printText(words);
    throw ProgramEnd{EndReason::Fatal, words};
}

}  // namespace

std::string errorMessage(int code) {
    const ErrorEntry* e = findError(code);
    return e ? std::string(e->message) : "Unprintable error";
}

void setErrorHandler(ErrorHandler handler) {
    if (!handler && trap.handling) fatal(trap.number, trap.line);
    trap.handler = std::move(handler);
}

int errorNumber() { return trap.handling ? trap.number : 0; }
int errorLine() { return trap.handling ? trap.line : 0; }
bool handlingError() { return trap.handling; }

void raiseError(int code, std::source_location loc) {
    int line = static_cast<int>(loc.line());
    if (!trap.handler || trap.handling) fatal(code, line);
    trap.number = code;
    trap.line = line;
    trap.handling = true;
    ErrorHandler handler = trap.handler;  // the handler may install another one
    try {
        handler();
    } catch (const RetryUnwind&) {
        trap.handling = false;
        return;
    } catch (const ResumeAt&) {
        trap.handling = false;
        throw;
    }
    fatal(err::NoResume, line);  // the handler ended without resuming
}

void resumeAt(int place, std::source_location loc) {
    while (!trap.handling) raiseError(err::ResumeWithoutError, loc);
    throw ResumeAt{place};
}

void retryFailed(std::source_location loc) {
    while (!trap.handling) raiseError(err::ResumeWithoutError, loc);
    throw RetryUnwind{};
}

void jumpTo(int place) { throw ResumeAt{place}; }

int errorOf(const std::function<void()>& op) {
    // A place no program uses: only this catch sees it.
    constexpr int errorTaken = -1;
    int taken = 0;
    setErrorHandler([&taken] {
        taken = errorNumber();
        resumeAt(errorTaken);
    });
    try {
        op();
    } catch (const ResumeAt& r) {
        if (r.place != errorTaken) {
            setErrorHandler(nullptr);
            throw;
        }
    }
    setErrorHandler(nullptr);
    return taken;
}

void resetErrorTrap() { trap = Trap{}; }

}  // namespace conlib
