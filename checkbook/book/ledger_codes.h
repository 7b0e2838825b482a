// The ledger accounts and payees of the book's tables found by the code or number that names
// them, as a record stores it or a user types it.
#pragma once

#include <string>
#include <string_view>

#include "checkbook/book/state.h"

namespace checkbook {

// Whether a ledger code (typed at the ledger list, or stored) chooses no account: empty, blank,
// "0" or anything else that sorts below "1".
bool noCodeChosen(std::string_view code);

// The table index a typed or stored number names: its value rounded down, or 0 when that is
// not a whole number from 1 to capacity.
int indexNamed(std::string_view text, int capacity);
// Index k of the ledger table, or an empty entry for one the table cannot hold (the last page
// of a full table runs past its capacity).
const LedgerEntry& ledgerAt(const LedgerTable& ledgers, int k);

// Entry `number` (rounded down) of the ledger table; an empty entry (record number 0, no name)
// for a number the table cannot hold.
const LedgerEntry& ledgerEntry(const CheckbookState& st, float number);
// The account name of a ledger code's numeric value, as stored; empty for an unknown code.
std::string ledgerName(const CheckbookState& st, std::string_view code);
// The same in a ledger table of its own.
std::string ledgerName(const LedgerTable& ledgers, std::string_view code);
// The entry of the table that a ledger code's numeric value names: record number 0 and no name
// for a code that names none.
const LedgerEntry& ledgerEntryOfCode(const LedgerTable& ledgers, std::string_view code);

}  // namespace checkbook
