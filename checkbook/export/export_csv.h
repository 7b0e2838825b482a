// The book as comma-separated values for a spreadsheet.
#pragma once

#include <string>

#include "checkbook/export/export_entries.h"

namespace checkbook {

// RFC 4180: a header row, then one row per entry in record order: record, date (yyyy-mm-dd,
// or the stored text when it is no date), number, payee, purpose, ledger code, the ledger
// account's name, check, deposit (plain decimals with two places) and cleared (yes/no).
std::string csvText(const ExportBook& book);

}  // namespace checkbook
