/*
 * Draws payees or ledger accounts as numbered two-column pages and turns the typed answer into a
 * choice. Both pickers run one index on from page to page until something is chosen or the index
 * has reached the table's highest entry. The ledger picker only reads the state and hands back the
 * code; the payee picker writes its result into the state's transaction.
 */
#include "checkbook/screens/pick_lists.h"

#include "checkbook/screens/shared_prompts.h"
#include "conlib/console.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr int slotsPerPage = 38;
// The row formulas of both lists depend on 19: slot 20 starts the right column on the row of slot
// 1.
constexpr int slotsPerColumn = 19;

// An index outside 1..payeeCapacity gets a shared blank entry, so a page may run past the end of
// the table.
const PayeeEntry& payeeAt(const CheckbookState& st, int k) {
    static const PayeeEntry none;
    return k >= 1 && k <= payeeCapacity ? st.payees.entries[k] : none;
}

// A slot of a list page: its number in two places, or three from 100 on (two would show
// "%100"), then ") " and the entry.
std::string slotTemplate(int number, std::string_view entry) {
    return std::string(number >= 100 ? "###) " : "##) ") + std::string(entry);
}

}  // namespace

std::string ledgerListTitle(std::string_view payee) {
    return nothingTyped(payee) ? "Accounts" : std::string(payee);
}

std::string pickLedgerCode(const CheckbookState& st, std::string_view title) {
    int i = 0;
    for (;;) {
        clearScreen();
        printText("Account Codes for " + std::string(title));
        printText("");
        printText("Code  Expenses", Sep::RunOn);
        tabTo(40);
        printText("Code  Expenses");
        printText("");
        for (int s = 1; s <= slotsPerPage; ++s) {
            ++i;
            bool left = s <= slotsPerColumn;
            placeCursor(left ? 4 + s : s - 15, left ? 1 : 40, 0);
            const LedgerEntry& e = ledgerAt(st.ledgers, i);
            printTemplate(slotTemplate(e.recordNumber, "&"), {static_cast<float>(e.recordNumber), e.name},
                          Sep::RunOn);
        }
        std::string code = " ";
        placeCursor(25, 1, 0);
        promptInput("Ledger Account Code:  ", NoQuestionMark, code);
        if (!noCodeChosen(code)) return code;
        // i stands at the end of a page here: with a highest of 40, the first page ends at 38 and
        // goes on, the second ends at 76 and stops.
        if (i >= st.ledgers.highest) return " ";
    }
}

// Payee and ledger code are left alone, so after a typed name pickPayee leaves the code as it
// found it.
void clearAddress(Transaction& t) {
    t.street.clear();
    t.street2.clear();
    t.city.clear();
    t.state.clear();
    t.zip.clear();
    t.accountNumber.clear();
}

void pickPayee(CheckbookState& st) {
    Transaction& t = st.transaction;
    t.payee.clear();
    clearAddress(t);
    int i = 0;
    for (bool firstPage = true;; firstPage = false) {
        // The caller has cleared the screen for the first page (and may show the date on it).
        if (!firstPage) clearScreen();
        placeCursor(1, 1, 0);
        printText("    Payee/Payer ", Sep::RunOn);
        placeCursor(1, 41, 0);
        printText("    Payee/Payer", Sep::RunOn);
        for (int s = 1; s <= slotsPerPage; ++s) {
            ++i;
            bool left = s <= slotsPerColumn;
            placeCursor(left ? 3 + s : s - 16, left ? 1 : 40, 0);
            const PayeeEntry& e = payeeAt(st, i);
            printTemplate(slotTemplate(e.recordNumber, "& &"),
                          {static_cast<float>(e.recordNumber), e.name, e.ledgerCode}, Sep::RunOn);
        }
        placeCursor(24, 1, 0);
        promptInput("Payable To/From:  ", NoQuestionMark, t.payee);
        if (!(i < st.payees.highest && nothingTyped(t.payee))) break;
    }
    // A number picks that payee of the list; anything else is a name, kept as typed
    // ("3M COMPANY", "007 AGENCY").
    float number = 0;
    // Here number only receives the parsed value; the slot comes from indexNamed. An empty answer
    // on the last page also goes on to the copy.
    if (!nothingTyped(t.payee) && !typedNumber(t.payee, number)) return;
    const PayeeEntry& e = payeeAt(st, indexNamed(t.payee, payeeCapacity));
    // The typed number is replaced only now, after the lookup has used it.
    t.payee = e.name;
    t.street = e.street;
    t.street2 = e.street2;
    t.city = e.city;
    t.state = e.state;
    t.zip = e.zip;
    t.accountNumber = e.accountNumber;
    t.ledgerCode = e.ledgerCode;
}

}  // namespace checkbook
