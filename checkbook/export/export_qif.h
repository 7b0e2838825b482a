// The book as a Quicken interchange file of a bank account, as GnuCash and most finance
// programs import it.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/export/export_entries.h"

namespace checkbook {

// "!Type:Bank", then per entry D (mm/dd/yyyy), T (the signed amount), N (number), P (payee),
// M (purpose), L (the ledger account) and C ("X" when cleared), each only when it has a value,
// and "^". Lines end with a line feed. Every entry must have a date.
std::string qifText(const ExportBook& book);

// A category name for QIF: ":" (a subcategory), "[" and "]" (a transfer) written as the
// replacement character, blanks at either end cut.
std::string qifCategory(std::string_view name);

}  // namespace checkbook
