// Bringing the checkbook into line with the bank statement: marking the transactions the
// statement returned (main-menu F5), and the outstanding list with the comparison of the
// balances (main-menu F6).
#pragma once

#include "checkbook/book/state.h"
#include "conlib/values.h"

namespace checkbook {

// Which amounts a statement pass takes and compares.
enum class StatementKind { Checks, Deposits };

// Main-menu F5: a pass for the statement's checks, then one for its deposits. Each marks the
// matching transactions with out code "1" and lists the items that matched nothing. Esc at a
// prompt or during marking goes to the full main menu.
void reconcileWithStatement(CheckbookState& st);
// One pass: up to 500 items typed (number and amount), the marking of the checkbook, and the
// report of the items left unmatched.
void statementPass(CheckbookState& st, StatementKind kind);

// What F6 sums over the checkbook, exact to the cent: the balance of every transaction and the
// amounts of the outstanding ones.
struct OutstandingSums {
    conlib::Cents balance, checks, deposits;
};

// Main-menu F6: the balance, the outstanding transactions in number order with their totals,
// then the balance the statement shows compared with what the checkbook expects.
void listOutstanding(CheckbookState& st);
// The comparison: checkbook balance, statement balance (asked on the screen, printed on paper
// after F10) and whether the difference is within a cent.
void checkAgainstStatement(const OutstandingSums& sums);

}  // namespace checkbook
