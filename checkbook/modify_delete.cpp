#include "checkbook/modify_delete.h"

#include <optional>
#include <string>

#include "checkbook/check_printing.h"
#include "checkbook/keyboard.h"
#include "checkbook/pick_lists.h"
#include "checkbook/records.h"
#include "checkbook/shared_prompts.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

// Reads record recordNumber; false when it holds no transaction (past the end, or an empty
// number field).
bool readTransaction(CheckbookState& st) {
    if (st.recordNumber >= static_cast<float>(highestRecordNumber + 1)) return false;
    getRecord(checkbookChannel, st.recordNumber);
    return !isEmptyNumber(fieldText(transactionFields().number));
}

// The modify screen of the record as it now stands in the file.
void showRecord(CheckbookState& st) {
    Transaction& t = st.transaction;
    const TransactionFields& f = transactionFields();
    t.payee = fieldText(f.payee);
    t.purpose = fieldText(f.purpose);
    t.number = fieldText(f.number);
    t.checkAmount = readMoney(f.checkAmount);
    t.depositAmount = readMoney(f.depositAmount);
    t.outCode = fieldText(f.outCode);
    t.reserved = fieldText(f.reserved);

    clearScreen();
    setColor(7, 0);
    showAt(1, 31, "MODIFY CHECKBOOK DATA");
    showAt(3, 33, "Record Number: ");
    printNumber(st.recordNumber, Sep::RunOn);
    auto line = [](int row, std::string_view tpl, const Values& values) {
        placeCursor(row, 1, 0);
        printTemplate(tpl, values, Sep::RunOn);
    };
    line(5, " 1) Date:     \\        \\", {t.date});
    line(7, " 2) Pay To:   \\                                        \\ ", {t.payee});
    line(9, " 3) Purpose:  \\                      \\ ", {t.purpose});
    line(11, " 4) Check or Deposit Number:        \\   \\", {t.number});
    line(13, " 5) Amount of Check:              $#,###.##", {t.checkAmount});
    line(14, " 6) Amount of Deposit:            $#,###.##     \\                             \\",
         {t.depositAmount, std::string()});
    line(16, " 7) Out code (0=out,1=returned):    \\\\ ", {t.outCode});
    // The account named is that of the code the record keeps.
    std::string code = fieldPart(t.ledgerCode, f.ledgerCode.width);
    line(17, " 8) General Ledger Code:            \\\\  \\                    \\",
         {t.ledgerCode, ledgerName(st, code)});
    showAt(18, 1, " 9) Print this check");
    showAt(20, 1, " {A} ══> ANOTHER Check   "_cp);
    showAt(21, 1, " {P} ══> PREVIOUS MENU"_cp);
    placeCursor(5, 50, 0);
    formatDateLine(st, t.date);
}

// Runs item 1..8 on the transaction; the caller writes the record afterwards.
void changeItem(CheckbookState& st, int item) {
    Transaction& t = st.transaction;
    switch (item) {
    case 1:
        // Nothing typed keeps the record's date (not one typed earlier elsewhere).
        st.dateText.clear();
        promptInput("New Date: ", NoQuestionMark, st.dateText);
        if (nothingTyped(st.dateText)) break;
        applyDate(st);
        t.date = systemDate();
        st.dateText.clear();
        break;
    case 2:
        clearScreen();
        pickPayee(st);
        break;
    case 3:
        promptInput("Purpose: ", NoQuestionMark, t.purpose);
        break;
    case 4:
        promptInput("New Check No.: ", NoQuestionMark, t.number);
        break;
    case 5:
        t.checkAmount = 0;
        promptInput("New Check Amt: ", NoQuestionMark, t.checkAmount);
        break;
    case 6:
        t.depositAmount = 0;
        promptInput("New Deposit Amt: ", NoQuestionMark, t.depositAmount);
        break;
    case 7:
        promptInput("New Out Code: ", NoQuestionMark, t.outCode);
        break;
    case 8: {
        // The list titles itself "Accounts" when the payee is empty; that title must not be
        // written into the record as its payee.
        const std::string payee = t.payee;
        pickLedgerCode(st);
        t.payee = payee;
        t.ledgerCode = sortsBelow(st.chosenCode, "1") ? fieldText(transactionFields().ledgerCode)
                                                      : st.chosenCode;
        break;
    }
    default:
        break;
    }
}

}  // namespace

void modifyTransactions(CheckbookState& st) {
    Transaction& t = st.transaction;
    const TransactionFields& f = transactionFields();
    for (;;) {
        clearScreen();
        printText("Modify Checkbook Data");
        printText("");
        st.recordNumber = 0;
        promptInput("Record #           ", NoQuestionMark, st.recordNumber);
        if (st.recordNumber < 1) jumpTo(FullMainMenu);
        if (!readTransaction(st)) continue;
        t.date = fieldText(f.date);
        t.ledgerCode = fieldText(f.ledgerCode);
        t.street.clear();
        t.street2.clear();
        t.city.clear();
        t.state.clear();
        t.zip.clear();
        t.accountNumber.clear();
        for (bool another = false; !another;) {
            showRecord(st);
            keyPrompt(st);
            const std::string& k = st.lastKey;
            if (k == "A" || k == "a") break;
            if (k == "P" || k == "p") return;
            placeCursor(24, std::nullopt, 1);
            const int item = st.menuChoice;
            if (item < 1 || item > 9) continue;
            if (item == 9) {
                printCheck(st);
                another = true;
                continue;
            }
            changeItem(st, item);
            writeTransaction(st, t.date);
            putRecord(checkbookChannel, st.recordNumber);
        }
    }
}

void deleteTransactions(CheckbookState& st) {
    deleteWarning(st, "Check");
    if (st.lastKey != "9") {
        menuSoftKeys();
        return;
    }
    const TransactionFields& f = transactionFields();
    for (;;) {
        clearScreen();
        printText("Deleting Checkbook Data");
        printText("");
        st.recordNumber = 0;
        promptInput("Record # ", NoQuestionMark, st.recordNumber);
        if (st.recordNumber < 1) return;
        openCheckbookFile(st);
        if (!readTransaction(st)) continue;
        showAt(6, 10, "Payee: " + fieldText(f.payee));
        showAt(8, 10, "Check Number: " + fieldText(f.number));
        showAt(15, 10, "Press {F9> if this is the correct CHECK.");
        waitForKey(st);
        if (st.lastKey == "9") {
            fillDeletedTransaction();
            putRecord(checkbookChannel, st.recordNumber);
        }
    }
}

}  // namespace checkbook
