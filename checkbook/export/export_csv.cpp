/*
 * Writes the book's entries as CSV rows under a header, leaving the quoting to csvRow.
 */
#include "checkbook/export/export_csv.h"

#include "conlib/export_text.h"

namespace checkbook {

using namespace conlib;

std::string csvText(const ExportBook& book) {
    std::string out = csvRow({"record", "date", "number", "payee", "purpose", "ledger_code", "ledger_account",
                              "check", "deposit", "cleared"});
    for (const ExportEntry& e : book.entries) {
        // The values must keep the order of the header's names. An entry without a calendar date
        // shows its stored text, trimmed, so no record is dropped.
        out +=
            csvRow({std::to_string(e.record), e.date.empty() ? std::string(trimBlanks(e.storedDate)) : e.date,
                    e.number, e.payee, e.purpose, e.ledgerCode, e.ledgerName, centsText(e.check),
                    centsText(e.deposit), e.cleared ? "yes" : "no"});
    }
    return out;
}

}  // namespace checkbook
