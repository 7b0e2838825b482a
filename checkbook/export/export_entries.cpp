/*
 * Prepares a book for the export writers and holds the text and date helpers they share.
 * exportBook goes through the records once, converting texts to UTF-8, reading dates, assigning
 * accounts and gathering the date range. The writers then work from the resulting ExportBook
 * alone.
 */
#include "checkbook/export/export_entries.h"

#include <chrono>
#include <cstdio>

#include "checkbook/book/ledger_codes.h"
#include "checkbook/book/records.h"
#include "conlib/export_text.h"

namespace checkbook {

using namespace conlib;

namespace {

// The account a stored ledger code goes to, with its name and number; the names of the
// table's accounts in UTF-8 are made at their first use and kept in names.
void setAccount(ExportEntry& e, const LedgerTable& ledgers, std::string_view code,
                std::vector<std::string>& names) {
    // Tested before the lookup, so that a transaction without a code is not reported as one with
    // an unknown code.
    if (noCodeChosen(code)) {
        e.account = AccountKind::NoCode;
        return;
    }
    const LedgerEntry& entry = ledgerEntryOfCode(ledgers, code);
    // Record number 0 stands for no account found. Slot 0 of names therefore stays empty, and an
    // account whose name is blank ends up as UnknownCode too.
    const auto k = static_cast<std::size_t>(entry.recordNumber);
    if (k != 0 && names[k].empty()) names[k] = std::string(trimBlanks(fieldUtf8(entry.name)));
    if (k == 0 || names[k].empty()) {
        e.account = AccountKind::UnknownCode;
        return;
    }
    e.account = AccountKind::Named;
    e.ledgerName = names[k];
    e.ledgerNumber = entry.recordNumber;
}

// Gives -1 when a character is no digit and 0 for empty text. Callers pass at most four digits, so
// the value cannot overflow.
int digitsValue(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string formatIso(const std::chrono::year_month_day& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

}  // namespace

std::string isoDate(std::string_view stored) {
    if (stored.size() != 10 || stored[2] != '-' || stored[5] != '-') return "";
    const int month = digitsValue(stored.substr(0, 2));
    const int day = digitsValue(stored.substr(3, 2));
    const int year = digitsValue(stored.substr(6, 4));
    // A -1 has to stop here, before the casts to unsigned below.
    if (month < 0 || day < 0 || year < 0) return "";
    const std::chrono::year_month_day d{std::chrono::year{year},
                                        std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
    // Rejects days the calendar lacks: "02-30-1987" gives "", while "03-07-1986" goes on to give
    // "1986-03-07".
    if (!d.ok()) return "";
    // The digits as they stand, in the order year, month, day.
    return std::string(stored.substr(6, 4)) + "-" + std::string(stored.substr(0, 2)) + "-" +
           std::string(stored.substr(3, 2));
}

// Takes only a date in the form isoDate gives; an empty string would make substr throw.
std::string nextDay(std::string_view iso) {
    const int year = digitsValue(iso.substr(0, 4));
    const auto month = static_cast<unsigned>(digitsValue(iso.substr(5, 2)));
    const auto day = static_cast<unsigned>(digitsValue(iso.substr(8, 2)));
    const std::chrono::sys_days d{std::chrono::year_month_day{
        std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}};
    // Adding to a count of days carries over months and years: "1987-12-31" gives "1988-01-01".
    return formatIso(std::chrono::year_month_day{d + std::chrono::days{1}});
}

std::string replaceEach(std::string_view text, std::string_view cut) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The match is byte by byte, so cut may hold ASCII characters only; a byte of a longer
        // UTF-8 character could match inside another one.
        if (cut.find(c) != std::string_view::npos)
            out += replacementCharacter;
        else
            out += c;
    }
    return out;
}

std::string singleBlanks(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // No-break spaces become plain blanks first, so that the trimming and merging below treat
        // both alike.
        if (text.substr(i, noBreakSpace.size()) == noBreakSpace) {
            plain += ' ';
            // Skips the rest of the two-byte sequence; the loop's own step passes its last byte.
            i += noBreakSpace.size() - 1;
        } else {
            plain += text[i];
        }
    }
    std::string out;
    out.reserve(plain.size());
    for (char c : trimBlanks(plain)) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

void appendPosting(std::string& out, std::string_view indent, std::string_view account,
                   std::string_view amount, std::size_t amountColumn) {
    // UTF-8: every byte but the continuation bytes starts a character.
    std::size_t width = indent.size();
    for (char c : account)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    out += indent;
    out += account;
    // "Assets:Checking" after two blanks is 17 characters wide, so 31 blanks bring the amount to
    // column 48. An account too wide for that gets two blanks, and its amount stands further
    // right.
    out.append(width + 2 < amountColumn ? amountColumn - width : 2, ' ');
    out += amount;
    out += '\n';
}

ExportBook exportBook(std::string_view fileName, const Book& book) {
    ExportBook out;
    out.fileName = std::string(fileName);
    out.balance = book.balance;
    out.entries.reserve(book.entries.size());
    // One slot for each ledger record number, which counts from 1, so a number is its own index.
    std::vector<std::string> names(ledgerCapacity + 1);
    for (const BookRecord& b : book.entries) {
        ExportEntry& e = out.entries.emplace_back();
        e.record = b.record;
        e.storedDate = fieldUtf8(b.dateText());
        e.date = isoDate(b.dateText());
        e.number = fieldUtf8(b.numberText());
        e.payee = fieldUtf8(b.payeeText());
        e.purpose = fieldUtf8(b.purposeText());
        e.ledgerCode = std::string(trimBlanks(fieldUtf8(b.ledgerCodeText())));
        setAccount(e, book.ledgers, b.ledgerCodeText(), names);
        e.check = b.check;
        e.deposit = b.deposit;
        // A check of 25.00 gives -25.00, the change in the checking account.
        e.amount = b.deposit - b.check;
        // A record with both amounts, or with neither, is not income.
        e.income = b.check == Cents{} && b.deposit != Cents{};
        e.cleared = !notReturned(b.outCodeText());
        // An undated entry stays in the list but is kept out of the date range; only the first one
        // is noted.
        if (e.date.empty()) {
            if (out.undatedRecord == 0) out.undatedRecord = e.record;
            continue;
        }
        // Dates of the form yyyy-mm-dd sort as text in calendar order, so comparing the strings is
        // enough.
        if (out.firstDate.empty() || e.date < out.firstDate) out.firstDate = e.date;
        if (out.lastDate.empty() || e.date > out.lastDate) out.lastDate = e.date;
    }
    return out;
}

}  // namespace checkbook
