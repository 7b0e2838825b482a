// A printer that stops in the middle of the work: switched off line or out of paper between two
// steps of a report, a check or a form run, and a printer command that stops reading. Each
// ends as its program says, the paper holds exactly what was printed before the fault, and no
// data file changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "checkbook/screens/main_menu.h"
#include "form1099/main_menu.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/form1099/form1099_reports_data.h"
#include "tests/form1099/form1099_typing.h"
#include "tests/reliability/reliability_support.h"
#include "tests/support.h"

using namespace conlib;
using reliability::Keys;
using testing_support::pcTableReset;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

struct PrinterFault {
    const char* status;  // the word in the status file
    int number;          // the error it gives
    const char* words;   // the library's message for it
};
const PrinterFault offLineAndOutOfPaper[] = {{"offline", 24, "Device Timeout"},
                                             {"paper", 27, "Out of Paper"}};

// A printer that stops taking bytes part way through a long run, so that the statement waiting
// on it fails with a time-out (24): a command that takes the first 1000 bytes and then reads
// no more, or a FIFO whose reader holds it open and reads nothing.
struct StalledPrinter {
    enum Kind { Pipe, Fifo } kind;
    std::string path;  // where the command puts what it took, or the FIFO
    int reader = -1;
    static constexpr int timeoutMs = 300;

    StalledPrinter(Kind k, const testing_support::TempDir& dir)
        : kind(k), path(dir.file(k == Pipe ? "PAPER" : "PRINTER.FIFO")) {
        if (kind == Fifo) {
            EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
            reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            EXPECT_GE(reader, 0);
        }
    }
    ~StalledPrinter() {
        if (reader >= 0) ::close(reader);
    }
    StalledPrinter(const StalledPrinter&) = delete;
    StalledPrinter& operator=(const StalledPrinter&) = delete;
    const char* what() const { return kind == Pipe ? "a command that stops reading" : "a FIFO nobody reads"; }
    void use(conlib::Settings& s) const {
        s.printer = kind == Fifo ? path : "|head -c 1000 >> '" + path + "'; exec sleep 10 >/dev/null 2>&1";
        s.printerTimeoutMs = timeoutMs;
    }
    // What the reader got: the command's 1000 bytes, or all the FIFO holds.
    std::string received() const {
        if (kind == Pipe) return readFile(path);
        std::string got;
        char buf[65536];
        for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;)
            got.append(buf, static_cast<std::size_t>(n));
        return got;
    }
};
const StalledPrinter::Kind stalledKinds[] = {StalledPrinter::Pipe, StalledPrinter::Fifo};

// Whether got is the start of the whole stream, and not all of it.
::testing::AssertionResult startOf(const std::string& got, const std::string& stream) {
    if (got.empty() || got.size() >= stream.size() || stream.compare(0, got.size(), got) != 0)
        return ::testing::AssertionFailure()
               << "the " << got.size() << " bytes received are not a start of the " << stream.size()
               << " bytes of the stream";
    return ::testing::AssertionSuccess();
}

// ---- checkbook ----

using checkbook_records::blanks;
using checkbook_records::crlf;
using checkbook_records::txn;

struct Book : checkbook_records::Checkbook {
    std::string status() const { return dir.file("STATUS"); }
    Book() {
        settings.printerStatus = status();
        put("STATUS", "ready");
    }
    // Every run starts with the printer ready.
    conlib::ScriptRun keys(const Keys& k) {
        put("STATUS", "ready");
        return reliability::runKeys(k, settings, checkbook::run);
    }
    std::function<void()> printerSays(const std::string& word) const {
        return [this, word] { put("STATUS", word); };
    }
};

// Main menu F1, add, the date, then one check typed by name, up to its summary.
std::string addCheck(const std::string& payee, const std::string& amount) {
    return "{F1}1"
           "1-5-91{Enter}" +
           payee + "{Enter}{Enter}BILL{Enter}{Enter}" + amount + "{Enter}{Enter}";
}

void expectCheckbookErrorReport(const conlib::ScriptRun& r, int number, const std::string& context) {
    EXPECT_EQ(r.reason, EndReason::ScriptEnd) << context;
    EXPECT_EQ(r.screen.rowText(1).rfind("Error in line ", 0), 0u) << context << ": " << r.screen.rowText(1);
    EXPECT_EQ(r.screen.rowText(2), "Error code  " + std::to_string(number)) << context;
    EXPECT_EQ(r.screen.rowText(25), " Press a key:") << context;
}

const std::string mainMenuRow7 = blanks(31) + "<<< MAIN MENU >>>";

TEST(CheckbookCheck, APrinterThatStopsAfterTheAlignmentLineLeavesTheSavedRecordWhole) {
    for (const auto& [status, number, words] : offLineAndOutOfPaper) {
        Book b;
        // Saved with Y; the alignment line is printed; then the printer stops before the check.
        auto r = b.keys(Keys()
                            .type("HOME{Enter}P" + addCheck("CITY WATER", "12.50") + "YY ")
                            .then(b.printerSays(status))
                            .type("N"));
        expectCheckbookErrorReport(r, number, status);
        const std::string water = txn("1", "CITY WATER", "BILL", 12.5f, 0, " ", "", "01-05-1991");
        EXPECT_EQ(b.home(), water) << status;
        EXPECT_EQ(b.printer(), pcTableReset + std::string(78, '-') + crlf) << status;

        // A key: the main menu; with the printer back the next check is saved and printed.
        auto next = b.keys(Keys()
                               .type("HOME{Enter}P" + addCheck("CITY WATER", "12.50") + "YY ")
                               .then(b.printerSays(status))
                               .type("N ")
                               .then(b.printerSays("ready"))
                               .type(addCheck("GAS CO", "3") + "YN"));
        EXPECT_EQ(next.reason, EndReason::ScriptEnd) << status;
        const std::string water2 = txn("2", "CITY WATER", "BILL", 12.5f, 0, " ", "", "01-05-1991");
        EXPECT_EQ(b.home(), water + water2 + txn("3", "GAS CO", "BILL", 3, 0, " ", "", "01-05-1991"))
            << status;
        const std::string printed = b.printer();

        // The second run's reset goes with its alignment line, before the check that failed.
        const std::string line = std::string(78, '-') + crlf;
        EXPECT_EQ(printed.rfind(pcTableReset + line + pcTableReset + line, 0), 0u) << status;
        EXPECT_NE(printed.find(blanks(10) + "THREE DOLLARS " + crlf), std::string::npos) << status;
        EXPECT_EQ(reliability::checkbookFileProblems(b.home()), "") << status;
    }
}

TEST(CheckbookCheck, AFailedPrintFromTheModifyScreenChangesNoRecord) {
    for (const auto& [status, number, words] : offLineAndOutOfPaper) {
        Book b;
        const std::string before = txn("101", "CITY WATER", "MARCH BILL", 12.5f, 0, "0", "", "01-15-1987") +
                                   txn("D7", "PAYROLL", "", 0, 900, " ", "", "01-17-1987");
        b.put("HOME", before);
        auto r = b.keys(Keys().type("HOME{Enter}{F1}21{Enter}9").then(b.printerSays(status)).type("N"));
        expectCheckbookErrorReport(r, number, status);
        EXPECT_EQ(b.home(), before) << status;
        EXPECT_EQ(b.printer(), "") << status;
        auto back = b.keys(Keys().type("HOME{Enter}{F1}21{Enter}9").then(b.printerSays(status)).type("N "));
        EXPECT_EQ(back.screen.rowText(7), mainMenuRow7) << status;
        EXPECT_EQ(b.home(), before) << status;
    }
}

TEST(CheckbookReports, APrinterThatStopsBetweenTwoAccountsIsReportedAndTheMainMenuFollows) {
    for (const auto& [status, number, words] : offLineAndOutOfPaper) {
        // What the first account's report puts on paper when nothing goes wrong.
        checkbook_records::ReportBook reference;
        reference.inHome("{F8}{F10}");
        const std::string firstAccount = reference.printer();
        ASSERT_NE(firstAccount, "");

        checkbook_records::ReportBook b;
        b.settings.printerStatus = b.dir.file("STATUS");
        b.put("STATUS", "ready");
        const std::string home = b.home(), ledger = b.file("LEDGER.DAT");
        // The first account on paper, the second on the screen, then the printer stops.
        Keys k;
        k.type("HOME{Enter}{F8}{F10}{Enter}").then([&b, s = status] { b.put("STATUS", s); }).type("{F10}");
        auto r = reliability::runKeys(k, b.settings, checkbook::run);
        expectCheckbookErrorReport(r, number, status);
        EXPECT_EQ(b.printer(), firstAccount) << status;
        EXPECT_EQ(b.home(), home) << status;
        EXPECT_EQ(b.file("LEDGER.DAT"), ledger) << status;
        b.put("STATUS", "ready");
        auto back = reliability::runKeys(Keys(k).type(" "), b.settings, checkbook::run);
        EXPECT_EQ(back.screen.rowText(7), mainMenuRow7) << status;
    }
}

TEST(CheckbookReports, AListingThatStopsOnThePrinterIsReportedAndTheMainMenuFollows) {
    for (const auto& [status, number, words] : offLineAndOutOfPaper) {
        checkbook_records::ReportBook reference;
        reference.inHome("{F7}{Enter}{Enter}{F10}");
        const std::string onePrint = reference.printer();
        ASSERT_NE(onePrint, "");

        checkbook_records::ReportBook b;
        b.settings.printerStatus = b.dir.file("STATUS");
        b.put("STATUS", "ready");
        const std::string home = b.home();
        // Printed once from the end prompt; the printer stops before the second print.
        Keys k;
        k.type("HOME{Enter}{F7}{Enter}{Enter}{F10}")
            .then([&b, s = status] { b.put("STATUS", s); })
            .type("{F10}");
        auto r = reliability::runKeys(k, b.settings, checkbook::run);
        expectCheckbookErrorReport(r, number, status);
        EXPECT_EQ(b.printer(), onePrint) << status;
        EXPECT_EQ(b.home(), home) << status;
        auto back = reliability::runKeys(Keys(k).type(" "), b.settings, checkbook::run);
        EXPECT_EQ(back.screen.rowText(7), mainMenuRow7) << status;
        EXPECT_EQ(b.home(), home) << status;
    }
}

// 2000 checks of at least a dollar: a listing of them is far more than a pipe holds, so a
// command that stops reading is found out before the listing ends, however fast it runs.
std::string manyChecks() {
    std::string bytes;
    for (int i = 1; i <= 2000; ++i)
        bytes += txn(std::to_string(i), "PAYEE " + std::to_string(i), "", static_cast<float>(i % 90 + 1), 0,
                     " ", "1", "02-01-1991");
    return bytes;
}

TEST(CheckbookReports, APrinterCommandThatStopsReadingIsADeviceFault) {
    const std::string home = manyChecks();
    const std::string keys = "{F7}{Enter}{Enter}{F10}";
    checkbook_records::Checkbook reference;
    reference.put("HOME", home);
    reference.inHome(keys);
    const std::string listing = reference.printer();
    ASSERT_GT(listing.size(), 150000u);

    checkbook_records::Checkbook b;
    b.put("HOME", home);
    const std::string out = b.dir.file("PAPER");
    b.settings.printer = "|head -c 1000 >> '" + out + "'";
    auto r = b.inHome(keys);
    expectCheckbookErrorReport(r, 25, "pipe");
    EXPECT_EQ(readFile(out), listing.substr(0, 1000));
    EXPECT_EQ(b.home(), home);
    // A key: the main menu, and the program goes on.
    auto back = b.inHome(keys + " {F4}");
    EXPECT_EQ(back.screen.rowText(17), blanks(49) + "Checkbook Balance");
    EXPECT_EQ(b.home(), home);
}

TEST(CheckbookReports, APrinterThatStopsTakingBytesIsATimeoutAndTheMainMenuFollows) {
    const std::string home = manyChecks();
    const std::string keys = "{F7}{Enter}{Enter}{F10}";
    checkbook_records::Checkbook reference;
    reference.put("HOME", home);
    reference.inHome(keys);
    const std::string listing = reference.printer();

    for (const auto kind : stalledKinds) {
        checkbook_records::Checkbook b;
        b.put("HOME", home);
        const StalledPrinter printer(kind, b.dir);
        printer.use(b.settings);
        const auto start = std::chrono::steady_clock::now();
        auto r = b.inHome(keys);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << printer.what();
        expectCheckbookErrorReport(r, 24, printer.what());
        EXPECT_TRUE(startOf(printer.received(), listing)) << printer.what();
        EXPECT_EQ(b.home(), home) << printer.what();
        // A key: the main menu, and the program goes on.
        auto back = b.inHome(keys + " {F4}");
        EXPECT_EQ(back.screen.rowText(17), blanks(49) + "Checkbook Balance") << printer.what();
        EXPECT_EQ(b.home(), home) << printer.what();
    }
}

// ---- form1099 ----

using form1099_test::runTyped;
using form1099_test::Typing;

const std::string toReports = form1099_test::toMainMenu + "{F2}";
const std::string reportsMenuRow4 = std::string(34, ' ') + "REPORTS MENU";

struct Forms {
    testing_support::TempDir dir;
    conlib::Settings settings = testing_support::settingsIn(dir);
    std::string business = form1099_test::businessLine(form1099_test::Business{});
    std::string recipients;
    explicit Forms(const std::vector<form1099_test::Payee>& payees = form1099_test::fourPayees()) {
        recipients = form1099_test::recipientFile(payees, 2);
        writeFile(dir.file("BUSI.DAT"), business);
        writeFile(dir.file("RECIP.DAT"), recipients);
        settings.printerStatus = dir.file("STATUS");
        writeFile(settings.printerStatus, "ready");
    }
    std::string printed() const { return readFile(dir.file("LPT1.PRN")); }
    std::function<void()> printerSays(const std::string& word) const {
        return [this, word] { writeFile(settings.printerStatus, word); };
    }
    void expectFilesKept(const std::string& context) const {
        EXPECT_EQ(readFile(dir.file("RECIP.DAT")), recipients) << context;
        EXPECT_EQ(readFile(dir.file("BUSI.DAT")), business) << context;
    }
};

void expectMainHandler(const form1099_test::TypedRun& r, int number, const std::string& context) {
    EXPECT_EQ(form1099_test::row(r, 1), "ERROR..........") << context;
    EXPECT_EQ(form1099_test::row(r, 3), "Error  " + std::to_string(number)) << context;
    EXPECT_EQ(form1099_test::row(r, 4).rfind("Line  ", 0), 0u) << context;
}

const char* messageOf(int number) {
    return number == 24   ? "         Device Timeout - check your printer"
           : number == 27 ? "         Printer is out of paper"
                          : "         Device Fault - check your printer";
}
int messageRow(int number) { return number == 24 ? 11 : number == 27 ? 10 : 12; }

TEST(Form1099Forms, APrinterThatStopsAtTheSheetPromptPrintsNoMoreFormsAndKeepsTheFiles) {
    for (const auto& [status, number, words] : offLineAndOutOfPaper) {
        Forms reference;
        runTyped(Typing().type(toReports + "{F2}{Enter}"), reference.settings);
        const std::string threeForms = reference.printed();  // the wake-up bytes and forms 1-3

        Forms f;
        Typing t;
        t.type(toReports + "{F2}{Enter}").then(f.printerSays(status)).type("{Enter}");
        auto r = runTyped(t, f.settings);
        expectMainHandler(r, number, status);
        EXPECT_EQ(form1099_test::row(r, messageRow(number)), messageOf(number)) << status;
        EXPECT_EQ(f.printed(), threeForms) << status;
        f.expectFilesKept(status);

        // ENTER: the reports menu entry tries the printer again and finds it still stopped.
        auto again = runTyped(Typing(t).type("{Enter}"), f.settings);
        expectMainHandler(again, number, status);
        // Back on line: the reports menu.
        auto back =
            runTyped(Typing(t).type("{Enter}").then(f.printerSays("ready")).type("{Enter}"), f.settings);
        EXPECT_EQ(form1099_test::row(back, 4), reportsMenuRow4) << status;
        f.expectFilesKept(status);
    }
}

// Twenty recipients: the list on the screen needs a second page.
std::vector<form1099_test::Payee> twentyPayees() {
    std::vector<form1099_test::Payee> out;
    for (int i = 0; i < 20; ++i) {
        auto p = form1099_test::fourPayees()[static_cast<std::size_t>(i % 4)];
        p.r.name = "RECIPIENT " + std::to_string(i + 1);
        out.push_back(p);
    }
    return out;
}

TEST(Form1099Reports, APrinterThatStopsBetweenTwoPrintsOfTheListIsReported) {
    for (const auto& [status, number, words] : offLineAndOutOfPaper) {
        Forms reference(twentyPayees());
        runTyped(Typing().type(toReports + "{F1}{F10}"), reference.settings);
        const std::string onePrint = reference.printed();
        ASSERT_GT(onePrint.size(), 1000u);

        Forms f(twentyPayees());
        Typing t;
        t.type(toReports + "{F1}{F10}").then(f.printerSays(status)).type("{F10}");
        auto r = runTyped(t, f.settings);
        expectMainHandler(r, number, status);
        EXPECT_EQ(f.printed(), onePrint) << status;
        f.expectFilesKept(status);
    }
}

TEST(Form1099Reports, APrinterThatStopsBetweenTwoPrintsOfTheTotalsIsReported) {
    for (const auto& [status, number, words] : offLineAndOutOfPaper) {
        Forms reference;
        runTyped(Typing().type(toReports + "{F4}{F10}"), reference.settings);
        const std::string onePrint = reference.printed();

        Forms f;
        Typing t;
        t.type(toReports + "{F4}{F10}").then(f.printerSays(status)).type("{F10}");
        auto r = runTyped(t, f.settings);
        expectMainHandler(r, number, status);
        EXPECT_EQ(f.printed(), onePrint) << status;
        f.expectFilesKept(status);
    }
}

// 400 recipients on continuous forms: far more than a pipe holds.
std::vector<form1099_test::Payee> manyPayees() {
    std::vector<form1099_test::Payee> out;
    for (int i = 0; i < 400; ++i) {
        auto p = form1099_test::fourPayees()[static_cast<std::size_t>(i % 4)];
        p.r.name = "RECIPIENT " + std::to_string(i + 1);
        out.push_back(p);
    }
    return out;
}

TEST(Form1099Forms, APrinterCommandThatStopsReadingIsADeviceFaultAndStartsAgainAtTheEntry) {
    Forms reference(manyPayees());
    runTyped(Typing().type(toReports + "{F3}{Enter}"), reference.settings);
    const std::string run = reference.printed();
    ASSERT_GT(run.size(), 150000u);

    Forms f(manyPayees());
    const std::string out = f.dir.file("PAPER");
    f.settings.printer = "|head -c 1000 >> '" + out + "'";
    Typing t;
    t.type(toReports + "{F3}{Enter}");
    auto r = runTyped(t, f.settings);
    expectMainHandler(r, 25, "pipe");
    EXPECT_EQ(form1099_test::row(r, 12), messageOf(25));
    EXPECT_EQ(readFile(out), run.substr(0, 1000));
    f.expectFilesKept("pipe");
    // ENTER: the entry starts the command afresh, which takes the wake-up bytes.
    std::filesystem::remove(out);
    auto back = runTyped(Typing(t).type("{Enter}"), f.settings);
    EXPECT_EQ(form1099_test::row(back, 4), reportsMenuRow4);
    EXPECT_EQ(readFile(out), run.substr(0, 1000) + form1099_test::printerCheck);
    f.expectFilesKept("pipe");
}

TEST(Form1099Forms, APrinterThatStopsTakingBytesIsATimeoutAndTheEntryTriesItAgain) {
    Forms reference(manyPayees());
    runTyped(Typing().type(toReports + "{F3}{Enter}"), reference.settings);
    const std::string run = reference.printed();

    for (const auto kind : stalledKinds) {
        Forms f(manyPayees());
        const StalledPrinter printer(kind, f.dir);
        printer.use(f.settings);
        Typing t;
        t.type(toReports + "{F3}{Enter}");
        auto r = runTyped(t, f.settings);
        expectMainHandler(r, 24, printer.what());
        EXPECT_EQ(form1099_test::row(r, 11), messageOf(24)) << printer.what();
        EXPECT_TRUE(startOf(printer.received(), run)) << printer.what();
        f.expectFilesKept(printer.what());
        // The program answers: Esc starts it again at the title.
        auto title = runTyped(Typing(t).type("{Esc}"), f.settings);
        EXPECT_EQ(form1099_test::row(title, 6), std::string(34, ' ') + "1985 Version") << printer.what();
        // A reader that takes the bytes again: ENTER, and the reports menu entry finds the printer
        // answering.
        if (kind == StalledPrinter::Fifo) {
            auto back = runTyped(Typing(t).then([&printer] { (void)printer.received(); }).type("{Enter}"),
                                 f.settings);
            EXPECT_EQ(form1099_test::row(back, 4), reportsMenuRow4) << printer.what();
        }
        f.expectFilesKept(printer.what());
    }
}

}  // namespace
