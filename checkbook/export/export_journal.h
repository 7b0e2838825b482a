// The book as a plain-text journal that both hledger and ledger read.
#pragma once

#include <string>

#include "checkbook/export/export_entries.h"

namespace checkbook {

// One transaction per entry, in record order: the date, "*" when it is cleared, the number as
// the code, the payee as the description, the purpose as a comment ("; purpose: ..."), a
// posting to expenses:<account> (a check) or income:<account> (a deposit) and one to
// assets:checking, in dollars ($). After the last, dated on the latest date, an assertion that
// assets:checking holds the book's balance. Every entry must have a date.
std::string journalText(const ExportBook& book);

// An account name part for the journal: one blank where the text has a run of them, none at
// either end, and ":" and ";" written as the replacement character, so that a ledger name is
// never a sub-account and never ends a posting's account.
std::string journalAccountPart(std::string_view name);

}  // namespace checkbook
