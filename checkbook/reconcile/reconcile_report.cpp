/*
 * Builds the reconcile report as UTF-8 text in aligned columns, together with the wording of
 * amounts, record lists and the verdict. writeReconcileReport collects the sections in one string
 * and passes it to the stream in blocks, from the statement's heading through the tables to the
 * balances. The matching results hold indexes, so account.items and records must be the very lists
 * that were matched. Texts stored in the book are code page 437 with padding; they are trimmed and
 * converted on the way, with a shorter path for printable ASCII. The state of the stream is left
 * for the caller to test.
 */
#include "checkbook/reconcile/reconcile_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "conlib/cp437.h"
#include "conlib/date.h"

namespace checkbook {

using namespace statements;

namespace {

// Characters a UTF-8 text takes on a terminal (one per code point).
std::size_t width(std::string_view utf8) {
    // Counts every byte that is not a continuation byte (binary 10xxxxxx): "é" is the two bytes C3
    // A9 and counts as 1. Padding by size() would leave such a column one blank short.
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A text wider than its column is not cut; it pushes the rest of the line to the right. The same
// holds for appendRight.
void appendLeft(std::string& out, std::string_view text, std::size_t columns) {
    out += text;
    const std::size_t w = width(text);
    if (w < columns) out.append(columns - w, ' ');
}

void appendRight(std::string& out, std::string_view text, std::size_t columns) {
    const std::size_t w = width(text);
    if (w < columns) out.append(columns - w, ' ');
    out += text;
}

std::string left(std::string_view text, std::size_t columns) {
    std::string out;
    appendLeft(out, text, columns);
    return out;
}

std::string right(std::string_view text, std::size_t columns) {
    std::string out;
    appendRight(out, text, columns);
    return out;
}

// A stored text of the book without its padding blanks.
std::string_view unpadded(std::string_view cp437) {
    while (!cp437.empty() && (cp437.back() == ' ' || cp437.back() == '\0')) cp437.remove_suffix(1);
    // A view into the caller's text, valid only as long as that text is. Blanks in front stay, and
    // a text of nothing but padding gives an empty view.
    return cp437;
}

// True for an empty text too. For these characters one byte is one column and has the same code in
// code page 437 and UTF-8, which lets callers skip the conversion and pad by size(). Control codes
// fail the test.
bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// A stored text of the book as UTF-8, its padding blanks left off.
std::string stored(std::string_view cp437) {
    cp437 = unpadded(cp437);
    // Printable ASCII, most of any book, reads the same in both.
    if (printableAscii(cp437)) return std::string(cp437);
    return conlib::cp437ToUtf8(cp437);
}

// Appends a stored text in at least `columns` characters, left-aligned.
void appendStored(std::string& out, std::string_view cp437, std::size_t columns) {
    cp437 = unpadded(cp437);
    if (printableAscii(cp437)) {
        out += cp437;
        if (cp437.size() < columns) out.append(columns - cp437.size(), ' ');
        return;
    }
    appendLeft(out, conlib::cp437ToUtf8(cp437), columns);
}

// The amount as amountText writes it, into buffer; returns its length.
std::size_t amountChars(conlib::Cents amount, char (&buffer)[32]) {
    // For -1234567 cents the magnitude is 1234567, its whole part 12345 and its cents 67, which
    // gives "-12,345.67". The sign comes from the count itself and not from the whole part, so -5
    // still gives "-0.05". The longest whole part of a 64-bit magnitude has 17 digits; with sign,
    // 5 commas and cents that is 26 characters of the 32.
    const std::int64_t magnitude = amount.count < 0 ? -amount.count : amount.count;
    char digits[24];
    const auto n =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, magnitude / 100).ptr - digits);
    std::size_t k = 0;
    if (amount.count < 0) buffer[k++] = '-';
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before a digit when the digits still to come, itself included, are a
        // multiple of three: in 12345 that is at i = 2, where 5 - 2 = 3. The test i > 0 keeps 123
        // from becoming ",123".
        if (i > 0 && (n - i) % 3 == 0) buffer[k++] = ',';
        buffer[k++] = digits[i];
    }
    const auto cents = static_cast<int>(magnitude % 100);
    buffer[k++] = '.';
    buffer[k++] = static_cast<char>('0' + cents / 10);
    buffer[k++] = static_cast<char>('0' + cents % 10);
    return k;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the statement calls an item: its name, or its memo when it has none.
const std::string& statementName(const StatementItem& item) {
    // Returns a reference into the item, so the item must outlive it. With neither name nor memo
    // the text is empty.
    return item.name.empty() ? item.memo : item.name;
}

// Wide enough for "-99,999,999.99"; a longer amount is printed whole and shifts what follows it.
constexpr std::size_t amountColumns = 14;

// These widths are repeated in both paths of appendRecordLine, so a change to a column has to be
// made in all three places.
std::string recordHeading(const char* last) {
    return "  " + right("Record", 6) + "  " + left("Number", 6) + "  " + left("Date", 10) + "  " +
           right("Amount", amountColumns) + "  " + last + "\n";
}

// Puts text into the line at k, padded with blanks to `columns` on the left or the right.
void put(char* line, std::size_t& k, std::string_view text, std::size_t columns, bool rightAligned) {
    // Counts bytes, not characters, so columns line up only for ASCII text. Nothing here knows the
    // size of line: the caller must leave room for the text or the column, whichever is longer,
    // and k moves on by that much.
    const std::size_t pad = text.size() < columns ? columns - text.size() : 0;
    if (rightAligned) k += static_cast<std::size_t>(std::fill_n(line + k, pad, ' ') - (line + k));
    k += text.copy(line + k, text.size());
    if (!rightAligned) k += static_cast<std::size_t>(std::fill_n(line + k, pad, ' ') - (line + k));
}

// One line of a record table: record number, check number, date, amount, then `last`. Printed
// as they are when the stored texts are printable ASCII, as they nearly always are.
void appendRecordLine(std::string& out, const BookRecord& rec, std::string_view last) {
    const std::string_view number = unpadded(rec.numberText()), date = unpadded(rec.dateText());
    // One text outside printable ASCII sends the whole line through the helpers that convert and
    // count characters. Both paths must give the same layout, as their lines stand in the same
    // table.
    if (!printableAscii(number) || !printableAscii(date)) {
        out += "  ";
        appendRight(out, std::to_string(rec.record), 6);
        out += "  ";
        appendStored(out, rec.numberText(), 6);
        out += "  ";
        appendStored(out, rec.dateText(), 10);
        out += "  ";
        // Checks and deposits share one signed column: a check of 25.00 shows as -25.00, a deposit
        // of 25.00 as 25.00.
        appendRight(out, amountText(rec.deposit - rec.check), amountColumns);
        out += "  ";
        out += last;
        out += '\n';
        return;
    }
    // With each text within its column the line takes 46 bytes: 8 + 2 + 6 + 2 + 10 + 2 + 14 + 2.
    // The text in last may have any length and goes straight to out instead.
    char line[96];
    std::size_t k = 0;
    char digits[16];
    const auto n =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, rec.record).ptr - digits);
    // The 8 columns are the line's indent of 2 and the record column of 6 in one.
    put(line, k, std::string_view(digits, n), 8, true);
    line[k++] = ' ';
    line[k++] = ' ';
    put(line, k, number, 6, false);
    line[k++] = ' ';
    line[k++] = ' ';
    put(line, k, date, 10, false);
    line[k++] = ' ';
    line[k++] = ' ';
    char amount[32];
    put(line, k, std::string_view(amount, amountChars(rec.deposit - rec.check, amount)), amountColumns, true);
    line[k++] = ' ';
    line[k++] = ' ';
    out.append(line, k);
    out += last;
    out += '\n';
}

// Relies on the matching to fill in what each reason needs: u.record for AmountDiffers and
// NumberTaken, u.partner for Reversal. They are dereferenced without a test, so a new place that
// gives one of these reasons must set them.
std::string why(const ItemUnmatched& u, const std::vector<StatementItem>& items,
                const std::vector<BookRecord>& records, int days) {
    const StatementItem& item = items[u.item];
    const std::string amount = amountText(item.amount);
    const std::string within = " dated within " + plural(static_cast<std::size_t>(days), "day", "days");
    switch (u.why) {
    case Unmatched::NoAmount:
        return "an item of 0.00: neither a check nor a deposit";
    case Unmatched::AmountDiffers: {
        const BookRecord& rec = records[*u.record];
        return "number matches record " + std::to_string(rec.record) +
               ", amount differs (the checkbook has " + amountText(rec.deposit - rec.check) + ")";
    }
    case Unmatched::NumberTaken:
        return "number matches record " + std::to_string(records[*u.record].record) +
               ", which an earlier item of the statement matched";
    case Unmatched::NoRecord:
        // An item with a check number names both ways in which it found nothing: by its number,
        // and by amount and date among records without a number.
        if (!item.checkNumber.empty())
            return "no record numbered " + item.checkNumber + ", and none without a number of " + amount +
                   within;
        return "no record of " + amount + within;
    case Unmatched::Pending:
        return "pending at the bank: marks nothing until the bank books it";
    case Unmatched::Reversal: {
        const StatementItem& other = items[*u.partner];
        return "undone by the item of " + amountText(other.amount) + " posted " +
               conlib::dateText(other.posted) + ": the pair marks nothing";
    }
    }
    return {};
}

}  // namespace

std::string amountText(conlib::Cents amount) {
    char buffer[32];
    return std::string(buffer, amountChars(amount, buffer));
}

// Takes its own copy, which it may sort. From 7, 3, 4, 5, 9, 10 it makes "records 3 to 5, 7, 9 and
// 10". Duplicates go first, because a repeated number would break a run. An empty list would give
// just "records ", so callers test for that beforehand.
std::string recordsText(std::vector<int> records) {
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < records.size();) {
        std::size_t j = i;
        while (j + 1 < records.size() && records[j + 1] == records[j] + 1) ++j;
        // A run needs at least three records to be shortened: for 9 and 10, j is i + 1 and falls
        // back to i, so that 10 becomes an entry of its own in the next round.
        if (j < i + 2) j = i;  // two in a row are named each
        runs.push_back(std::to_string(records[i]));
        if (j > i) runs.back() += " to " + std::to_string(records[j]);
        i = j + 1;
    }
    // Chosen by the number of records and not of runs, since "3 to 5" is one run but still plural.
    std::string text = records.size() == 1 ? "record " : "records ";
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (k > 0) text += k + 1 == runs.size() ? " and " : ", ";
        text += runs[k];
    }
    return text;
}

// The sign follows the dollar mark: a difference of -1250 cents reads "$-12.50".
std::string verdictLine(conlib::Cents difference) {
    if (difference == conlib::Cents{}) return "Checkbook balances";
    return "Checkbook is out of balance by $" + amountText(difference);
}

void writeReconcileReport(std::ostream& to, const ReportFacts& facts, const StatementAccount& account,
                          const std::vector<BookRecord>& records, const Reconciliation& r) {
    // Written a block at a time, so that a report of thousands of lines is never held whole.
    constexpr std::size_t block = std::size_t{64} << 10;
    std::string out;
    out.reserve(block + 1024);
    // Called after each table line, so out passes the block size by little more than one line, for
    // which the reserve leaves 1024 bytes. What remains below a block is written at the very end.
    const auto spill = [&] {
        if (out.size() < block) return;
        to.write(out.data(), static_cast<std::streamsize>(out.size()));
        out.clear();
    };
    out += "Statement: " + std::string(formatName(facts.format));
    if (!account.id.empty()) out += ", account " + account.id;
    if (!account.type.empty()) out += " (" + account.type + ")";
    out += ", " + plural(account.items.size(), "item", "items");
    if (!account.items.empty()) {
        // The items need not be in order of date, so both ends are searched for. The test for an
        // empty list has to come first, as front() needs an item.
        Day first = account.items.front().posted, last = first;
        for (const StatementItem& i : account.items) {
            first = std::min(first, i.posted);
            last = std::max(last, i.posted);
        }
        out += " posted " + conlib::dateText(first) + " to " + conlib::dateText(last);
    }
    // The note is inserted as it is: unless empty it must end in a newline, or the blank line
    // before the next section is lost.
    out += "\nCheckbook: " + facts.bookName + "\n" + facts.idsNote;

    // Splits by the same flag as reconcileBook does when it collects the records to mark, so the
    // size of marked is the number of records given to markReturned. The pointers lead into
    // r.matches, which must not change meanwhile.
    std::vector<const ItemMatch*> marked, before;
    for (const ItemMatch& m : r.matches) (m.alreadyReturned ? before : marked).push_back(&m);
    const auto matchTable = [&](const std::vector<const ItemMatch*>& matches) {
        if (matches.empty()) return;
        out += recordHeading("Statement");
        for (const ItemMatch* m : matches) {
            const StatementItem& item = account.items[m->item];
            if (m->numberNotInBook)
                appendRecordLine(out, records[m->record],
                                 statementName(item) + " (check " + item.checkNumber +
                                     " is in no record: matched by amount and date)");
            else
                appendRecordLine(out, records[m->record], statementName(item));
            spill();
        }
    };
    // Shown even with a count of 0, unlike the sections for earlier returns and reconciled items,
    // which are left out when empty.
    out += std::string("\n") + (facts.dryRun ? "To be marked returned" : "Marked returned") + " (" +
           std::to_string(marked.size()) + "):\n";
    matchTable(marked);
    if (!before.empty()) {
        out += "\nReturned on an earlier statement (" + std::to_string(before.size()) + "):\n";
        matchTable(before);
    }

    if (!facts.alreadyReconciled.empty())
        out += "\nAlready reconciled, marking nothing (" + std::to_string(facts.alreadyReconciled.size()) +
               "):\n";
    for (std::size_t i : facts.alreadyReconciled) {
        const StatementItem& item = account.items[i];
        out += "  " + conlib::dateText(item.posted) + "  " + left(item.checkNumber, 10) + "  " +
               right(amountText(item.amount), amountColumns) + "  " + statementName(item) + "\n";
        spill();
    }

    out += "\nStatement items that match no record (" + std::to_string(r.unmatched.size()) + "):\n";
    if (!r.unmatched.empty())
        out += "  " + left("Posted", 10) + "  " + left("Number", 10) + "  " + right("Amount", amountColumns) +
               "  Statement\n";
    for (const ItemUnmatched& u : r.unmatched) {
        const StatementItem& item = account.items[u.item];
        out += "  " + conlib::dateText(item.posted) + "  " + left(item.checkNumber, 10) + "  " +
               right(amountText(item.amount), amountColumns) + "  " + statementName(item) + "\n";
        out += "              " + why(u, account.items, records, facts.days) + "\n";
        spill();
    }

    out += "\nOutstanding in the checkbook (" + std::to_string(r.outstanding.size()) + "):\n";
    if (!r.outstanding.empty()) out += recordHeading("Payee");
    for (std::size_t k : r.outstanding) {
        const std::string_view payee = unpadded(records[k].payeeText());
        // appendRecordLine adds the payee unchanged, so it has to be UTF-8 by then. The string
        // made by stored lasts until the call has returned, long enough for the view of it.
        if (printableAscii(payee))
            appendRecordLine(out, records[k], payee);
        else
            appendRecordLine(out, records[k], stored(payee));
        spill();
    }

    conlib::Cents checks, deposits;
    for (std::size_t k : r.outstanding) {
        checks += records[k].check;
        deposits += records[k].deposit;
    }
    out += "\nCheckbook balance:     $" + amountText(r.balance) + "\n";
    out += "Outstanding checks:    $" + amountText(checks) + "\n";
    out += "Outstanding deposits:  $" + amountText(deposits) + "\n";
    // The balance and its day are separate: without a balance there is no verdict, and without a
    // day only the date in brackets is left out.
    if (account.ledgerBalance) {
        out += "Statement balance:     $" + amountText(*account.ledgerBalance);
        if (account.ledgerBalanceDay) out += " (on " + conlib::dateText(*account.ledgerBalanceDay) + ")";
        out += "\n" + verdictLine(outOfBalance(r, *account.ledgerBalance)) + "\n";
    } else {
        out += "The statement gives no ledger balance to compare with.\n";
    }
    // In a real run this line goes out before the records are marked, as reconcileBook orders it.
    // A marking that then fails is told on the error stream and by the exit status.
    if (facts.dryRun)
        out += "Dry run: nothing was written.\n";
    else
        out += plural(marked.size(), "record", "records") + " marked returned in " + facts.bookName + ".\n";
    // Writes the rest whatever its size, which spill would hold back below a full block. Flushing
    // is left to the caller.
    to.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace checkbook
