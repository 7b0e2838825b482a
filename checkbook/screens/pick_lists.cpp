#include "checkbook/screens/pick_lists.h"

#include <cmath>

#include "checkbook/screens/shared_prompts.h"
#include "conlib/console.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr int slotsPerPage = 38;
constexpr int slotsPerColumn = 19;

// Index k of a table, or an empty entry for one the table cannot hold (the last page of a full
// table runs past its capacity).
const LedgerEntry& ledgerAt(const LedgerTable& ledgers, int k) {
    static const LedgerEntry none;
    return k >= 1 && k <= ledgerCapacity ? ledgers.entries[k] : none;
}

const LedgerEntry& ledgerAt(const CheckbookState& st, int k) { return ledgerAt(st.ledgers, k); }

const PayeeEntry& payeeAt(const CheckbookState& st, int k) {
    static const PayeeEntry none;
    return k >= 1 && k <= payeeCapacity ? st.payees.entries[k] : none;
}

// The table index a typed or stored number names: its value rounded down, or 0 when that is
// not a whole number from 1 to capacity.
int indexNamed(std::string_view text, int capacity) {
    float value = numericValue(text);
    if (!(value >= 1 && value < static_cast<float>(capacity) + 1)) return 0;
    return static_cast<int>(std::floor(value));
}

// A slot of a list page: its number in two places, or three from 100 on (two would show
// "%100"), then ") " and the entry.
std::string slotTemplate(int number, std::string_view entry) {
    return std::string(number >= 100 ? "###) " : "##) ") + std::string(entry);
}

}  // namespace

const LedgerEntry& ledgerEntry(const CheckbookState& st, float number) {
    if (!(number >= 1 && number < static_cast<float>(ledgerCapacity) + 1)) return ledgerAt(st, 0);
    return ledgerAt(st, static_cast<int>(std::floor(number)));
}

const LedgerEntry& ledgerEntryOfCode(const LedgerTable& ledgers, std::string_view code) {
    return ledgerAt(ledgers, indexNamed(code, ledgerCapacity));
}

std::string ledgerName(const LedgerTable& ledgers, std::string_view code) {
    return ledgerEntryOfCode(ledgers, code).name;
}

std::string ledgerName(const CheckbookState& st, std::string_view code) {
    return ledgerName(st.ledgers, code);
}

bool noCodeChosen(std::string_view code) { return sortsBelow(code, "1"); }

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
            const LedgerEntry& e = ledgerAt(st, i);
            printTemplate(slotTemplate(e.recordNumber, "&"), {static_cast<float>(e.recordNumber), e.name},
                          Sep::RunOn);
        }
        std::string code = " ";
        placeCursor(25, 1, 0);
        promptInput("Ledger Account Code:  ", NoQuestionMark, code);
        if (!noCodeChosen(code)) return code;
        if (i >= st.ledgers.highest) return " ";
    }
}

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
    if (!nothingTyped(t.payee) && !typedNumber(t.payee, number)) return;
    const PayeeEntry& e = payeeAt(st, indexNamed(t.payee, payeeCapacity));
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
