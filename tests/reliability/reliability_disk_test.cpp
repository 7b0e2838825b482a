// Disks that fail the programs: a data drive that fills up (a file-size limit in a child
// process), one that refuses writes, and a drive directory that is not there or goes away.
// Each is reported as the program reports disk errors, and every file keeps exactly the whole
// records it had.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "checkbook/screens/main_menu.h"
#include "form1099/main_menu.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/form1099/form1099_test_support.h"
#include "tests/reliability/reliability_support.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using namespace conlib;
using checkbook_records::blanks;
using checkbook_records::txn;
using reliability::Keys;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Names in a directory, sorted, hidden ones included.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string bsf(float v) {
    char b[4];
    encodeSingleRaw(v, b);
    return std::string(b, 4);
}

// DRIVE.DAT holding drive number n in record 2.
std::string driveFile(float n) { return std::string(16, '\0') + bsf(n) + std::string(12, '\0'); }

const std::string mainMenuRow7 = blanks(31) + "<<< MAIN MENU >>>";

// Main menu F1, add, the date, then one check typed by name, up to its summary.
std::string addCheck(const std::string& payee, const std::string& amount) {
    return "{F1}1"
           "1-5-91{Enter}" +
           payee + "{Enter}{Enter}BILL{Enter}{Enter}" + amount + "{Enter}{Enter}";
}

const std::string water = txn("1", "CITY WATER", "BILL", 12.5f, 0, " ", "", "01-05-1991");
const std::string grocer = txn("2", "GROCER", "FOOD", 40, 0, " ", "", "01-06-1991");

// ---- a disk that fills up ----

TEST(DiskFull, ATransactionThatDoesNotFitIsReportedAndNoHalfRecordIsLeft) {
    checkbook_records::Checkbook cb;
    cb.put("HOME", water + grocer);
    // Room for two records and half of a third.
    const auto r = reliability::withFileSizeLimit(2 * 128 + 64,
                                                  [&] { return cb.inHome(addCheck("GAS CO", "3") + "Y"); });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.row(1).rfind("Error in line ", 0), 0u) << r.row(1);
    EXPECT_EQ(r.row(2), "Error code  57");
    EXPECT_EQ(r.row(25), " Press a key:");
    EXPECT_EQ(cb.home(), water + grocer);
    // The main menu follows, and the balance covers the two records.
    const auto after = reliability::withFileSizeLimit(
        2 * 128 + 64, [&] { return cb.inHome(addCheck("GAS CO", "3") + "Y {F4}"); });
    ASSERT_TRUE(after.finished);
    EXPECT_EQ(after.row(18), blanks(49) + "$      -52.50");
    EXPECT_EQ(cb.home(), water + grocer);
    EXPECT_EQ(reliability::checkbookFileProblems(cb.home()), "");
}

TEST(DiskFull, ARecipientThatDoesNotFitReturnsToTheRecipientMenu) {
    form1099_test::Program p;
    form1099_test::Recipient first, second;
    second.name = "JANE DOE";
    const std::string one = form1099_test::recordOf(first);
    writeFile(p.dir.file("RECIP.DAT"), one);
    const std::string keys = form1099_test::toMainMenu + "{F1}{F1}" + form1099_test::addAndConfirm(second);
    const auto r = reliability::withFileSizeLimit(149 + 70, [&] { return p.run(keys); });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.row(1), "ERROR..........");
    EXPECT_EQ(r.row(3), "Error  57");
    for (int n = 10; n <= 17; ++n) EXPECT_EQ(r.row(n), "") << n;  // no message for a full disk
    EXPECT_EQ(p.recipients(), one);
    const auto after = reliability::withFileSizeLimit(149 + 70, [&] { return p.run(keys + "{Enter}"); });
    ASSERT_TRUE(after.finished);
    EXPECT_EQ(after.row(6), std::string(29, ' ') + "UPDATE RECIPIENT DATA");
    EXPECT_EQ(p.recipients(), one);
    EXPECT_EQ(reliability::recipientFileProblems(p.recipients()), "");
}

TEST(DiskFull, BusinessDataThatDoesNotFitKeepsTheOldFile) {
    form1099_test::Program p;
    const std::string old =
        "\"OLD\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1990\",\"\",0,0,0,0,0,0,0,0,0\r\n\x1a";
    writeFile(p.dir.file("BUSI.DAT"), old);
    const std::string answers =
        "1991{Enter}ACME CO{Enter}12 MAIN ST{Enter}SPRINGFIELD{Enter}GREENE{Enter}MO{Enter}"
        "65801{Enter}12-3456789{Enter}{Enter}Y";
    const auto r = reliability::withFileSizeLimit(
        40, [&] { return p.run(form1099_test::toMainMenu + "{F3}" + answers); });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.row(1), "ERROR..........");
    EXPECT_EQ(r.row(3), "Error  57");
    EXPECT_EQ(p.file("BUSI.DAT"), old);
    // Nothing of the new file is left once the program has ended.
    EXPECT_EQ(namesIn(p.dir.path), (std::vector<std::string>{"BUSI.DAT"}));
}

// ---- a disk that refuses writes ----

// Every file of the directory, and the directory itself, made read-only (while the test may
// still change permissions).
void makeReadOnly(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

TEST(ReadOnlyDisk, ACheckbookThatMayNotBeWrittenIsReadAndEveryWriteIsReported) {
    checkbook_records::Checkbook cb;
    // Every drive and the start directory are one read-only directory; the printer's file
    // lies outside it.
    const fs::path disk = cb.dir.path / "disk";
    fs::create_directory(disk);
    for (auto& d : cb.settings.driveDirs) d = disk.string();
    cb.settings.startDir = disk.string();
    auto put = [&](const std::string& name, const std::string& bytes) {
        writeFile((disk / name).string(), bytes);
    };
    put("HOME", water + grocer);
    put("DRIVE.DAT", driveFile(1));
    put("LEDGER.DAT", checkbook_records::ledger("HOUSEHOLD"));
    put("PAYEE.DAT",
        checkbook_records::Payee{"CITY WATER", "1 MAIN", "", "SPRINGFIELD", "IL", "62701", "1", ""}.bytes());
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(disk))
        before[e.path().filename().string()] = readFile(e.path().string());
    makeReadOnly(disk);
    testing_support::Unprivileged user(cb.dir.path);
    if (user.failed()) GTEST_SKIP() << "cannot drop the privilege to ignore permissions";

    // The balance can be read.
    auto balance = cb.inHome("{F4}");
    EXPECT_EQ(balance.screen.rowText(18), blanks(49) + "$      -52.50");
    // A transaction, a payee and a drive change are each refused and reported.
    struct Case {
        const char* what;
        std::string keys;
    };
    const Case cases[] = {
        {"transaction", "HOME{Enter}" + addCheck("GAS CO", "3") + "Y"},
        {"payee", "HOME{Enter}{F2}1NEW PAYEE{Enter}{Enter}{Enter}{Enter}Y"},
        {"drive", "B:{Enter}"},
    };
    for (const auto& c : cases) {
        auto r = cb.run(c.keys);
        EXPECT_EQ(r.screen.rowText(1).rfind("Error in line ", 0), 0u)
            << c.what << ": " << r.screen.rowText(1);
        EXPECT_EQ(r.screen.rowText(2), "Error code  57") << c.what;
        auto back = cb.run(c.keys + " ");
        EXPECT_NE(back.screen.rowText(7).find("<<< MAIN MENU >>>"), std::string::npos) << c.what;
    }
    for (const auto& [name, bytes] : before) EXPECT_EQ(readFile((disk / name).string()), bytes) << name;
    EXPECT_EQ(namesIn(disk).size(), before.size());
    // Writable again for the clean-up (a test that is not root owns the directory).
    std::error_code ec;
    fs::permissions(disk, fs::perms::owner_all, fs::perm_options::add, ec);
}

// ---- a drive that is not there ----

TEST(MissingDrive, ACheckbookDriveThatIsNotThereIsReportedAndAnotherCanBeChosen) {
    checkbook_records::Checkbook cb;
    cb.settings.driveDirs[1] = cb.dir.file("NO-SUCH-DRIVE");
    cb.put("DRIVE.DAT", driveFile(2));
    auto r = cb.run("");
    EXPECT_EQ(r.screen.rowText(1).rfind("Error in line ", 0), 0u) << r.screen.rowText(1);
    EXPECT_EQ(r.screen.rowText(2), "Error code  71");
    // A key: the question without a listing; drive A then takes the checkbook.
    auto moved = cb.run(" A:{Enter}HOME{Enter}" + addCheck("GAS CO", "3") + "Y");
    EXPECT_EQ(cb.file("HOME"), txn("1", "GAS CO", "BILL", 3, 0, " ", "", "01-05-1991"));
    EXPECT_FALSE(fs::exists(cb.dir.file("NO-SUCH-DRIVE")));
    EXPECT_EQ(moved.reason, EndReason::ScriptEnd);
}

TEST(MissingDrive, ACheckbookDriveThatGoesAwayAndComesBackKeepsItsRecords) {
    checkbook_records::Checkbook cb;
    const fs::path drive = cb.dir.path / "b";
    const fs::path away = cb.dir.path / "b-away";
    fs::create_directory(drive);
    cb.settings.driveDirs[1] = drive.string();
    writeFile((drive / "HOME").string(), water + grocer);
    auto takeOut = [&] { fs::rename(drive, away); };
    auto putBack = [&] { fs::rename(away, drive); };
    Keys k;
    k.type("B:{Enter}HOME{Enter}").then(takeOut).type("{F4}");
    auto r = reliability::runKeys(k, cb.settings, checkbook::run);
    EXPECT_EQ(r.screen.rowText(2), "Error code  71");
    EXPECT_FALSE(fs::exists(drive / "HOME"));
    EXPECT_EQ(readFile((away / "HOME").string()), water + grocer);
    putBack();
    // The diskette back in after the report: the balance, then a new check saved after the
    // old records.
    k.type(" ").then(putBack).type("HOME{Enter}{F4}");
    auto back =
        reliability::runKeys(Keys(k).type(addCheck("GAS CO", "3") + "Y"), cb.settings, checkbook::run);
    EXPECT_EQ(back.reason, EndReason::ScriptEnd);
    EXPECT_EQ(readFile((drive / "HOME").string()),
              water + grocer + txn("3", "GAS CO", "BILL", 3, 0, " ", "", "01-05-1991"));
}

TEST(MissingDrive, ARecipientDriveThatGoesAwayAndComesBackKeepsItsRecords) {
    form1099_test::Program p;
    const fs::path drive = p.dir.path / "b";
    const fs::path away = p.dir.path / "b-away";
    fs::create_directory(drive);
    p.settings.driveDirs[1] = drive.string();
    const std::string one = form1099_test::recordOf(form1099_test::Recipient{});
    writeFile((drive / "RECIP.DAT").string(), one);
    form1099_test::Recipient jane;
    jane.name = "JANE DOE";
    Keys k;
    // Back at the main menu the diskette is taken out; the recipient menu opens the file again.
    k.type("{Enter}B{F1}{F5}").then([&] { fs::rename(drive, away); }).type("{F1}");
    auto r = reliability::runKeys(k, p.settings, form1099::run);
    EXPECT_EQ(r.screen.rowText(1), "ERROR..........");
    EXPECT_EQ(r.screen.rowText(3), "Error  71");
    EXPECT_EQ(r.screen.rowText(15), "         Disk not Ready - check your disk drive");
    fs::rename(away, drive);
    // Put back, ENTER: the recipient menu; the next recipient goes after the first.
    k.then([&] { fs::rename(away, drive); }).type("{Enter}{F1}" + form1099_test::addAndConfirm(jane));
    auto back = reliability::runKeys(k, p.settings, form1099::run);
    EXPECT_EQ(back.reason, EndReason::ScriptEnd);
    EXPECT_EQ(readFile((drive / "RECIP.DAT").string()), one + form1099_test::recordOf(jane));
}

}  // namespace
