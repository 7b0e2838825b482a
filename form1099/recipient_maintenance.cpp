#include "form1099/recipient_maintenance.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "conlib/console.h"
#include "conlib/files.h"
#include "conlib/template.h"
#include "form1099/error_handling.h"
#include "form1099/help_pages.h"
#include "form1099/prompts.h"
#include "form1099/recipient_file.h"

namespace form1099 {

using namespace conlib;

namespace {

// The fourteen fields in the order they are entered, with where Add asks for them.
struct FieldLayout {
    std::string_view label;
    int row, col, width;
    CheckKind check;
    Field RecipientRecord::*field;
};

enum FieldIndex {
    NameField,
    StreetField,
    CityField,
    StateField,
    ZipField,
    SsnField,
    RentsField,
    RoyaltiesField,
    PrizesField,
    WithholdingField,
    FishingField,
    MedicalField,
    NonemployeeField,
    DirectSalesField,
};

constexpr FieldLayout fields[] = {
    {"Recipient's Name: ", 2, 1, 20, CheckKind::None, &RecipientRecord::name},
    {"Street Address:  ", 3, 1, 20, CheckKind::None, &RecipientRecord::street},
    {"City:            ", 4, 1, 15, CheckKind::StartsWithLetter, &RecipientRecord::city},
    {"State (Use two letter code):  ", 5, 1, 2, CheckKind::StartsWithLetter, &RecipientRecord::state},
    {"Zip Code:        ", 6, 1, 10, CheckKind::None, &RecipientRecord::zip},
    {"Social Security Number: ", 7, 40, 11, CheckKind::IdentificationNumber, &RecipientRecord::ssn},
    {"Rents:                            $ ", 8, 1, 10, CheckKind::Amount, &RecipientRecord::rents},
    {"Royalties:                        $ ", 9, 1, 10, CheckKind::Amount, &RecipientRecord::royalties},
    {"Prizes and Awards:                $ ", 11, 1, 10, CheckKind::Amount, &RecipientRecord::prizes},
    {"Federal Withholding Amount:       $ ", 12, 1, 10, CheckKind::Amount,
     &RecipientRecord::federalWithholding},
    {"Fishing Boat proceeds:            $ ", 13, 1, 10, CheckKind::Amount, &RecipientRecord::fishingBoat},
    {"Medical and Health Care payments: $ ", 15, 1, 10, CheckKind::Amount, &RecipientRecord::medical},
    {"Nonemployee Compensation:         $ ", 16, 1, 10, CheckKind::Amount, &RecipientRecord::nonemployeeComp},
    {"Direct Sales over $5000 (Y/N): ", 18, 1, 1, CheckKind::YesOrNo, &RecipientRecord::directSales},
};

constexpr std::string_view amountTemplate = "#############,.##";

const Field& fieldOf(const RunState& st, FieldIndex k) { return st.recipient.*(fields[k].field); }

struct Entered {
    std::string result;
    float value = 0;
};

// What a refused identification number is told: the shapes the field takes. Add shows it on
// the row under the width announcement.
constexpr std::string_view identificationShapes = "Enter 123-45-6789 (SSN) or 12-3456789 (EIN)";
constexpr int shapesRow = 23;

// One field of the entry screen, asked until its check passes. Only a refused identification
// number has a message; every other refused answer is simply asked again.
Entered enterField(const FieldLayout& f) {
    bool told = false;
    for (;;) {
        Entered e{" ", 0};
        placeCursor(22, 1, 0);
        printNumber(static_cast<float>(f.width), Sep::RunOn);
        printText(" characters allowed this entry.  ", Sep::RunOn);
        // The row is cleared first: a refused answer asked again leaves nothing of itself,
        // so the screen shows only what will be stored.
        showAt(f.row, f.col, std::string(static_cast<std::size_t>(81 - f.col), ' '));
        placeCursor(f.row, f.col, 0);
        promptInput(f.label, NoQuestionMark, e.result);
        if (f.check == CheckKind::Amount) {
            // Nothing typed is 0; what is not an amount (or too large) is asked again.
            if (nothingTyped(e.result) || typedNumber(e.result, e.value)) return e;
            continue;
        }
        if (passesCheck(f.check, e.result)) {
            if (told) blankRow(shapesRow);
            return e;
        }
        if (f.check == CheckKind::IdentificationNumber) {
            beep();
            showAt(shapesRow, 1, identificationShapes);
            told = true;
        }
    }
}

// Add: one recipient after another until a name is left empty.
void addRecipients(RunState& st) {
    const RecipientRecord& r = st.recipient;
    for (;;) {
        const int n = placeForNewRecipient(st);
        for (;;) {
            clearScreen();
            showAt(1, 45, "This will be Recipient # ");
            printNumber(static_cast<float>(n), Sep::RunOn);
            for (const FieldLayout& f : fields) {
                placeCursor(f.row, f.col, 0);
                printText(f.label);
            }
            Entered name = enterField(fields[NameField]);
            if (nothingTyped(name.result)) return;
            setField(r.name, name.result);
            for (FieldIndex k : {StreetField, CityField, StateField, ZipField})
                setField(fieldOf(st, k), enterField(fields[k]).result);
            for (;;) {
                const std::string ssn = enterField(fields[SsnField]).result;
                const std::string last = ssn.size() > 11 ? ssn.substr(ssn.size() - 11) : ssn;
                if (validIdentificationNumber(last)) {
                    setField(r.ssn, last);
                    break;
                }
                beep();
            }
            for (FieldIndex k : {RentsField, RoyaltiesField, PrizesField, WithholdingField, FishingField,
                                 MedicalField, NonemployeeField})
                setAmount(fieldOf(st, k), enterField(fields[k]).value);
            setField(r.directSales, enterField(fields[DirectSalesField]).result);
            printText("");
            printText("Is this right (Y/N)? ");
            const std::string answer = waitKey();
            if (answer == "N" || answer == "n") continue;
            if (answer == "Y" || answer == "y") writeRecipient(st, n);
            break;
        }
    }
}

std::string amountText(const Field& field) { return formatTemplate(amountTemplate, {amountOf(field)}); }

void showChangeScreen(const RunState& st) {
    clearScreen();
    printText(std::string(30, ' ') + "MODIFY RECIPIENT DATA");
    printText("");
    auto line = [&](std::string_view tag, FieldIndex k) {
        const Field& f = fieldOf(st, k);
        const std::string value = fields[k].check == CheckKind::Amount ? amountText(f) : fieldText(f);
        printText(std::string(tag) + std::string(fields[k].label) + value);
    };
    line(" 1) ", NameField);
    line(" 2) ", StreetField);
    line(" 3) ", CityField);
    line(" 4) ", StateField);
    line(" 5) ", ZipField);
    printText("");
    line(" 6) ", SsnField);
    printText("");
    line(" 7) ", RentsField);
    line(" 8) ", RoyaltiesField);
    line(" 9) ", PrizesField);
    line("10) ", FishingField);
    line("11) ", MedicalField);
    line("12) ", NonemployeeField);
    line("13) ", WithholdingField);
    printText("");
    line("14) ", DirectSalesField);
    printText("");
    printText(std::string(25, ' ') + "15) ANOTHER RECIPIENT");
    printText(std::string(25, ' ') + "16) PREVIOUS MENU");
    showAt(23, 1, "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *");
}

int askChangeChoice() {
    placeCursor(25, 1, 0);
    setColor(colour::brightWhite, colour::black);
    printText(" Select Numeric Keys: ", Sep::RunOn);
    std::string answer;
    promptInput("", StayOnLine, answer);
    const int choice = wholeValue(answer);
    setColor(colour::white, colour::black);
    placeCursor(std::nullopt, std::nullopt, 1);
    clearScreen();
    return choice;
}

// A text field answered with a whole line, stored as typed.
void changeText(const RunState& st, FieldIndex k) {
    const Field& f = fieldOf(st, k);
    printText(fieldText(f));
    printText("");
    std::string line;
    promptLine(fields[k].label, NoQuestionMark, line);
    setField(f, line);
}

void changeName(const RunState& st) {
    const Field& f = st.recipient.name;
    for (;;) {
        printText(fieldText(f));
        printText("");
        std::string line;
        promptLine(fields[NameField].label, NoQuestionMark, line);
        if (!nothingTyped(line)) {
            setField(f, line);
            return;
        }
        beep();
        printText("You must enter the Recipient's Name");
        printText("");
    }
}

void changeIdentificationNumber(const RunState& st) {
    const Field& f = st.recipient.ssn;
    for (;;) {
        printText("SS Number is " + fieldText(f));
        printText("");
        std::string line;
        promptLine(fields[SsnField].label, NoQuestionMark, line);
        if (validIdentificationNumber(line)) {
            setField(f, line);
            return;
        }
        beep();
        clearScreen();
        // The inner blanks are laid out so that each row of the message starts in column 21.
        printText(std::string(20, ' ') +
                  "You have made an error entering the SOCIAL SECURITY NUMBER.                     "
                  "Please check the number of characters and proper placement                      "
                  "of hyphens.");
        printText(std::string(20, ' ') + std::string(identificationShapes));
    }
}

void changeAmount(const RunState& st, FieldIndex k, std::string_view shown) {
    const Field& f = fieldOf(st, k);
    printText(std::string(shown) + amountText(f));
    printText("");
    // Nothing typed keeps the stored amount (and its bytes); 0 typed sets 0. What is not an
    // amount is asked again.
    float value = std::numeric_limits<float>::quiet_NaN();
    promptInput(fields[k].label, NoQuestionMark, value);
    if (!std::isnan(value)) setAmount(f, value);
}

void changeDirectSales(const RunState& st) {
    const Field& f = st.recipient.directSales;
    printText("Direct Sales is " + fieldText(f));
    printText("");
    std::string answer;
    promptInput(fields[DirectSalesField].label, NoQuestionMark, answer);
    if (!nothingTyped(answer)) setField(f, answer);
}

void changeItem(const RunState& st, int choice) {
    switch (choice) {
    case 1:
        changeName(st);
        break;
    case 2:
        changeText(st, StreetField);
        break;
    case 3:
        changeText(st, CityField);
        break;
    case 4:
        changeText(st, StateField);
        break;
    case 5:
        changeText(st, ZipField);
        break;
    case 6:
        changeIdentificationNumber(st);
        break;
    case 7:
        changeAmount(st, RentsField, "Rent is ");
        break;
    case 8:
        changeAmount(st, RoyaltiesField, "Royalities are ");
        break;
    case 9:
        changeAmount(st, PrizesField, "Prizes are ");
        break;
    case 10:
        changeAmount(st, FishingField, "Fishing proceeds are ");
        break;
    case 11:
        changeAmount(st, MedicalField, "Medical payments are ");
        break;
    case 12:
        changeAmount(st, NonemployeeField, "Non Employee Compensation is ");
        break;
    case 13:
        changeAmount(st, WithholdingField, "Federal Withholding is ");
        break;
    default:
        changeDirectSales(st);
        break;
    }
}

// Asks for a record number after the heading; 0 and below close the file.
std::int16_t askRecordNumber(std::string_view heading, std::string_view prompt) {
    clearScreen();
    printText(heading);
    printText("");
    std::string answer;
    promptInput(prompt, NoQuestionMark, answer);
    const std::int16_t number = wholeValue(answer);
    if (number < 1) closeFile(recipientChannel);
    return number;
}

// Change: one recipient after another. A record number below 1 (which closes the file) enters
// the menu anew; PREVIOUS MENU goes back to the menu screen.
Place changeRecipients(RunState& st) {
    for (;;) {
        const std::int16_t number = askRecordNumber("Modify Recipient Data", "Employee #           ");
        if (number < 1) return RecipientMenuEntry;
        readRecipient(st, number);
        if (recordState(st) != RecordState::Live) continue;
        for (;;) {
            showChangeScreen(st);
            const int choice = askChangeChoice();
            if (choice < 1 || choice > 16) continue;
            if (choice == 15) break;
            if (choice == 16) return RecipientMenu;
            changeItem(st, choice);
            writeRecipient(st, number);
        }
    }
}

void deleteWarning() {
    clearScreen();
    setColor(colour::brightWhite, colour::black);
    showAt(3, 1, centerText("********** WARNING ***********"));
    setColor(colour::white);
    showAt(6, 1, centerText("This routine will DELETE ALL RECIPIENT DATA"));
    showAt(7, 1, centerText("and DESTROY ALL RECORDS"));
    showAt(8, 1, centerText("pertaining to the recipient selected."));
    showAt(11, 1, centerText("All records pertaining to the INTERNAL REVENUE SERVICE"));
    showAt(12, 1, centerText("withholding and SOCIAL SECURITY taxes will be DESTROYED."));
    showAt(15, 1, centerText("******************** WARNING *********************"));
    showAt(17, 1, std::string(20, ' ') + "If you wish to DELETE ALL RECORDS type ");
    setColor(colour::brightWhite, colour::black);
    printText("{F10}");
    setColor(colour::white);
}

// Delete: the warning, then (after F10) one recipient after another, left as Change is left.
Place deleteRecipients(RunState& st) {
    deleteWarning();
    const ContinueChoice choice = continuePrompt();
    if (choice != ContinueChoice::F10) return afterContinue(choice, RecipientMenu);
    for (;;) {
        const std::int16_t number = askRecordNumber("Deleting Recipient Data", "Recipient # ");
        if (number < 1) return RecipientMenuEntry;
        readRecipient(st, number);
        if (recordState(st) != RecordState::Live) continue;
        const std::string name = fieldText(st.recipient.name);
        printText("");
        printText(name);
        printText("");
        printText("Is the correct recipient " + name + "?");
        printText("");
        std::string confirm;
        promptLine("Type <YES> if correct recipient or press {ENTER} to continue.  ", NoQuestionMark,
                   confirm);
        if (confirm == "YES") {
            markDeleted(st);
            writeRecipient(st, number);
        }
    }
}

void drawRecipientMenu() {
    clearScreen();
    showAt(6, 1, centerText("UPDATE RECIPIENT DATA"));
    showAt(9, 25, "F1  Add New Data");
    showAt(10, 25, "F2  Modify Data");
    showAt(11, 25, "F3  Delete Data ");
    showAt(14, 25, "F4  HELP");
    showAt(18, 25, "F5  Main Menu");
}

}  // namespace

bool passesCheck(CheckKind kind, std::string_view answer) {
    switch (kind) {
    case CheckKind::StartsWithLetter:
        return answer >= "A";
    case CheckKind::IdentificationNumber:
        return validIdentificationNumber(answer);
    case CheckKind::YesOrNo:
        return answer == "Y" || answer == "N";
    case CheckKind::None:
    case CheckKind::Amount:
        break;
    }
    return true;
}

Place recipientMenuEntry(RunState& st) {
    installRecipientErrorHandler(st);
    openRecipientFile(st);
    return RecipientMenu;
}

Place recipientMenu(RunState& st) {
    drawRecipientMenu();
    switch (keyPrompt().choice) {
    case 1:
        addRecipients(st);
        return RecipientMenu;
    case 2:
        return changeRecipients(st);
    case 3:
        return deleteRecipients(st);
    case 4:
        return afterContinue(helpPage(HelpMenu::Recipients), RecipientMenu);
    case 5:
        closeFile(recipientChannel);
        return MainMenu;
    default:
        beep();
        return RecipientMenu;
    }
}

}  // namespace form1099
