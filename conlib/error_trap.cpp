#include "conlib/error_trap.h"

#include <array>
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

struct Message {
    int code;
    const char* text;
};
constexpr std::array<Message, 25> messages{{
    {5, "Illegal function call"},  {6, "Overflow"},           {7, "Out of memory"},
    {9, "Subscript out of range"}, {11, "Division by zero"},  {13, "Type mismatch"},
    {19, "No RESUME"},             {20, "RESUME without error"},
    {24, "Device Timeout"},        {25, "Device Fault"},      {27, "Out of Paper"},
    {50, "FIELD overflow"},        {52, "Bad file number"},   {53, "File not found"},
    {54, "Bad file mode"},         {55, "File already open"}, {57, "Device I/O Error"},
    {61, "Disk full"},             {62, "Input past end"},    {63, "Bad record number"},
    {64, "Bad file name"},         {67, "Too many files"},    {68, "Device Unavailable"},
    {70, "Disk Write Protect"},    {71, "Disk not Ready"},
}};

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
    if (code == 72) return "Disk Media Error";
    for (const Message& m : messages)
        if (m.code == code) return m.text;
    return "Unprintable error";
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
    fatal(19, line);  // the handler ended without resuming
}

void resumeAt(int place, std::source_location loc) {
    while (!trap.handling) raiseError(20, loc);
    throw ResumeAt{place};
}

void retryFailed(std::source_location loc) {
    while (!trap.handling) raiseError(20, loc);
    throw RetryUnwind{};
}

void jumpTo(int place) { throw ResumeAt{place}; }

void resetErrorTrap() { trap = Trap{}; }

}  // namespace conlib
