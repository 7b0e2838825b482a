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
    Pending,        // the bank has not booked it yet
    Reversal,       // it and its partner on the statement undo each other
};

struct ItemMatch {
    std::size_t item = 0;    // index in the statement's items
    std::size_t record = 0;  // index in the book's records
    bool byNumber = false;
    bool alreadyReturned = false;  // the record's out code said so before: nothing to write
    bool numberNotInBook = false;  // numbered, but no record has the number: matched by amount and date
};

struct ItemUnmatched {
    std::size_t item = 0;
    Unmatched why = Unmatched::NoRecord;
    std::optional<std::size_t> record;   // the record with the item's number (AmountDiffers, NumberTaken)
    std::optional<std::size_t> partner;  // the other item of a reversal pair
};

struct Reconciliation {
    std::vector<ItemMatch> matches;        // in statement order
    std::vector<ItemUnmatched> unmatched;  // in statement order
    std::vector<std::size_t> outstanding;  // records F6 still lists once the matches are marked
    conlib::Cents balance;                 // the book's balance, as F6 computes it
    conlib::Cents outstandingAmount;       // deposits minus checks of the records still outstanding
};

// Matches the items of one account with the book's records (as bookRecords gives them), each
// item and each record at most once. Pending items, and an item with its reversal on the same
// statement (opposite amounts, the text of one saying reversal, return or void), mark nothing.
// Items with a check number go first: the record with that number, going the same way, matches
// when the amounts agree to the cent. A numbered item whose number no record has is matched by
// amount and date among the records without a number only. The others are paired, within one
// amount, so that as many as possible lie within `days` of their record and, among those
// pairings, the days between add up to the least; ties go to the lower record number and, for
// items of one day, to the earlier item. Records the statement returned before (out code "1" or
// above) take part too, so that a statement read a second time marks nothing new; a match with
// one of them writes nothing.
Reconciliation reconcileItems(const std::vector<statements::StatementItem>& items,
                              const std::vector<BookRecord>& records, int days);

// What the statement's ledger balance says of the book once the matches are marked, computed as
// F6 computes it: 0 when the book balances, otherwise the difference F6 would show.
conlib::Cents outOfBalance(const Reconciliation& r, conlib::Cents ledgerBalance);

}  // namespace checkbook
