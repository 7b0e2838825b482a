/*
 * Supplies the checkbook's own steps to the shared modify and delete loops, which call them
 * through the tables at the end. The working copy is st.transaction: it is filled from the record
 * buffer, edited by one item at a time and put back into the buffer for the loop to store. Date
 * and ledger code are loaded once per record, the other shown fields on each redraw, so readRecord
 * has to run before the first showRecord.
 */
#include "checkbook/screens/modify_delete.h"

#include <optional>
#include <string>

#include "checkbook/book/records.h"
#include "checkbook/screens/check_printing.h"
#include "checkbook/screens/keyboard.h"
#include "checkbook/screens/maintenance.h"
#include "checkbook/screens/pick_lists.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

// The record just read becomes the transaction changed: its date and code as stored, no address.
void readRecord(CheckbookState& st) {
    Transaction& t = st.transaction;
    const TransactionFields& f = transactionFields();
    t.date = fieldText(f.date);
    t.ledgerCode = fieldText(f.ledgerCode);
    // An address left from a payee handled earlier must not stay attached to this record.
    clearAddress(t);
}

// The modify screen of the record as it now stands in the file.
void showRecord(CheckbookState& st, float record) {
    Transaction& t = st.transaction;
    const TransactionFields& f = transactionFields();
    // Reloading these from the buffer on each redraw shows them as the record holds them after the
    // last write, not as they were typed.
    t.payee = fieldText(f.payee);
    t.purpose = fieldText(f.purpose);
    t.number = fieldText(f.number);
    t.checkAmount = readMoney(f.checkAmount);
    t.depositAmount = readMoney(f.depositAmount);
    t.outCode = fieldText(f.outCode);
    t.reserved = fieldText(f.reserved);

    clearScreen();
    setColor(colour::white, colour::black);
    showAt(1, 31, "MODIFY CHECKBOOK DATA");
    showAt(3, 33, "Record Number: ");
    printNumber(record, Sep::RunOn);
    // Each row is placed on its own, so a line's position does not depend on what was printed
    // before it. In the templates a doubled backslash is a single one in the string.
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
    // Item 9 relies on this call coming last: it builds the check's date from t.date and
    // st.lastMonthName, which must belong to the date line on the screen.
    formatDateLine(st, t.date);
}

// Runs item 1..9 on the transaction: 1..8 change it, 9 prints its check.
AfterItem changeItem(CheckbookState& st, int item) {
    Transaction& t = st.transaction;
    // Questions are asked on row 24, clear of the menu, whose last line is on row 21.
    placeCursor(24, std::nullopt, 1);
    switch (item) {
    case 1: {
        // Nothing typed keeps the record's date (not one typed earlier elsewhere).
        std::string dateText;
        promptInput("New Date: ", NoQuestionMark, dateText);
        if (nothingTyped(dateText)) break;
        // The typed text is not stored itself: applyDate takes it first, and the record then gets
        // whatever systemDate returns, so the two calls cannot be swapped.
        applyDate(st, dateText);
        t.date = systemDate();
        break;
    }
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
        // Unlike the text items, an amount is cleared before the question: pressing ENTER at a
        // check of 25.00 stores 0 instead of keeping 25.00.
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
        // No code chosen keeps the code the record holds.
        const std::string code = pickLedgerCode(st, ledgerListTitle(t.payee));
        t.ledgerCode = noCodeChosen(code) ? fieldText(transactionFields().ledgerCode) : code;
        break;
    }
    case 9:
        // Dated as the screen shows it: its date line was the last one drawn.
        printCheck(st, checkDateOf(t.date, st.lastMonthName));
        // NextRecord makes modifyOne skip both the write and putRecord, so this path does not
        // store the working copy through the loop.
        return AfterItem::NextRecord;
    // Not reached through the loop, which passes on only 1 to 9, the count given in the table.
    default:
        break;
    }
    return AfterItem::Write;
}

// A changed record keeps its own date.
void writeRecord(const CheckbookState& st) { writeTransaction(st, st.transaction.date); }

// Gives the open call the exact signature OpenFile asks for, so that both tables can point at it.
void openBook(const CheckbookState& st) { openCheckbookFile(st); }

}  // namespace

void modifyTransactions(CheckbookState& st) {
    // Designated initializers must follow the order of ModifyScreen's members. A function left out
    // would be null, and the loop tests only openFirst and read for that; show, change and write
    // have to be set. The number field decides whether a slot is in use.
    modifyRecords(st, {.title = "Modify Checkbook Data",
                       .openFirst = openBook,
                       .channel = checkbookChannel,
                       .liveField = &transactionFields().number,
                       .menuWhenNoRecord = true,
                       .items = 9,
                       .read = readRecord,
                       .show = showRecord,
                       .change = changeItem,
                       .write = writeRecord});
}

void deleteTransactions(CheckbookState& st) {
    // The reference can be taken before the file is opened, because an open redefines the fields
    // in place and the pointers in the table stay valid.
    const TransactionFields& f = transactionFields();
    // With openFirst null and openEach set, the file is opened only after a usable number:
    // entering 0 returns to the menu without opening it, while 12 opens it, reads slot 12 and
    // shows payee and check number. Confirming puts the deleted form into slot 12, so the other
    // records keep their numbers.
    deleteRecords(st, {.subject = "Check",
                       .title = "Deleting Checkbook Data",
                       .openFirst = nullptr,
                       .openEach = openBook,
                       .channel = checkbookChannel,
                       .liveField = &f.number,
                       .shown = {{6, "Payee: ", &f.payee}, {8, "Check Number: ", &f.number}},
                       .confirmation = "Press {F9> if this is the correct CHECK.",
                       .asksUntilEnter = false,
                       .deleting = "",
                       .fillDeleted = fillDeletedTransaction});
}

}  // namespace checkbook
