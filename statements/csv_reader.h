// CSV statements: a header row naming the columns (a date; an amount, or a debit and a credit
// column; a check number; a description, payee or memo; an account), found after any lines a
// bank puts above it, then one row per item.
#pragma once

#include <string_view>

#include "statements/statement.h"

namespace statements {

// Whether the bytes hold such a header row near their start (fields separated by commas,
// semicolons or tabs).
bool looksLikeCsv(std::string_view bytes);
// Reads a CSV file. The order of day and month in "nn/nn/yyyy" dates is the file's own (a first
// field above 12 says day first, a second above 12 month first) or order; a file that stays
// ambiguous, or a row with fewer fields than the header, is refused.
StatementRead readCsv(std::string_view bytes, DayOrder order);

}  // namespace statements
