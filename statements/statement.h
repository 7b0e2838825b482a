// A bank statement as the bank's own file gives it (OFX, QFX, QIF or CSV): its accounts, each
// with its items as the bank wrote them and, when the file carries one, the ledger balance.
// Readers return plain values; nothing here touches the book.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conlib/date.h"
#include "conlib/values.h"

namespace statements {

// The days of a statement are the library's calendar days.
using conlib::Day;
using conlib::daysSinceEpoch;
using conlib::isValidDay;

// One item of the statement.
struct StatementItem {
    Day posted;                                 // the bank's own day, as written in the file
    std::optional<std::int64_t> postedInstant;  // seconds since 1970 UTC, when the file gives a time
    conlib::Cents amount;                       // negative: a check or withdrawal; positive: a deposit
    std::string checkNumber;                    // digits without leading zeros; empty for none
    std::string name, memo;                     // UTF-8, whitespace runs made one blank
    std::string id;                             // the bank's id of the item (OFX FITID), when given
    int line = 0;                               // line of the file where the item starts, from 1
    bool pending = false;                       // not yet booked by the bank: listed, never marks
};

enum class AccountKind { Bank, CreditCard, Other };

struct StatementAccount {
    std::string id;    // account number (OFX ACCTID), QIF account name, CSV account column; may be empty
    std::string type;  // as the file names it ("CHECKING", "Bank", ...), for the messages
    AccountKind kind = AccountKind::Bank;
    std::vector<StatementItem> items;
    std::optional<conlib::Cents> ledgerBalance;  // OFX LEDGERBAL
    std::optional<Day> ledgerBalanceDay;
};

enum class StatementFormat { Ofx1, Ofx2, Qif, Csv };

struct Statement {
    StatementFormat format = StatementFormat::Ofx1;
    std::vector<StatementAccount> accounts;
};

// The order of day and month in dates written "nn/nn/yyyy": decided by the file, unless the
// user says.
enum class DayOrder { FromFile, MonthFirst, DayFirst };

// What a reader gives: the statement, or why the file cannot be used (a message, and the line it
// concerns, 0 for the whole file).
struct StatementRead {
    Statement statement;
    std::string error;
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// A failed read with its message.
StatementRead statementError(std::string message, int line = 0);

// The kind of statement file the bytes are, recognised from their content; none when they are
// none of the kinds read here.
std::optional<StatementFormat> statementFormatOf(std::string_view bytes);
// The name of a kind, for the report ("OFX 1.x").
std::string_view formatName(StatementFormat format);
// Reads a statement file of any kind read here.
StatementRead readStatement(std::string_view bytes, DayOrder order);

}  // namespace statements
