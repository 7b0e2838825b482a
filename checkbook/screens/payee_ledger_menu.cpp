#include "checkbook/screens/payee_ledger_menu.h"

#include <initializer_list>
#include <iterator>
#include <string>

#include "checkbook/book/records.h"
#include "checkbook/screens/keyboard.h"
#include "checkbook/screens/listings.h"
#include "checkbook/screens/maintenance.h"
#include "checkbook/screens/pick_lists.h"
#include "checkbook/screens/shared_prompts.h"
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

// The eight fields of a payee, in the order of its record and of its modify screen: what the
// screen calls it, the question that changes it, where the payee being worked on keeps it (the
// transaction's payee fields, so the ledger list is titled with its name) and where the record
// keeps it.
struct PayeeItem {
    std::string_view shown;
    std::string_view prompt;
    std::string Transaction::*value;
    conlib::Field PayeeFields::*field;
};

constexpr PayeeItem payeeItems[] = {
    {"Payee:       ", "Payee's Name: ", &Transaction::payee, &PayeeFields::name},
    {"Address:     ", " New Address: ", &Transaction::street, &PayeeFields::street},
    {"Address:     ", " New Address 2: ", &Transaction::street2, &PayeeFields::street2},
    {"City:        ", " New City: ", &Transaction::city, &PayeeFields::city},
    {"State:       ", " New State: ", &Transaction::state, &PayeeFields::state},
    {"Zip Code:    ", " New Zip Code: ", &Transaction::zip, &PayeeFields::zip},
    {"Ledger Code: ", "", &Transaction::ledgerCode, &PayeeFields::ledgerCode},  // from the list
    {"Account Num: ", " New Account Number: ", &Transaction::accountNumber, &PayeeFields::accountNumber},
};
constexpr int payeeItemCount = static_cast<int>(std::size(payeeItems));
constexpr int ledgerCodeItem = 7;

// The payee's working fields into the record buffer of PAYEE.DAT.
void putPayeeFields(const CheckbookState& st) {
    for (const PayeeItem& item : payeeItems) setField(payeeFields().*item.field, st.transaction.*item.value);
}

// The stored payee into the working fields, as stored (trailing blanks kept).
void takePayeeFields(CheckbookState& st) {
    for (const PayeeItem& item : payeeItems)
        st.transaction.*item.value = fieldText(payeeFields().*item.field);
}

// "This will be Record # " and the slot, then an empty line.
void showNewRecordNumber(int slot) {
    clearScreen();
    printText("This will be Record # ", Sep::RunOn);
    printNumber(static_cast<float>(slot));
    printText("");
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
    // A second street line that sorts below "1" (blank, punctuation) is not shown.
    if (!sortsBelow(t.street2, "1")) fromColumn(10, fieldPart(t.street2, f.street2.width));
    fromColumn(10, fieldPart(t.city, f.city.width), Sep::RunOn);
    fromColumn(30, fieldPart(t.state, f.state.width), Sep::RunOn);
    fromColumn(50, fieldPart(t.zip, f.zip.width));
    printText("");
    printText("");
    fromColumn(10, fieldPart(t.accountNumber, f.accountNumber.width));
    const std::string code = fieldPart(t.ledgerCode, f.ledgerCode.width);
    printText(" Ledger Account Code:", Sep::RunOn);
    fromColumn(25, code, Sep::NextZone);
    printText(ledgerName(st, code));
    placeCursor(22, 11, 0);
    printText("Is this right (Y/N)?  ");
}

// The modify screen of the payee now in the buffer.
void showPayee(CheckbookState& st, float record) {
    clearScreen();
    takePayeeFields(st);
    for (int i = 0; i < 4; ++i) printText("");
    fromColumn(30, "Modify Payee Data");
    printText("");
    fromColumn(25, "Record Number", Sep::RunOn);
    printNumber(record);
    printText("");
    for (int k = 1; k <= payeeItemCount; ++k) {
        const PayeeItem& item = payeeItems[k - 1];
        std::string value = st.transaction.*item.value;
        if (k == ledgerCodeItem) value += " " + ledgerName(st, value);
        fromColumn(25, std::to_string(k) + ") " + std::string(item.shown) + value);
    }
    printText("");
    fromColumn(25, "{A} ══> ANOTHER Payee   "_cp);
    fromColumn(25, "{P} ══> PREVIOUS MENU"_cp);
    showAt(23, 1, starLine);
}

// Item 1..8 of the modify screen: the new value (an empty answer keeps the old one).
AfterItem changePayeeItem(CheckbookState& st, int item) {
    Transaction& t = st.transaction;
    placeCursor(23, 1, 1);
    const PayeeItem& changed = payeeItems[item - 1];
    if (item != ledgerCodeItem) {
        promptInput(changed.prompt, NoQuestionMark, t.*changed.value);
        return AfterItem::Write;
    }
    // Nothing chosen at the list is an empty answer too: the old code stays.
    const std::string code = pickLedgerCode(st, ledgerListTitle(t.payee));
    if (!noCodeChosen(code)) t.ledgerCode = code;
    return AfterItem::Write;
}

// The modify screen of the ledger account now in the buffer.
void showLedger(float record) {
    clearScreen();
    printText("");
    printText("");
    printText("");
    fromColumn(30, "MODIFY Ledger Data");
    printText("");
    fromColumn(33, "Record Number", Sep::RunOn);
    printNumber(record);
    printText("");
    fromColumn(30, "1) Ledger:      " + fieldText(ledgerFields().name));
    printText("");
    fromColumn(30, "2) ANOTHER Ledger  ");
    fromColumn(30, "3) PREVIOUS MENU");
    showAt(23, 1, starLine);
}

void openPayees(const CheckbookState&) { openPayeeFile(); }
void openLedgers(const CheckbookState&) { openLedgerFile(); }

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
        switch (keyPrompt().choice) {
        case 1:
            addPayee(st);
            break;
        case 2:
            modifyPayee(st);
            break;
        case 3:
            deletePayee(st);
            break;
        case 4:
            addLedger();
            break;
        case 5:
            modifyLedger(st);
            break;
        case 6:
            deleteLedger(st);
            break;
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
        clearAddress(t);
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
        t.ledgerCode = pickLedgerCode(st, ledgerListTitle(t.payee));
        showPayeeConfirmation(st);
        for (;;) {
            const std::string key = waitForKey();
            if (isNo(key)) break;  // everything asked again for the same slot
            if (isYes(key)) {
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
    modifyRecords(st, {.title = "Modify Payee Data",
                       .openFirst = openPayees,
                       .channel = payeeChannel,
                       .liveField = &payeeFields().name,
                       .menuWhenNoRecord = false,
                       .items = payeeItemCount,
                       .read = nullptr,  // the screen reads the record each time it is shown
                       .show = showPayee,
                       .change = changePayeeItem,
                       .write = putPayeeFields});
}

void deletePayee(CheckbookState& st) {
    const PayeeFields& f = payeeFields();
    deleteRecords(st,
                  {.subject = "Payee",
                   .title = "Deleting Record Data",
                   .openFirst = openPayees,
                   .openEach = nullptr,
                   .channel = payeeChannel,
                   .liveField = &f.name,
                   .shown = {{6, "Payee: ", &f.name}},
                   .confirmation = "Press {F9> if this is the correct PAYEE or press {ENTER} to continue.",
                   .asksUntilEnter = true,
                   .deleting = "Deleting...",
                   .fillDeleted = fillDeletedPayee});
}

void addLedger() {
    const LedgerFields& f = ledgerFields();
    std::string name;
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
                const std::string key = waitForKey();
                // N: the name is asked again on the line under the question.
                if (isNo(key)) break;
                if (isYes(key)) {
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
        // Titled, like every ledger list, with the payee last worked on.
        const float record = numericValue(pickLedgerCode(st, ledgerListTitle(st.transaction.payee)));
        if (record < 1) return;
        if (!readNamedSlot(ledgerChannel, f.name, record)) continue;
        for (bool another = false; !another;) {
            showLedger(record);
            switch (keyPrompt().choice) {
            case 1: {
                // Asked where the key prompt left the cursor; an empty answer is a blank name.
                std::string name;
                promptInput("New Ledger Name: ", NoQuestionMark, name);
                setField(f.name, name);
                putRecord(ledgerChannel, record);
                break;
            }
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
    const LedgerFields& f = ledgerFields();
    deleteRecords(st,
                  {.subject = "Ledger",
                   .title = "Deleting Record Data",
                   .openFirst = openLedgers,
                   .openEach = openLedgers,
                   .channel = ledgerChannel,
                   .liveField = &f.name,
                   .shown = {{6, "Ledger: ", &f.name}},
                   .confirmation = "Press {F9> if this is the correct LEDGER or press {ENTER} to continue.",
                   .asksUntilEnter = false,
                   .deleting = "",
                   .fillDeleted = fillDeletedLedger});
}

}  // namespace checkbook
