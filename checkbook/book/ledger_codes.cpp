/*
 * Looks up ledger accounts by code or number; whatever names no account ends at index 0 or one
 * shared empty entry, so callers need no null check.
 */
#include "checkbook/book/ledger_codes.h"

#include <cmath>

#include "checkbook/book/records.h"
#include "conlib/console.h"

namespace checkbook {

bool noCodeChosen(std::string_view code) { return sortsBelow(code, "1"); }

int indexNamed(std::string_view text, int capacity) {
    float value = conlib::numericValue(text);
    // Written as a negated range so that a NaN is refused too; with capacity 500, 500.7 passes and
    // becomes 500, while 501 gives 0.
    if (!(value >= 1 && value < static_cast<float>(capacity) + 1)) return 0;
    return static_cast<int>(std::floor(value));
}

const LedgerEntry& ledgerAt(const LedgerTable& ledgers, int k) {
    // Static, so the returned reference stays valid after the call.
    static const LedgerEntry none;
    return k >= 1 && k <= ledgerCapacity ? ledgers.entries[k] : none;
}

const LedgerEntry& ledgerEntry(const CheckbookState& st, float number) {
    if (!(number >= 1 && number < static_cast<float>(ledgerCapacity) + 1)) return ledgerAt(st.ledgers, 0);
    return ledgerAt(st.ledgers, static_cast<int>(std::floor(number)));
}

const LedgerEntry& ledgerEntryOfCode(const LedgerTable& ledgers, std::string_view code) {
    return ledgerAt(ledgers, indexNamed(code, ledgerCapacity));
}

std::string ledgerName(const LedgerTable& ledgers, std::string_view code) {
    return ledgerEntryOfCode(ledgers, code).name;
}

std::string ledgerName(const CheckbookState& st, std::string_view code) {
    return ledgerName(st.ledgers, code);
}

}  // namespace checkbook
