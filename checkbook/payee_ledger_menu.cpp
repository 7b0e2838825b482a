#include "checkbook/payee_ledger_menu.h"

#include <initializer_list>
#include <string>

#include "checkbook/keyboard.h"
#include "checkbook/listings.h"
#include "checkbook/pick_lists.h"
#include "checkbook/records.h"
#include "checkbook/shared_prompts.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/files.h"

namespace checkbook {

using namespace conlib;

namespace {

bool isNo(const std::string& k) { return k == "n" || k == "N"; }
bool isYes(const std::string& k) { return k == "y" || k == "Y"; }

// The menu's lines centred in 80 columns, one after the other from the cursor.
void centredLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) printText(*line ? centerText(line, 80) : std::string());
}

// Text from column col + 1 of the current line.
void fromColumn(int col, std::string_view text, Sep sep = Sep::EndLine) {
    tabTo(col);
    printText(text, sep);
}

// The payee's working fields into the record buffer of PAYEE.DAT.
void putPayeeFields(const CheckbookState& st) {
    const Transaction& t = st.transaction;
    const PayeeFields& f = payeeFields();
    setField(f.name, t.payee);
    setField(f.street, t.street);
    setField(f.street2, t.street2);
    setField(f.city, t.city);
    setField(f.state, t.state);
    setField(f.zip, t.zip);
    setField(f.ledgerCode, st.chosenCode);
    setField(f.accountNumber, t.accountNumber);
}

// The stored payee into the working fields, as stored (trailing blanks kept).
void takePayeeFields(CheckbookState& st) {
    Transaction& t = st.transaction;
    const PayeeFields& f = payeeFields();
    t.payee = fieldText(f.name);
    t.street = fieldText(f.street);
    t.street2 = fieldText(f.street2);
    t.city = fieldText(f.city);
    t.state = fieldText(f.state);
    t.zip = fieldText(f.zip);
    st.chosenCode = fieldText(f.ledgerCode);
    t.accountNumber = fieldText(f.accountNumber);
}

// "This will be Record # " and the slot, then an empty line.
void showNewRecordNumber(int slot) {
    clearScreen();
    printText("This will be Record # ", Sep::RunOn);
    printNumber(static_cast<float>(slot));
    printText("");
}

// Asks for a record number (below 1: none) under a title; false when the user gave none.
bool askRecordNumber(CheckbookState& st, std::string_view title, std::string_view prompt) {
    clearScreen();
    printText(title);
    printText("");
    st.recordNumber = 0;
    promptInput(prompt, NoQuestionMark, st.recordNumber);
    return st.recordNumber >= 1;
}

// The ledger list (its answer in chosenCode), keeping the name being worked on: the list titles
// itself "Accounts" when that name sorts below "1", and that title must not become the name.
void pickCodeKeepingName(CheckbookState& st) {
    const std::string name = st.transaction.payee;
    pickLedgerCode(st);
    st.transaction.payee = name;
}

// The payee as it will be stored (each field cut to its width), with "Is this right (Y/N)?".
void showPayeeConfirmation(const CheckbookState& st) {
    const Transaction& t = st.transaction;
    const PayeeFields& f = payeeFields();
    clearScreen();
    placeCursor(4, 1, 0);
    printText(" Name: ", Sep::RunOn);
    fromColumn(10, fieldPart(t.payee, f.name.width));
    printText(" Address:", Sep::RunOn);
    fromColumn(10, fieldPart(t.street, f.street.width));
    if (!sortsBelow(t.street2, "1")) fromColumn(10, fieldPart(t.street2, f.street2.width));
    fromColumn(10, fieldPart(t.city, f.city.width), Sep::RunOn);
    fromColumn(30, fieldPart(t.state, f.state.width), Sep::RunOn);
    fromColumn(50, fieldPart(t.zip, f.zip.width));
    printText("");
    printText("");
    fromColumn(10, fieldPart(t.accountNumber, f.accountNumber.width));
    const std::string code = fieldPart(st.chosenCode, f.ledgerCode.width);
    printText(" Ledger Account Code:", Sep::RunOn);
    fromColumn(25, code, Sep::NextZone);
    printText(ledgerName(st, code));
    placeCursor(22, 11, 0);
    printText("Is this right (Y/N)?  ");
}

// The modify screen of the payee now in the buffer.
void showPayee(CheckbookState& st) {
    clearScreen();
    takePayeeFields(st);
    const Transaction& t = st.transaction;
    for (int i = 0; i < 4; ++i) printText("");
    fromColumn(30, "Modify Payee Data");
    printText("");
    fromColumn(25, "Record Number", Sep::RunOn);
    printNumber(st.recordNumber);
    printText("");
    fromColumn(25, "1) Payee:       " + t.payee);
    fromColumn(25, "2) Address:     " + t.street);
    fromColumn(25, "3) Address:     " + t.street2);
    fromColumn(25, "4) City:        " + t.city);
    fromColumn(25, "5) State:       " + t.state);
    fromColumn(25, "6) Zip Code:    " + t.zip);
    fromColumn(25, "7) Ledger Code: " + st.chosenCode + " " + ledgerName(st, st.chosenCode));
    fromColumn(25, "8) Account Num: " + t.accountNumber);
    printText("");
    fromColumn(25, "{A} ══> ANOTHER Payee   "_cp);
    fromColumn(25, "{P} ══> PREVIOUS MENU"_cp);
    showAt(23, 1, starLine);
}

// Item 1..8 of the modify screen: the new value (an empty answer keeps the old one).
void changePayeeItem(CheckbookState& st, int item) {
    Transaction& t = st.transaction;
    placeCursor(23, 1, 1);
    switch (item) {
    case 1: promptInput("Payee's Name: ", NoQuestionMark, t.payee); break;
    case 2: promptInput(" New Address: ", NoQuestionMark, t.street); break;
    case 3: promptInput(" New Address 2: ", NoQuestionMark, t.street2); break;
    case 4: promptInput(" New City: ", NoQuestionMark, t.city); break;
    case 5: promptInput(" New State: ", NoQuestionMark, t.state); break;
    case 6: promptInput(" New Zip Code: ", NoQuestionMark, t.zip); break;
    case 7: {
        // Nothing chosen at the list is an empty answer too: the old code stays.
        const std::string code = st.chosenCode;
        pickCodeKeepingName(st);
        if (sortsBelow(st.chosenCode, "1")) st.chosenCode = code;
        break;
    }
    case 8: promptInput(" New Account Number: ", NoQuestionMark, t.accountNumber); break;
    default: break;
    }
}

// The modify screen of the ledger account now in the buffer.
void showLedger(CheckbookState& st) {
    clearScreen();
    printText("");
    printText("");
    st.ledgerAccountName = fieldText(ledgerFields().name);
    printText("");
    fromColumn(30, "MODIFY Ledger Data");
    printText("");
    fromColumn(33, "Record Number", Sep::RunOn);
    printNumber(st.recordNumber);
    printText("");
    fromColumn(30, "1) Ledger:      " + st.ledgerAccountName);
    printText("");
    fromColumn(30, "2) ANOTHER Ledger  ");
    fromColumn(30, "3) PREVIOUS MENU");
    showAt(23, 1, starLine);
}

}  // namespace

void payeeLedgerMenu(CheckbookState& st) {
    for (;;) {
        clearScreen();
        loadTables(st);
        placeCursor(4, 1, 0);
        centredLines({"<<< Update Payee/Payer Data Menu >>>", "", "1) Add Payee/Payer Data   ",
                      "2) Modify Payee/Payer Data", "3) Delete Payee/Payer Data"});
        placeCursor(11, 1, 0);
        centredLines({"<<< Update Ledger Data Menu >>>", "", "4) Add Ledger Data        ",
                      "5) Modify Ledger Data     ", "6) Delete Ledger Data     ", "",
                      "7) Return to Previous Menu"});
        keyPrompt(st);
        switch (st.menuChoice) {
        case 1: addPayee(st); break;
        case 2: modifyPayee(st); break;
        case 3: deletePayee(st); break;
        case 4: addLedger(st); break;
        case 5: modifyLedger(st); break;
        case 6: deleteLedger(st); break;
        case 7:
        case 8:
            loadTables(st);
            return;
        default:
            beep();
            break;
        }
    }
}

void addPayee(CheckbookState& st) {
    Transaction& t = st.transaction;
    openPayeeFile();
    int slot = findFreeSlot(payeeChannel, payeeFields().name);
    for (;;) {
        showNewRecordNumber(slot);
        t.payee.clear();
        promptInput("Name: ", NoQuestionMark, t.payee);
        if (nothingTyped(t.payee)) return;
        printText("");
        printText("");
        t.accountNumber.clear();
        t.street.clear();
        t.street2.clear();
        t.city.clear();
        t.state.clear();
        t.zip.clear();
        promptInput("Account Number: ", NoFlags, t.accountNumber);
        promptInput("Street Address:     ", NoQuestionMark, t.street);
        if (!nothingTyped(t.street)) {
            promptInput("Street Address #2:  ", NoQuestionMark, t.street2);
            printText("");
            promptInput("City:               ", NoQuestionMark, t.city);
            printText("");
            promptInput("State (Use two letter code): ", NoQuestionMark, t.state);
            printText("");
            promptInput("Zip Code:           ", NoQuestionMark, t.zip);
        }
        pickLedgerCode(st);
        showPayeeConfirmation(st);
        for (;;) {
            waitForKey(st);
            if (isNo(st.lastKey)) break;  // everything asked again for the same slot
            if (isYes(st.lastKey)) {
                clearScreen();
                putPayeeFields(st);
                putRecord(payeeChannel, static_cast<float>(slot));
                slot = findFreeSlot(payeeChannel, payeeFields().name);
                break;
            }
        }
    }
}

void modifyPayee(CheckbookState& st) {
    const PayeeFields& f = payeeFields();
    openPayeeFile();
    for (;;) {
        if (!askRecordNumber(st, "Modify Payee Data", "Record #           ")) return;
        if (!readNamedSlot(payeeChannel, f.name, st.recordNumber)) continue;
        for (;;) {
            showPayee(st);
            keyPrompt(st);
            const std::string& k = st.lastKey;
            if (k == "A" || k == "a") break;
            if (k == "P" || k == "p") return;
            const int item = st.menuChoice;
            if (item < 1 || item > 8) continue;
            changePayeeItem(st, item);
            putPayeeFields(st);
            putRecord(payeeChannel, st.recordNumber);
        }
    }
}

void deletePayee(CheckbookState& st) {
    deleteWarning(st, "Payee");
    if (st.lastKey != "9") {
        menuSoftKeys();
        return;
    }
    const PayeeFields& f = payeeFields();
    openPayeeFile();
    for (;;) {
        if (!askRecordNumber(st, "Deleting Record Data", "Record # ")) return;
        if (!readNamedSlot(payeeChannel, f.name, st.recordNumber)) continue;
        for (;;) {
            showAt(6, 10, "Payee: " + fieldText(f.name));
            showAt(15, 10, "Press {F9> if this is the correct PAYEE or press {ENTER} to continue.");
            waitForKey(st);
            if (st.lastKey == "9") {
                showAt(25, 35, "Deleting...");
                fillDeletedPayee();
                putRecord(payeeChannel, st.recordNumber);
                break;
            }
            if (st.lastKey == "\r") break;
        }
    }
}

void addLedger(CheckbookState& st) {
    const LedgerFields& f = ledgerFields();
    std::string& name = st.ledgerAccountName;
    openLedgerFile();
    int slot = findFreeSlot(ledgerChannel, f.name);
    for (;;) {
        showNewRecordNumber(slot);
        for (bool asked = false; !asked;) {
            name.clear();
            promptInput("Ledger Name: ", NoQuestionMark, name);
            if (nothingTyped(name)) return;
            clearScreen();
            showAt(20, 11, fieldPart(name, f.name.width));
            for (;;) {
                placeCursor(22, 11, 0);
                printText("Is this right (Y/N)?  ");
                waitForKey(st);
                // N: the name is asked again on the line under the question.
                if (isNo(st.lastKey)) break;
                if (isYes(st.lastKey)) {
                    clearScreen();
                    setField(f.name, name);
                    putRecord(ledgerChannel, static_cast<float>(slot));
                    slot = findFreeSlot(ledgerChannel, f.name);
                    asked = true;
                    break;
                }
            }
        }
    }
}

void modifyLedger(CheckbookState& st) {
    const LedgerFields& f = ledgerFields();
    openLedgerFile();
    for (;;) {
        clearScreen();
        pickLedgerCode(st);
        st.recordNumber = numericValue(st.chosenCode);
        if (st.recordNumber < 1) return;
        if (!readNamedSlot(ledgerChannel, f.name, st.recordNumber)) continue;
        for (bool another = false; !another;) {
            showLedger(st);
            keyPrompt(st);
            switch (st.menuChoice) {
            case 1:
                // Asked where the key prompt left the cursor; an empty answer is a blank name.
                st.ledgerAccountName.clear();
                promptInput("New Ledger Name: ", NoQuestionMark, st.ledgerAccountName);
                setField(f.name, st.ledgerAccountName);
                putRecord(ledgerChannel, st.recordNumber);
                break;
            case 2:
                another = true;
                break;
            case 3:
                return;
            default:
                break;
            }
        }
    }
}

void deleteLedger(CheckbookState& st) {
    deleteWarning(st, "Ledger");
    if (st.lastKey != "9") {
        menuSoftKeys();
        return;
    }
    const LedgerFields& f = ledgerFields();
    openLedgerFile();
    for (;;) {
        if (!askRecordNumber(st, "Deleting Record Data", "Record # ")) return;
        openLedgerFile();
        if (!readNamedSlot(ledgerChannel, f.name, st.recordNumber)) continue;
        showAt(6, 10, "Ledger: " + fieldText(f.name));
        showAt(15, 10, "Press {F9> if this is the correct LEDGER or press {ENTER} to continue.");
        waitForKey(st);
        if (st.lastKey == "9") {
            fillDeletedLedger();
            putRecord(ledgerChannel, st.recordNumber);
        }
    }
}

}  // namespace checkbook
