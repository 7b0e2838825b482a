#include "checkbook/export/export_beancount.h"

#include <set>

#include "conlib/export_text.h"

namespace checkbook {

using namespace conlib;

namespace {

bool asciiLetterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string otherAccount(const ExportEntry& e) {
    const std::string side = e.income ? "Income:" : "Expenses:";
    std::string component;
    if (e.account == AccountKind::Named) component = beancountComponent(e.ledgerName);
    if (e.account == AccountKind::UnknownCode || (e.account == AccountKind::Named && component.empty()))
        component = "Account-" + beancountComponent(e.ledgerCode);
    if (e.account == AccountKind::NoCode) component = "Unassigned";
    return side + component;
}

// A string in double quotes, with its double quotes and backslashes escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string usd(Cents amount) { return centsText(amount) + " USD"; }

void posting(std::string& out, const std::string& account, Cents amount) {
    appendPosting(out, "  ", account, usd(amount));
}

}  // namespace

std::string beancountComponent(std::string_view name) {
    std::string out;
    bool gap = false;
    // A no-break space is a blank, not a letter.
    for (char ch : singleBlanks(name)) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of UTF-8 beyond ASCII are letters to beancount.
        if (asciiLetterOrDigit(c) || c >= 0x80) {
            if (gap && !out.empty()) out += '-';
            gap = false;
            out += ch;
        } else {
            gap = true;
        }
    }
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string beancountText(const ExportBook& book) {
    std::string out = "; The checkbook " + book.fileName + ", exported by checkbook.\n";
    out += "option \"operating_currency\" \"USD\"\n";
    if (book.entries.empty()) return out;
    out.reserve(out.size() + 200 * book.entries.size());
    AccountNames names;
    std::set<std::string> accounts{"Assets:Checking"};
    for (const ExportEntry& e : book.entries) accounts.insert(names.of(e, otherAccount));
    out += "\n";
    for (const std::string& account : accounts) out += book.firstDate + " open " + account + " USD\n";
    for (const ExportEntry& e : book.entries) {
        out += "\n" + e.date + (e.cleared ? " * " : " ! ") + quoted(trimBlanks(e.payee)) + " " +
               quoted(trimBlanks(e.purpose)) + "\n";
        const std::string_view number = trimBlanks(e.number);
        if (!number.empty()) out += "  number: " + quoted(number) + "\n";
        posting(out, names.of(e, otherAccount), Cents{} - e.amount);
        posting(out, "Assets:Checking", e.amount);
    }
    // Three decimals: beancount lets a balance be off by one unit of its last written digit,
    // which for two decimals would let a cent pass.
    out += "\n" + nextDay(book.lastDate) + " balance Assets:Checking  " + centsText(book.balance) + "0 USD\n";
    return out;
}

}  // namespace checkbook
