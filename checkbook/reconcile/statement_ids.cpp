/*
 * Gives each statement item a repeatable 16-digit identity, stores the identities in a small text
 * file, and uses them to limit a reconciliation to items not matched before. A run reads the file
 * into a KnownIds, hands that to reconcileUnseen, which calls reconcileItems on the reduced or the
 * full lists, and can then write back the returned keep set. The writer and the parser share one
 * line layout, so a change to either needs the same change in the other.
 */
#include "checkbook/reconcile/statement_ids.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "conlib/staged_file.h"

namespace checkbook {

using namespace statements;

namespace {

// Doubles as the format check: a file whose first line differs parses as Damaged, and its ids go
// unused.
constexpr std::string_view heading = "checkbook statement ids 1";

// FNV-1a over the fields, each ended by a zero byte so that no two field lists run together.
std::uint64_t digest(std::initializer_list<std::string_view> fields) {
    std::uint64_t h = 14695981039346656037ULL;
    for (std::string_view f : fields) {
        // The cast keeps bytes of 0x80 and above from sign-extending and flipping the upper bits
        // of the hash where char is signed.
        for (char c : f) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        h = (h ^ 0U) * 1099511628211ULL;
    }
    return h;
}

std::string hex(std::uint64_t v) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right, one hex digit per four bits, so leading zeros stay: 255 gives fourteen
    // zeros and "ff". isId relies on the fixed width.
    for (int k = 15; k >= 0; --k, v >>= 4) out[static_cast<std::size_t>(k)] = digits[v & 15];
    return out;
}

bool isId(std::string_view line) {
    return line.size() == 16 && line.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> statementItemIds(const StatementAccount& account) {
    std::vector<std::string> ids;
    ids.reserve(account.items.size());
    std::map<std::string, int> seen;  // an item's fields, and how many identical items came before
    for (const StatementItem& item : account.items) {
        if (!item.id.empty()) {
            // The leading "id" or "item" keeps the two kinds of identity from sharing a field
            // list, and the account id separates equal bank ids of two accounts.
            ids.push_back(hex(digest({"id", account.id, item.id})));
            continue;
        }
        const std::string day = std::to_string(daysSinceEpoch(item.posted));
        const std::string amount = std::to_string(item.amount.count);
        std::string fields =
            day + '\0' + amount + '\0' + item.checkNumber + '\0' + item.name + '\0' + item.memo;
        // Yields the count before adding one: the first of two identical items gets 0, the second
        // 1, so their digests take different input.
        const int occurrence = seen[fields]++;
        ids.push_back(hex(digest({"item", account.id, day, amount, item.checkNumber, item.name, item.memo,
                                  std::to_string(occurrence)})));
    }
    return ids;
}

KnownIds parseStatementIds(std::string_view bytes, std::string_view bookName) {
    KnownIds known;
    // Set first so that each early return below reports damage; only a file that passes all the
    // line checks gets another state.
    known.state = IdsState::Damaged;
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) return known;  // a file cut short
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    // The size test must come first, since lines[1] exists only after it passes.
    if (lines.size() < 3 || lines[0] != heading || !lines[1].starts_with("book ")) return known;
    const std::string_view end = lines.back();
    // Three lines are not ids: heading, book and end. A file with two ids has five lines and must
    // close with "end 2".
    if (end != "end " + std::to_string(lines.size() - 3)) return known;
    for (std::size_t k = 2; k + 1 < lines.size(); ++k) {
        if (!isId(lines[k])) return known;
        known.ids.emplace(lines[k]);
    }
    // Compared only after the whole file has proved well formed. Clearing the ids keeps another
    // book's items out of the set that reconcileUnseen starts from.
    if (const std::string_view book = lines[1].substr(5); book != bookName) {
        known.ids.clear();
        known.state = IdsState::OtherBook;
        known.otherBook = std::string(book);
        return known;
    }
    known.state = IdsState::Kept;
    return known;
}

std::string statementIdsText(std::string_view bookName, const std::set<std::string>& ids) {
    std::string out = std::string(heading) + "\nbook " + std::string(bookName) + "\n";
    // The set iterates in sorted order, so equal sets give identical bytes.
    for (const std::string& id : ids) out += id + "\n";
    out += "end " + std::to_string(ids.size()) + "\n";
    return out;
}

std::string statementIdsPath(const std::string& bookPath) { return bookPath + ".RID"; }

std::string statementIdsBook(std::string_view bookName) {
    const std::size_t colon = bookName.find(':');
    return std::string(colon == std::string_view::npos ? bookName : bookName.substr(colon + 1));
}

KnownIds readStatementIds(const std::string& path, std::string_view bookName) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened counts as Missing, the default state; one that fails while
    // being read counts as Damaged.
    if (!in) return KnownIds{};
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return KnownIds{IdsState::Damaged, {}, {}};
    return parseStatementIds(bytes, bookName);
}

std::string writeStatementIds(const std::string& path, std::string_view bookName,
                              const std::set<std::string>& ids) {
    conlib::StagedFile file;
    int error = conlib::stageFile(path, std::nullopt, file);
    // Commit runs only after staging and writing both returned 0, and the first failure's code is
    // the one reported.
    if (error == 0 && (error = conlib::writeStaged(file, statementIdsText(bookName, ids))) == 0)
        error = conlib::commitStaged(file);
    if (error == 0) return {};
    conlib::discardStaged(file);
    return "cannot write " + path + ": " + std::strerror(error);
}

IdentifiedReconciliation reconcileUnseen(const StatementAccount& account,
                                         const std::vector<BookRecord>& records, int days,
                                         const KnownIds& known) {
    IdentifiedReconciliation out;
    const std::vector<std::string> ids = statementItemIds(account);
    out.keep = known.ids;
    if (!known.usable()) {
        out.r = reconcileItems(account.items, records, days);
        // Items matching a record returned before are kept too: the next run leaves them alone.
        for (const ItemMatch& m : out.r.matches) out.keep.insert(ids[m.item]);
        return out;
    }

    // Only the new items, against only the records F6 lists as outstanding.
    std::vector<std::size_t> itemAt, recordAt;
    // The short lists have their own numbering; itemAt and recordAt lead back to the caller's. If
    // items 0 and 1 were seen before, item 2 sits at position 0 and itemAt[0] is 2.
    std::vector<StatementItem> items;
    std::vector<BookRecord> outstanding;
    for (std::size_t i = 0; i < account.items.size(); ++i) {
        if (known.ids.contains(ids[i])) {
            out.alreadyReconciled.push_back(i);
            continue;
        }
        itemAt.push_back(i);
        items.push_back(account.items[i]);
    }
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (records[k].role != OutstandingRole::Outstanding) continue;
        recordAt.push_back(k);
        outstanding.push_back(records[k]);
    }
    Reconciliation r = reconcileItems(items, outstanding, days);
    for (ItemMatch& m : r.matches) {
        m.item = itemAt[m.item];
        m.record = recordAt[m.record];
        // Needs the restored index, because ids covers the whole account, not the short list.
        out.keep.insert(ids[m.item]);
    }
    for (ItemUnmatched& u : r.unmatched) {
        u.item = itemAt[u.item];
        if (u.record) u.record = recordAt[*u.record];
    }
    for (std::size_t& k : r.outstanding) k = recordAt[k];
    // reconcileItems summed only the outstanding records, but outOfBalance needs the whole book.
    // With a returned deposit of 500 and an outstanding one of 100, the short sum is 100 and the
    // book's is 600. The outstanding amount needs no such repair, as the records left out add
    // nothing to it.
    r.balance = {};
    for (const BookRecord& rec : records) r.balance += rec.deposit - rec.check;
    out.r = std::move(r);
    return out;
}

std::string statementIdsNote(const KnownIds& known, const std::string& path) {
    const std::string tail = "; records returned before take part in matching this time\n";
    switch (known.state) {
    case IdsState::Kept:
        return {};
    case IdsState::Missing:
        return "Statement ids: none kept yet (" + path + ")" + tail;
    case IdsState::Damaged:
        return "Statement ids: " + path + " is damaged and is rebuilt" + tail;
    case IdsState::OtherBook:
        return "Statement ids: " + path + " is the checkbook " + known.otherBook +
               "'s, not this one's, and is rebuilt" + tail;
    }
    // Reached only if the state holds a value outside the four enumerators.
    return {};
}

}  // namespace checkbook
