// `checkbook export` judged by the programs that read its formats: a book made here with texts
// that each format finds awkward (two blanks, ":", ";", double quotes, commas, CP437 letters),
// a deleted record, records without a ledger code or with one that names no account, cleared
// and outstanding items, is exported by the real binary and read by hledger, ledger, beancount,
// Finance::QIF and Python's csv module. What they read must be the book's texts whole and sum
// to the balance the program itself shows (F4) and to the cleared part of it (F4 less what F6
// lists as outstanding); a planted wrong amount must make them disagree. The book is never
// changed, a book that is not there is no file made, and wrong arguments are status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checkbook/export/export_command.h"
#include "tests/checkbook/checkbook_records.h"

using namespace checkbook_records;
using testing_support::judgeFields;
using testing_support::shellQuoted;
using testing_support::shellRun;
using testing_support::ShellRun;
using testing_support::textLines;

namespace fs = std::filesystem;

namespace {

// U+FFFD, what the exports write where a format cannot hold a character.
const std::string R = "\xEF\xBF\xBD";
const std::string judges = std::string(SUITE_SOURCE_DIR) + "/tests/judges/";

// The rows of CSV that hledger and ledger print (quoted fields, "" for a quote).
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    return rows;
}

// A file's bytes by name, for every file of a directory.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = testing_support::readFile(e.path());
    return files;
}

// An amount as F4 and the exports' readers show it, reduced to "-1234.56".
std::string plainAmount(const std::string& shown) {
    std::string out;
    for (char c : shown)
        if (c != '$' && c != ',' && c != ' ') out += c;
    return out;
}

// One transaction of the book and what each reader must see of it.
struct Item {
    Txn txn;
    std::string date;         // yyyy-mm-dd
    std::string number;       // the number as stored, blanks at the ends cut (QIF, CSV, beancount)
    std::string code;         // the journal's code
    std::string description;  // the journal's description (hledger and ledger)
    std::string payee;        // beancount's payee, QIF's P: the payee whole, blanks at the ends cut
    std::string purpose;      // blanks at the ends cut
    std::string account;      // the journal's other account
    std::string beancountAccount;
    std::string qifCategory;          // "" for none
    std::string csvCode, csvAccount;  // the CSV's ledger_code and ledger_account
    std::string amount, check, deposit;
    bool cleared;
};

// A deleted slot that the modify command later gave an amount and a date: a transaction again.
std::string revivedDeleted() {
    std::string record = deletedTxn();
    record.replace(75, 4, bsf(5));
    record.replace(90, 10, "02-01-1991");
    return record;
}

const std::string sixteen(16, '\x0F');
const std::string suns = "☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼☼";  // 25 bytes of 15 as the screen shows them

std::vector<Item> items() {
    // Byte 255, the no-break space, twice: hledger would end an account name at them.
    const std::string nbsp2 = "HOUSE\u00a0\u00a0";
    const std::string garden = "expenses:HOUSE AND" + R + "GARDEN" + R + " X";
    return {
        {{"101", "SMITH;  JONES, \"JR.\"", "RENT: MARCH [1/2]", 1234.56f, 0, "1", "1", "01-05-1991"},
         "1991-01-05",
         "101",
         "101",
         "SMITH" + R + "  JONES, \"JR.\"",
         "SMITH;  JONES, \"JR.\"",
         "RENT: MARCH [1/2]",
         garden,
         "Expenses:HOUSE-AND-GARDEN-X",
         nbsp2 + "AND" + R + "GARDEN; X",
         "1",
         nbsp2 + "AND:GARDEN; X",
         "-1234.56",
         "1234.56",
         "0.00",
         true},
        {{"102", "CAF\x82 DE PARIS", "LUNCH, TIPS", 45.05f, 0, " ", "3", "01-06-1991"},
         "1991-01-06",
         "102",
         "102",
         "CAFé DE PARIS",
         "CAFé DE PARIS",
         "LUNCH, TIPS",
         "expenses:CAFé [TIPS]",
         "Expenses:CAFé-TIPS",
         "CAFé  " + R + "TIPS" + R,
         "3",
         "CAFé  [TIPS]",
         "-45.05",
         "45.05",
         "0.00",
         false},
        {{"D1", "PAYROLL", "SALARY  JAN; \"BONUS\"", 0, 2500, "1", "5", "01-10-1991"},
         "1991-01-10",
         "D1",
         "D1",
         "PAYROLL",
         "PAYROLL",
         "SALARY  JAN; \"BONUS\"",
         "income:SALARY",
         "Income:SALARY",
         "SALARY",
         "5",
         "SALARY",
         "2500.00",
         "0.00",
         "2500.00",
         true},
        {{"103", "* STAR (MARKET)", "", 12.34f, 0, "0", "", "01-12-1991"},
         "1991-01-12",
         "103",
         "103",
         "* STAR (MARKET)",
         "* STAR (MARKET)",
         "",
         "expenses:unassigned",
         "Expenses:Unassigned",
         "",
         "",
         "",
         "-12.34",
         "12.34",
         "0.00",
         false},
        {{"104", "(HOME) DEPOT", "", 99.99f, 0, "1", "2", "01-15-1991"},
         "1991-01-15",
         "104",
         "104",
         "(HOME) DEPOT",
         "(HOME) DEPOT",
         "",
         "expenses:account-2",
         "Expenses:Account-2",
         "account-2",
         "2",
         "",
         "-99.99",
         "99.99",
         "0.00",
         true},
        {{"105", "ZERO ITEM", "", 0, 0, " ", "4", "01-16-1991"},
         "1991-01-16",
         "105",
         "105",
         "ZERO ITEM",
         "ZERO ITEM",
         "",
         "expenses:account-4",
         "Expenses:Account-4",
         "account-4",
         "4",
         "",
         "0.00",
         "0.00",
         "0.00",
         false},
        {{"D2", "REFUND", "LESS FEE", 2, 10.01f, " ", "0", "01-20-1991"},
         "1991-01-20",
         "D2",
         "D2",
         "REFUND",
         "REFUND",
         "LESS FEE",
         "expenses:unassigned",
         "Expenses:Unassigned",
         "",
         "0",
         "",
         "8.01",
         "2.00",
         "10.01",
         false},
        {{"10)6", "!BANG", "", 0.01f, 0, "1", "99", "01-02-1991"},
         "1991-01-02",
         "10)6",
         "10" + R + "6",
         "!BANG",
         "!BANG",
         "",
         "expenses:account-99",
         "Expenses:Account-99",
         "account-99",
         "99",
         "",
         "-0.01",
         "0.01",
         "0.00",
         true},
        {{"107", "ACME", "Payee: OTHER", 100, 0, " ", "1", "12-31-1990"},
         "1990-12-31",
         "107",
         "107",
         "ACME",
         "ACME",
         "Payee: OTHER",
         garden,
         "Expenses:HOUSE-AND-GARDEN-X",
         nbsp2 + "AND" + R + "GARDEN; X",
         "1",
         nbsp2 + "AND:GARDEN; X",
         "-100.00",
         "100.00",
         "0.00",
         false},
        {{"108", "  NEW  ERA", "", 1.5f, 0, " ", "3", "02-01-1991"},
         "1991-02-01",
         "108",
         "108",
         "NEW  ERA",
         "NEW  ERA",
         "",
         "expenses:CAFé [TIPS]",
         "Expenses:CAFé-TIPS",
         "CAFé  " + R + "TIPS" + R,
         "3",
         "CAFé  [TIPS]",
         "-1.50",
         "1.50",
         "0.00",
         false},
    };
}

// The revived deleted slot, after the items: out code 9 counts as returned, as F6 has it.
const Item revived{{},
                   "1991-02-01",
                   "00000",
                   "00000",
                   "DELETED",
                   "DELETED",
                   suns,
                   "expenses:unassigned",
                   "Expenses:Unassigned",
                   "",
                   "☼☼",
                   "",
                   "-5.00",
                   "5.00",
                   "0.00",
                   true};

// Every item in record order: the deleted record stands third, the revived one last.
std::vector<Item> recordOrder() {
    std::vector<Item> all = items();
    all.push_back(revived);
    return all;
}
constexpr int deletedRecord = 3;

// The book of the items in a fresh directory, every drive there, and the real binary.
struct AwkwardBook : Checkbook {
    AwkwardBook() {
        // Two no-break spaces (byte 255) in one name, two blanks in another.
        put("LEDGER.DAT", ledger("HOUSE\xFF\xFF"
                                 "AND:GARDEN; X") +
                              padded(fifteens(30), 64) + ledger("CAF\x82  [TIPS]") + ledger("") +
                              ledger("SALARY"));
        put("HOME", bookBytes(items()));
    }
    static std::string bookBytes(const std::vector<Item>& list) {
        std::string bytes;
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k + 1 == deletedRecord) bytes += deletedTxn();
            bytes += list[k].txn.bytes();
        }
        return bytes + revivedDeleted();
    }
    // `checkbook export ARGS` in the book's directory (a shell command line's words).
    ShellRun exportWith(const std::string& args, const std::string& environment = "") const {
        const std::string d = shellQuoted(dir.path.string());
        return shellRun("cd " + d + " && env CONLIB_DRIVE_A=" + d + " CONLIB_DRIVE_B=" + d +
                        " CONLIB_DRIVE_C=" + d + " CONLIB_DRIVE_D=" + d + " CONLIB_DATE=03-15-1991 " +
                        environment + " " + shellQuoted(CHECKBOOK_BINARY) + " export " + args);
    }
    // A file of the directory, for a reader's command line.
    std::string path(const std::string& name) const { return shellQuoted(dir.file(name)); }
    // F4's balance as plain decimals.
    std::string f4() {
        auto r = inHome("{F4}");
        return plainAmount(row(r, 18));
    }
    // F4's balance less what F6 lists as outstanding: the cleared part, in cents.
    long long clearedCents() {
        const std::string balance = f4();
        inHome("{F6}{F10}");
        std::string totals;
        for (const std::string& line : textLines(printer()))
            if (line.rfind("       Totals", 0) == 0) totals = line;
        std::istringstream words(totals.substr(13));
        std::string checks, deposits;
        words >> checks >> deposits;
        return cents(balance) + cents(plainAmount(checks)) - cents(plainAmount(deposits));
    }
    static long long cents(const std::string& plain) { return std::llround(std::stod(plain) * 100); }
};

std::string centsPlain(long long c) {
    const long long m = c < 0 ? -c : c;
    return (c < 0 ? "-" : "") + std::to_string(m / 100) + "." + std::to_string(100 + m % 100).substr(1);
}

// ---- the readers agree with the program ----

TEST(CheckbookExport, HledgerAndLedgerReadTheJournalWholeAndAgreeWithF4) {
    AwkwardBook b;
    const std::string book = b.home();
    const ShellRun run = b.exportWith("-o book.journal HOME");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const std::string balance = b.f4();
    const std::string cleared = centsPlain(b.clearedCents());
    EXPECT_EQ(balance, "1009.56");  // the sum of the items, less the revived slot's 5.00
    EXPECT_EQ(cleared, "1160.44");
    const std::string j = b.path("book.journal");
    for (const std::string& reader : {"hledger -f " + j + " bal assets:checking -N -O csv",
                                      "hledger -f " + j + " bal assets:checking -C -N -O csv"}) {
        const ShellRun r = shellRun(reader);
        ASSERT_EQ(r.status, 0) << reader << "\n" << r.err;
        const auto rows = csvRows(r.out);
        ASSERT_EQ(rows.size(), 2u) << r.out;
        const bool clearedOnly = reader.find(" -C ") != std::string::npos;
        EXPECT_EQ(rows[1],
                  (std::vector<std::string>{"assets:checking", "$" + (clearedOnly ? cleared : balance)}))
            << reader;
    }
    const ShellRun total =
        shellRun("ledger -f " + j + " bal ^assets:checking --flat --no-total --format '%T\\n'");
    ASSERT_EQ(total.status, 0) << total.err;
    EXPECT_EQ(total.out, "$" + balance + "\n");
    const ShellRun clearedTotal =
        shellRun("ledger -f " + j + " bal ^assets:checking --cleared --flat --no-total --format '%T\\n'");
    EXPECT_EQ(clearedTotal.out, "$" + cleared + "\n") << clearedTotal.err;

    // Every transaction whole: date, mark, code, description, purpose; a ledger name is one
    // account, never a sub-account, and each posting holds its amount.
    const ShellRun printed = shellRun("hledger -f " + j + " print -O csv");
    ASSERT_EQ(printed.status, 0) << printed.err;
    std::vector<std::string> seen;
    for (const auto& r : csvRows(printed.out))
        if (r[0] != "txnidx") seen.push_back(judgeFields({r[1], r[3], r[4], r[5], r[6], r[7], r[8]}));
    std::vector<std::string> expected;
    auto negated = [](const std::string& a) { return a == "0.00" ? a : a[0] == '-' ? a.substr(1) : "-" + a; };
    auto hledgerAmount = [](const std::string& a) { return a == "0.00" ? std::string("0") : a; };
    for (const Item& i : recordOrder()) {
        const std::string head = judgeFields({i.date, i.cleared ? "*" : "", i.code, i.description,
                                              i.purpose.empty() ? "" : "purpose: " + i.purpose});
        expected.push_back(judgeFields({head, i.account, hledgerAmount(negated(i.amount))}));
        expected.push_back(judgeFields({head, "assets:checking", hledgerAmount(i.amount)}));
    }
    expected.push_back(judgeFields({"1991-02-01", "", "", "checkbook balance", "", "assets:checking", "0"}));
    // hledger prints in date order (stable), as it keeps a journal.
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
        return x.substr(0, 10) < y.substr(0, 10);
    });
    EXPECT_EQ(seen, expected);

    // ledger's register of every posting, zero ones too, in the order of the file.
    const std::string us = "\x1f";
    const ShellRun ledgerPostings =
        shellRun("ledger -f " + j + " reg --empty --format " +
                 shellQuoted("%(date)" + us + "%(code)" + us + "%(payee)" + us + "%(account)" + us +
                             "%(amount)" + us + "%(cleared ? \"*\" : \"\")" + us + "%(note)\n"));
    ASSERT_EQ(ledgerPostings.status, 0) << ledgerPostings.err;
    expected.clear();
    for (const Item& i : recordOrder()) {
        std::string date = i.date;
        std::replace(date.begin(), date.end(), '-', '/');
        const std::string head = judgeFields({date, i.code, i.description});
        const std::string tail =
            judgeFields({i.cleared ? "*" : "", i.purpose.empty() ? "" : " purpose: " + i.purpose});
        expected.push_back(judgeFields({head, i.account, "$" + negated(i.amount), tail}));
        expected.push_back(judgeFields({head, "assets:checking", "$" + i.amount, tail}));
    }
    expected.push_back(
        judgeFields({"1991/02/01", "", "checkbook balance", "assets:checking", "$0.00", "", ""}));
    EXPECT_EQ(textLines(ledgerPostings.out), expected);
    EXPECT_EQ(b.home(), book);
}

TEST(CheckbookExport, BeanCheckAcceptsTheBeancountFileAndItsAssetsAreTheBalance) {
    AwkwardBook b;
    const ShellRun run = b.exportWith("--format beancount -o book.beancount HOME");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string balance = b.f4();
    const ShellRun check = shellRun("bean-check " + b.path("book.beancount"));
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const ShellRun read =
        shellRun("/usr/bin/python3 " + judges + "beancount_read.py " + b.path("book.beancount"));
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> expected;
    for (const Item& i : recordOrder()) {
        const std::string& number = i.number;
        const std::string other = i.amount == "0.00"   ? "0.00"
                                  : i.amount[0] == '-' ? i.amount.substr(1)
                                                       : "-" + i.amount;
        expected.push_back(
            judgeFields({i.date, i.cleared ? "*" : "!", i.payee, i.purpose, number, i.beancountAccount,
                         other + " USD", "Assets:Checking", i.amount + " USD"}));
    }
    // The loader keeps the entries in date order (stable).
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
        return x.substr(0, 10) < y.substr(0, 10);
    });
    expected.push_back("assets " + balance);
    expected.push_back("errors 0");
    EXPECT_EQ(textLines(read.out), expected);
}

TEST(CheckbookExport, FinanceQifReadsEveryTransactionAndTheSumIsTheBalance) {
    AwkwardBook b;
    const ShellRun run = b.exportWith("--format qif -o book.qif HOME");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string balance = b.f4();
    const ShellRun read = shellRun("perl " + judges + "qif_read.pl " + b.path("book.qif"));
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> expected;
    for (const Item& i : recordOrder()) {
        const std::string mmddyyyy =
            i.date.substr(5, 2) + "/" + i.date.substr(8, 2) + "/" + i.date.substr(0, 4);
        expected.push_back(judgeFields({"Type:Bank", mmddyyyy, i.amount, i.number, i.payee, i.purpose,
                                        i.qifCategory, i.cleared ? "X" : ""}));
    }
    expected.push_back("count " + std::to_string(recordOrder().size()));
    expected.push_back("sum " + balance);
    EXPECT_EQ(textLines(read.out), expected);
}

TEST(CheckbookExport, TheCsvHoldsEveryRecordWholeAndItsSumsAreTheBalance) {
    AwkwardBook b;
    const ShellRun run = b.exportWith("--format csv HOME");
    ASSERT_EQ(run.status, 0) << run.err;
    b.put("book.csv", run.out);
    const std::string balance = b.f4();
    // RFC 4180: every row ends with CR LF, and there is no byte-order mark.
    EXPECT_EQ(run.out.rfind("record,date,number,", 0), 0u);
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "\r\n");
    const ShellRun read =
        shellRun("/usr/bin/python3 " + judges + "csv_read.py " + b.path("book.csv") + " check deposit");
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> expected{
        judgeFields({"record", "date", "number", "payee", "purpose", "ledger_code", "ledger_account", "check",
                     "deposit", "cleared"})};
    long long checks = 0, deposits = 0;
    int record = 0;
    for (const Item& i : recordOrder()) {
        ++record;
        if (record == deletedRecord) ++record;
        // The CSV keeps blanks in front of a text; only those that pad it are cut.
        const std::string payee = i.txn.payee.rfind("  ", 0) == 0 ? i.txn.payee : i.payee;
        expected.push_back(judgeFields({std::to_string(record), i.date, i.number, payee, i.purpose, i.csvCode,
                                        i.csvAccount, i.check, i.deposit, i.cleared ? "yes" : "no"}));
        checks += AwkwardBook::cents(i.check);
        deposits += AwkwardBook::cents(i.deposit);
    }
    EXPECT_EQ(centsPlain(deposits - checks), balance);
    expected.push_back("sum check " + centsPlain(checks));
    expected.push_back("sum deposit " + centsPlain(deposits));
    EXPECT_EQ(textLines(read.out), expected);
}

// ---- the checks can fail ----

// The same amount (as a posting prints it) one cent more, in both postings of the
// transaction, so that it still balances and only the balance check can tell.
std::string plantedCent(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(CheckbookExport, AWrongAmountPlantedMakesTheReadersDisagree) {
    AwkwardBook b;
    ASSERT_EQ(b.exportWith("-o book.journal HOME").status, 0);
    ASSERT_EQ(b.exportWith("--format beancount -o book.beancount HOME").status, 0);
    // In the exported files: the check of 45.05 made 45.06 -- the readers stop at the balance.
    b.put("bad.journal", plantedCent(b.file("book.journal"), "45.05", "45.06"));
    b.put("bad.beancount", plantedCent(b.file("book.beancount"), "45.05 USD", "45.06 USD"));
    ASSERT_NE(b.file("bad.journal"), b.file("book.journal"));
    const ShellRun hledger = shellRun("hledger -f " + b.path("bad.journal") + " bal assets:checking");
    EXPECT_NE(hledger.status, 0);
    EXPECT_NE(hledger.err.find("balance assertion"), std::string::npos) << hledger.err;
    const ShellRun ledger = shellRun("ledger -f " + b.path("bad.journal") + " bal assets:checking");
    EXPECT_NE(ledger.status, 0);
    EXPECT_NE(ledger.err.find("Balance assertion off by $0.01"), std::string::npos) << ledger.err;
    const ShellRun bean = shellRun("bean-check " + b.path("bad.beancount"));
    EXPECT_NE(bean.status, 0);
    EXPECT_NE((bean.out + bean.err).find("Balance failed for 'Assets:Checking'"), std::string::npos)
        << bean.out << bean.err;
    // A cent off in the book itself after F4 was shown: what the readers sum is not F4's balance.
    const std::string balance = b.f4();
    std::vector<Item> planted = items();
    planted[1].txn.check = 45.06f;
    b.put("HOME", AwkwardBook::bookBytes(planted));
    ASSERT_EQ(b.exportWith("-o book.journal HOME").status, 0);
    ASSERT_EQ(b.exportWith("--format qif -o book.qif HOME").status, 0);
    const ShellRun sum = shellRun("hledger -f " + b.path("book.journal") + " bal assets:checking -N -O csv");
    ASSERT_EQ(sum.status, 0) << sum.err;
    EXPECT_NE(csvRows(sum.out).at(1).at(1), "$" + balance);
    const ShellRun qif = shellRun("perl " + judges + "qif_read.pl " + b.path("book.qif"));
    EXPECT_NE(textLines(qif.out).back(), "sum " + balance);
    EXPECT_EQ(textLines(qif.out).back(), "sum 1009.55");
}

// ---- the book and the files around it ----

TEST(CheckbookExport, EveryFormatLeavesEveryFileAsItWasAndStandardOutputIsTheFile) {
    AwkwardBook b;
    const auto before = filesIn(b.dir.path);
    for (const char* format : {"journal", "beancount", "csv", "qif"}) {
        SCOPED_TRACE(format);
        const ShellRun toFile = b.exportWith(std::string("--format ") + format + " -o out HOME");
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        const ShellRun toStdout = b.exportWith(std::string("--format=") + format + " HOME");
        ASSERT_EQ(toStdout.status, 0) << toStdout.err;
        EXPECT_EQ(toStdout.out, b.file("out"));
        EXPECT_EQ(b.exportWith(std::string("--format ") + format + " -o - HOME").out, toStdout.out);
        // UTF-8 without a byte-order mark.
        EXPECT_NE(toStdout.out.rfind("\xEF\xBB\xBF", 0), 0u);
        auto after = filesIn(b.dir.path);
        after.erase("out");
        EXPECT_EQ(after, before);
    }
}

TEST(CheckbookExport, AnEmptyBookIsReadByEveryReader) {
    AwkwardBook b;
    b.put("NEW", "");
    ASSERT_EQ(b.exportWith("-o new.journal NEW").status, 0);
    EXPECT_EQ(shellRun("hledger -f " + b.path("new.journal") + " bal -N -O csv").out,
              "\"account\",\"balance\"\n");
    ASSERT_EQ(b.exportWith("--format beancount -o new.beancount NEW").status, 0);
    EXPECT_EQ(shellRun("bean-check " + b.path("new.beancount")).status, 0);
    ASSERT_EQ(b.exportWith("--format qif -o new.qif NEW").status, 0);
    EXPECT_EQ(shellRun("perl " + judges + "qif_read.pl " + b.path("new.qif")).out, "count 0\nsum 0.00\n");
    EXPECT_EQ(b.exportWith("--format csv NEW").out,
              "record,date,number,payee,purpose,ledger_code,ledger_account,check,deposit,cleared\r\n");
    EXPECT_EQ(b.file("NEW"), "");
}

TEST(CheckbookExport, ABookThatIsNotThereIsStatus1AndNoFileIsMade) {
    AwkwardBook b;
    fs::remove(b.dir.file("LEDGER.DAT"));
    const auto before = filesIn(b.dir.path);
    for (const char* args : {"NOBOOK", "-o out.journal NOBOOK", "--format csv -o out.csv nobook"}) {
        SCOPED_TRACE(args);
        const ShellRun r = b.exportWith(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "checkbook export: there is no checkbook A:NOBOOK (" + b.dir.file("NOBOOK") + ")\n");
        EXPECT_EQ(filesIn(b.dir.path), before);
    }
    // A drive whose directory is not there.
    const ShellRun noDrive = b.exportWith("B:HOME", "CONLIB_DRIVE_B=" + b.dir.file("missing"));
    EXPECT_EQ(noDrive.status, 1);
    EXPECT_NE(noDrive.err.find("the drive's directory is not there"), std::string::npos) << noDrive.err;
    EXPECT_EQ(filesIn(b.dir.path), before);
}

TEST(CheckbookExport, ABookAProgramIsWritingIsStatus1AndOneBeingReadIsShared) {
    AwkwardBook b;
    const int fd = ::open(b.dir.file("HOME").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The lock a running checkbook holds on its book.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const ShellRun busy = b.exportWith("-o out.journal HOME");
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.err.find("A:HOME (" + b.dir.file("HOME") + ") is being written by another program"),
              std::string::npos)
        << busy.err;
    EXPECT_FALSE(fs::exists(b.dir.file("out.journal")));
    // Another reader's lock is no obstacle.
    ASSERT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(b.exportWith("-o out.journal HOME").status, 0);
    ::close(fd);
}

TEST(CheckbookExport, TheDriveIsTheLetterGivenOrTheOneDriveDatNames) {
    AwkwardBook b;
    const fs::path driveB = b.dir.path / "b";
    fs::create_directory(driveB);
    testing_support::writeFile((driveB / "HOME").string(), txn("1", "ON DRIVE B", "", 1, 0));
    const std::string onB = "CONLIB_DRIVE_B=" + shellQuoted(driveB.string());
    auto payeesOf = [&](const std::string& args) {
        const ShellRun r = b.exportWith("--format csv " + args, onB);
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        return csvRows(r.out).size() > 1 ? csvRows(r.out)[1][3] : "";
    };
    // No DRIVE.DAT: drive A, and DRIVE.DAT is not made.
    EXPECT_EQ(payeesOf("HOME"), "SMITH;  JONES, \"JR.\"");
    EXPECT_FALSE(fs::exists(b.dir.file("DRIVE.DAT")));
    EXPECT_EQ(payeesOf("b:HOME"), "ON DRIVE B");
    EXPECT_EQ(payeesOf("B:home"), "ON DRIVE B");
    EXPECT_EQ(payeesOf("A:HOME"), "SMITH;  JONES, \"JR.\"");
    // DRIVE.DAT naming drive 2 (record 2, as the program stores a drive change).
    const std::string settings = std::string(16, '\0') + bsf(2) + std::string(12, '\0');
    b.put("DRIVE.DAT", settings);
    EXPECT_EQ(payeesOf("HOME"), "ON DRIVE B");
    EXPECT_EQ(payeesOf("a:HOME"), "SMITH;  JONES, \"JR.\"");
    // A number that names no drive is drive A, as at the program's start.
    b.put("DRIVE.DAT", std::string(16, '\0') + bsf(7) + std::string(12, '\0'));
    EXPECT_EQ(payeesOf("HOME"), "SMITH;  JONES, \"JR.\"");
    EXPECT_EQ(b.file("DRIVE.DAT"), std::string(16, '\0') + bsf(7) + std::string(12, '\0'));
}

// Wrong arguments: status 2, the reason and the usage on standard error, nothing written.
struct Refused {
    std::string args;
    std::string reason;
};

TEST(CheckbookExport, WrongArgumentsAreStatus2AndChangeNothing) {
    AwkwardBook b;
    const auto before = filesIn(b.dir.path);
    const Refused cases[] = {
        {"", "no checkbook named"},
        {"HOME OTHER", "one checkbook at a time: 'OTHER'"},
        {"--format xml HOME", "unknown format 'xml' (journal, beancount, csv or qif)"},
        {"--format=JOURNAL HOME", "unknown format 'JOURNAL' (journal, beancount, csv or qif)"},
        {"HOME --format", "option '--format' needs a value"},
        {"HOME -o", "option '-o' needs a value"},
        {"--bogus HOME", "unknown option '--bogus'"},
        {"-x HOME", "unknown option '-x'"},
        {"-o '' HOME", "option '-o' needs a file name ('-' for standard output)"},
        {"'MY BOOK'", "'MY BOOK': a checkbook name has no blanks"},
        {"TOOLONGNM", "'TOOLONGNM': a checkbook name has at most 8 characters"},
        {"B:", "'B:': no checkbook name"},
        {"E:HOME", "'E:HOME': there is no drive E: (the drives are A: to D:)"},
        {"'A/B'", "'A/B' is no file name a checkbook can have"},
        {"-o HOME HOME", "the output HOME is the checkbook A:HOME (" + b.dir.file("HOME") + ")"},
        {"-o LEDGER.DAT HOME",
         "the output LEDGER.DAT is the ledger file checkbook keeps (" + b.dir.file("LEDGER.DAT") + ")"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellRun r = b.exportWith(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "checkbook export: " + c.reason + "\nUsage: " + std::string(checkbook::exportUsage) +
                             "\nTry 'checkbook export --help' for more information.\n");
        EXPECT_EQ(filesIn(b.dir.path), before);
    }
}

TEST(CheckbookExport, AnUndatedRecordStopsTheFormatsThatNeedADateButNotTheCsv) {
    AwkwardBook b;
    std::vector<Item> list = items();
    list[4].txn.date = "13-45-1991";
    b.put("HOME", AwkwardBook::bookBytes(list));
    for (const char* format : {"journal", "beancount", "qif"}) {
        SCOPED_TRACE(format);
        const ShellRun r = b.exportWith(std::string("--format ") + format + " -o out HOME");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(
            r.err,
            "checkbook export: record 6 of A:HOME has no date ('13-45-1991'); give it one with the modify "
            "command, or export as csv\n");
        EXPECT_FALSE(fs::exists(b.dir.file("out")));
    }
    const ShellRun csv = b.exportWith("--format csv HOME");
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csvRows(csv.out).at(5).at(1), "13-45-1991");
}

TEST(CheckbookExport, AnOutputFileIsReplacedWholeAndKeepsItsPermissions) {
    AwkwardBook b;
    b.put("out.csv", "old contents that are longer than nothing");
    ::chmod(b.dir.file("out.csv").c_str(), 0640);
    ASSERT_EQ(b.exportWith("--format csv -o out.csv HOME").status, 0);
    EXPECT_EQ(b.file("out.csv"), b.exportWith("--format csv HOME").out);
    EXPECT_EQ(fs::status(b.dir.file("out.csv")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No file is left behind under another name.
    for (const auto& e : fs::directory_iterator(b.dir.path))
        EXPECT_EQ(e.path().filename().string().rfind(".~", 0), std::string::npos) << e.path();
    // An output that cannot be made is status 1.
    const ShellRun r = b.exportWith("-o no/such/dir/out HOME");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "checkbook export: no/such/dir/out: No such file or directory\n");
}

// A file of the programs as -o: status 2 naming the file and what it is, and not a byte of any
// file changed. The directory holds every file checkbook and form1099 keep, another book and
// links to them; the same refusals come through a link, another spelling, and from another
// directory with the drives where they were.
TEST(CheckbookExport, NoFileTheProgramsKeepIsEverTheOutput) {
    AwkwardBook b;
    b.put("PAYEE.DAT", Payee{"CITY WATER", "", "", "", "", "", "", ""}.bytes());
    b.put("DRIVE.DAT", std::string(16, '\0'));
    b.put("BUSI.DAT", "\"BUSINESS\"\r\n");
    b.put("recip.dat", std::string(149, 'R'));
    b.put("LPT1.PRN", "printed\r\n");
    b.put("OTHER", txn("1", "ANOTHER BOOK", "", 1, 0));
    b.put("NEW", "");
    fs::create_directory(b.dir.path / "elsewhere");
    fs::create_symlink(b.dir.file("PAYEE.DAT"), b.dir.file("elsewhere/payees"));
    const auto before = filesIn(b.dir.path);
    const std::string d = b.dir.path.string();
    const struct {
        std::string output, what;
    } cases[] = {
        {"PAYEE.DAT", "the payee file checkbook keeps (" + d + "/PAYEE.DAT)"},
        {"payee.dat", "the payee file checkbook keeps (" + d + "/payee.dat)"},  // as the drives match names
        {"./DRIVE.DAT", "the drive file checkbook keeps (" + d + "/DRIVE.DAT)"},
        {d + "/LEDGER.DAT", "the ledger file checkbook keeps (" + d + "/LEDGER.DAT)"},
        {"BUSI.DAT", "the business data form1099 keeps (" + d + "/BUSI.DAT)"},
        {"recip.dat", "the recipient file form1099 keeps on drive A (" + d + "/recip.dat)"},
        {"LPT1.PRN", "the printer file (" + d + "/LPT1.PRN)"},
        {"OTHER", "the checkbook A:OTHER (" + d + "/OTHER)"},
        {"NEW", "the checkbook A:NEW (" + d + "/NEW)"},
        {"elsewhere/payees", "the payee file checkbook keeps (" + d + "/PAYEE.DAT)"},
        {"elsewhere/../HOME", "the checkbook A:HOME (" + d + "/HOME)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const ShellRun r = b.exportWith("-o " + shellQuoted(c.output) + " HOME");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "checkbook export: the output " + c.output + " is " + c.what);
        EXPECT_EQ(filesIn(b.dir.path), before);
    }
    // From another directory, with the drives and the printer file where they were.
    const std::string printer = "CONLIB_PRINTER=" + shellQuoted(d + "/LPT1.PRN");
    for (const char* output : {"../OTHER", "../HOME", "../recip.dat", "../LPT1.PRN"}) {
        SCOPED_TRACE(output);
        const ShellRun r =
            shellRun("cd " + shellQuoted(d + "/elsewhere") + " && env CONLIB_DRIVE_A=" + shellQuoted(d) +
                     " " + printer + " " + shellQuoted(CHECKBOOK_BINARY) + " export -o " + output + " HOME");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("checkbook export: the output " + std::string(output) + " is the "),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(filesIn(b.dir.path), before);
    }
}

// A book a running checkbook holds, in a directory that is none of this run's drives: as -o it
// is refused (status 2) and keeps every byte; so are the files of a checkbook running there.
TEST(CheckbookExport, TheFilesOfARunningProgramAreNeverTheOutput) {
    AwkwardBook b;
    fs::create_directory(b.dir.path / "b");
    fs::create_directory(b.dir.path / "run");
    testing_support::writeFile(b.dir.file("b/OTHER"), txn("1", "ON DRIVE B", "", 1, 0));
    const std::string book = b.home();
    auto exportFromRun = [&](const std::string& output) {
        return shellRun("cd " + shellQuoted(b.dir.file("run")) +
                        " && env CONLIB_DRIVE_B=" + shellQuoted(b.dir.file("b")) + " " +
                        shellQuoted(CHECKBOOK_BINARY) + " export -o " + shellQuoted(output) + " B:OTHER");
    };
    {
        // The lock a running checkbook holds on its book.
        const int fd = ::open(b.dir.file("HOME").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const ShellRun r = exportFromRun(b.dir.file("HOME"));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "checkbook export: the output " + b.dir.file("HOME") +
                      " is held by another program (a checkbook or form1099 that is running?)");
        EXPECT_EQ(b.home(), book);
        ::close(fd);
    }
    {
        // A checkbook running in that directory, with none of its files open at the moment.
        b.put(".checkbook.lock", "");
        const int run = ::open(b.dir.file(".checkbook.lock").c_str(), O_RDONLY);
        ASSERT_GE(run, 0);
        ASSERT_EQ(::flock(run, LOCK_EX | LOCK_NB), 0);
        for (const char* name : {"HOME", "PAYEE.DAT"}) {
            const ShellRun r = exportFromRun(b.dir.file(name));
            EXPECT_EQ(r.status, 2) << name;
            EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "checkbook export: the output " + b.dir.file(name) +
                                                             " is a file of the checkbook running in " +
                                                             b.dir.path.string())
                << name;
        }
        EXPECT_EQ(b.home(), book);
        EXPECT_FALSE(fs::exists(b.dir.file("PAYEE.DAT")));
        ::close(run);
    }
    // No program running: that directory is nothing to this run.
    const ShellRun r = exportFromRun(b.dir.file("HOME"));
    EXPECT_EQ(r.status, 0) << r.err;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Under umask 022: a new export has no more permission than the book; a replaced one keeps
// its own; a dangling link is written through and stays a link.
TEST(CheckbookExport, AnExportIsNoMoreReadableThanItsBookAndALinkIsWrittenThrough) {
    AwkwardBook b;
    const mode_t mask = ::umask(022);
    for (const mode_t book : {0600, 0640, 0644}) {
        SCOPED_TRACE(book);
        ::chmod(b.dir.file("HOME").c_str(), book);
        fs::remove(b.dir.file("out.journal"));
        ASSERT_EQ(b.exportWith("-o out.journal HOME").status, 0);
        EXPECT_EQ(modeOf(b.dir.file("out.journal")), book);
        // Replaced, the file keeps its own mode within the book's.
        ::chmod(b.dir.file("out.journal").c_str(), 0604);
        ASSERT_EQ(b.exportWith("-o out.journal HOME").status, 0);
        EXPECT_EQ(modeOf(b.dir.file("out.journal")), 0604u & book);
    }
    fs::create_directory(b.dir.path / "exports");
    fs::create_symlink("exports/book.csv", b.dir.file("latest.csv"));
    ASSERT_EQ(b.exportWith("--format csv -o latest.csv HOME").status, 0);
    EXPECT_TRUE(fs::is_symlink(b.dir.file("latest.csv")));
    EXPECT_EQ(b.file("exports/book.csv"), b.exportWith("--format csv HOME").out);
    EXPECT_EQ(modeOf(b.dir.file("exports/book.csv")), 0644u);
    ::umask(mask);
}

// A reader of standard output that stops early ends the export as it ends any writer of a pipe
// (status 141 under pipefail), without a word; a book cut off inside a record is refused.
TEST(CheckbookExport, AReaderThatStopsEndsItQuietlyAndACutShortBookIsRefused) {
    AwkwardBook b;
    std::string big;
    for (int n = 0; n < 20000; ++n)
        big += txn(std::to_string(n % 1000), "PAYEE " + std::to_string(n), "", 1, 0);
    b.put("BIG", big);
    const std::string d = shellQuoted(b.dir.path.string());
    const ShellRun piped = shellRun("cd " + d + " && CONLIB_DRIVE_A=" + d + " bash -c 'set -o pipefail; " +
                                    shellQuoted(CHECKBOOK_BINARY) + " export BIG | head -1; echo $?'");
    EXPECT_EQ(textLines(piped.out).size(), 2u) << piped.out;
    EXPECT_EQ(textLines(piped.out).back(), "141");
    EXPECT_EQ(piped.err, "");
    // 812 bytes: six records and 44 bytes of a seventh.
    b.put("CUT", b.home().substr(0, 812));
    const std::string cut = b.file("CUT");
    for (const char* format : {"journal", "csv"}) {
        SCOPED_TRACE(format);
        const ShellRun r = b.exportWith(std::string("--format ") + format + " -o out.cut CUT");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "checkbook export: A:CUT: record 7 is cut short: the file is 812 bytes, not a whole number "
                  "of 128-byte records\n");
        EXPECT_FALSE(fs::exists(b.dir.file("out.cut")));
        EXPECT_EQ(b.file("CUT"), cut);
    }
}

TEST(CheckbookExport, HelpDescribesTheCommand) {
    AwkwardBook b;
    const ShellRun help = b.exportWith("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, checkbook::exportHelp());
    EXPECT_EQ(
        help.out.rfind("Usage: checkbook export [--format journal|beancount|csv|qif] [-o FILE] NAME\n", 0),
        0u);
    for (const std::string& line : textLines(help.out)) EXPECT_LE(line.size(), 80u) << line;
    for (const char* part : {"--format journal", "beancount", "csv", "qif", "-o FILE", "U+FFFD", "DRIVE.DAT"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    const ShellRun program = shellRun(shellQuoted(CHECKBOOK_BINARY) + " --help");
    EXPECT_EQ(
        program.out.rfind("Usage: checkbook [--help | --version]\n"
                          "       checkbook export [--format journal|beancount|csv|qif] [-o FILE] NAME\n",
                          0),
        0u)
        << program.out;
}

}  // namespace
