#include "checkbook/export/export_journal.h"

#include "conlib/export_text.h"

namespace checkbook {

using namespace conlib;

namespace {

void appendDollars(std::string& out, Cents amount) {
    out += '$';
    out += centsText(amount);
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
    out.reserve(out.size() + 200 * book.entries.size());
    AccountNames accounts;
    std::string amount;
    for (const ExportEntry& e : book.entries) {
        out += '\n';
        out += e.date;
        if (e.cleared) out += " *";
        // The code is always written, empty too: a payee that begins with "*", "!" or "(" is
        // then never taken for a mark or a code. Only ")" would end it early.
        out += " (";
        out += replaceEach(trimBlanks(e.number), ")");
        out += ')';
        // hledger ends a description at ";"; ledger keeps it, and keeps runs of blanks.
        const std::string description = replaceEach(trimBlanks(e.payee), ";");
        if (!description.empty()) {
            out += ' ';
            out += description;
        }
        out += '\n';
        // As the value of a tag, the purpose is taken as it is: ledger reads a comment that
        // begins with "word:" or holds "[date]" as data of its own.
        if (const std::string_view purpose = trimBlanks(e.purpose); !purpose.empty()) {
            out += "    ; purpose: ";
            out += purpose;
            out += '\n';
        }
        amount.clear();
        appendDollars(amount, Cents{} - e.amount);
        appendPosting(out, "    ", accounts.of(e, otherAccount), amount);
        amount.clear();
        appendDollars(amount, e.amount);
        appendPosting(out, "    ", "assets:checking", amount);
    }
    if (!book.entries.empty()) {
        out += "\n" + book.lastDate + " checkbook balance\n";
        amount = "$0.00 = ";
        appendDollars(amount, book.balance);
        appendPosting(out, "    ", "assets:checking", amount);
    }
    return out;
}

}  // namespace checkbook
