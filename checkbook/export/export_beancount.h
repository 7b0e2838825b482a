// The book as a beancount ledger that bean-check accepts.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/export/export_entries.h"

namespace checkbook {

// The accounts opened on the earliest date (Assets:Checking, Expenses:..., Income:..., in
// USD); one transaction per entry in record order, flagged "*" when cleared and "!" when
// outstanding, with the payee and the purpose as its strings and the number as its "number"
// metadata; and a balance check of Assets:Checking on the day after the latest date (beancount
// checks a balance at the start of its day), written to the tenth of a cent so that a cent
// off fails. Every entry must have a date.
std::string beancountText(const ExportBook& book);

// An account name component for beancount: the letters and digits of the name (accented
// ones too), each run of other characters one "-", none at either end, a first letter in
// capitals; "" when nothing is left.
std::string beancountComponent(std::string_view name);

}  // namespace checkbook
