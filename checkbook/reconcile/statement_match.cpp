#include "checkbook/reconcile/statement_match.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "conlib/date.h"
#include "statements/statement_text.h"

namespace checkbook {

using namespace statements;

namespace {

std::int64_t signedAmount(const BookRecord& r) { return r.deposit.count - r.check.count; }

// A record that can match: it moves money, and it can be written back whole with its new out
// code.
bool canMatch(const BookRecord& r) { return signedAmount(r) != 0 && r.whole; }

// A book number holds at most 5 digits; a longer check number names no record.
constexpr std::size_t maxNumberDigits = 5;

// The check number of an item (its digits without leading zeros) as a number, or -1 for none
// or one no record can have.
int numberValue(std::string_view digits) {
    if (digits.empty() || digits.size() > maxNumberDigits) return -1;
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// A record's number field read as checkNumberOf reads it, as a number (-1 for none).
int recordNumber(std::string_view field) {
    field = trimmed(field);
    if (field.empty()) return -1;
    int v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v == 0 ? -1 : v;
}

// A record (its index, below 2^16) under its number, as one key that sorts by direction, then
// number, then record order.
using NumberKey = std::uint64_t;
constexpr NumberKey numberKey(bool moneyIn, int number, std::size_t record = 0) {
    return (NumberKey{moneyIn} << 40) | (static_cast<NumberKey>(number) << 16) | record;
}
constexpr std::size_t recordOf(NumberKey key) { return static_cast<std::size_t>(key & 0xFFFF); }

// Dated records by amount, then day, then record order: two keys compared in turn.
struct AmountEntry {
    std::int64_t amount = 0, day = 0;
    std::size_t record = 0;
    bool operator<(const AmountEntry& o) const {
        if (amount != o.amount) return amount < o.amount;
        if (day != o.day) return day < o.day;
        return record < o.record;
    }
};

// Positions of a sorted list that are still free, found from either side in near constant time
// however many around them are taken (each taken one points past itself).
struct FreePositions {
    std::vector<std::size_t> next, previous;  // previous is shifted by one: 0 stands before the first
    explicit FreePositions(std::size_t n) : next(n + 1), previous(n + 1) {
        for (std::size_t i = 0; i <= n; ++i) next[i] = previous[i] = i;
    }
    static std::size_t find(std::vector<std::size_t>& link, std::size_t i) {
        std::size_t root = i;
        while (link[root] != root) root = link[root];
        while (link[i] != root) i = std::exchange(link[i], root);
        return root;
    }
    // The first free position at or after i (n: none).
    std::size_t atOrAfter(std::size_t i) { return find(next, i); }
    // The last free position before i, plus one (0: none).
    std::size_t before(std::size_t i) { return find(previous, i); }
    void take(std::size_t i) {
        next[i] = i + 1;
        previous[i + 1] = i;
    }
};

struct Matcher {
    const std::vector<StatementItem>& items;
    const std::vector<BookRecord>& records;
    int days;
    std::vector<bool> taken;
    std::vector<std::int64_t> recordDay;      // days since 1970; noDay when it has none
    std::vector<std::size_t> amountPosition;  // a record's place in byAmount (none: size)
    std::vector<NumberKey> byNumber;
    std::vector<AmountEntry> byAmount;
    FreePositions free;
    Reconciliation result;
    std::vector<std::optional<ItemUnmatched>> why;  // per item

    static constexpr std::int64_t noDay = std::numeric_limits<std::int64_t>::max();

    Matcher(const std::vector<StatementItem>& i, const std::vector<BookRecord>& r, int d)
        : items(i),
          records(r),
          days(d),
          taken(r.size(), false),
          recordDay(r.size(), noDay),
          amountPosition(r.size()),
          byNumber(),
          byAmount(),
          free(index(r, recordDay, byNumber, byAmount)),
          why(i.size()) {
        for (std::size_t k = 0; k < byAmount.size(); ++k) amountPosition[byAmount[k].record] = k;
        for (std::size_t k = 0; k < records.size(); ++k)
            if (recordDay[k] == noDay || !canMatch(records[k])) amountPosition[k] = byAmount.size();
    }

    // Fills the indexes from the records; returns how many dated records can match.
    static std::size_t index(const std::vector<BookRecord>& records, std::vector<std::int64_t>& recordDay,
                             std::vector<NumberKey>& byNumber, std::vector<AmountEntry>& byAmount) {
        for (std::size_t k = 0; k < records.size(); ++k) {
            const BookRecord& rec = records[k];
            if (const auto day = conlib::dayOfDateText(rec.dateText())) recordDay[k] = daysSinceEpoch(*day);
            if (!canMatch(rec)) continue;
            const int number = recordNumber(rec.numberText());
            if (number >= 0) byNumber.push_back(numberKey(signedAmount(rec) > 0, number, k));
            if (recordDay[k] != noDay) byAmount.push_back(AmountEntry{signedAmount(rec), recordDay[k], k});
        }
        std::sort(byNumber.begin(), byNumber.end());
        std::sort(byAmount.begin(), byAmount.end());
        return byAmount.size();
    }

    // How far a record's date lies from the item's posted day (undated records lie furthest).
    std::int64_t distance(std::size_t record, std::int64_t posted) const {
        if (recordDay[record] == noDay) return noDay;
        const std::int64_t d = recordDay[record] - posted;
        return d < 0 ? -d : d;
    }

    // Whether record a is preferred to b for an item posted on that day.
    bool nearer(std::size_t a, std::size_t b, std::int64_t posted) const {
        const std::int64_t da = distance(a, posted), db = distance(b, posted);
        if (da != db) return da < db;
        return records[a].record < records[b].record;
    }

    void take(std::size_t item, std::size_t record, bool byNumberMatch) {
        taken[record] = true;
        if (amountPosition[record] < byAmount.size()) free.take(amountPosition[record]);
        result.matches.push_back(
            ItemMatch{item, record, byNumberMatch, records[record].role != OutstandingRole::Outstanding});
    }

    // The item by its number; false when no record going its way has its number, and it goes on
    // as one without.
    bool matchByNumber(std::size_t i) {
        const StatementItem& item = items[i];
        const int number = numberValue(item.checkNumber);
        if (number < 0) return false;
        const NumberKey first = numberKey(item.amount.count > 0, number);
        const auto from = std::lower_bound(byNumber.begin(), byNumber.end(), first);
        const auto to = std::upper_bound(from, byNumber.end(), first | 0xFFFF);
        if (from == to) return false;
        const std::int64_t posted = daysSinceEpoch(item.posted);
        std::optional<std::size_t> best, sameAmount;
        for (auto e = from; e != to; ++e) {
            const std::size_t k = recordOf(*e);
            if (signedAmount(records[k]) != item.amount.count) continue;
            if (!sameAmount) sameAmount = k;
            if (taken[k]) continue;
            if (!best || nearer(k, *best, posted)) best = k;
        }
        if (best)
            take(i, *best, true);
        else if (sameAmount)
            why[i] = ItemUnmatched{i, Unmatched::NumberTaken, sameAmount};
        else
            why[i] = ItemUnmatched{i, Unmatched::AmountDiffers, recordOf(*from)};
        return true;
    }

    void matchByDate(std::size_t i) {
        const StatementItem& item = items[i];
        const std::int64_t amount = item.amount.count;
        const std::int64_t posted = daysSinceEpoch(item.posted);
        const auto byKey = [](const AmountEntry& e, std::pair<std::int64_t, std::int64_t> k) {
            return std::pair{e.amount, e.day} < k;
        };
        const auto first = [&](std::int64_t day) {
            return static_cast<std::size_t>(
                std::lower_bound(byAmount.begin(), byAmount.end(), std::pair{amount, day}, byKey) -
                byAmount.begin());
        };
        // The nearest free record on or after the posted day, and the nearest before it (the
        // lowest record number of its day), both of the item's amount.
        const std::size_t at = first(posted);
        std::optional<std::size_t> after, before;
        if (const std::size_t k = free.atOrAfter(at); k < byAmount.size() && byAmount[k].amount == amount)
            after = byAmount[k].record;
        if (const std::size_t k = free.before(at); k > 0 && byAmount[k - 1].amount == amount) {
            const std::size_t lowest = free.atOrAfter(first(byAmount[k - 1].day));
            before = byAmount[lowest].record;
        }
        std::optional<std::size_t> best = after;
        if (before && (!best || nearer(*before, *best, posted))) best = before;
        if (!best || distance(*best, posted) > days) {
            why[i] = ItemUnmatched{i, Unmatched::NoRecord, std::nullopt};
            return;
        }
        take(i, *best, false);
    }

    Reconciliation run() {
        std::vector<std::size_t> withoutNumber;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].amount.count == 0) {
                why[i] = ItemUnmatched{i, Unmatched::NoAmount, std::nullopt};
                continue;
            }
            if (items[i].checkNumber.empty() || !matchByNumber(i)) withoutNumber.push_back(i);
        }
        for (std::size_t i : withoutNumber) matchByDate(i);

        std::sort(result.matches.begin(), result.matches.end(),
                  [](const ItemMatch& a, const ItemMatch& b) { return a.item < b.item; });
        for (auto& w : why)
            if (w) result.unmatched.push_back(*w);
        for (std::size_t k = 0; k < records.size(); ++k) {
            const BookRecord& rec = records[k];
            result.balance += rec.deposit - rec.check;
            if (rec.role != OutstandingRole::Outstanding || taken[k]) continue;
            result.outstanding.push_back(k);
            result.outstandingAmount += rec.deposit - rec.check;
        }
        return std::move(result);
    }
};

}  // namespace

Reconciliation reconcileItems(const std::vector<StatementItem>& items, const std::vector<BookRecord>& records,
                              int days) {
    return Matcher(items, records, days).run();
}

conlib::Cents outOfBalance(const Reconciliation& r, conlib::Cents ledgerBalance) {
    return ledgerBalance - r.balance + r.outstandingAmount;
}

}  // namespace checkbook
