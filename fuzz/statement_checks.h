// What every statement reader must give for any input, checked by the statement fuzz targets:
// the same reading twice; days that exist, amounts below a billion dollars, check numbers of
// digits alone, texts of UTF-8 with no control character and no stray blanks; and a matching of
// the items with a small book that takes each item and each record at most once.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checkbook/reconcile/statement_match.h"
#include "conlib/bsf.h"
#include "fuzz/fuzz_support.h"
#include "statements/statement.h"
#include "statements/statement_text.h"

namespace fuzz {

inline void requireCleanText(const std::string& text) {
    require(statements::isUtf8(text), "a text read is not UTF-8");
    require(statements::statementText(text, true) == text, "a text read keeps controls or stray blanks");
}

// A book of six records: checks and deposits of amounts statements often hold, numbers 100 to
// 102, one returned before, one without a date.
inline std::vector<checkbook::BookRecord> smallBook() {
    auto bsf = [](float v) {
        char b[4];
        conlib::encodeSingleRaw(v, b);
        return std::string(b, 4);
    };
    auto rec = [&](std::string number, float check, float deposit, char out, std::string date) {
        number.resize(5, ' ');
        std::string r = number + std::string(45, 'P') + std::string(25, ' ') + bsf(check) + "  " +
                        bsf(deposit) + "  " + out + "  " + date + " " + std::string(27, '\0');
        return r;
    };
    const std::string bytes =
        rec("100", 50, 0, ' ', "04-01-2009") + rec("101", 1, 0, '1', "04-02-2009") +
        rec("102", 0, 1000, ' ', "03-02-2009") + rec("DEP", 12.3f, 0, ' ', "bad date  ") +
        rec("0101", 1234.56f, 0, ' ', "01-02-2024") + rec("7", 0, 0.99f, ' ', "01-04-2024");
    return checkbook::bookRecords(bytes);
}

inline void checkRead(const statements::StatementRead& r, const statements::StatementRead& again) {
    require(r.ok() == again.ok() && r.error == again.error && r.errorLine == again.errorLine,
            "the same bytes read twice give different results");
    if (!r.ok()) return;
    require(r.statement.accounts.size() == again.statement.accounts.size(),
            "accounts differ between readings");
    static const std::vector<checkbook::BookRecord> book = smallBook();
    for (std::size_t a = 0; a < r.statement.accounts.size(); ++a) {
        const statements::StatementAccount& account = r.statement.accounts[a];
        require(account.items.size() == again.statement.accounts[a].items.size(),
                "items differ between readings");
        requireCleanText(account.id);
        if (account.ledgerBalance) {
            const auto c = account.ledgerBalance->count;
            require(c < conlib::maxCents && c > -conlib::maxCents,
                    "a ledger balance beyond a billion dollars");
        }
        for (const statements::StatementItem& item : account.items) {
            require(statements::isValidDay(item.posted), "a posted day that does not exist");
            require(item.amount.count < conlib::maxCents && item.amount.count > -conlib::maxCents,
                    "an amount beyond a billion dollars");
            require(item.checkNumber.empty() ||
                        (item.checkNumber.front() != '0' &&
                         item.checkNumber.find_first_not_of("0123456789") == std::string::npos),
                    "a check number that is not digits without leading zeros");
            if (item.postedInstant) {
                const auto start = statements::daysSinceEpoch(item.posted) * 86400;
                require(*item.postedInstant > start - 86400 && *item.postedInstant < start + 2 * 86400,
                        "a posted instant far from the posted day");
            }
            require(item.line >= 1, "an item without its line");
            requireCleanText(item.name);
            requireCleanText(item.memo);
            requireCleanText(item.id);
        }
        for (int days : {0, 7, 400}) {
            const checkbook::Reconciliation m = checkbook::reconcileItems(account.items, book, days);
            require(m.matches.size() + m.unmatched.size() == account.items.size(),
                    "an item matched and unmatched");
            std::set<std::size_t> items, records;
            for (const checkbook::ItemMatch& match : m.matches) {
                require(items.insert(match.item).second, "an item matched twice");
                require(records.insert(match.record).second, "a record matched twice");
                const checkbook::BookRecord& rec = book[match.record];
                require(rec.deposit - rec.check == account.items[match.item].amount,
                        "a match of another amount");
            }
        }
    }
}

}  // namespace fuzz
