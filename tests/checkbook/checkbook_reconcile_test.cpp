// `checkbook reconcile` on books made here in the record layout and statements made here the way
// banks write them: the book's bytes before and after (only the out codes of the matched records
// change), a second run, --dry-run, statements that are damaged or not whole, the book in use by
// the program, how books are named, exit statuses, and the verdict against F6's own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "checkbook/reconcile/reconcile_command.h"
#include "checkbook/reconcile/reconcile_report.h"
#include "conlib/files.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/checkbook/statement_samples.h"

using namespace checkbook_records;
using namespace statement_samples;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// A book of checks and deposits in March 2009, as a household keeps it: record 4 returned on
// an earlier statement, record 6 deleted. The statements below return some of them.
struct Household : Checkbook {
    std::vector<Txn> txns = {
        {"1", "PAYROLL", "MARCH", 0, 1000, " ", "4", "03-02-2009"},
        {"101", "CAF\x82 ROMA", "LUNCH", 50, 0, " ", "1", "03-30-2009"},
        {"102", "GROCER", "FOOD", 12.30f, 0, "0", "1", "03-31-2009"},
        {"103", "OLD CHECK", "", 0.5f, 0, "1", "1", "03-01-2009"},
        {"ATM", "CASH", "", 12.30f, 0, " ", "", "03-14-2009"},
        {"x", "x", "", 0, 0},  // deleted below
        {"105", "RENT", "APRIL", 700, 0, " ", "2", "03-28-2009"},
    };
    Household() { put("HOUSE", book()); }
    std::string book() const {
        std::string b;
        for (const Txn& t : txns) b += t.bytes();
        b.replace(5 * 128, 128, deletedTxn());
        return b;
    }
    Outcome reconcile(std::vector<std::string> args) {
        std::ostringstream out, err;
        Outcome o;
        o.status = checkbook::reconcileCommand(args, settings, out, err);
        o.out = out.str();
        o.err = err.str();
        return o;
    }
    Outcome reconcile(const std::string& statement, std::vector<std::string> options = {}) {
        put("STMT", statement);
        options.push_back("HOUSE");
        options.push_back(dir.file("STMT"));
        return reconcile(options);
    }
    // The book as it was made, with out code "1" in the records given.
    std::string bookWithReturned(const std::vector<int>& records) const {
        std::string b = book();
        for (int r : records) b[static_cast<std::size_t>(r - 1) * 128 + 87] = '1';
        return b;
    }
};

// The statement of the household's bank for March, in each kind of file: check 101, the payroll
// deposit (check number 0), the cash withdrawal (a number that is no number), and a fee the book
// does not hold; the ledger balance is 935.20 in the OFX files (the check of 0.50 returned on an
// earlier statement is in it).
const std::string marchOfx1 = sgmlFile(
    sgmlStatement("1234567",
                  sgmlItem("CHECK", "20090401122017.000[-5:EST]", "-50.00", "1", "0101", "Caf\xE9   Roma") +
                      sgmlItem("DEP", "20090302", "1000.00", "2", "0", "PAYROLL", "Salary \t March") +
                      sgmlItem("ATM", "20090315235959[+10:AEST]", "-12.3", "3", "ATM", "ATM WITHDRAWAL") +
                      sgmlItem("FEE", "20090331", "-2.00", "4", "", "SERVICE FEE"),
                  "<LEDGERBAL><BALAMT>935.20<DTASOF>20090401</LEDGERBAL>"));
const std::string marchOfx2 =
    xmlFile(xmlItem("CHECK", "20090401", "-50.00", "1", "101", "CAFE ROMA") +
                xmlItem("DEP", "20090302120000.000[-5:EST]", "1000.00", "2", "", "PAYROLL") +
                xmlItem("ATM", "20090315", "-12.30", "3", "", "<![CDATA[ATM & CASH]]>") +
                xmlItem("FEE", "20090331", "-2.00", "4", "", "SERVICE FEE"),
            "935.20", "1234567");
const std::string marchQif =
    "!Type:Bank\r\nD04/01/2009\r\nT-50.00\r\nN101\r\nPCAFE ROMA\r\n^\r\nD3/ "
    "2'09\r\nT1,000.00\r\nNDEP\r\nPPAYROLL\r\n^\r\n"
    "D03/15/2009\r\nT-12.30\r\nNATM\r\nPATM\r\n^\r\nD03/31/2009\r\nT-2.00\r\nPSERVICE FEE\r\n^\r\n";
const std::string marchCsv = "Details,Posting Date,Description,Amount,Type,Balance,Check or Slip #\r\n"
                             "DEBIT,04/01/2009,CAFE ROMA,-50.00,CHECK,925.40,101\r\n"
                             "CREDIT,03/02/2009,PAYROLL,\"1,000.00\",ACH_CREDIT,1000.00,\r\n"
                             "DEBIT,03/15/2009,ATM,-12.30,ATM,987.70,\r\n"
                             "DEBIT,03/31/2009,SERVICE FEE,$-2.00,FEE,975.40,\r\n";

}  // namespace

TEST(Reconcile, EachKindOfStatementMarksExactlyTheRightRecords) {
    struct Case {
        const char* what;
        std::string statement;
        bool ledger;
    } cases[] = {
        {"OFX 1.x", marchOfx1, true},
        {"OFX 2.x", marchOfx2, true},
        {"QIF", marchQif, false},
        {"CSV", marchCsv, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Household h;
        const Outcome o = h.reconcile(c.statement);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        // Check 101, the payroll deposit and the cash withdrawal; only their out codes change.
        EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({2, 1, 5}));
        EXPECT_NE(o.out.find("Marked returned (3):"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("       2  101     03-30-2009          -50.00  "), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("Statement items that match no record (1):\n"
                             "  Posted      Number              Amount  Statement\n"
                             "  03-31-2009                       -2.00  SERVICE FEE\n"
                             "              no record of -2.00 dated within 7 days\n"),
                  std::string::npos)
            << o.out;
        // Still outstanding: the grocer and the rent; the check returned before is not.
        EXPECT_NE(o.out.find("Outstanding in the checkbook (2):\n"
                             "  Record  Number  Date                Amount  Payee\n"
                             "       3  102     03-31-2009          -12.30  GROCER\n"
                             "       7  105     03-28-2009         -700.00  RENT\n"),
                  std::string::npos)
            << o.out;
        // The bank's balance is the book's with the outstanding checks undone, less the fee the
        // book lacks.
        EXPECT_NE(o.out.find(c.ledger ? "Checkbook is out of balance by $-2.00\n"
                                      : "The statement gives no ledger balance to compare with.\n"),
                  std::string::npos)
            << o.out;
        EXPECT_NE(o.out.find("3 records marked returned in A:HOUSE.\n"), std::string::npos) << o.out;
    }
}

TEST(Reconcile, AnEmptyLedgerBalanceMarksTheItemsWithNoVerdict) {
    std::string statement = marchOfx1;
    const std::string balance = "<BALAMT>935.20";
    statement.replace(statement.find(balance), balance.size(), "<BALAMT></BALAMT>");
    Household h;
    const Outcome o = h.reconcile(statement);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({2, 1, 5}));
    EXPECT_NE(
        o.out.find("Outstanding deposits:  $0.00\nThe statement gives no ledger balance to compare with.\n"),
        std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("Statement balance:"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Checkbook balances"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("out of balance"), std::string::npos) << o.out;
}

TEST(Reconcile, AQifWhoseDatesReadEitherWayIsReadInTheOrderGiven) {
    // A UK export: check 101 on 1 April and the payroll of 2 March, every day 12 or less.
    const std::string uk = "!Type:Bank\r\nD01/04/2009\r\nT-50.00\r\nN101\r\nPCAFE ROMA\r\n^\r\n"
                           "D02/03/2009\r\nT1,000.00\r\nPPAYROLL\r\n^\r\n";
    Household h;
    const Outcome refused = h.reconcile(uk);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("say which with --date-format mm/dd/yyyy or --date-format dd/mm/yyyy"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(h.file("HOUSE"), h.book());
    const Outcome told = h.reconcile(uk, {"--date-format", "dd/mm/yyyy"});
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({2, 1}));
}

TEST(Reconcile, ASecondRunMarksNothingNewAndADryRunWritesNothing) {
    Household h;
    const Outcome dry = h.reconcile(marchOfx1, {"--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(h.file("HOUSE"), h.book());
    EXPECT_NE(dry.out.find("To be marked returned (3):"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("Dry run: nothing was written.\n"), std::string::npos) << dry.out;

    const Outcome first = h.reconcile(marchOfx1);
    EXPECT_EQ(first.status, 0) << first.err;
    const std::string marked = h.file("HOUSE");
    EXPECT_EQ(marked, h.bookWithReturned({1, 2, 5}));
    // The dry run reported what the run then did, line for line.
    EXPECT_EQ(dry.out.substr(0, dry.out.find("Statement items")).substr(dry.out.find("\n  Record")),
              first.out.substr(0, first.out.find("Statement items")).substr(first.out.find("\n  Record")));

    const Outcome second = h.reconcile(marchOfx1);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(h.file("HOUSE"), marked);
    // The first run kept the ids of the items that marked: the second knows them, not only
    // the records they returned.
    EXPECT_NE(first.out.find("Statement ids: none kept yet"), std::string::npos) << first.out;
    EXPECT_EQ(second.out.find("Statement ids:"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Marked returned (0):\n\nAlready reconciled, marking nothing (3):\n"
                              "  04-01-2009  101                 -50.00  Caf\xC3\xA9 Roma\n"),
              std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("0 records marked returned in A:HOUSE."), std::string::npos) << second.out;
    // The verdict is the same: what was marked was outstanding before and is returned now.
    EXPECT_NE(second.out.find("Checkbook is out of balance by $-2.00\n"), std::string::npos) << second.out;
}

TEST(Reconcile, StatementsThatCannotBeUsedWriteNothing) {
    const std::string cut = marchOfx1.substr(0, marchOfx1.find("</BANKTRANLIST>"));
    const std::string twoBanks =
        sgmlFile(sgmlStatement("111", sgmlItem("CHECK", "20090401", "-50.00", "1", "101", "X")) +
                 sgmlStatement("222", ""));
    const std::string cardOnly =
        sgmlFile("", sgmlCardStatement("4111", sgmlItem("DEBIT", "20090331", "-3", "1", "", "SHOP")));
    struct Case {
        const char* what;
        std::string statement;
        std::vector<std::string> options;
        const char* message;
    } cases[] = {
        {"an OFX file cut short", cut, {}, "not whole: it ends before </OFX>"},
        {"an OFX file without </BANKTRANLIST>",
         cut + "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>",
         {},
         "no </BANKTRANLIST>"},
        {"a QIF whose last record has no ^", marchQif.substr(0, marchQif.size() - 3), {}, "has no ^"},
        {"a CSV row with fewer fields than its header",
         marchCsv.substr(0, marchCsv.size() - 12),
         {},
         "fields, its header 7"},
        {"an amount with a part of a cent",
         sgmlFile(sgmlStatement("1", sgmlItem("DEBIT", "20090401", "-50.001", "1", "", "X"))),
         {},
         "line 13: the amount \"-50.001\" has a part of a cent (3 decimals)"},
        {"no statement at all", "Dear customer,\n", {}, "not a statement file"},
        {"two bank accounts",
         twoBanks,
         {},
         "holds 2 bank accounts; choose one with --account ID:\n  111 (CHECKING, 1 item)\n  222 (CHECKING, 0 "
         "items)\n"},
        {"an account the statement lacks", twoBanks, {"--account", "333"}, "holds no account 333"},
        {"a credit card alone",
         cardOnly,
         {},
         "holds no bank account; it holds:\n  4111 (credit card account, 1 item)\n"},
        {"a credit card chosen",
         cardOnly,
         {"--account=4111"},
         "4111 is a credit card account, not a bank account"},
        {"a CSV whose dates stay ambiguous", "Date,Amount\n04/01/2009,-50.00\n", {}, "--date-format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Household h;
        const Outcome o = h.reconcile(c.statement, c.options);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("Nothing was written.\n"), std::string::npos) << o.err;
        EXPECT_EQ(h.file("HOUSE"), h.book());
    }
    // Chosen, one of two accounts is used; told the order of its dates, the CSV is read.
    Household h;
    EXPECT_EQ(h.reconcile(twoBanks, {"--account", "111"}).status, 0);
    EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({2}));
    Household csv;
    const Outcome told = csv.reconcile("Date,Amount\n03/02/2009,1000.00\n", {"--date-format", "mm/dd/yyyy"});
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_EQ(csv.file("HOUSE"), csv.bookWithReturned({1}));
    // A statement file that is not there.
    const Outcome missing = csv.reconcile({"HOUSE", csv.dir.file("NOSUCH.OFX")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST(Reconcile, WrongArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"HOUSE"},
        {"HOUSE", "STMT", "MORE"},
        {"--bogus", "HOUSE", "STMT"},
        {"--days", "x", "HOUSE", "STMT"},
        {"--days=-1", "HOUSE", "STMT"},
        {"--date-format", "yyyy-mm-dd", "HOUSE", "STMT"},
        {"HOUSE", "STMT", "--account"},
    };
    for (const auto& args : cases) {
        Household h;
        h.put("STMT", marchOfx1);
        std::vector<std::string> full = args;
        for (std::string& a : full)
            if (a == "STMT") a = h.dir.file("STMT");
        const Outcome o = h.reconcile(full);
        EXPECT_EQ(o.status, 2) << (args.empty() ? "no arguments" : args.front());
        EXPECT_NE(o.err.find("Usage: checkbook reconcile"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(h.file("HOUSE"), h.book());
    }
    Household h;
    const Outcome help = h.reconcile(std::vector<std::string>{"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: checkbook reconcile", 0), 0u) << help.out;
    // Options after the names, and the window widened: the rent posted 9 days after its date.
    const Outcome late =
        h.reconcile(sgmlFile(sgmlStatement("1", sgmlItem("CHECK", "20090406", "-700.00", "1", "", "RENT"))),
                    {"--days=9"});
    EXPECT_EQ(late.status, 0) << late.err;
    EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({7}));
}

// What each wrong argument is told, on the first line of standard error.
TEST(Reconcile, WrongArgumentsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--bogus", "HOUSE", "STMT"}, "unknown option '--bogus'"},
        {{"HOUSE", "STMT", "--account"}, "option '--account' needs a value"},
        {{"--dry-run=yes", "HOUSE", "STMT"}, "option '--dry-run' takes no value"},
        {{"--days", "x", "HOUSE", "STMT"}, "--days takes a number of days from 0 to 36600, not 'x'"},
        {{"--days=3", "--days=36601", "HOUSE", "STMT"},
         "--days takes a number of days from 0 to 36600, not '36601'"},
        {{"--date-format=yyyy-mm-dd", "HOUSE", "STMT"},
         "--date-format is mm/dd/yyyy or dd/mm/yyyy, not 'yyyy-mm-dd'"},
        {{"HOUSE"}, "a checkbook NAME and a STATEMENT file are needed"},
        {{"HOUSE", "STMT", "MORE"}, "too many arguments"},
    };
    for (const auto& c : cases) {
        Household h;
        h.put("STMT", marchOfx1);
        std::vector<std::string> full = c.args;
        for (std::string& a : full)
            if (a == "STMT") a = h.dir.file("STMT");
        const Outcome o = h.reconcile(full);
        EXPECT_EQ(o.status, 2) << c.said;
        EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "checkbook reconcile: " + c.said);
    }
}

// The program's own open of a book, with its lock, in a process of its own, as a running
// checkbook holds it; ended when the test lets go.
struct ProgramHolding {
    pid_t pid = -1;
    int release = -1;
    ProgramHolding(const conlib::Settings& settings, const std::string& book) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            try {
                conlib::startRuntime(conlib::Backend{}, settings);
                conlib::openRecordFile(1, book, 128);
            } catch (...) {
                ::_exit(1);  // never back into the tests
            }
            char c = 1;
            (void)::write(ready[1], &c, 1);
            (void)::read(hold[0], &c, 1);  // until the test closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        char c = 0;
        (void)::read(ready[0], &c, 1);
        ::close(ready[0]);
        release = hold[1];
    }
    ~ProgramHolding() {
        if (release >= 0) ::close(release);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
};

TEST(Reconcile, ABookInUseByTheProgramIsNotWritten) {
    Household h;
    {
        const ProgramHolding program(h.settings, "A:HOUSE");
        ASSERT_GT(program.pid, 0);
        const Outcome busy = h.reconcile(marchOfx1);
        EXPECT_EQ(busy.status, 1);
        EXPECT_NE(busy.err.find("A:HOUSE (" + h.dir.file("HOUSE") + ") is in use by a running checkbook"),
                  std::string::npos)
            << busy.err;
        EXPECT_NE(busy.err.find("Nothing was written."), std::string::npos) << busy.err;
        EXPECT_EQ(busy.out, "");
        EXPECT_EQ(h.file("HOUSE"), h.book());
        // A dry run reads it all the same, and says so.
        const Outcome dry = h.reconcile(marchOfx1, {"--dry-run"});
        EXPECT_EQ(dry.status, 0);
        EXPECT_NE(dry.err.find("A:HOUSE is open in a running checkbook"), std::string::npos) << dry.err;
        EXPECT_NE(dry.out.find("To be marked returned (3):"), std::string::npos) << dry.out;
        EXPECT_EQ(h.file("HOUSE"), h.book());
    }
    // Once the program has ended, the book can be marked.
    EXPECT_EQ(h.reconcile(marchOfx1).status, 0);
    EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({1, 2, 5}));
}

TEST(Reconcile, BooksAreNamedAsTheProgramNamesThem) {
    // Drive B in a directory of its own; DRIVE.DAT names drive B as the program writes it.
    Household h;
    const testing_support::TempDir driveB;
    h.settings.driveDirs[1] = driveB.path.string();
    testing_support::writeFile(driveB.file("home"), h.book());
    const std::string drive =
        std::string(16, '\0') + std::string("\x00\x00\x00\x82", 4) + std::string(12, '\0');
    h.put("DRIVE.DAT", drive);
    h.put("STMT", marchOfx1);
    const std::string statement = h.dir.file("STMT");

    const Outcome onB = h.reconcile({"b:Home", statement});
    EXPECT_EQ(onB.status, 0) << onB.err;
    EXPECT_NE(onB.out.find("Checkbook: B:HOME\n"), std::string::npos) << onB.out;
    EXPECT_EQ(testing_support::readFile(driveB.file("home")), h.bookWithReturned({1, 2, 5}));
    EXPECT_EQ(h.file("HOUSE"), h.book());
    // Without a letter: the data drive DRIVE.DAT names, and DRIVE.DAT is never written.
    testing_support::writeFile(driveB.file("HOUSE"), h.book());
    EXPECT_EQ(h.reconcile({"HOUSE", statement}).status, 0);
    EXPECT_EQ(testing_support::readFile(driveB.file("HOUSE")), h.bookWithReturned({1, 2, 5}));
    EXPECT_EQ(h.file("HOUSE"), h.book());
    EXPECT_EQ(h.file("DRIVE.DAT"), drive);

    // A book that is not there is an error; a name no book can have is a wrong argument.
    struct Case {
        std::string name, message;
        int status;
    } cases[] = {
        {"NOBOOK", "there is no checkbook B:NOBOOK (" + driveB.file("NOBOOK") + ")", 1},
        {"a:NOBOOK", "there is no checkbook A:NOBOOK", 1},
        {"E:HOUSE", "no drive E:", 2},
        {"MY BOOK", "no blanks", 2},
        {"TOOLONGNAME", "at most 8 characters", 2},
        {"../HOUSE", "is no file name a checkbook can have", 2},
        {"C:", "no checkbook name", 2},
    };
    for (const Case& c : cases) {
        const Outcome o = h.reconcile({c.name, statement});
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, "") << c.name;
    }
    // A book that is not there is not created.
    EXPECT_FALSE(std::filesystem::exists(driveB.file("NOBOOK")));
    EXPECT_FALSE(std::filesystem::exists(h.dir.file("NOBOOK")));
    // A drive whose directory is missing.
    h.settings.driveDirs[2] = h.dir.file("nowhere");
    const Outcome noDrive = h.reconcile({"C:HOUSE", statement});
    EXPECT_EQ(noDrive.status, 1);
    EXPECT_NE(noDrive.err.find("the drive's directory is not there"), std::string::npos) << noDrive.err;
}

TEST(Reconcile, TheVerdictIsTheOneF6ShowsAfterTheMarking) {
    // A long book with cents everywhere, half of it on the statement; F6 run on the marked book
    // with the statement's ledger balance typed must give the same verdict to the cent.
    Household h;
    std::string book;
    std::string items;
    std::int64_t bank = 0;
    std::uint32_t seed = 2109;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int64_t>((seed >> 8) % range);
    };
    for (int n = 1; n <= 3000; ++n) {
        const bool deposit = n % 5 == 0;
        const std::int64_t cents = deposit ? 50000 + next(500000) : 1 + next(250000);
        const std::string number = std::to_string(1000 + n);
        char date[16];
        std::snprintf(date, sizeof date, "%02d-%02d-2009", 1 + n % 12, 1 + n % 28);
        const float amount = static_cast<float>(cents) / 100.0f;
        book += Txn{number, "PAYEE", "", deposit ? 0 : amount, deposit ? amount : 0, n % 7 == 0 ? "1" : " ",
                    "",     date}
                    .bytes();
        const std::int64_t signedCents = deposit ? cents : -cents;
        if (n % 7 == 0) bank += signedCents;  // returned before: the bank has it
        if (n % 2 == 0 && n % 7 != 0) {
            bank += signedCents;
            char posted[16];
            std::snprintf(posted, sizeof posted, "2009%02d%02d", 1 + n % 12, 1 + n % 28);
            const std::string text = (signedCents < 0 ? "-" : "") + std::to_string(cents / 100) + "." +
                                     std::to_string(100 + cents % 100).substr(1);
            items += sgmlItem(deposit ? "DEP" : "CHECK", posted, text, std::to_string(n),
                              deposit ? "" : number, "X");
        }
    }
    for (std::int64_t off : {0, 1, -37}) {
        SCOPED_TRACE(off);
        Checkbook cb;
        cb.put("HOME", book);
        const std::int64_t ledger = bank + off;
        const std::string text = (ledger < 0 ? "-" : "") + std::to_string(std::llabs(ledger) / 100) + "." +
                                 std::to_string(100 + std::llabs(ledger) % 100).substr(1);
        cb.put("STMT", sgmlFile(sgmlStatement("1", items, "<LEDGERBAL><BALAMT>" + text + "</LEDGERBAL>")));
        std::ostringstream out, err;
        ASSERT_EQ(checkbook::reconcileCommand({"HOME", cb.dir.file("STMT")}, cb.settings, out, err), 0)
            << err.str();
        const std::string report = out.str();
        auto f6 = cb.inHome("{F6}{F10}{Enter}" + text + "{Enter}");
        std::string verdict = row(f6, 5);
        while (verdict.ends_with(' ')) verdict.pop_back();
        if (off == 0) {
            EXPECT_EQ(verdict, "Your Checkbook balances");
            EXPECT_NE(report.find("\nCheckbook balances\n"), std::string::npos) << report;
        } else {
            const std::string prefix = "Your checkbook is out of balance by $";
            ASSERT_EQ(verdict.rfind(prefix, 0), 0u) << verdict;
            std::string amount = verdict.substr(prefix.size());
            amount.erase(0, amount.find_first_not_of(' '));
            EXPECT_EQ(amount, checkbook::amountText(conlib::Cents{off}));
            EXPECT_NE(report.find("\nCheckbook is out of balance by $" + amount + "\n"), std::string::npos)
                << report;
        }
    }
}

// A statement's texts reach the terminal in the report: characters that would turn the text
// around them or break its line there are shown as "?", in every kind of file.
TEST(Reconcile, DirectionControlsAndLineSeparatorsOfAStatementAreShownAsQuestionMarks) {
    const std::string rlo = "\xE2\x80\xAE", lineSep = "\xE2\x80\xA8", isolate = "\xE2\x81\xA6",
                      rlm = "\xE2\x80\x8F", nel = "\xC2\x85", alm = "\xD8\x9C", paraSep = "\xE2\x80\xA9";
    const std::string payee = "CAFE" + rlo + "AMOR" + lineSep + "X";  // matches check 101
    const std::string fee = "FEE" + isolate + rlm + "1" + nel + alm + paraSep + "2";
    struct Case {
        const char* what;
        std::string statement;
    } cases[] = {
        {"OFX", sgmlFile(sgmlStatement("12" + rlo + "34",
                                       sgmlItem("CHECK", "20090401", "-50.00", "1", "101", payee) +
                                           sgmlItem("FEE", "20090331", "-2.00", "2", "", fee)))},
        {"QIF",
         "!Type:Bank\nD04/01/2009\nT-50.00\nN101\nP" + payee + "\n^\nD03/31/2009\nT-2.00\nP" + fee + "\n^\n"},
        {"CSV", "Date,Description,Amount,Check Number\n04/01/2009," + payee + ",-50.00,101\n03/31/2009," +
                    fee + ",-2.00,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Household h;
        const Outcome o = h.reconcile(c.statement, {"--date-format", "mm/dd/yyyy"});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({2}));
        for (const std::string& hidden : {rlo, lineSep, isolate, rlm, nel, alm, paraSep}) {
            EXPECT_EQ(o.out.find(hidden), std::string::npos) << o.out;
            EXPECT_EQ(o.err.find(hidden), std::string::npos) << o.err;
        }
        EXPECT_NE(o.out.find("-50.00  CAFE?AMOR?X\n"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("-2.00  FEE??1???2\n"), std::string::npos) << o.out;
    }
}

TEST(Reconcile, RecordsAreNamedInRuns) {
    const struct {
        std::vector<int> records;
        const char* text;
    } cases[] = {
        {{7}, "record 7"},
        {{2, 1}, "records 1 and 2"},
        {{500, 499, 501, 502}, "records 499 to 502"},
        {{12, 2, 5, 9, 10, 11, 5}, "records 2, 5 and 9 to 12"},
        {{1, 2, 4, 5, 6}, "records 1, 2 and 4 to 6"},
    };
    for (const auto& c : cases) EXPECT_EQ(checkbook::recordsText(c.records), c.text);
}

// A stream that takes the first bytes given and then fails, as a pipe whose reader has gone.
struct ClosingReader : std::streambuf {
    std::size_t room;
    explicit ClosingReader(std::size_t bytes) : room(bytes) {}
    int_type overflow(int_type c) override {
        if (room == 0 || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
        --room;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        const auto taken = std::min(static_cast<std::size_t>(n), room);
        room -= taken;
        return static_cast<std::streamsize>(taken);
    }
};

TEST(Reconcile, AReportThatCannotBeWrittenLeavesTheBookAsItWas) {
    for (std::size_t bytes : {std::size_t{0}, std::size_t{40}, std::size_t{600}}) {
        SCOPED_TRACE(bytes);
        Household h;
        h.put("STMT", marchOfx1);
        ClosingReader reader(bytes);
        std::ostream out(&reader);
        std::ostringstream err;
        EXPECT_EQ(checkbook::reconcileCommand({"HOUSE", h.dir.file("STMT")}, h.settings, out, err), 1);
        EXPECT_EQ(h.file("HOUSE"), h.book());
        EXPECT_NE(err.str().find("the report could not be written to standard output"), std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find("Nothing was written."), std::string::npos) << err.str();
    }
}

TEST(Reconcile, TheProgramHoldingDriveDatOrLedgerDatStopsNoCommand) {
    // The program keeps DRIVE.DAT or LEDGER.DAT open for writing at its main menu; the command
    // reads DRIVE.DAT all the same, marks the book that is free, and leaves those files alone.
    for (const char* held : {"DRIVE.DAT", "LEDGER.DAT"}) {
        SCOPED_TRACE(held);
        Household h;
        const std::string drive =
            std::string(16, '\0') + std::string("\x00\x00\x00\x81", 4) + std::string(12, '\0');
        h.put("DRIVE.DAT", drive);
        h.put("LEDGER.DAT", std::string(64, ' '));
        const ProgramHolding program(h.settings, held);
        ASSERT_GT(program.pid, 0);
        const Outcome o = h.reconcile(marchOfx1);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned({1, 2, 5}));
        EXPECT_EQ(h.file("DRIVE.DAT"), drive);
    }
}

// The two CSV shapes once read wrong: an unsigned amount whose sign is in a type column (read
// as deposits, check 101 never matched) and a check number under "CheckNumber" (check 102
// matched by amount to the nearer cash withdrawal of the same amount instead).
TEST(Reconcile, CsvShapesBanksWriteMarkTheRightRecords) {
    struct Case {
        const char* what;
        std::string statement;
        std::vector<std::string> options;
        std::vector<int> returned;
    } cases[] = {
        {"an unsigned amount and a transaction type",
         "Date,Description,Amount,Transaction Type\n03/30/2009,CAFE ROMA,50.00,debit\n"
         "03/02/2009,PAYROLL,1000.00,credit\n03/14/2009,ATM,12.30,debit\n",
         {},
         {1, 2, 5}},
        {"a run-together check number",
         "Date,CheckNumber,Description,Amount\n03/15/2009,102,GROCER,-12.30\n",
         {},
         {3}},
        {"columns named, no header",
         "15.03.2009;-12,30;102\n",
         {"--columns", "date=1,amount=2,number=3", "--no-header"},
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Household h;
        const Outcome o = h.reconcile(c.statement, c.options);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(h.file("HOUSE"), h.bookWithReturned(c.returned)) << o.out;
    }
    Household h;
    const Outcome noColumns = h.reconcile("15.03.2009;-12,30;102\n", {"--no-header"});
    EXPECT_EQ(noColumns.status, 2);
    EXPECT_NE(noColumns.err.find("--no-header needs --columns"), std::string::npos) << noColumns.err;
    const Outcome badColumns = h.reconcile("15.03.2009;-12,30;102\n", {"--columns", "date=1"});
    EXPECT_EQ(badColumns.status, 2);
    EXPECT_NE(badColumns.err.find("--columns needs date=N and amount=N"), std::string::npos)
        << badColumns.err;
    EXPECT_EQ(h.file("HOUSE"), h.book());
}
