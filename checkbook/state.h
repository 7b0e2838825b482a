// The checkbook manager's one program-wide state, shared by all its screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include "conlib/values.h"

namespace checkbook {

// Places the program continues at after an error report or a jump back to a menu.
enum Place : int {
    FullMainMenu = 1,      // clear and redraw everything
    MainMenuKeyWait,       // wait for a menu key, screen as it is
    ChooseWithoutListing,  // full main menu, but ask for a checkbook without listing the drive
};

// The payee, purpose, amounts and codes of the transaction being entered, changed or printed.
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
    std::string name;     // 30 characters as stored; empty for a deleted or missing record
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

// One line of a transaction listing: what it is sorted by and where the transaction is.
struct ListEntry {
    std::string key;  // the transaction's 5-character number as stored
    int record = 0;   // its record number in the checkbook file
};
inline constexpr int listCapacity = 500;

// A check or deposit typed from the bank statement.
struct StatementItem {
    std::string number;  // padded with blanks to 5 characters; empty when typed longer
    float amount = 0;
};
inline constexpr int statementCapacity = 500;

struct CheckbookState {
    // Start-up and main menu.
    std::string dataDrive;          // "A".."D"; "A" while DRIVE.DAT names no drive
    std::string chosenName;         // the accepted checkbook name as typed
    std::string checkbookFileName;  // dataDrive + ":" + chosenName
    bool fileChosen = false;
    bool checkWritingOn = false;
    std::string lastKey;
    std::int16_t menuChoice = 0;
    bool printAllOffered = false;
    bool printAll = false;
    bool individualAccountMode = false;
    float lineCount = 0;
    bool listingDrive = false;      // the drive's file list is being shown (its errors differ)

    // Data.
    Transaction transaction;
    LedgerTable ledgers;
    PayeeTable payees;
    conlib::Cents balance;  // deposits less checks, exact to the cent
    float recordNumber = 0;
    std::array<std::string, 28> numberWords{};  // 1..27

    // Shared prompts, pick lists and check printing.
    std::string dateText;    // a date as typed, before it is set as the computer's date
    std::string chosenCode;  // code typed at the ledger list; a single blank when none
    CheckDate checkDate;     // set by the last date line shown

    // Transaction listings (entries 1..entryCount).
    std::array<ListEntry, listCapacity + 1> entries{};
    int entryCount = 0;
    bool listFull = false;     // a transaction was left out of the list: it held 500 already
    std::string reportTitle;
    float currentAccount = 0;  // the account whose number and name the page heading shows

    // Reconciliation with the bank statement (items 1..500 of one pass).
    std::array<StatementItem, statementCapacity + 1> statementItems{};
    conlib::Cents outstandingChecks;
    conlib::Cents outstandingDeposits;
    conlib::Cents statementBalance;  // as typed, to the cent
    conlib::Cents difference;

    // Reports by ledger account.
    conlib::Cents allChecks;
    conlib::Cents allDeposits;
    conlib::Cents accountChecks;
    conlib::Cents accountDeposits;

    // The name of the ledger account being added or changed.
    std::string ledgerAccountName;
};

}  // namespace checkbook
