#include "checkbook/export/export_qif.h"

#include "conlib/export_text.h"

namespace checkbook {

using namespace conlib;

namespace {

void field(std::string& out, char code, std::string_view value) {
    if (value.empty()) return;
    out += code;
    out += value;
    out += '\n';
}

}  // namespace

std::string qifCategory(std::string_view name) { return replaceEach(trimBlanks(name), ":[]"); }

std::string qifText(const ExportBook& book) {
    std::string out = "!Type:Bank\n";
    for (const ExportEntry& e : book.entries) {
        // yyyy-mm-dd as mm/dd/yyyy.
        field(out, 'D', e.date.substr(5, 2) + "/" + e.date.substr(8, 2) + "/" + e.date.substr(0, 4));
        field(out, 'T', centsText(e.amount));
        field(out, 'N', trimBlanks(e.number));
        field(out, 'P', trimBlanks(e.payee));
        field(out, 'M', trimBlanks(e.purpose));
        if (e.account == AccountKind::Named) field(out, 'L', qifCategory(e.ledgerName));
        if (e.account == AccountKind::UnknownCode) field(out, 'L', qifCategory("account-" + e.ledgerCode));
        if (e.cleared) field(out, 'C', "X");
        out += "^\n";
    }
    return out;
}

}  // namespace checkbook
