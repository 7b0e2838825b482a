#include "checkbook/book/book_check.h"

#include <cstddef>

#include "checkbook/book/records.h"
#include "checkbook/book/transaction_record.h"

namespace checkbook {

namespace {

// Offsets of the fields looked at, counted from 0.
constexpr std::size_t numberAt = 0, payeeAt = 5, checkAt = 75, depositAt = 81, dateAt = 90, reservedAt = 100;

// An amount field as the program writes it: the single followed by two blanks. A field of six
// zero bytes or six bytes of 15 is one the reconciliation passes over, so a book may hold it.
bool isStoredAmount(std::string_view field) {
    return field.substr(4) == "  " || allBytes(field, 0) || allBytes(field, 15);
}

// A date as every writer of a record stores it: "mm-dd-yyyy" in digits (the system date, when
// it was added or its date changed), or ten bytes of 15 (deleted).
bool isStoredDate(std::string_view date) {
    if (allBytes(date, 15)) return true;
    for (std::size_t i = 0; i < date.size(); ++i) {
        const bool dash = i == 2 || i == 5;
        if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) return false;
    }
    return true;
}

}  // namespace

bool mayBeCheckbook(std::uintmax_t length, std::string_view first) {
    constexpr auto recordLength = static_cast<std::size_t>(transactionRecordLength);
    if (length % recordLength != 0) return false;
    if (length == 0) return true;
    if (first.size() != recordLength) return false;
    // A slot read past the end and never written; an end marked with bytes of 15.
    if (allBytes(first, 0)) return true;
    if (allBytes(first.substr(numberAt, 5), 15) || allBytes(first.substr(payeeAt, 45), 15)) return true;
    // Every record written (added, changed with any answers, or deleted) has its amounts as
    // stored, a stored date, and a reserved byte that is a blank (a transaction) or 15
    // (deleted, and kept when a deleted record is changed).
    const unsigned char reserved = static_cast<unsigned char>(first[reservedAt]);
    return isStoredAmount(first.substr(checkAt, 6)) && isStoredAmount(first.substr(depositAt, 6)) &&
           isStoredDate(first.substr(dateAt, 10)) && (reserved == ' ' || reserved == 15);
}

}  // namespace checkbook
