// The statement items a book has been reconciled with, kept by their bank's ids in a small
// file beside the book (HOUSE.RID beside HOUSE: an extension, so that no program lists it as a
// checkbook). A statement read again, or one overlapping the last, then marks only its new
// items, and the records it may mark are only those F6 lists as outstanding.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checkbook/book/transaction_record.h"
#include "checkbook/reconcile/statement_match.h"
#include "statements/statement.h"

namespace checkbook {

// An item's identity: its bank's id (OFX FITID, a CSV id column) when the file gives one, else
// a digest of its day, amount, number and texts with its place among identical items of the
// account (two equal coffees on one day are two items). 16 hex digits each, in item order.
std::vector<std::string> statementItemIds(const statements::StatementAccount& account);

// What the identity file beside a book held.
enum class IdsState { Kept, Missing, Damaged, OtherBook };

struct KnownIds {
    IdsState state = IdsState::Missing;
    std::set<std::string> ids;  // Kept: the items that marked a record before
    std::string otherBook;      // OtherBook: the book the file names
    bool usable() const { return state == IdsState::Kept; }
};

// The file's bytes read for the book of that name ("HOUSE"): the ids, or why they cannot be used.
KnownIds parseStatementIds(std::string_view bytes, std::string_view bookName);
// The file's bytes for the book and ids.
std::string statementIdsText(std::string_view bookName, const std::set<std::string>& ids);

// The identity file of the book at that host path, and its book name ("HOUSE" for "A:HOUSE").
std::string statementIdsPath(const std::string& bookPath);
std::string statementIdsBook(std::string_view bookName);

// Reads the file (a missing or unreadable one is Missing, never an error).
KnownIds readStatementIds(const std::string& path, std::string_view bookName);
// Writes the file whole or not at all: "" or what went wrong, with the system's reason.
std::string writeStatementIds(const std::string& path, std::string_view bookName,
                              const std::set<std::string>& ids);

// The statement's account matched against the book with what the book has seen. With usable ids,
// items seen before mark nothing (alreadyReconciled) and only outstanding records are
// candidates; without, every item takes part and returned records too, as before ids were kept.
struct IdentifiedReconciliation {
    Reconciliation r;                            // indexes into the account's items and the book's records
    std::vector<std::size_t> alreadyReconciled;  // items an earlier run matched, in statement order
    std::set<std::string> keep;                  // the ids to keep once the marks are written
};
IdentifiedReconciliation reconcileUnseen(const statements::StatementAccount& account,
                                         const std::vector<BookRecord>& records, int days,
                                         const KnownIds& known);

// The report's line on the ids ("" when they were kept and used).
std::string statementIdsNote(const KnownIds& known, const std::string& path);

}  // namespace checkbook
