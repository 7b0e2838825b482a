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

// Words by which a bank says an item undoes another.
bool saysReversal(const StatementItem& item) {
    static constexpr std::string_view words[] = {"RETURN",   "RETURNED", "REVERSAL", "REVERSE",
                                                 "REVERSED", "VOID",     "VOIDED"};
    for (const std::string* text : {&item.name, &item.memo}) {
        std::size_t k = 0;
        while (k < text->size()) {
            const auto letter = [&](std::size_t at) {
                const char c = (*text)[at];
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            };
            if (!letter(k)) {
                ++k;
                continue;
            }
            std::size_t end = k;
            while (end < text->size() && letter(end)) ++end;
            std::string word = text->substr(k, end - k);
            for (char& c : word)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (std::find(std::begin(words), std::end(words), word) != std::end(words)) return true;
            k = end;
        }
    }
    return false;
}

// The better of two partial pairings: more pairs, then fewer days between.
struct Score {
    int pairs = 0;
    std::int64_t days = 0;
    bool operator>(const Score& o) const { return pairs != o.pairs ? pairs > o.pairs : days < o.days; }
};

// Pairs items with records, both given by day in order, so that the most pairs lie within
// `window` days and, among those, the days add up to the least. Some best pairing never
// crosses (an earlier item with a later record while a later item has an earlier one: swapping
// keeps both within the window and adds no days), so it is found over the two sequences in
// order, each item looking only at the records within its window. Returns, per item, the
// position of its record or none.
std::vector<std::optional<std::size_t>> pairInOrder(const std::vector<std::int64_t>& itemDays,
                                                    const std::vector<std::int64_t>& recordDays,
                                                    std::int64_t window) {
    const std::size_t n = itemDays.size();
    std::vector<std::optional<std::size_t>> paired(n);
    if (n == 0 || recordDays.empty()) return paired;
    // Item i may take records lo[i]..hi[i]-1; its row holds the best over items up to i and
    // the first j records, for j from lo[i] to hi[i].
    std::vector<std::size_t> lo(n), hi(n), rowAt(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        lo[i] = static_cast<std::size_t>(
            std::lower_bound(recordDays.begin(), recordDays.end(), itemDays[i] - window) -
            recordDays.begin());
        hi[i] = static_cast<std::size_t>(
            std::upper_bound(recordDays.begin(), recordDays.end(), itemDays[i] + window) -
            recordDays.begin());
        hi[i] = std::max(hi[i], lo[i]);
        rowAt[i + 1] = rowAt[i] + hi[i] - lo[i] + 1;
    }
    enum Step : std::uint8_t { ItemAlone, RecordAlone, Paired };
    std::vector<Score> score(rowAt[n]);
    std::vector<Step> step(rowAt[n]);
    const auto before = [&](std::size_t i, std::size_t j) {  // best for items before i, first j records
        if (i == 0) return Score{};
        return score[rowAt[i - 1] + std::min(j, hi[i - 1]) - lo[i - 1]];
    };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = lo[i]; j <= hi[i]; ++j) {
            const std::size_t cell = rowAt[i] + j - lo[i];
            Score best = before(i, j);
            Step how = ItemAlone;
            if (j > lo[i]) {
                Score with = before(i, j - 1);
                const std::int64_t d = recordDays[j - 1] - itemDays[i];
                with.pairs += 1;
                with.days += d < 0 ? -d : d;
                if (!(best > with)) {
                    best = with;
                    how = Paired;
                }
                // Leaving the later record free keeps the lower one on a tie.
                if (!(best > score[cell - 1])) {
                    best = score[cell - 1];
                    how = RecordAlone;
                }
            }
            score[cell] = best;
            step[cell] = how;
        }
    }
    std::size_t i = n, j = hi[n - 1];
    while (i > 0) {
        const std::size_t row = i - 1;
        j = std::min(j, hi[row]);
        switch (step[rowAt[row] + j - lo[row]]) {
        case ItemAlone:
            --i;
            break;
        case RecordAlone:
            --j;
            break;
        case Paired:
            paired[row] = j - 1;
            --i;
            --j;
            break;
        }
    }
    return paired;
}

struct Matcher {
    const std::vector<StatementItem>& items;
    const std::vector<BookRecord>& records;
    int days;
    std::vector<bool> taken;
    std::vector<std::int64_t> recordDay;  // days since 1970; noDay when it has none
    std::vector<bool> numbered;           // the record's number field holds a number
    std::vector<NumberKey> byNumber;
    std::vector<AmountEntry> byAmount;  // dated records that can match
    Reconciliation result;
    std::vector<std::optional<ItemUnmatched>> why;  // per item

    static constexpr std::int64_t noDay = std::numeric_limits<std::int64_t>::max();

    Matcher(const std::vector<StatementItem>& i, const std::vector<BookRecord>& r, int d)
        : items(i),
          records(r),
          days(d),
          taken(r.size(), false),
          recordDay(r.size(), noDay),
          numbered(r.size(), false),
          why(i.size()) {
        for (std::size_t k = 0; k < records.size(); ++k) {
            const BookRecord& rec = records[k];
            if (const auto day = conlib::dayOfDateText(rec.dateText())) recordDay[k] = daysSinceEpoch(*day);
            if (!canMatch(rec)) continue;
            const int number = recordNumber(rec.numberText());
            numbered[k] = number >= 0;
            if (number >= 0) byNumber.push_back(numberKey(signedAmount(rec) > 0, number, k));
            if (recordDay[k] != noDay) byAmount.push_back(AmountEntry{signedAmount(rec), recordDay[k], k});
        }
        std::sort(byNumber.begin(), byNumber.end());
        std::sort(byAmount.begin(), byAmount.end());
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

    void take(std::size_t item, std::size_t record, bool byNumberMatch, bool numberNotInBook = false) {
        taken[record] = true;
        result.matches.push_back(ItemMatch{item, record, byNumberMatch,
                                           records[record].role != OutstandingRole::Outstanding,
                                           numberNotInBook});
    }

    // Pairs each item that says it undoes another with the item of the opposite amount nearest
    // its day (one that says nothing first); neither marks.
    void pairReversals(const std::vector<std::size_t>& candidates) {
        std::vector<std::pair<std::int64_t, std::size_t>> byAmountOf;
        byAmountOf.reserve(candidates.size());
        for (std::size_t i : candidates) byAmountOf.emplace_back(items[i].amount.count, i);
        std::sort(byAmountOf.begin(), byAmountOf.end());
        for (std::size_t i : candidates) {
            if (why[i] || !saysReversal(items[i])) continue;
            const std::int64_t posted = daysSinceEpoch(items[i].posted);
            std::optional<std::size_t> best;
            std::tuple<bool, std::int64_t, std::size_t> bestKey;
            for (auto e = std::lower_bound(byAmountOf.begin(), byAmountOf.end(),
                                           std::pair{-items[i].amount.count, std::size_t{0}});
                 e != byAmountOf.end() && e->first == -items[i].amount.count; ++e) {
                const std::size_t o = e->second;
                if (why[o]) continue;
                const std::int64_t d = daysSinceEpoch(items[o].posted) - posted;
                const std::tuple key{saysReversal(items[o]), d < 0 ? -d : d, o};
                if (!best || key < bestKey) {
                    best = o;
                    bestKey = key;
                }
            }
            if (!best) continue;
            why[i] = ItemUnmatched{i, Unmatched::Reversal, std::nullopt, *best};
            why[*best] = ItemUnmatched{*best, Unmatched::Reversal, std::nullopt, i};
        }
    }

    // The item by its number; false when no record going its way has its number, and it goes on
    // to be matched by amount and date.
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
            why[i] = ItemUnmatched{i, Unmatched::NumberTaken, sameAmount, std::nullopt};
        else
            why[i] = ItemUnmatched{i, Unmatched::AmountDiffers, recordOf(*from), std::nullopt};
        return true;
    }

    // Pairs the items (of one amount, by day) with the free records of that amount, only those
    // without a number when `unnumberedOnly`.
    void matchByDate(const std::vector<std::size_t>& group, bool unnumberedOnly) {
        const std::int64_t amount = items[group.front()].amount.count;
        const auto from =
            std::lower_bound(byAmount.begin(), byAmount.end(), AmountEntry{amount, 0, 0},
                             [](const AmountEntry& e, const AmountEntry& k) { return e.amount < k.amount; });
        std::vector<std::size_t> candidates;
        std::vector<std::int64_t> recordDays, itemDays;
        for (auto e = from; e != byAmount.end() && e->amount == amount; ++e) {
            if (taken[e->record] || (unnumberedOnly && numbered[e->record])) continue;
            candidates.push_back(e->record);
            recordDays.push_back(e->day);
        }
        for (std::size_t i : group) itemDays.push_back(daysSinceEpoch(items[i].posted));
        const auto paired = pairInOrder(itemDays, recordDays, days);
        // Items of one day share their records as statement order and nearness say: the earlier
        // item the nearer record, then the lower one.
        for (std::size_t a = 0; a < group.size();) {
            std::size_t b = a;
            std::vector<std::size_t> chosen;
            for (; b < group.size() && itemDays[b] == itemDays[a]; ++b)
                if (paired[b]) chosen.push_back(candidates[*paired[b]]);
            std::sort(chosen.begin(), chosen.end(),
                      [&](std::size_t x, std::size_t y) { return nearer(x, y, itemDays[a]); });
            for (std::size_t k = a; k < b; ++k) {
                if (k - a < chosen.size())
                    take(group[k], chosen[k - a], false, unnumberedOnly);
                else
                    why[group[k]] = ItemUnmatched{group[k], Unmatched::NoRecord, std::nullopt, std::nullopt};
            }
            a = b;
        }
    }

    // Each run of one amount of the items (sorted by amount, day and place) matched by date.
    void matchRuns(std::vector<std::size_t> order, bool unnumberedOnly) {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::tuple{items[a].amount.count, daysSinceEpoch(items[a].posted), a} <
                   std::tuple{items[b].amount.count, daysSinceEpoch(items[b].posted), b};
        });
        for (std::size_t a = 0; a < order.size();) {
            std::size_t b = a;
            while (b < order.size() && items[order[b]].amount.count == items[order[a]].amount.count) ++b;
            matchByDate(std::vector<std::size_t>(order.begin() + static_cast<std::ptrdiff_t>(a),
                                                 order.begin() + static_cast<std::ptrdiff_t>(b)),
                        unnumberedOnly);
            a = b;
        }
    }

    Reconciliation run() {
        std::vector<std::size_t> live, withoutNumber, numberNotInBook;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].amount.count == 0)
                why[i] = ItemUnmatched{i, Unmatched::NoAmount, std::nullopt, std::nullopt};
            else if (items[i].pending)
                why[i] = ItemUnmatched{i, Unmatched::Pending, std::nullopt, std::nullopt};
            else
                live.push_back(i);
        }
        pairReversals(live);
        for (std::size_t i : live) {
            if (why[i]) continue;
            if (items[i].checkNumber.empty())
                withoutNumber.push_back(i);
            else if (!matchByNumber(i))
                numberNotInBook.push_back(i);
        }
        // The items whose number no record has can take only records without one: they go first,
        // so that the items without a number do not take those from them.
        matchRuns(numberNotInBook, true);
        matchRuns(withoutNumber, false);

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
