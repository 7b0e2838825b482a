// Matching a bank statement's items with the records of the book: which records the statement
// returns, which of its items the book does not hold, and what stays outstanding. A function of
// the two lists alone; the book is not touched here.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "checkbook/book/transaction_record.h"
#include "conlib/values.h"
#include "statements/statement.h"

namespace checkbook {

// Days a posted date may lie from a record's date for an item without a number, unless the user
// says otherwise.
inline constexpr int defaultMatchDays = 7;

// Why an item of the statement matched no record.
enum class Unmatched {
    NoAmount,       // 0.00: neither a check nor a deposit
    AmountDiffers,  // a record with its number goes the same way, for another amount
    NumberTaken,    // the record with its number and amount went to an earlier item
    NoRecord,       // no record of its amount dated within the days
};

struct ItemMatch {
    std::size_t item = 0;    // index in the statement's items
    std::size_t record = 0;  // index in the book's records
    bool byNumber = false;
    bool alreadyReturned = false;  // the record's out code said so before: nothing to write
};

struct ItemUnmatched {
    std::size_t item = 0;
    Unmatched why = Unmatched::NoRecord;
    std::optional<std::size_t> record;  // the record with the item's number (AmountDiffers, NumberTaken)
};

struct Reconciliation {
    std::vector<ItemMatch> matches;        // in statement order
    std::vector<ItemUnmatched> unmatched;  // in statement order
    std::vector<std::size_t> outstanding;  // records F6 still lists once the matches are marked
    conlib::Cents balance;                 // the book's balance, as F6 computes it
    conlib::Cents outstandingAmount;       // deposits minus checks of the records still outstanding
};

// Matches the items of one account with the book's records (as bookRecords gives them), each
// item and each record at most once. Items with a check number go first, in statement order: the
// record with that number, going the same way, matches when the amounts agree to the cent; with
// no such record at all the item is taken as one without a number. Then the items without, in
// statement order: the record of the same amount whose date is nearest the posted day, within
// `days`; ties go to the lower record number. Records the statement returned before (out code
// "1" or above) take part too, so that a statement read a second time marks nothing new; a
// match with one of them writes nothing.
Reconciliation reconcileItems(const std::vector<statements::StatementItem>& items,
                              const std::vector<BookRecord>& records, int days);

// What the statement's ledger balance says of the book once the matches are marked, computed as
// F6 computes it: 0 when the book balances, otherwise the difference F6 would show.
conlib::Cents outOfBalance(const Reconciliation& r, conlib::Cents ledgerBalance);

}  // namespace checkbook
