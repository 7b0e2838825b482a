// Numbered errors and the one handler a program installs.
//
// A failing library operation hands its error number to the trap. With a handler installed (and
// no error being handled) the trap records the number and the failing line and calls the
// handler, which must leave by retryFailed (the operation runs again right there) or by
// resumeAt (the program's top-level loop continues at a place). Without a handler, or for an
// error inside the handler, the library reports "<message> in line <n>" and ends the program.
#pragma once

#include <functional>
#include <source_location>
#include <string>

#include "conlib/errors.h"

namespace conlib {

using ErrorHandler = std::function<void()>;

// The library's message for an error number ("Device Timeout"); "Unprintable error" if unknown.
std::string errorMessage(int code);

// Installs the handler; an empty one removes it. Removing it while an error is being handled
// hands that error to the library, which reports it and ends the program.
void setErrorHandler(ErrorHandler handler);

// Number of the error being handled, 0 when none.
int errorNumber();
// Line of the statement that failed.
int errorLine();
// Whether an error is being handled now.
bool handlingError();

// Thrown by resumeAt; only a program's top-level loop catches it.
struct ResumeAt {
    int place;
};

// Ends the handling and continues at place of the program (outside a handler:
// err::ResumeWithoutError).
[[noreturn]] void resumeAt(int place, std::source_location loc = std::source_location::current());
// Ends the handling and runs the failed operation again (outside a handler:
// err::ResumeWithoutError).
[[noreturn]] void retryFailed(std::source_location loc = std::source_location::current());
// Continues at place of the program from anywhere (a command's "back to the main menu").
[[noreturn]] void jumpTo(int place);

// Reports error code raised at loc. Returns only when the handler chose retryFailed; the caller
// then runs its operation again.
void raiseError(int code, std::source_location loc);

// Runs attempt() (which returns 0 or an error number) until it succeeds or the handler leaves.
// An operation named ...Raw is such an attempt on its own: the same work without the trap, its
// failure returned (an error number, or false) for the caller to handle.
template <class Attempt>
void trapped(std::source_location loc, Attempt&& attempt) {
    while (int code = attempt()) raiseError(code, loc);
}

// Runs op with a handler that takes the first error it raises and ends op there: that error's
// number, or 0 when op raised none. For code that reports errors itself rather than through a
// program's handler (a command-line command); any handler installed before is removed.
int errorOf(const std::function<void()>& op);

// Resets the trap: no handler, nothing being handled (at program start).
void resetErrorTrap();

}  // namespace conlib
