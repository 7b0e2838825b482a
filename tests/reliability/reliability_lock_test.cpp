// Two programs on one set of files: while one checkbook or 1099 generator has its data files
// open, a second one started on the same files is refused them with "File already open" (55)
// and writes nothing; the first goes on and its files stay exactly as it writes them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <regex>
#include <string>

#include "checkbook/screens/main_menu.h"
#include "conlib/console.h"
#include "conlib/keys.h"
#include "conlib/scripted.h"
#include "form1099/main_menu.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/form1099/form1099_test_support.h"
#include "tests/support.h"

using namespace conlib;
using checkbook_records::blanks;
using checkbook_records::txn;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// A program running in a child process on the scripted back end, driven from the test: it
// reads the keys it is sent and, each time they run out and it waits for a key, sends its
// screen back and waits for more. Closing the keys ends it.
class RunningProgram {
public:
    RunningProgram(const Settings& settings, void (*program)()) {
        int keys[2], screens[2];
        if (::pipe(keys) != 0 || ::pipe(screens) != 0) std::abort();
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(keys[1]);
            ::close(screens[0]);
            serve(keys[0], screens[1], settings, program);
        }
        ::close(keys[0]);
        ::close(screens[1]);
        keys_ = keys[1];
        screens_ = screens[0];
        receiveBlock(screens_, firstScreen_);  // its first wait for a key
    }
    ~RunningProgram() { end(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Sends keys (a key script) and returns the screen when the program waits again.
    std::string type(const std::string& script) {
        if (!sendBlock(keys_, script)) return "<ended>";
        std::string screen;
        return receiveBlock(screens_, screen) ? screen : "<ended>";
    }
    // Ends the program as if its keys had run out.
    void end() {
        if (pid_ <= 0) return;
        ::close(keys_);
        std::string rest;
        while (receiveBlock(screens_, rest)) {
        }
        ::close(screens_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    static bool sendBlock(int fd, const std::string& bytes) {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        if (::write(fd, &size, sizeof size) != static_cast<ssize_t>(sizeof size)) return false;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (w <= 0) return false;
            done += static_cast<std::size_t>(w);
        }
        return true;
    }
    static bool receiveBlock(int fd, std::string& out) {
        std::uint32_t size = 0;
        if (::read(fd, &size, sizeof size) != static_cast<ssize_t>(sizeof size)) return false;
        out.assign(size, '\0');
        std::size_t done = 0;
        while (done < size) {
            const ssize_t r = ::read(fd, out.data() + done, size - done);
            if (r <= 0) return false;
            done += static_cast<std::size_t>(r);
        }
        return true;
    }

    [[noreturn]] static void serve(int keysIn, int screensOut, const Settings& settings, void (*program)()) {
        std::vector<std::string> queued;
        std::size_t next = 0;
        Backend b;
        b.present = [](const Screen&) {};
        b.readKey = [&](int waitMs) -> std::string {
            if (next < queued.size()) return queued[next++];
            if (waitMs == 0) return "";
            // Out of keys at a wait: show the screen, then take the next keys.
            sendBlock(screensOut, screenText(screen()));
            std::string script;
            if (!receiveBlock(keysIn, script)) throw ProgramEnd{EndReason::ScriptEnd, ""};
            queued = parseKeyScript(script);
            next = 0;
            return next < queued.size() ? queued[next++] : "";
        };
        b.beep = [] {};
        startRuntime(b, settings);
        try {
            program();
        } catch (const ProgramEnd&) {
        }
        stopRuntime();
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int keys_ = -1, screens_ = -1;
    std::string firstScreen_;
};

// Main menu F1, add, the date, then one check typed by name, up to its summary.
std::string addCheck(const std::string& payee, const std::string& amount) {
    return "{F1}1"
           "1-5-91{Enter}" +
           payee + "{Enter}{Enter}BILL{Enter}{Enter}" + amount + "{Enter}{Enter}";
}

bool isAlreadyOpenReport(const std::string& message) {
    return std::regex_match(message, std::regex("File already open in line [0-9]+"));
}

TEST(TwoCheckbooks, ASecondCheckbookOnTheSameFilesIsRefusedAtStartUpAndTheFirstGoesOn) {
    checkbook_records::Checkbook cb;
    const std::string water = txn("1", "CITY WATER", "BILL", 12.5f, 0, " ", "", "01-05-1991");
    cb.put("HOME", water);
    cb.put("LEDGER.DAT", checkbook_records::ledger("HOUSEHOLD"));
    std::map<std::string, std::string> before;
    for (const char* name : {"HOME", "LEDGER.DAT"}) before[name] = cb.file(name);

    // The first checkbook at its main menu, then in the middle of adding a check.
    struct Case {
        std::string keys, shows;
    };
    const Case cases[] = {{"HOME{Enter}", "File: A:HOME"},
                          {"HOME{Enter}" + addCheck("GAS CO", "3"), "Is this right (Y/N)?"}};
    for (const auto& [whereFirstIs, shows] : cases) {
        cb.put("HOME", water);
        RunningProgram first(cb.settings, checkbook::run);
        const std::string firstScreen = first.type(whereFirstIs);
        ASSERT_NE(firstScreen.find(shows), std::string::npos) << firstScreen;

        // No handler is installed yet at start-up: the library's own report ends the second.
        auto second = cb.run("HOME{Enter}");
        EXPECT_EQ(second.reason, EndReason::Fatal) << whereFirstIs;
        EXPECT_TRUE(isAlreadyOpenReport(second.message)) << second.message;
        for (const auto& [name, bytes] : before) EXPECT_EQ(cb.file(name), bytes) << name;

        // The first goes on: its check is saved after the first record.
        const std::string more = whereFirstIs == "HOME{Enter}" ? addCheck("GAS CO", "3") + "Y" : "Y";
        first.type(more + "{Enter}{Enter}4");
        first.end();
        EXPECT_EQ(cb.home(), water + txn("2", "GAS CO", "BILL", 3, 0, " ", "", "01-05-1991"));
        EXPECT_EQ(cb.file("LEDGER.DAT"), before["LEDGER.DAT"]);

        // With the first one gone the files are free again.
        auto later = cb.run("HOME{Enter}{F4}");
        EXPECT_EQ(later.reason, EndReason::ScriptEnd);
        EXPECT_EQ(later.screen.rowText(18), blanks(49) + "$      -15.50");
    }
}

TEST(TwoForm1099s, ASecondGeneratorIsRefusedTheRecipientFileByItsHandlerAndTheFirstGoesOn) {
    form1099_test::Program p;
    form1099_test::Recipient john, jane;
    jane.name = "JANE DOE";
    writeFile(p.dir.file("RECIP.DAT"), form1099_test::recordOf(john));

    // The first generator in its recipient menu holds the recipient file.
    RunningProgram first(p.settings, form1099::run);
    const std::string menu = first.type(form1099_test::toMainMenu + "{F1}");
    ASSERT_NE(menu.find("UPDATE RECIPIENT DATA"), std::string::npos) << menu;

    // The second reaches its main menu (no file is needed there); its recipient menu is
    // refused the file, and its handler says so like any other error.
    auto second = p.run(form1099_test::toMainMenu + "{F1}");
    EXPECT_EQ(second.reason, EndReason::ScriptEnd);
    EXPECT_EQ(second.screen.rowText(1), "ERROR..........");
    EXPECT_EQ(second.screen.rowText(3), "Error  55");
    EXPECT_EQ(second.screen.rowText(4).rfind("Line  ", 0), 0u);
    for (int n = 10; n <= 17; ++n) EXPECT_EQ(second.screen.rowText(n), "") << n;
    // ENTER tries again and is refused again; Esc starts that program over.
    auto again = p.run(form1099_test::toMainMenu + "{F1}{Enter}");
    EXPECT_EQ(again.screen.rowText(3), "Error  55");
    auto title = p.run(form1099_test::toMainMenu + "{F1}{Enter}{Esc}{Enter}A");
    EXPECT_EQ(title.screen.rowText(22), "Data Drive: A");
    EXPECT_EQ(p.recipients(), form1099_test::recordOf(john));

    // The first adds a recipient as if nothing had happened.
    first.type("{F1}" + form1099_test::addAndConfirm(jane));
    first.end();
    EXPECT_EQ(p.recipients(), form1099_test::recordOf(john) + form1099_test::recordOf(jane));
}

}  // namespace
