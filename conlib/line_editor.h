// The line editor of prompted input, as a state machine fed key values, so that it can be
// tested without a screen. Library-internal.
#pragma once

#include <cstddef>
#include <string>

#include "conlib/console.h"

namespace conlib::detail {

inline constexpr std::size_t maxAnswer = 255;

enum class EditResult { Continue, Done, Refused, Break };

struct LineEditor {
    std::string answer;      // CP437 bytes typed so far
    std::size_t cursor = 0;  // index in answer of the cursor
    bool insertMode = false;
    int startCol = 1;  // screen column of the answer's first character (for Tab)

    // One key value (a character or a zero byte and a scan code).
    EditResult feed(const std::string& key);

    // Types text at the cursor as printable keys do (insert or overwrite); refused whole when
    // the answer would grow past maxAnswer.
    EditResult typeText(const std::string& text);
};

// Reads a line at the cursor with the editor, drawing it on the screen model; returns the
// answer after ENTER (the cursor stays after it, no line end). Keys the editor refuses go to
// spare first, when one is given.
std::string editLine(const SpareKeys& spare = {});

}  // namespace conlib::detail
