#include "checkbook/statement_match.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>

#include "checkbook/statement_text.h"

namespace checkbook {

namespace {

std::int64_t signedAmount(const BookRecord& r) { return r.deposit.count - r.check.count; }

// The records of one amount dated on one day, in record order; those before `next` are taken.
struct DayRecords {
    std::vector<std::size_t> records;
    std::size_t next = 0;
};
// For each amount, its dated records by day.
using ByAmount = std::unordered_map<std::int64_t, std::map<std::int64_t, DayRecords>>;

// A record that can match: it moves money, and its out code can be written.
bool canMatch(const BookRecord& r) { return signedAmount(r) != 0 && r.outCodeInFile; }

// The key of a record or item under its check number: the direction and the digits.
std::string numberKey(std::int64_t amount, const std::string& number) {
    return (amount < 0 ? "-" : "+") + number;
}

struct Matcher {
    const std::vector<StatementItem>& items;
    const std::vector<BookRecord>& records;
    int days;
    std::vector<bool> taken;
    std::vector<std::optional<std::int64_t>> recordDay;
    std::unordered_map<std::string, std::vector<std::size_t>> byNumber;
    ByAmount byAmount;
    Reconciliation result;
    std::vector<std::optional<ItemUnmatched>> why;  // per item

    Matcher(const std::vector<StatementItem>& i, const std::vector<BookRecord>& r, int d)
        : items(i), records(r), days(d), taken(r.size(), false), recordDay(r.size()), why(i.size()) {
        for (std::size_t k = 0; k < records.size(); ++k) {
            const BookRecord& rec = records[k];
            if (const auto day = dayOfBookDate(rec.date)) recordDay[k] = daysSinceEpoch(*day);
            if (!canMatch(rec)) continue;
            const std::string number = checkNumberOf(rec.number);
            if (!number.empty()) byNumber[numberKey(signedAmount(rec), number)].push_back(k);
            if (recordDay[k]) byAmount[signedAmount(rec)][*recordDay[k]].records.push_back(k);
        }
    }

    // How far a record's date lies from the item's posted day (undated records lie furthest).
    std::int64_t distance(std::size_t record, std::int64_t posted) const {
        if (!recordDay[record]) return INT64_MAX;
        const std::int64_t d = *recordDay[record] - posted;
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
        result.matches.push_back(
            ItemMatch{item, record, byNumberMatch, records[record].role != OutstandingRole::Outstanding});
    }

    // The item by its number; false when no record has its number and it goes on without one.
    bool matchByNumber(std::size_t i) {
        const StatementItem& item = items[i];
        const auto found = byNumber.find(numberKey(item.amount.count, item.checkNumber));
        if (found == byNumber.end()) return false;
        const std::int64_t posted = daysSinceEpoch(item.posted);
        std::optional<std::size_t> best, sameAmount;
        for (std::size_t k : found->second) {
            if (signedAmount(records[k]) != item.amount.count) continue;
            if (!sameAmount) sameAmount = k;
            if (taken[k]) continue;
            if (!best || nearer(k, *best, posted)) best = k;
        }
        if (best) {
            take(i, *best, true);
        } else if (sameAmount) {
            why[i] = ItemUnmatched{i, Unmatched::NumberTaken, sameAmount};
        } else {
            why[i] = ItemUnmatched{i, Unmatched::AmountDiffers, found->second.front()};
        }
        return true;
    }

    // The first record of a day not yet taken.
    std::optional<std::size_t> firstFree(DayRecords& d) const {
        while (d.next < d.records.size() && taken[d.records[d.next]]) ++d.next;
        if (d.next == d.records.size()) return std::nullopt;
        return d.records[d.next];
    }

    void matchByDate(std::size_t i) {
        const StatementItem& item = items[i];
        const auto group = byAmount.find(item.amount.count);
        if (group == byAmount.end()) {
            why[i] = ItemUnmatched{i, Unmatched::NoRecord, std::nullopt};
            return;
        }
        auto& byDay = group->second;
        const std::int64_t posted = daysSinceEpoch(item.posted);
        // The nearest day with a free record on or after the posted day, and before it; days
        // whose records are all taken are dropped on the way.
        std::optional<std::size_t> after, before;
        auto right = byDay.lower_bound(posted);
        while (right != byDay.end() && !(after = firstFree(right->second))) right = byDay.erase(right);
        auto left = right;
        while (left != byDay.begin()) {
            const auto previous = std::prev(left);
            if ((before = firstFree(previous->second))) break;
            byDay.erase(previous);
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
