// Prompted input: the prompt, the line editor, and the reading of the answer's items.
#include "conlib/console.h"
#include "conlib/items.h"
#include "conlib/line_editor.h"

namespace conlib {

namespace {

// The prompt (and "? "), then the answer; the line end unless the caller stays on the line.
std::string askOnce(std::string_view prompt, int flags, const Loc& loc, const SpareKeys& spare = {}) {
    printText(prompt, Sep::RunOn, loc);
    if ((flags & NoQuestionMark) == 0) printText("? ", Sep::RunOn, loc);
    std::string line = detail::editLine(spare);
    if ((flags & StayOnLine) == 0) printText("", Sep::EndLine, loc);
    return line;
}

// A message on a row of its own.
void printOwnLine(std::string_view text, const Loc& loc) {
    if (screen().col != 1) printText("", Sep::EndLine, loc);
    printText(text, Sep::EndLine, loc);
}

}  // namespace

void promptInput(std::string_view prompt, int flags, const Targets& targets, Loc loc) {
    for (;;) {
        std::string line = askOnce(prompt, flags, loc);
        if (line.empty()) return;  // every target keeps its value
        switch (detail::assignAnswer(line, targets)) {
        case detail::LineRead::Ok:
            return;
        case detail::LineRead::Overflow:
            printOwnLine("Overflow", loc);
            break;
        case detail::LineRead::Redo:
            break;
        }
        printOwnLine("?Redo from start", loc);
    }
}

void promptLine(std::string_view prompt, int flags, std::string& target, Loc loc) {
    promptLine(prompt, flags, target, SpareKeys{}, loc);
}

void promptLine(std::string_view prompt, int flags, std::string& target, const SpareKeys& spare, Loc loc) {
    std::string line = askOnce(prompt, flags, loc, spare);
    if (!line.empty()) target = line;
}

bool nothingTyped(std::string_view answer) { return answer.find_first_not_of(' ') == std::string_view::npos; }

bool typedNumber(std::string_view text, float& value) {
    return detail::assignAnswer(text, Targets{&value}) == detail::LineRead::Ok;
}

}  // namespace conlib
