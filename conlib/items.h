// Reading items into targets: a typed answer split at commas, and the items of a text file.
// Each has its own rules for what an item is; both assign the targets only once every item is
// good. Library-internal: programs use the prompts and files.h's readItems.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conlib/values.h"

namespace conlib::detail {

enum class LineRead { Ok, Redo, Overflow };

// Splits an answer line at commas (quoted items keep commas) and assigns the targets in order
// only when every item is good and the count matches.
LineRead assignAnswer(std::string_view line, const Targets& targets);

// Reads the items of a text file's text from byte pos into the targets in order, items running
// on across line ends: 0 with pos past the items read, or the error (62 past the last item, 13
// an item that is no number, 6 one too large) with the targets and pos as they were.
int readFileItems(const std::string& text, std::size_t& pos, const Targets& targets);

}  // namespace conlib::detail
