#include "checkbook/screens/update_menu.h"

#include <string>

#include "checkbook/book/records.h"
#include "checkbook/screens/balance.h"
#include "checkbook/screens/check_printing.h"
#include "checkbook/screens/keyboard.h"
#include "checkbook/screens/modify_delete.h"
#include "checkbook/screens/pick_lists.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/console.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

// How the entry of one transaction ended.
enum class Entry { Saved, Discarded, Leave };

// The date being entered, bottom right; the date as shown.
CheckDate showDateLine(CheckbookState& st) {
    placeCursor(25, 55, 0);
    return formatDateLine(st, systemDate());
}

// Reads on from the last record read to the first empty slot: where the next transaction goes.
int nextFreeSlot() {
    for (;;) {
        getRecord(checkbookChannel);
        if (isEmptyPayee(fieldText(transactionFields().payee))) return lastRecordNumber(checkbookChannel);
    }
}

// The date asked for at the start, and again when no payee is given. False: leave the command.
bool askDate(CheckbookState& st) {
    std::string dateText;
    promptInput("Date of Check: ", NoQuestionMark, dateText);
    if (nothingTyped(dateText)) return false;
    applyDate(st, dateText);
    return true;
}

// No default ledger code came with the payee.
bool noLedgerCode(const std::string& code) { return code.find_first_not_of(' ') == std::string::npos; }

// What the summary says of the out code the record will keep (its first character).
std::string outCodeStatus(const std::string& outCode) {
    std::string kept = outCode.empty() ? " " : outCode.substr(0, 1);
    if (notReturned(kept)) return "Transaction not received on statement";
    if (kept == "1") return "Transaction received on statement";
    return "Transaction marked with out code " + kept;
}

void labelled(std::string_view label, std::string_view value) {
    printText(label, Sep::RunOn);
    tabTo(20);
    printText(value);
    printText("");
}

// The transaction as the record will keep it (texts cut to their fields), with the balance
// that includes it; the date as shown, which its check is printed with.
CheckDate showSummary(CheckbookState& st, const std::string& status) {
    const Transaction& t = st.transaction;
    const TransactionFields& f = transactionFields();
    clearScreen();
    CheckDate shown = showDateLine(st);
    placeCursor(2, 1, 0);
    labelled(" Check Number:", fieldPart(t.number, f.number.width));
    labelled(" Payable To:", fieldPart(t.payee, f.payee.width));
    labelled(" Purpose:", fieldPart(t.purpose, f.purpose.width));
    std::string code = fieldPart(t.ledgerCode, f.ledgerCode.width);
    printTemplate(" Ledger Account:     \\ \\   \\                 \\ ", {code, ledgerName(st, code)});
    printText("");
    printTemplate(" Amount of Check:          #######,.##", {t.checkAmount});
    printText("");
    printTemplate(" Amount of Deposit:        #######,.##", {t.depositAmount});
    printText("");
    printText(" Out Code: " + status);
    printText("");
    printTemplate(" Check Book Balance:       #######,.##", {st.balance});
    printText("");
    placeCursor(22, 11, 0);
    printText(" Is this right (Y/N)?  ");
    return shown;
}

// One transaction for slot: payee, number, purpose, code, amounts and out code, then the
// summary until it is confirmed or discarded.
Entry enterTransaction(CheckbookState& st, int slot) {
    Transaction& t = st.transaction;
    for (;;) {
        clearScreen();
        showDateLine(st);
        pickPayee(st);
        if (!nothingTyped(t.payee)) break;
        // No payee: the user may give another date for what follows (same slot).
        clearScreen();
        printText("");
        if (!askDate(st)) return Entry::Leave;
    }

    clearScreen();
    showDateLine(st);
    placeCursor(1, 1, 0);
    printText(t.payee, Sep::RunOn);
    tabTo(50);
    printText("This will be Record # ", Sep::RunOn);
    printNumber(static_cast<float>(slot));

    printText("");
    t.number.clear();
    promptInput("Check or Deposit Number: ", NoQuestionMark, t.number);
    if (nothingTyped(t.number)) t.number = numberText(static_cast<float>(slot)).substr(1);

    printText("");
    promptInput("Purpose: ", NoQuestionMark, t.purpose);

    if (noLedgerCode(t.ledgerCode)) {
        const std::string code = pickLedgerCode(st, ledgerListTitle(t.payee));
        if (!noCodeChosen(code)) t.ledgerCode = code;
        clearScreen();
        showDateLine(st);
        placeCursor(1, 1, 0);
        printText("");
    }

    float work = 0;
    promptInput("Amount of Check:   ", NoQuestionMark, work);
    t.checkAmount = roundToCents(work);
    if (t.checkAmount <= 0) {
        work = 0;
        promptInput("Amount of Deposit: ", NoQuestionMark, work);
        t.depositAmount = roundToCents(work);
    }

    t.outCode.clear();
    st.balance += nearestCent(t.depositAmount) - nearestCent(t.checkAmount);
    promptInput("Out Code (0=Out, 1=Received on statement): ", NoQuestionMark, t.outCode);
    const std::string status = outCodeStatus(t.outCode);

    CheckDate shown = showSummary(st, status);
    for (;;) {
        const std::string k = waitForKey();
        if (k == "N" || k == "n") {
            st.balance += nearestCent(t.checkAmount) - nearestCent(t.depositAmount);
            clearTransaction(st);
            return Entry::Discarded;
        }
        if (k == "Y" || k == "y") {
            writeTransaction(st);
            putRecord(checkbookChannel, static_cast<float>(slot));
            if (t.checkAmount > 0 && st.checkWritingOn) printCheck(st, shown);
            clearTransaction(st);
            return Entry::Saved;
        }
        // Drawn afresh rather than over itself: a date line that reaches column 80 of the
        // bottom row scrolls the rows above it.
        shown = showSummary(st, status);
    }
}

}  // namespace

void addTransactions(CheckbookState& st) {
    clearScreen();
    computeBalance(st);
    openCheckbookFile(st);
    clearScreen();
    clearTransaction(st);
    if (!askDate(st)) return;
    for (;;) {
        const int slot = nextFreeSlot();
        Entry entry;
        do {
            entry = enterTransaction(st, slot);
            if (entry == Entry::Leave) return;
        } while (entry == Entry::Discarded);
    }
}

void updateMenu(CheckbookState& st) {
    for (;;) {
        clearScreen();
        setColor(colour::brightWhite, colour::black);
        placeCursor(24, 60, 0);
        printText("File: " + st.checkbookFileName);
        setColor(colour::white, colour::black);
        placeCursor(2, 1, 0);
        printText(centerText("<<< UPDATE CHECKBOOK DATA >>>", 80));
        printText("");
        printText("");
        for (const char* item :
             {"1) Add New Data", "2) Modify Data ", "3) Delete Data ", "4) Main Menu   "}) {
            tabTo(30);
            printText(item);
            printText("");
        }
        switch (keyPrompt().choice) {
        case 1:
            addTransactions(st);
            break;
        case 2:
            modifyTransactions(st);
            break;
        case 3:
            deleteTransactions(st);
            break;
        case 4:
            return;
        default:
            beep();
            break;
        }
    }
}

}  // namespace checkbook
