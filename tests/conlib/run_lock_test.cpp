// One run of a program per start directory: the lock another process cannot take while this
// one holds it, that goes with the process however it ends, and that leaves nothing behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "conlib/run_lock.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using conlib::RunLock;

namespace {

// Another process holding program's lock on dir until it is told to let go (or killed).
class Holder {
public:
    Holder(const std::string& program, const std::string& dir) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const char held = conlib::holdRunLock(program, dir) == RunLock::Held ? 'y' : 'n';
            (void)!::write(ready_[1], &held, 1);
            char any;
            (void)!::read(go_[0], &any, 1);
            conlib::dropRunLock();
            ::_exit(0);
        }
        char held = 0;
        held_ = ::read(ready_[0], &held, 1) == 1 && held == 'y';
    }
    ~Holder() {
        if (pid_ > 0) kill(SIGKILL);
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) ::close(fd);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool held() const { return held_; }
    // The holder's run ends the ordinary way.
    void letGo() {
        (void)!::write(go_[1], "x", 1);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void kill(int sig) {
        ::kill(pid_, sig);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(RunLock, ASecondRunOnTheDirectoryIsBusyUntilTheFirstLetsGo) {
    testing_support::TempDir dir, other;
    const std::string d = dir.path.string();
    Holder first("checkbook", d);
    ASSERT_TRUE(first.held());
    EXPECT_EQ(conlib::holdRunLock("checkbook", d), RunLock::Busy);
    // Another program, or the same one on another directory, is not held up.
    EXPECT_EQ(conlib::holdRunLock("form1099", d), RunLock::Held);
    conlib::dropRunLock();
    EXPECT_EQ(conlib::holdRunLock("checkbook", other.path.string()), RunLock::Held);
    conlib::dropRunLock();
    // While held, the lock is a hidden file of the program's own; let go, nothing is left.
    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{".checkbook.lock"}));
    first.letGo();
    EXPECT_TRUE(namesIn(dir.path).empty());
    EXPECT_EQ(conlib::holdRunLock("checkbook", d), RunLock::Held);
    conlib::dropRunLock();
    EXPECT_TRUE(namesIn(dir.path).empty());
}

TEST(RunLock, ARunKilledOutrightLeavesTheLockFree) {
    testing_support::TempDir dir;
    const std::string d = dir.path.string();
    Holder first("checkbook", d);
    ASSERT_TRUE(first.held());
    EXPECT_EQ(conlib::holdRunLock("checkbook", d), RunLock::Busy);
    first.kill(SIGKILL);
    // Its file is still there, but nobody holds it.
    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{".checkbook.lock"}));
    EXPECT_EQ(conlib::holdRunLock("checkbook", d), RunLock::Held);
    conlib::dropRunLock();
    EXPECT_TRUE(namesIn(dir.path).empty());
}

TEST(RunLock, ALockFileThatIsALinkIsNotFollowed) {
    testing_support::TempDir dir;
    const std::string victim = dir.file("PAYEE.DAT");
    testing_support::writeFile(victim, "PAYEES");
    fs::create_symlink(victim, dir.path / ".checkbook.lock");
    EXPECT_EQ(conlib::holdRunLock("checkbook", dir.path.string()), RunLock::Unavailable);
    EXPECT_EQ(testing_support::readFile(victim), "PAYEES");
}

TEST(RunLock, ADirectoryThatCannotHoldTheLockHoldsNone) {
    testing_support::TempDir dir;
    EXPECT_EQ(conlib::holdRunLock("checkbook", dir.file("not-there")), RunLock::Unavailable);
    const fs::path readOnly = dir.path / "ro";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    {
        testing_support::Unprivileged user(dir.path);
        if (user.failed()) GTEST_SKIP() << "cannot drop the privilege to ignore permissions";
        EXPECT_EQ(conlib::holdRunLock("checkbook", readOnly.string()), RunLock::Unavailable);
        conlib::dropRunLock();
    }
    EXPECT_TRUE(namesIn(readOnly).empty());
}

}  // namespace
