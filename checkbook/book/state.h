// The checkbook manager's one program-wide state, shared by all its screens.
#pragma once

#include <array>
#include <string>
#include "conlib/values.h"

namespace checkbook {

// Places the program continues at after an error report or a jump back to a menu.
enum Place : int {
    FullMainMenu = 1,      // clear and redraw everything
    MainMenuKeyWait,       // wait for a menu key, screen as it is
    ChooseWithoutListing,  // full main menu, but ask for a checkbook without listing the drive
};

// The screens' working copy of a transaction: what is typed in, shown and printed, made from the
// record buffer and written back to it (records.h); a record as read for the commands is a
// BookRecord (transaction_record.h).
// The payee, purpose, amounts and codes of the transaction being entered, changed or printed.
// At the payee menu its payee fields hold the payee being added or changed; every ledger list
// is titled with the payee last worked on.
struct Transaction {
    std::string number;
    std::string payee;
    std::string purpose;
    std::string ledgerCode;
    float checkAmount = 0;
    float depositAmount = 0;
    std::string outCode;
    std::string reserved;
    std::string date;
    // Address of the payee picked by number; used only to print the check.
    std::string street, street2, city, state, zip, accountNumber;
};

// The date of a check as printed: month name, day without a leading zero, four-digit year.
struct CheckDate {
    std::string monthName, dayText, yearText;
};

inline constexpr int ledgerCapacity = 500;
inline constexpr int payeeCapacity = 100;

struct LedgerEntry {
    std::string name;  // 30 characters as stored; empty for a deleted or missing record
    int recordNumber = 0;
};

struct PayeeEntry {
    std::string name, street, street2, city, state, zip, ledgerCode, accountNumber;
    int recordNumber = 0;
};

// Indexed by record number (index 0 unused).
struct LedgerTable {
    std::array<LedgerEntry, ledgerCapacity + 1> entries{};
    int highest = 0;  // highest record number of a live account
};

struct PayeeTable {
    std::array<PayeeEntry, payeeCapacity + 1> entries{};
    int highest = 0;
};

// What lives across screens: the chosen book and options, the tables, the transaction being
// worked on. What a single screen or report decides stays with it.
struct CheckbookState {
    // Start-up and main menu.
    std::string dataDrive;          // "A".."D"; "A" while DRIVE.DAT names no drive
    std::string chosenName;         // the accepted checkbook name as typed
    std::string checkbookFileName;  // dataDrive + ":" + chosenName
    bool fileChosen = false;
    bool checkWritingOn = false;

    // Data.
    Transaction transaction;
    LedgerTable ledgers;
    PayeeTable payees;
    conlib::Cents balance;  // deposits less checks, exact to the cent, as F4 and Add last summed

    // Date lines. A stored date whose month is not 01..12 is shown, and its check printed, with
    // the month name of the date line shown before it, on whatever screen that was: the one
    // thing a date line hands on to the next.
    std::string lastMonthName;
};

}  // namespace checkbook
