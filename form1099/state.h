// The Form 1099 generator's one program-wide state, shared by all its screens.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "conlib/files.h"

namespace form1099 {

// Places of the program's flow. Each place has a step (a screen, a menu or a check) that
// returns the place to go on at; the error handlers resume at one. A new place takes its step in
// the table of main_menu.cpp, which the build refuses without it.
enum Place : int {
    Start = 1,             // title screen with a fresh RunState (start again)
    MainMenu,              // the main menu, drawn anew; it installs the main handler
    RecipientMenuEntry,    // recipient handler installed, recipient file (re)opened, menu
    RecipientMenu,         // the recipient menu screen, its handler and file already in place
    ReportsMenuEntry,      // business-data and printer checks, then the reports menu
    ReportsMenu,           // the reports menu screen without the entry checks
    BusinessDataDisplay,   // the business data display, read from BUSI.DAT again
    MainErrorReport,       // the main handler's error screen (shown outside the handler, so
    RecipientErrorReport,  //   an error on it is caught again), and the recipient handler's
    MissingBusinessData,   // BUSI.DAT was missing: ask for it, then go on at businessRetry
    TotalsReport,          // the totals report, then the reports menu screen
    IrsFormsRun,           // Form 1099-MISC on IRS forms, from the first recipient
    ContinuousFormsRun,    // Form 1099-MISC on continuous forms, from the first recipient
    RecipientListReport,   // the list of the recipients on file, then the reports menu screen
    ReportsHelp,           // the reports menu's help page, then the reports menu screen
    EndOfPlaces            // not a place: one past the last
};

// File numbers: the recipient file, BUSI.DAT, and the report channel (screen or printer).
inline constexpr int recipientChannel = 1;
inline constexpr int businessChannel = 2;
inline constexpr int reportChannel = 3;

// A recipient of RECIP.DAT, 149 bytes: views into the record buffer of the recipient file,
// valid while it is open. Amounts are a 4-byte single followed by six blanks.
struct RecipientRecord {
    conlib::Field name, street, city, state, zip, rents, royalties, ssn, prizes, federalWithholding,
        fishingBoat, medical, nonemployeeComp, directSales;
};

// The payer's data: the 20 items of the one line of BUSI.DAT.
struct BusinessData {
    std::string businessName, employerId, businessStreet, businessCity, county, businessState, businessZip;
    std::string reservedText1, reservedText2;  // never set here: written back as last read
    std::string year;
    std::string accountNumber;
    std::array<float, 9> reservedNumbers{};  // items 12..20, written back as last read
};

// A live recipient in the recipient list: name and social security number as stored, in
// fixed places, so that a list of a whole file's recipients stays small.
struct ListEntry {
    std::array<char, 20> name{};
    std::array<char, 11> ssn{};
};

// Where the items of a form line start on the printer: tab positions counted from 0.
struct FormColumns {
    int left = 7;          // payer and recipient text, identification and account numbers
    int amount1 = 41;      // rents, royalties, prizes, fishing boat, nonemployee compensation
    int amount2 = 55;      // federal withholding, medical
    int directSales = 65;  // the "X" for direct sales
};

struct RunState {
    // Start-up and menus.
    std::string dataDrive;          // the drive letter exactly as typed ("a" stays "a")
    std::string recipientFileName;  // dataDrive + ":RECIP.DAT"
    std::string moneyTemplate;      // amounts on the forms
    // The list and the totals as last read from the recipient file; a write clears both.
    bool recipientListLoaded = false;
    bool totalsComputed = false;

    // Recipient maintenance.
    RecipientRecord recipient;

    // Business data.
    BusinessData business;
    // Where the program goes on once a missing BUSI.DAT has been entered: a step that needs
    // the file sets it to a place that leads back to that step before it looks for the file.
    Place businessRetry = MainMenu;

    // Reports. The list and the totals are filled at their first use in a run and kept.
    std::deque<ListEntry> recipientList;  // live recipients in record order (grows without copying)
    // Rents, royalties, prizes, withholding, fishing, medical, nonemployee compensation: each
    // stored amount to its cent, summed exactly.
    std::array<conlib::Cents, 7> totals{};
    bool reportToPrinter = false;  // the report channel is "LPT1:" (else "SCRN:")

    // Forms.
    FormColumns formColumns;

    // The error that a handler is reporting (kept past the handler, which leaves at once).
    int reportedError = 0;
    int reportedLine = 0;
};

}  // namespace form1099
