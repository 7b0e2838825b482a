// The real programs killed outright (SIGKILL: nothing of theirs runs any more) while a user
// types transactions and recipients into them as fast as a terminal delivers keys. Whenever
// the kill comes, the data file holds only whole records, each one exactly as entered, and the
// next run of the program reads them all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "checkbook/screens/main_menu.h"
#include "form1099/main_menu.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/form1099/form1099_reports_data.h"
#include "tests/form1099/form1099_test_support.h"
#include "tests/reliability/reliability_support.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using testing_support::readFile;

namespace {

// A real program binary on a pseudo-terminal of 80 columns and 25 rows, started in dir.
class OnTerminal {
public:
    OnTerminal(const std::string& binary, const std::string& dir) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LANG", "C.UTF-8", 1);
            ::setenv("CONLIB_DATE", "03-15-1991", 1);
            ::unsetenv("CONLIB_PRINTER");
            ::unsetenv("CONLIB_PRINTER_STATUS");
            for (const char* d : {"CONLIB_DRIVE_A", "CONLIB_DRIVE_B", "CONLIB_DRIVE_C", "CONLIB_DRIVE_D"})
                ::unsetenv(d);
            ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~OnTerminal() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    OnTerminal(const OnTerminal&) = delete;
    OnTerminal& operator=(const OnTerminal&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }

    // Bytes as the terminal sends them for the keys typed.
    void type(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            drain(0);
            const ssize_t w = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno != EAGAIN && errno != EINTR) return;
            if (w > 0) done += static_cast<std::size_t>(w);
        }
    }

    // Reads what the program draws until done() holds (true) or a generous time has passed
    // (false). Only how far the program got depends on timing, never what a test asserts.
    bool until(const std::function<bool()>& done, int seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            drain(10);
        }
        return done();
    }

    // Reads until the program has drawn nothing for a moment: it waits for a key.
    void settle() {
        for (int i = 0; i < 500 && drain(150); ++i) {
        }
    }

    // Ends the program with SIGKILL at once.
    void killNow() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        pid_ = -1;
    }
    bool killed() const { return killed_; }
    const std::string& drawn() const { return drawn_; }

private:
    // Reads the output waiting within ms milliseconds; whether there was any.
    bool drain(int ms) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return false;
        char chunk[4096];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) return false;
        drawn_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool killed_ = false;
    std::string drawn_;
};

constexpr const char* f1 = "\x1bOP";
constexpr const char* cr = "\r";

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

// ---- checkbook ----

// Check k of the run: its keys (payee typed by name, number and code left empty, an amount,
// out code empty, confirmed) and its record.
std::string checkKeys(int k) {
    const std::string n = std::to_string(k);
    return "PAYEE " + n + cr + cr + "ITEM " + n + cr + cr + n + ".25" + cr + cr + "Y";
}
std::string checkRecord(int k) {
    const std::string n = std::to_string(k);
    return checkbook_records::txn(n, "PAYEE " + n, "ITEM " + n, static_cast<float>(k) + 0.25f, 0, " ", "",
                                  "01-05-1991");
}

TEST(KilledWhileTyping, EveryTransactionInTheCheckbookIsWholeWheneverTheKillComes) {
    constexpr int typed = 12;
    // Killed once the file holds one, then three, then eight records: wherever the program
    // then was in the next transaction.
    for (int atLeast : {1, 3, 8}) {
        testing_support::TempDir dir;
        const std::string home = dir.file("HOME");
        OnTerminal t(CHECKBOOK_BINARY, dir.path.string());
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.until([&] { return t.drawn().find("MAIN MENU") != std::string::npos; }));
        t.settle();
        std::string keys = std::string("HOME") + cr + f1 + "1" + "1-5-91" + cr;
        for (int k = 1; k <= typed; ++k) keys += checkKeys(k);
        t.type(keys);
        ASSERT_TRUE(t.until([&] { return sizeOf(home) >= static_cast<std::uintmax_t>(atLeast) * 128; }))
            << "the program never wrote " << atLeast << " records";
        t.killNow();
        ASSERT_TRUE(t.killed());

        const std::string file = readFile(home);
        EXPECT_EQ(reliability::checkbookFileProblems(file), "") << atLeast;
        ASSERT_EQ(file.size() % 128, 0u) << atLeast;
        const int records = static_cast<int>(file.size() / 128);
        EXPECT_GE(records, atLeast);
        float balance = 0;
        for (int k = 1; k <= records; ++k) {
            EXPECT_EQ(file.substr(static_cast<std::size_t>(k - 1) * 128, 128), checkRecord(k)) << k;
            balance -= static_cast<float>(k) + 0.25f;
        }
        // The next run reads every record.
        auto next = conlib::runScripted("HOME{Enter}{F4}", testing_support::settingsIn(dir), checkbook::run);
        char expected[32];
        std::snprintf(expected, sizeof expected, "$%12.2f", static_cast<double>(balance));
        EXPECT_EQ(next.screen.rowText(18), std::string(49, ' ') + expected) << records << " records";
    }
}

// ---- form1099 ----

form1099_test::Recipient recipient(int k) {
    form1099_test::Recipient r;
    r.name = "RECIPIENT " + std::to_string(k);
    char ssn[24];
    std::snprintf(ssn, sizeof ssn, "123-45-%04d", k);
    r.ssn = ssn;
    r.amounts = {std::to_string(k) + ".5", "10", "0", "5.5", "", "100", std::to_string(100 * k)};
    return r;
}

std::string recipientKeys(int k) {
    std::string keys = form1099_test::addKeys(recipient(k)) + "Y";
    // A key script's {Enter} is the terminal's carriage return.
    for (std::size_t at; (at = keys.find("{Enter}")) != std::string::npos;) keys.replace(at, 7, cr);
    return keys;
}

TEST(KilledWhileTyping, EveryRecipientInTheFileIsWholeWheneverTheKillComes) {
    constexpr int typed = 12;
    for (int atLeast : {1, 3, 8}) {
        testing_support::TempDir dir;
        const std::string recip = dir.file("RECIP.DAT");
        OnTerminal t(FORM1099_BINARY, dir.path.string());
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.until([&] { return t.drawn().find("1985 Version") != std::string::npos; }));
        t.settle();
        std::string keys = std::string(cr) + "A" + f1 + f1;
        for (int k = 1; k <= typed; ++k) keys += recipientKeys(k);
        t.type(keys);
        ASSERT_TRUE(t.until([&] { return sizeOf(recip) >= static_cast<std::uintmax_t>(atLeast) * 149; }))
            << "the program never wrote " << atLeast << " records";
        t.killNow();
        ASSERT_TRUE(t.killed());

        const std::string file = readFile(recip);
        EXPECT_EQ(reliability::recipientFileProblems(file), "") << atLeast;
        ASSERT_EQ(file.size() % 149, 0u) << atLeast;
        const int records = static_cast<int>(file.size() / 149);
        EXPECT_GE(records, atLeast);
        for (int k = 1; k <= records; ++k)
            EXPECT_EQ(file.substr(static_cast<std::size_t>(k - 1) * 149, 149),
                      form1099_test::recordOf(recipient(k)))
                << k;
        // The next run lists them all.
        testing_support::writeFile(dir.file("BUSI.DAT"),
                                   form1099_test::businessLine(form1099_test::Business{}));
        auto next = conlib::runScripted(form1099_test::toMainMenu + "{F2}{F1}",
                                        testing_support::settingsIn(dir), form1099::run);
        const std::string last = "RECIPIENT " + std::to_string(std::min(records, 17));
        EXPECT_NE(conlib::screenText(next.screen).find(last), std::string::npos)
            << conlib::screenText(next.screen);
    }
}

}  // namespace
