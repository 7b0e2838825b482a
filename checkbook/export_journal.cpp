#include "checkbook/export_journal.h"

#include "conlib/export_text.h"

namespace checkbook {

using namespace conlib;

namespace {

std::string dollars(Cents amount) { return "$" + centsText(amount); }

std::string posting(const std::string& account, const std::string& amount) {
    return postingLine("    ", account, amount);
}

std::string otherAccount(const ExportEntry& e) {
    const std::string side = e.income ? "income:" : "expenses:";
    switch (e.account) {
    case AccountKind::Named:
        return side + journalAccountPart(e.ledgerName);
    case AccountKind::UnknownCode:
        return side + journalAccountPart("account-" + e.ledgerCode);
    case AccountKind::NoCode:
        break;
    }
    return side + "unassigned";
}

}  // namespace

std::string journalAccountPart(std::string_view name) { return replaceEach(singleBlanks(name), ":;"); }

std::string journalText(const ExportBook& book) {
    std::string out = "; The checkbook " + book.fileName + ", exported by checkbook.\n";
    for (const ExportEntry& e : book.entries) {
        out += "\n" + e.date;
        if (e.cleared) out += " *";
        // The code is always written, empty too: a payee that begins with "*", "!" or "(" is
        // then never taken for a mark or a code. Only ")" would end it early.
        out += " (" + replaceEach(trimBlanks(e.number), ")") + ")";
        // hledger ends a description at ";"; ledger keeps it, and keeps runs of blanks.
        const std::string description = replaceEach(trimBlanks(e.payee), ";");
        if (!description.empty()) out += " " + description;
        out += "\n";
        // As the value of a tag, the purpose is taken as it is: ledger reads a comment that
        // begins with "word:" or holds "[date]" as data of its own.
        const std::string_view purpose = trimBlanks(e.purpose);
        if (!purpose.empty()) out += "    ; purpose: " + std::string(purpose) + "\n";
        out += posting(otherAccount(e), dollars(Cents{} - e.amount));
        out += posting("assets:checking", dollars(e.amount));
    }
    if (!book.entries.empty()) {
        out += "\n" + book.lastDate + " checkbook balance\n";
        out += posting("assets:checking", "$0.00 = " + dollars(book.balance));
    }
    return out;
}

}  // namespace checkbook
