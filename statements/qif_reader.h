// QIF statements: sections opened by "!Type:Bank" (or another account type), records of one
// line per field ended by "^", and "!Account" blocks that name the account the next section
// belongs to.
#pragma once

#include <string_view>

#include "statements/statement.h"

namespace statements {

// Reads a QIF file. Dates are month first, as the format writes them, unless the file's own
// dates show day first or order says otherwise. A file whose last record has no "^" is not
// whole, and is refused.
StatementRead readQif(std::string_view bytes, DayOrder order);

}  // namespace statements
