// Number items: a number or an amount as typed or read from a text file. Library-internal:
// items.h reads answers and text files with them.
#pragma once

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

}  // namespace conlib::detail
