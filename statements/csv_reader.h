// CSV statements: a header row naming the columns (a date; an amount, or a debit and a credit
// column; a check number; a description, payee or memo; an account), found after any lines a
// bank puts above it, then one row per item.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

// The columns of a CSV file as the user names them, counted from 0, for a file whose header the
// reader does not know or that has none.
struct CsvColumns {
    std::size_t date = 0;
    std::optional<std::size_t> amount, debit, credit, number, text, status;
    bool header = true;  // the first row names the columns and is passed over
};
// "date=N,amount=N[,debit=N,credit=N,number=N,text=N,status=N]", columns counted from 1; none,
// with why in error, when the text is not such a list or names no date or no amount.
std::optional<CsvColumns> parseCsvColumns(std::string_view text, std::string& error);
// Reads a CSV file laid out as columns says.
StatementRead readCsv(std::string_view bytes, DayOrder order, const CsvColumns& columns);

}  // namespace statements
