#include "checkbook/screens/main_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "checkbook/book/book_check.h"
#include "checkbook/book/book_name.h"
#include "checkbook/book/records.h"
#include "checkbook/book/transaction_record.h"
#include "checkbook/screens/account_reports.h"
#include "checkbook/screens/balance.h"
#include "checkbook/screens/check_printing.h"
#include "checkbook/screens/error_report.h"
#include "checkbook/screens/keyboard.h"
#include "checkbook/screens/listings.h"
#include "checkbook/screens/payee_ledger_menu.h"
#include "checkbook/screens/reconciliation.h"
#include "checkbook/screens/update_menu.h"
#include "conlib/bsf.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/keys.h"

namespace checkbook {

using namespace conlib;

namespace {

// What a refused name's message covers on row 25, from column 1.
constexpr std::size_t nameMessageWidth = 39;

// The rows under the question that the drive's listing may use: the option lines begin at 22.
constexpr int listingTop = 18;
constexpr int listingBottom = 21;

// The question and the listing, and a refused name's message: it would stay under the question
// asked again for a new drive, and show its tail after the shorter key prompt.
void blankChoiceRows() {
    for (int row = 15; row <= listingBottom; ++row) blankRow(row);
    showAt(25, 1, std::string(nameMessageWidth, ' '));
}

// What the old book's menu showed under the menu lines (its balance, option lines, file line
// and key prompt), cleared before a new book is asked for.
void blankLowerHalf() {
    for (int row = 15; row <= screenRows; ++row) blankRow(row);
}

// The box, the title and the menu lines: what F3 draws again over the old book's screen.
void drawMenu() {
    setColor(colour::white, colour::black);
    showAt(1, 5, "┌"_cp);
    printText(boxRun("─"_cp, 73) + std::string("┐"_cp), Sep::RunOn);
    for (int row = 2; row <= 5; ++row) {
        showAt(row, 5, "│"_cp);
        showAt(row, 79, "│"_cp);
    }
    showAt(6, 5, "└"_cp);
    printText(boxRun("─"_cp, 73) + std::string("┘"_cp), Sep::RunOn);
    drawTitle();
    setColor(colour::brightWhite, colour::black);
    showAt(7, 1, centerText("<<< MAIN MENU >>>", 80));
    setColor(colour::white, colour::black);
    showAt(9, 6, "F1) Update Checkbook Data Menu");
    showAt(9, 46, "F6) List Outstanding Checks");
    showAt(10, 6, "F2) Payee/Payer/Ledger Update Menu  ");
    showAt(10, 46, "F7) List All Checks");
    showAt(11, 6, "F3) New Checkbook File");
    showAt(12, 46, "F8) Summary by All Accounts");
    showAt(13, 6, "F4) Compute Checkbook Balance");
    showAt(13, 46, "F9) Select Individual Account");
    showAt(14, 6, "F5) Reconcile Checkbook Balance");
}

void drawOptionLines(const CheckbookState& st) {
    setColor(colour::white, colour::black);
    showAt(22, 2, "{P} ══> Check writing option is "_cp);
    printText(st.checkWritingOn ? "on " : "off", Sep::RunOn);
    setColor(colour::brightWhite, colour::black);
    showAt(23, 2, "{Esc} ══> END                     "_cp);
    setColor(colour::white, colour::black);
}

// Remembers the drive as record 2 of DRIVE.DAT, its other bytes as they were.
void storeDataDrive(int driveNumber) {
    openSettingsFile();
    getRecord(checkbookChannel, 2);
    setFieldBytes(settingsFields().driveNumber, encodeSingle(static_cast<float>(driveNumber)));
    putRecord(checkbookChannel, 2);
}

// Blanks the cells an answer was typed into from (row, col) on: the rest of that row and as
// much of the next rows as it ran on to.
void eraseAnswer(int row, int col, std::size_t length) {
    while (length > 0) {
        const std::size_t cells = std::min(length, static_cast<std::size_t>(screenCols - col + 1));
        showAt(row, col, std::string(cells, ' '));
        length -= cells;
        ++row;
        col = 1;
    }
}

// The names on the data drive and the page of them shown.
struct DriveListing {
    std::vector<std::string> names;  // none when the drive is not listed
    int page = 0;
    ListingPage shown;
};

// Which names the page shows, and the keys that show the others.
std::string pageNote(const DriveListing& l) {
    std::string note = "Names " + std::to_string(l.shown.first + 1) + " to " +
                       std::to_string(l.shown.first + l.shown.count) + " of " +
                       std::to_string(l.names.size());
    if (l.shown.first + l.shown.count < l.names.size()) note += "    {PgDn} ══> next"_cp;
    if (l.shown.first > 0) note += "    {PgUp} ══> previous"_cp;
    return note;
}

// The page in bright white; one that holds not every name says so on its last row. Ends in
// normal white.
void drawListing(DriveListing& l) {
    if (l.names.empty()) return;
    setColor(colour::brightWhite, colour::black);
    l.shown = showListingPage(l.names, listingTop, listingBottom, l.page);
    setColor(colour::white, colour::black);
    if (l.shown.count == l.names.size()) return;
    blankRow(listingBottom);
    showAt(listingBottom, 1, pageNote(l));
}

// PgDn and PgUp turn the listing's pages while the name is typed; true when one turned a page.
bool turnListingPage(DriveListing& l, const std::string& key) {
    const bool more = l.shown.first + l.shown.count < l.names.size();
    const bool next = key == extendedKey(scan::PgDn) && more;
    const bool previous = key == extendedKey(scan::PgUp) && l.shown.first > 0;
    if (!next && !previous) return false;
    l.page += next ? 1 : -1;
    drawListing(l);
    return true;
}

// The error report in force while the drive is listed: an unreadable drive would fail its
// listing again at every drawing of the main menu, so after such a report the menu asks for a
// drive or a name without listing. However the listing ends (with its names, or by its error's
// report leaving for the menu), the errors after it are reported as any other.
class ListingErrors {
public:
    explicit ListingErrors(CheckbookState& st) : st_(st) { armErrorReport(st_, ChooseWithoutListing); }
    ~ListingErrors() { armErrorReport(st_); }
    ListingErrors(const ListingErrors&) = delete;
    ListingErrors& operator=(const ListingErrors&) = delete;

private:
    CheckbookState& st_;
};

// The names of the checkbooks on the data drive (files without an extension).
DriveListing listDataDrive(CheckbookState& st) {
    const ListingErrors listing(st);
    return DriveListing{matchingFiles(st.dataDrive + ":*. "), 0, {}};
}

// The message a typed name is refused with, or none for a name accepted.
const char* nameRefusal(const CheckbookState& st, const std::string& answer) {
    switch (nameFault(answer)) {
    case NameFault::Blank:
        return "Invalid file name.  Do not use spaces  ";
    case NameFault::TooLong:
        return "File name to long.  Limit 8 characters.";
    case NameFault::Empty:
        return "Please enter a file name.              ";
    case NameFault::None:
        break;
    }
    // A file already there that holds no checkbook would be damaged by the first record
    // written into it. A new name, or one the drive cannot tell about, goes on as before.
    const FileStart file = readFileStart(st.dataDrive + ":" + answer, transactionRecordLength);
    if (file.plainFile && !mayBeCheckbook(file.length, file.bytes))
        return "Not a checkbook file.  Use another name";
    return nullptr;
}

// Asks for a checkbook name or a new data drive until a valid name is accepted.
void chooseCheckbook(CheckbookState& st, bool listDrive) {
    for (;;) {
        setColor(colour::brightWhite, colour::black);
        showAt(22, 2, "Active disk drive is " + st.dataDrive + std::string(14, ' '));
        DriveListing listing;
        if (listDrive) listing = listDataDrive(st);
        drawListing(listing);
        listDrive = true;
        const SpareKeys pageKeys = [&listing](const std::string& key) {
            return turnListingPage(listing, key);
        };
        for (;;) {
            setColor(colour::brightWhite, colour::black);
            showAt(16, 1, "Enter File Name or Change Data Drive by entering A,B,C,or D plus a");
            printText(" `:' ", Sep::RunOn);
            setColor(colour::white, colour::black);
            const int answerRow = screen().row;
            const int answerCol = screen().col;
            std::string answer;
            promptLine("", NoQuestionMark, answer, pageKeys);
            if (answer.size() >= 2 && answer[1] == ':') {
                int drive = answer[0] >= 'A' && answer[0] <= 'D' ? answer[0] - 'A' + 1 : 1;
                st.dataDrive = driveLetter(drive);
                storeDataDrive(drive);
                blankChoiceRows();
                break;
            }
            if (const char* message = nameRefusal(st, answer)) {
                // The name is asked again where this one was typed: nothing of it may stay,
                // also where it ran on to the next row.
                eraseAnswer(answerRow, answerCol, answer.size());
                // A long answer may have run over the listing.
                drawListing(listing);
                showAt(25, 1, message);
                continue;
            }
            st.chosenName = answer;
            st.fileChosen = true;
            blankChoiceRows();
            return;
        }
    }
}

// "File: ", the drive, ":", a name of 8 characters and six blanks.
constexpr std::size_t fileLineWidth = 22;

// The lower half of the menu: the error report armed, then the checkbook asked for (when none
// is chosen) and the file and option lines.
void drawLowerHalf(CheckbookState& st, bool listDrive) {
    armErrorReport(st);
    placeCursor(22, 2, 0);
    if (!st.fileChosen) chooseCheckbook(st, listDrive);
    st.checkbookFileName = st.dataDrive + ":" + st.chosenName;
    setColor(colour::white, colour::black);
    // As wide as it is for the longest name, so a shorter one chosen after F3 covers it.
    std::string fileLine = "File: " + st.checkbookFileName + "      ";
    fileLine.resize(std::max(fileLine.size(), fileLineWidth), ' ');
    showAt(24, 50, fileLine);
    drawOptionLines(st);
}

void drawFullMenu(CheckbookState& st, bool listDrive) {
    setColor(colour::white, colour::black);
    clearScreen();
    drawMenu();
    drawLowerHalf(st, listDrive);
}

}  // namespace

void startUp(CheckbookState& st) {
    clearScreen();
    setTextMode();
    placeCursor(1, 1, 0);
    setSoftKeyLine(false);
    setScreenWidth(80);
    openSettingsFile();
    getRecord(checkbookChannel, 2);
    // Only 1..4 name a drive; anything else in the file (or a new, empty file) means drive A,
    // and is never turned into a whole number that could overflow. The file is left as it is
    // until the user changes the drive.
    const int driveNumber = dataDriveNumber(decodeSingle(fieldText(settingsFields().driveNumber)));
    st.fileChosen = false;
    st.checkWritingOn = false;
    loadTables(st);
    clearScreen();
    menuSoftKeys();
    forceCapsLock();
    st.dataDrive = driveLetter(driveNumber);
}

void mainMenu(CheckbookState& st, Place entry) {
    if (entry == FullMainMenu) drawFullMenu(st, true);
    if (entry == ChooseWithoutListing) drawFullMenu(st, false);
    for (;;) {
        const MenuKey pressed = keyPrompt();
        if (pressed.key == "\x1b") exitToSystem();
        if (pressed.key == "P") {
            st.checkWritingOn = !st.checkWritingOn;
            drawOptionLines(st);
            continue;
        }
        switch (pressed.choice) {
        case 1:
            updateMenu(st);
            drawFullMenu(st, true);
            break;
        case 2:
            payeeLedgerMenu(st);
            drawFullMenu(st, true);
            break;
        case 5:
            reconcileWithStatement(st);
            drawFullMenu(st, true);
            break;
        case 6:
            listOutstanding(st);
            drawFullMenu(st, true);
            break;
        case 7:
            listByRecordRange(st);
            drawFullMenu(st, true);
            break;
        case 8:
            allAccountsReport(st);
            drawFullMenu(st, true);
            break;
        case 9:
            individualAccountReport(st);
            drawFullMenu(st, true);
            break;
        case 3:
            st.fileChosen = false;
            drawMenu();
            blankLowerHalf();
            drawLowerHalf(st, true);
            break;
        case 4:
            computeBalance(st);
            break;
        default:
            break;  // every other key: wait for the next key
        }
    }
}

void run() {
    // The reset of the printer at the program's start; it reaches the printer with the first
    // check or report, and a run that prints nothing leaves the printer alone.
    resetPrinterToPcTable();
    CheckbookState st;
    startUp(st);
    Place place = FullMainMenu;
    for (;;) {
        try {
            mainMenu(st, place);
        } catch (const ResumeAt& r) {
            place = static_cast<Place>(r.place);
        }
    }
}

}  // namespace checkbook
