// Reading the items of a typed answer or of a text file. Library-internal.
#pragma once

#include <string>
#include <string_view>

#include "conlib/values.h"

namespace conlib::detail {

enum class NumberRead { Ok, Bad, Overflow };

// A number item as typed: blanks anywhere ignored, optional sign, digits with at most one
// point, optional exponent E or D; or &H hex / &O octal digits.
NumberRead readNumber(std::string_view item, float& out);

// An amount item to the cent as typed: "912,345.67" is 91234567 cents exactly. Half a cent
// rounds away from zero; beyond a billion dollars is Overflow.
NumberRead readCents(std::string_view item, Cents& out);

enum class LineRead { Ok, Redo, Overflow };

// Splits an answer line at commas (quoted items keep commas) and assigns the targets in order
// only when every item is good and the count matches.
LineRead assignAnswer(std::string_view line, const Targets& targets);

}  // namespace conlib::detail
