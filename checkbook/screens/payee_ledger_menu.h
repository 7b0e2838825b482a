// The payee/payer and ledger menu (main-menu F2): adding, changing and deleting the records of
// PAYEE.DAT and LEDGER.DAT, which the pick lists show.
#pragma once

#include "checkbook/book/state.h"

namespace checkbook {

// The menu, with the tables reloaded every time it is shown and when it returns, so the pick
// lists show every change at once. Returns for the main menu (7 or 8).
void payeeLedgerMenu(CheckbookState& st);

// Payees one after the other, each into the next free slot, until an empty name.
void addPayee(CheckbookState& st);
// The numbered screen of a payee chosen by record number; each change is written at once.
void modifyPayee(CheckbookState& st);
// Behind the deletion warning: payees confirmed with F9 get the deleted form.
void deletePayee(CheckbookState& st);
// Ledger accounts one after the other, each into the next free slot, until an empty name.
void addLedger();
// A ledger account chosen from the ledger list gets a new name.
void modifyLedger(CheckbookState& st);
// Behind the deletion warning: accounts confirmed with F9 get the deleted form.
void deleteLedger(CheckbookState& st);

}  // namespace checkbook
