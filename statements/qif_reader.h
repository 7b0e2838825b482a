// QIF statements: sections opened by "!Type:Bank" (or another account type), records of one
// line per field ended by "^", and "!Account" blocks that name the account the next section
// belongs to.
#pragma once

#include <string_view>

#include "statements/statement.h"

namespace statements {

// Reads a QIF file. The order of day and month is the one order gives, else the one the file's
// own dates show (a day above 12); a file whose dates read either way is refused. Dates written
// with points ("01.02.2004") are day first. A file whose last record has no "^" is not whole,
// and is refused.
StatementRead readQif(std::string_view bytes, DayOrder order);

}  // namespace statements
