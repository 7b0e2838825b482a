#include "form1099/form_printing.h"

#include <cstdint>
#include <optional>
#include <string>

#include "conlib/bsf.h"
#include "conlib/channel.h"
#include "conlib/console.h"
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
    setColor(colour::brightWhite, colour::black);
    printText(title);
    setColor(colour::white, colour::black);
    printText("");
    printText("Align top of 1099 with print head and center on printer.");
    printText("");
    printText("Press {ENTER} to continue or {Esc} to return to Main Menu.");
}

void workingScreen(RunState& st, const FormColumns& columns) {
    st.formColumns = columns;
    clearScreen();
    printText("Working ......");
    placeCursor(5, 1, 0);
    printText("Press Esc to quit", Sep::RunOn);
}

// What the next recipient of a form run is.
enum class Next { Form, NoMore, Quit };

// Reads the records after recordNumber until one is not deleted, recordNumber following: Form
// for a live recipient, NoMore at the first empty record. The keyboard is polled once per
// record: Esc quits; with the pause key on, P waits for any key.
Next nextRecipient(RunState& st, std::int16_t& recordNumber, bool pauseKey) {
    for (;;) {
        recordNumber = static_cast<std::int16_t>(wholeNumber(recordNumber + 1.0f));
        readRecipient(st, recordNumber);
        const std::string key = pollBetweenRecords();
        if (key == "\x1b") return Next::Quit;
        if (pauseKey && (key == "P" || key == "p")) waitKey();
        const RecordState state = recordState(st);
        if (state == RecordState::Empty) return Next::NoMore;
        if (state == RecordState::Live) return Next::Form;
    }
}

// The end of an IRS forms run.
Place lastIrsForm() {
    clearScreen();
    printText("Last Employee");
    printText("");
    printText("Press {ENTER} to return to the Main Menu");
    waitKey();
    closeAllFiles();
    return ReportsMenuEntry;
}

// Up to three forms on the sheet in the printer, of the recipients after recordNumber. Returns
// where the run goes on once the recipients end or the user quits, nothing while the sheet was
// filled.
std::optional<Place> fillIrsSheet(RunState& st, std::int16_t& recordNumber) {
    for (int formsOnSheet = 1; formsOnSheet <= 3; ++formsOnSheet) {
        const Next next = nextRecipient(st, recordNumber, false);
        if (next == Next::Quit) return ReportsMenuEntry;
        if (next == Next::NoMore) return lastIrsForm();
        printText("");
        printText(fieldText(st.recipient.name), Sep::NextZone);
        printNumber(recordNumber);
        printForm(st);
    }
    return std::nullopt;
}

void startRun(RunState& st, Place again) {
    readBusinessData(st, again);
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
    if (marksDirectSales(fieldView(r.directSales))) at(c.directSales, "X");
    endLine();
    emptyLines(1);
    at(c.left, b.accountNumber);  // line 20
    endLine();
    emptyLines(2);
}

ContinueChoice alignmentScreen() {
    setColor(colour::brightWhite, colour::black);
    promptSoftKeys();
    placeCursor(7, 1, std::nullopt);
    printText("Align printhead 1/8 inch above top of IRS Form", Sep::RunOn);
    placeCursor(8, 1, std::nullopt);
    printText("Align printhead 1/8 inch above preforation on continuous forms", Sep::RunOn);
    placeCursor(10, 1, std::nullopt);
    printText("Press {Y} if you want an alignment test ", Sep::RunOn);
    return continuePrompt();
}

Place printIrsForms(RunState& st) {
    startRun(st, IrsFormsRun);
    std::int16_t recordNumber = 0;  // the recipient last read
    for (;;) {
        // A new sheet: the user puts it in and aligns it.
        printingHeader("Printing 1099 MISC - IRS Supplied Forms");
        if (alignmentScreen() == ContinueChoice::StartAgain) return Start;
        workingScreen(st, irsFormColumns);
        if (const std::optional<Place> next = fillIrsSheet(st, recordNumber)) return *next;
    }
}

Place printContinuousForms(RunState& st) {
    startRun(st, ContinuousFormsRun);
    printingHeader("Printing 1099 MISC - Continuous Forms");
    if (alignmentScreen() == ContinueChoice::StartAgain) return Start;
    workingScreen(st, continuousFormColumns);
    placeCursor(5, 1, std::nullopt);
    printText("Press {P} to Pause");
    printText("Press {Esc} to quit", Sep::RunOn);
    std::int16_t recordNumber = 0;  // the recipient last read
    for (;;) {
        const Next next = nextRecipient(st, recordNumber, true);
        if (next == Next::Quit) return ReportsMenuEntry;
        if (next == Next::NoMore) break;
        printForm(st);
    }
    clearScreen();
    printText("Last Employee");
    printText("");
    std::string answer;
    promptLine("Press {ENTER} to return to the Menu", NoQuestionMark, answer);
    return ReportsMenuEntry;
}

}  // namespace form1099
