// Shared fixtures: a fresh temporary directory standing for every drive, settings pointing into
// it, and a library state started on the scripted back end.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "conlib/error_trap.h"
#include "conlib/runtime.h"

namespace testing_support {

// A temporary directory removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Path of a file in it.
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Settings with every drive in dir, the printer in dir/LPT1.PRN, the clock at 03-15-1991.
conlib::Settings settingsIn(const TempDir& dir);

// The bytes checkbook and form1099 send ahead of the first thing they print in a run: escape
// "@" and escape "t" 1, the printer reset to the PC character table.
inline const std::string pcTableReset = std::string("\x1b@\x1bt\x01", 5);

// Whole content of a file ("" when missing).
std::string readFile(const std::string& path);
// Replaces a file's content.
void writeFile(const std::string& path, const std::string& bytes);
// What a shell command prints on standard output ("" when it fails).
std::string commandOutput(const std::string& command);

// What a shell command did: its exit status (128 + n for a signal), standard output and error.
struct ShellRun {
    int status = -1;
    std::string out, err;
};
// Runs a command with /bin/sh and waits for it.
ShellRun shellRun(const std::string& command);
// A word quoted for the shell, whatever it holds.
std::string shellQuoted(const std::string& word);

// The lines of a text, without their line ends ("\n", as a reader of an export prints them).
std::vector<std::string> textLines(const std::string& text);
// Fields joined by the byte 31, as the scripts of tests/judges print them.
std::string judgeFields(const std::vector<std::string>& fields);

// The rest of a test runs without the privilege to ignore file permissions (tests may run as
// root, who could write a read-only file). Not being root already is just as good.
class Unprivileged {
public:
    explicit Unprivileged(const std::filesystem::path& dir) {
        if (::geteuid() != 0) return;
        std::filesystem::permissions(dir, std::filesystem::perms::all, std::filesystem::perm_options::add);
        if (::setegid(65534) != 0) {
            failed_ = true;
            return;
        }
        if (::seteuid(65534) != 0) {
            (void)::setegid(0);
            failed_ = true;
            return;
        }
        active_ = true;
    }
    ~Unprivileged() {
        if (!active_) return;
        (void)::seteuid(0);
        (void)::setegid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    bool failed() const { return failed_; }

private:
    bool active_ = false;
    bool failed_ = false;
};

// The error number op raised, 0 for none (conlib::errorOf, under the name the tests use).
inline int errorFrom(const std::function<void()>& op) { return conlib::errorOf(op); }

// A test with the library started on a scripted back end with no keys, in a temporary dir.
// Errors with no handler end the program by throwing conlib::ProgramEnd.
class LibraryTest : public ::testing::Test {
protected:
    TempDir dir;
    conlib::Settings settings;
    void SetUp() override;
    void TearDown() override;
    // Keys the console will read next (a key script, see conlib::parseKeyScript).
    void typeKeys(const std::string& script);
    // Number of beeps so far.
    int beeps() const;
};

}  // namespace testing_support

namespace testing_support {
// Compares text with the golden file tests/golden/<name>.txt; with GENERATE=1 in the
// environment the file is written instead (review the diff before committing it).
void expectGolden(const std::string& name, const std::string& text);
}  // namespace testing_support
