#include "form1099/form_printing.h"

#include <string>

#include "conlib/bsf.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"
#include "form1099/business_file.h"
#include "form1099/prompts.h"
#include "form1099/recipient_file.h"
#include "form1099/reports_menu.h"

namespace form1099 {

using namespace conlib;

namespace {

constexpr Channel printer = printerChannel;

// An item at tab position p: blanks up to p, none when the line is already that long.
void at(int p, std::string_view text) {
    tabTo(printer, p);
    printText(printer, text, Sep::RunOn);
}

void amountAt(const RunState& st, int p, const Field& field) {
    tabTo(printer, p);
    printTemplate(printer, st.moneyTemplate, {amountOf(field)}, Sep::RunOn);
}

void endLine() { printText(printer, ""); }

void emptyLines(int n) {
    for (int k = 0; k < n; ++k) endLine();
}

// Clears the screen for the form's header lines above the alignment screen.
void printingHeader(std::string_view title) {
    clearScreen();
    setColor(15, 0);
    printText(title);
    setColor(7, 0);
    printText("");
    printText("Align top of 1099 with print head and center on printer.");
    printText("");
    printText("Press {ENTER} to continue or {Esc} to return to Main Menu.");
}

void workingScreen(RunState& st, const FormColumns& columns) {
    st.formColumns = columns;
    clearScreen();
    st.lastKey.clear();
    printText("Working ......");
    placeCursor(5, 1, 0);
    printText("Press Esc to quit", Sep::RunOn);
}

// Reads the records after recordNumber until one is not deleted and returns its state. The
// keyboard is polled once per record: Esc leaves for the reports menu entry; with the pause
// key on, P waits for any key.
RecordState nextRecipient(RunState& st, bool pauseKey) {
    for (;;) {
        st.recordNumber = static_cast<std::int16_t>(wholeNumber(st.recordNumber + 1.0f));
        readRecipient(st, st.recordNumber);
        const std::string key = pollBetweenRecords();
        if (pauseKey && (key == "P" || key == "p")) waitKey();
        const RecordState state = recordState(st);
        if (state != RecordState::Deleted) return state;
    }
}

void startRun(RunState& st, Place again) {
    readBusinessData(st, again);
    st.recordNumber = 0;
    openRecipientFile(st);
}

}  // namespace

void printForm(const RunState& st) {
    const FormColumns& c = st.formColumns;
    const BusinessData& b = st.business;
    const RecipientRecord& r = st.recipient;
    emptyLines(5);
    at(c.left, b.businessName);  // line 6
    amountAt(st, c.amount1, r.rents);
    endLine();
    at(c.left, b.businessStreet);
    endLine();
    at(c.left, b.businessCity);
    printText(printer, ", ", Sep::RunOn);
    printText(printer, b.businessState, Sep::RunOn);
    printText(printer, " ", Sep::RunOn);
    printText(printer, b.businessZip, Sep::RunOn);
    endLine();
    amountAt(st, c.amount1, r.royalties);  // line 9
    endLine();
    emptyLines(1);
    at(c.left, b.employerId);  // line 11
    at(recipientIdColumn, fieldText(r.ssn));
    amountAt(st, c.amount1, r.prizes);
    amountAt(st, c.amount2, r.federalWithholding);
    endLine();
    emptyLines(1);
    at(c.left, fieldText(r.name));  // line 13
    amountAt(st, c.amount1, r.fishingBoat);
    amountAt(st, c.amount2, r.medical);
    endLine();
    emptyLines(2);
    at(c.left, fieldText(r.street));  // line 16
    amountAt(st, c.amount1, r.nonemployeeComp);
    endLine();
    emptyLines(1);
    at(c.left, fieldText(r.city));  // line 18
    printText(printer, fieldText(r.state), Sep::RunOn);
    printText(printer, " ", Sep::RunOn);
    printText(printer, fieldText(r.zip), Sep::RunOn);
    if (fieldText(r.directSales) == "Y") at(c.directSales, "X");
    endLine();
    emptyLines(1);
    at(c.left, b.accountNumber);  // line 20
    endLine();
    emptyLines(2);
}

void alignmentScreen(RunState& st) {
    setColor(15, 0);
    promptSoftKeys();
    placeCursor(7, 1, std::nullopt);
    printText("Align printhead 1/8 inch above top of IRS Form", Sep::RunOn);
    placeCursor(8, 1, std::nullopt);
    printText("Align printhead 1/8 inch above preforation on continuous forms", Sep::RunOn);
    placeCursor(10, 1, std::nullopt);
    printText("Press {Y} if you want an alignment test ", Sep::RunOn);
    continuePrompt(st);
}

void printIrsForms(RunState& st) {
    startRun(st, IrsFormsRun);
    for (;;) {
        // A new sheet: the user puts it in and aligns it.
        printingHeader("Printing 1099 MISC - IRS Supplied Forms");
        st.formsOnSheet = 0;
        alignmentScreen(st);
        workingScreen(st, irsFormColumns);
        st.formsOnSheet = 1;
        while (st.formsOnSheet <= 3) {
            if (nextRecipient(st, false) == RecordState::Empty) {
                clearScreen();
                printText("Last Employee");
                printText("");
                printText("Press {ENTER} to return to the Main Menu");
                waitForKey(st);
                closeAllFiles();
                jumpTo(ReportsMenuEntry);
            }
            printText("");
            printText(fieldText(st.recipient.name), Sep::NextZone);
            printNumber(st.recordNumber);
            printForm(st);
            ++st.formsOnSheet;
        }
    }
}

void printContinuousForms(RunState& st) {
    startRun(st, ContinuousFormsRun);
    printingHeader("Printing 1099 MISC - Continuous Forms");
    alignmentScreen(st);
    workingScreen(st, continuousFormColumns);
    placeCursor(5, 1, std::nullopt);
    printText("Press {P} to Pause");
    printText("Press {Esc} to quit", Sep::RunOn);
    while (nextRecipient(st, true) != RecordState::Empty) printForm(st);
    clearScreen();
    printText("Last Employee");
    printText("");
    std::string answer;
    promptLine("Press {ENTER} to return to the Menu", NoQuestionMark, answer);
    jumpTo(ReportsMenuEntry);
}

}  // namespace form1099
