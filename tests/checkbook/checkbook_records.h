// Record bytes and a scripted checkbook run, shared by the checkbook's program tests.
#pragma once

#include <string>
#include <utility>

#include "checkbook/screens/main_menu.h"
#include "conlib/bsf.h"
#include "conlib/scripted.h"
#include "tests/support.h"

namespace checkbook_records {

using testing_support::pcTableReset;

inline std::string bsf(float v) {
    char b[4];
    conlib::encodeSingleRaw(v, b);
    return std::string(b, 4);
}

inline std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

inline std::string fifteens(int n) { return std::string(static_cast<std::size_t>(n), '\x0F'); }

// A live 128-byte transaction as the program writes it; an appended slot keeps zero filler.
struct Txn {
    std::string number, payee, purpose;
    float check = 0, deposit = 0;
    std::string outCode = " ", ledgerCode = "", date = "03-15-1991", reserved = " ";
    std::string filler = std::string(27, '\0');
    std::string bytes() const {
        return padded(number, 5) + padded(payee, 45) + padded(purpose, 25) + bsf(check) + "  " +
               bsf(deposit) + "  " + padded(outCode, 1) + padded(ledgerCode, 2) + padded(date, 10) +
               padded(reserved, 1) + filler;
    }
};

inline std::string txn(std::string number, std::string payee, std::string purpose, float check, float deposit,
                       std::string outCode = " ", std::string ledgerCode = "",
                       std::string date = "03-15-1991") {
    return Txn{std::move(number), std::move(payee),   std::move(purpose),    check,
               deposit,           std::move(outCode), std::move(ledgerCode), std::move(date)}
        .bytes();
}

// The deleted form of a transaction.
inline std::string deletedTxn() {
    return "00000" + padded("DELETED", 45) + fifteens(25) + bsf(0) + "  " + bsf(0) + "  " + "9" +
           fifteens(2) + fifteens(10) + fifteens(1) + fifteens(6) + std::string(21, ' ');
}

struct Payee {
    std::string name, street, street2, city, state, zip, code, account;
    std::string bytes() const {
        return padded(name, 30) + padded(street, 25) + padded(street2, 25) + padded(city, 15) +
               padded(state, 2) + padded(zip, 10) + padded(code, 3) + padded(account, 18);
    }
};

inline std::string ledger(const std::string& name) { return padded(name, 30) + std::string(34, ' '); }

// The checkbook program on the scripted back end in a fresh directory (drive A and the start
// directory), with a checkbook "HOME" chosen by the first keys of every script.
struct Checkbook {
    testing_support::TempDir dir;
    conlib::Settings settings = testing_support::settingsIn(dir);
    conlib::ScriptRun run(const std::string& keys) {
        return conlib::runScripted(keys, settings, checkbook::run);
    }
    // Starts with HOME chosen, then the keys.
    conlib::ScriptRun inHome(const std::string& keys) { return run("HOME{Enter}" + keys); }
    std::string file(const std::string& name) const { return testing_support::readFile(dir.file(name)); }
    void put(const std::string& name, const std::string& bytes) const {
        testing_support::writeFile(dir.file(name), bytes);
    }
    std::string home() const { return file("HOME"); }
    std::string printer() const { return file("LPT1.PRN"); }
};

inline std::string row(const conlib::ScriptRun& r, int n) { return r.screen.rowText(n); }

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline const std::string crlf = "\r\n";

// A checkbook made for the reports: checks and deposits in four ledger accounts (account 2
// has none), some already returned on a statement, and a deleted record in slot 4. The checks
// total 400.00; account 3 holds the checks of 25.00 and 75.00.
struct ReportBook : Checkbook {
    Txn water{"101", "CITY WATER", "JANUARY", 25, 0, " ", "3", "01-05-1991"};
    Txn grocer{"102", "GROCER", "FOOD", 200, 0, "1", "1", "01-07-1991"};
    Txn payroll{"D1", "PAYROLL", "SALARY", 0, 1000, " ", "4", "01-10-1991"};
    Txn gas{"103", "GAS STATION", "FUEL", 75, 0, "0", "3", "01-12-1991"};
    Txn hardware{"104", "HARDWARE", "TOOLS", 100, 0, " ", "1", "01-15-1991"};
    Txn bonus{"D2", "BONUS", "", 0, 500, "1", "4", "01-20-1991"};
    ReportBook() {
        put("LEDGER.DAT", ledger("HOUSEHOLD") + ledger("UTILITIES") + ledger("AUTO") + ledger("SALARY"));
        put("HOME", water.bytes() + grocer.bytes() + payroll.bytes() + deletedTxn() + gas.bytes() +
                        hardware.bytes() + bonus.bytes());
    }
    static constexpr int records = 7;
    std::string record(int n) const { return home().substr(static_cast<std::size_t>(n - 1) * 128, 128); }
};

// A report printed (the keys after the book is chosen) on a printer that is not ready: the
// error handler names the error, nothing reaches the printer or the book, and a key goes back
// to the main menu.
inline void expectPrinterErrorReported(const std::string& keys, const std::string& status) {
    SCOPED_TRACE(keys + " with the printer " + status);
    ReportBook b;
    b.put("STATUS", status);
    b.settings.printerStatus = b.dir.file("STATUS");
    const std::string code = status == "offline" ? "24" : status == "paper" ? "27" : "25";
    auto r = b.inHome(keys);
    EXPECT_EQ(r.reason, conlib::EndReason::ScriptEnd) << r.message;
    EXPECT_EQ(row(r, 1).rfind("Error in line ", 0), 0u);
    EXPECT_EQ(row(r, 2), "Error code  " + code);
    EXPECT_EQ(row(r, 25), " Press a key:");
    EXPECT_EQ(b.printer(), "");
    EXPECT_EQ(b.home(), ReportBook().home());
    auto back = b.inHome(keys + " ");
    EXPECT_EQ(row(back, 7), blanks(31) + "<<< MAIN MENU >>>");
}

// The report lines as the listings print them (the template's layout written out by hand).
inline std::string listLine(int record, const std::string& number, const std::string& payee,
                            const std::string& date, const std::string& check, const std::string& deposit) {
    std::string r = std::to_string(record);
    return blanks(3 - static_cast<int>(r.size())) + r + "  " + padded(number, 5) + "   " + padded(payee, 33) +
           "  " + date + " " + blanks(9 - static_cast<int>(check.size())) + check + "  " +
           blanks(9 - static_cast<int>(deposit.size())) + deposit;
}

// The seven heading lines of a listing page as printed: title and the account line.
inline std::string listHeading(const std::string& title, const std::string& accountLine = "") {
    return crlf + blanks(20) + title + crlf + accountLine + crlf + crlf + "Rec  Check " + crlf +
           "No.  Num     Pay To                              Date           Check   Deposit" + crlf + crlf;
}

}  // namespace checkbook_records
