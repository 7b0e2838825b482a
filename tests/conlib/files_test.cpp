// Record files, text files, listings, and drive names mapped onto directories.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "conlib/bsf.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/drives.h"
#include "conlib/error_trap.h"
#include "conlib/file_table.h"
#include "conlib/files.h"
#include "conlib/scripted.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::Unprivileged;
using testing_support::writeFile;

namespace {

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// Names in a directory, sorted.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name != "LPT1.PRN") out.push_back(name);  // the printer's file, if it was made
    }
    std::sort(out.begin(), out.end());
    return out;
}

class Files : public testing_support::LibraryTest {
protected:
    // Starts the library again with changed settings (drive directories).
    void restartWith(const conlib::Settings& s) {
        conlib::stopRuntime();
        conlib::Backend b;
        b.present = [](const conlib::Screen&) {};
        b.readKey = [](int waitMs) -> std::string {
            if (waitMs != 0) throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
            return "";
        };
        b.beep = [] {};
        conlib::startRuntime(b, s);
    }

    std::string path(const std::string& name) const { return dir.file(name); }

    // Opens a record file and lays out the given fields.
    std::vector<conlib::Field> openWithFields(int n, const std::string& name, int len,
                                              const std::vector<int>& widths) {
        conlib::openRecordFile(n, name, len);
        return conlib::defineFields(n, widths);
    }
};

// ---- names and drives ----

class Drives : public Files {
protected:
    void SetUp() override {
        Files::SetUp();
        conlib::Settings s = settings;
        for (int d = 0; d < 4; ++d) {
            const fs::path p = dir.path / std::string(1, static_cast<char>('a' + d));
            fs::create_directory(p);
            s.driveDirs[d] = p.string();
        }
        s.driveDirs[2] = "";  // drive C stands for the start directory
        restartWith(s);
    }
};

TEST_F(Drives, GoodNames) {
    struct Case {
        std::string name;
        std::string dir;  // "" = start directory
        std::string base;
        std::string ext;
    };
    const Case cases[] = {
        {"B:LEDGER.DAT", "b", "LEDGER", "DAT"},
        {"b:ledger.dat", "b", "LEDGER", "DAT"},
        {"A:CKBOOK.", "a", "CKBOOK", ""},
        {"A:CKBOOK. ", "a", "CKBOOK", ""},
        {"D:X   ", "d", "X", ""},
        {"C:PAYEE.DAT", "", "PAYEE", "DAT"},
        {":PAYEE.DAT", "", "PAYEE", "DAT"},
        {"payee.dat", "", "PAYEE", "DAT"},
        {"A:LONGFILENAME.TEXT", "a", "LONGFILE", "TEX"},
        {"A:12345678.123", "a", "12345678", "123"},
        {"A:$MONEY#.~1", "a", "$MONEY#", "~1"},
        {"A:\x82t\x81.dat", "a", "\x90T\x9A", "DAT"},
    };
    for (const Case& c : cases) {
        conlib::detail::DosName out;
        ASSERT_EQ(conlib::detail::parseDosName(c.name, out), 0) << c.name;
        const std::string want = c.dir.empty() ? dir.path.string() : (dir.path / c.dir).string();
        EXPECT_EQ(out.dir, want) << c.name;
        EXPECT_EQ(out.base, c.base) << c.name;
        EXPECT_EQ(out.ext, c.ext) << c.name;
    }
}

TEST_F(Drives, BadNamesAreError64) {
    const std::string bad[] = {
        "",
        "   ",
        "A:",
        ":",
        ".DAT",
        "A:.",
        "A:.DAT",
        "SUB/FILE",
        "A:/etc/passwd",
        "..\\X",
        "..",
        "A:..",
        "A.B.C",
        "A:B:C",
        "E:FILE",
        "Z:FILE",
        "1:FILE",
        "AB:FILE",
        "FILE*",
        "*.DAT",
        "FI?E",
        "MY FILE",
        " FILE",
        "FILE .DAT",
        std::string("FI\x01LE"),
        "FILE\t",
        std::string("A:X\x1b"),
        std::string("NUL\0X", 5),
    };
    for (const std::string& name : bad) {
        conlib::detail::DosName out;
        EXPECT_EQ(conlib::detail::parseDosName(name, out), 64) << name;
        EXPECT_EQ(testing_support::errorFrom([&] { conlib::openRecordFile(1, name, 128); }), 64) << name;
        EXPECT_EQ(testing_support::errorFrom([&] { conlib::openTextOutput(1, name); }), 64) << name;
        EXPECT_EQ(testing_support::errorFrom([&] { conlib::openTextInput(1, name); }), 64) << name;
    }
    // Nothing was created anywhere, not even one level up.
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"a", "b", "c", "d"}));
    for (const char* d : {"a", "b", "c", "d"}) EXPECT_TRUE(entries(dir.path / d).empty()) << d;
}

TEST_F(Drives, FilesGoToTheirDrivesDirectory) {
    conlib::openRecordFile(1, "B:LEDGER.DAT", 64);
    conlib::openRecordFile(2, ":PAYEE.DAT", 128);
    conlib::openRecordFile(3, "D:x", 128);
    conlib::closeAllFiles();
    EXPECT_EQ(entries(dir.path / "b"), (std::vector<std::string>{"LEDGER.DAT"}));
    EXPECT_EQ(entries(dir.path / "d"), (std::vector<std::string>{"X"}));
    EXPECT_TRUE(fs::exists(path("PAYEE.DAT")));
}

TEST_F(Files, EntryNamesThatAreDosNames) {
    struct Case {
        std::string host;
        bool ok;
        std::string base;
        std::string ext;
    };
    const Case cases[] = {
        {"LEDGER.DAT", true, "LEDGER", "DAT"},
        {"ledger.dat", true, "LEDGER", "DAT"},
        {"CKBOOK", true, "CKBOOK", ""},
        {"CKBOOK.", true, "CKBOOK", ""},
        {"12345678.123", true, "12345678", "123"},
        {"\xC3\xA9t\xC3\xA9.dat", true, "\x90T\x90", "DAT"},  // UTF-8 e acute
        {"123456789", false, "", ""},
        {"A.DATA", false, "", ""},
        {".hidden", false, "", ""},
        {".~BUSI.DAT.1.1", false, "", ""},
        {"a b", false, "", ""},
        {"a.b.c", false, "", ""},
        {".", false, "", ""},
        {"..", false, "", ""},
        {"\xE6\x97\xA5.DAT", false, "", ""},  // not in code page 437
        {"\xFF.DAT", false, "", ""},          // not UTF-8
        {"A?.DAT", false, "", ""},
        {"A*", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string base = "?", ext = "?";
        EXPECT_EQ(conlib::detail::dosNameOfEntry(c.host, base, ext), c.ok) << c.host;
        if (c.ok) {
            EXPECT_EQ(base, c.base) << c.host;
            EXPECT_EQ(ext, c.ext) << c.host;
        }
    }
}

TEST(FileErrors, OsErrorsMapToNumberedErrors) {
    const std::pair<int, int> cases[] = {
        {EACCES, 57},  {EPERM, 57},     {ENOSPC, 57}, {EDQUOT, 57}, {EFBIG, 57}, {EROFS, 70},  {ENOENT, 71},
        {ENOTDIR, 71}, {ENOMEDIUM, 71}, {EMFILE, 67}, {ENFILE, 67}, {EIO, 72},   {EISDIR, 72}, {EBADF, 72},
    };
    for (auto [err, code] : cases) EXPECT_EQ(conlib::detail::errorFromErrno(err), code) << err;
}

TEST_F(Files, MissingDriveDirectoryIsDiskNotReady) {
    conlib::Settings s = settings;
    s.driveDirs[1] = (dir.path / "missing").string();
    restartWith(s);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(1, "B:LEDGER.DAT", 64); }), 71);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(1, "B:BUSI.DAT"); }), 71);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextInput(1, "B:BUSI.DAT"); }), 71);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::listFiles("B:*.*"); }), 71);
    // A bad name is reported before the missing drive.
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(1, "B:A B", 64); }), 64);
    // Nothing was opened; the other drives still work.
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(1, "A:LEDGER.DAT", 64); }), 0);
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

TEST_F(Files, RetryAfterTheDiskIsInsertedOpensTheFile) {
    conlib::Settings s = settings;
    const fs::path missing = dir.path / "floppy";
    s.driveDirs[1] = missing.string();
    restartWith(s);
    int calls = 0;
    conlib::setErrorHandler([&] {
        ++calls;
        EXPECT_EQ(conlib::errorNumber(), 71);
        fs::create_directory(missing);
        conlib::retryFailed();
    });
    conlib::openRecordFile(1, "B:LEDGER.DAT", 64);
    conlib::setErrorHandler(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(entries(missing), (std::vector<std::string>{"LEDGER.DAT"}));
}

TEST_F(Files, NamesMatchExistingFilesWhateverTheirCase) {
    writeFile(path("payee.dat"), "ABCD");
    auto f = openWithFields(1, "PAYEE.DAT", 4, {4});
    conlib::getRecord(1, 1);
    EXPECT_EQ(conlib::fieldText(f[0]), "ABCD");
    conlib::setField(f[0], "WXYZ");
    conlib::putRecord(1, 1);
    conlib::closeFile(1);
    // The existing file was used, not a second one in capitals.
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"payee.dat"}));
    EXPECT_FALSE(fs::exists(path("PAYEE.DAT")));
    EXPECT_EQ(readFile(path("payee.dat")), "WXYZ");
}

TEST_F(Files, NewFilesAreCreatedInCapitalsCodePageNamesAsUtf8) {
    conlib::openRecordFile(1, "ledger.dat", 64);
    conlib::openRecordFile(2, "\x82t\x82.dat", 64);  // CP437 e acute
    conlib::closeAllFiles();
    EXPECT_TRUE(fs::exists(path("LEDGER.DAT")));
    EXPECT_TRUE(fs::exists(path("\xC3\x89T\xC3\x89.DAT")));  // UTF-8 capital E acute
    // And a UTF-8 name on disk is found again from its CP437 spelling.
    writeFile(path("\xC3\xA9t\xC3\xA9.dat"), "");
    fs::remove(path("\xC3\x89T\xC3\x89.DAT"));
    conlib::openRecordFile(2, "\x90T\x90.DAT", 64);
    conlib::closeFile(2);
    EXPECT_FALSE(fs::exists(path("\xC3\x89T\xC3\x89.DAT")));
}

// ---- record files ----

TEST_F(Files, NewRecordFileIsEmptyAndReadsAsZeroBytes) {
    auto f = openWithFields(1, "A:CKBOOK.", 128, {128});
    EXPECT_TRUE(fs::exists(path("CKBOOK")));
    EXPECT_EQ(readFile(path("CKBOOK")), "");
    EXPECT_EQ(conlib::lastRecordNumber(1), 0);
    conlib::getRecord(1, 1);
    EXPECT_EQ(conlib::fieldText(f[0]), zeros(128));
    EXPECT_EQ(conlib::lastRecordNumber(1), 1);
    EXPECT_EQ(readFile(path("CKBOOK")), "");  // reading never grows the file
}

TEST_F(Files, RecordLengthZeroMeans128) {
    conlib::openRecordFile(1, "X.DAT", 0);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::defineFields(1, {128}); }), 0);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::defineFields(1, {129}); }), 50);
    conlib::putRecord(1, 2);
    EXPECT_EQ(readFile(path("X.DAT")), zeros(256));
}

TEST_F(Files, FieldLayoutAndItsErrors) {
    conlib::openRecordFile(1, "X.DAT", 128);
    auto f = conlib::defineFields(1, {4, 10, 0, 20});
    ASSERT_EQ(f.size(), 4u);
    const int offsets[] = {0, 4, 14, 14};
    const int widths[] = {4, 10, 0, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f[i].file, 1);
        EXPECT_EQ(f[i].offset, offsets[i]);
        EXPECT_EQ(f[i].width, widths[i]);
    }
    EXPECT_EQ(testing_support::errorFrom([] { conlib::defineFields(1, {100, 30}); }), 50);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::defineFields(1, {10, -1}); }), 5);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::defineFields(1, {100, 28}); }), 0);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::defineFields(2, {10}); }), 52);
}

TEST_F(Files, SetFieldPadsCutsAndLeavesOtherBytes) {
    auto f = openWithFields(1, "X.DAT", 24, {10, 4, 10});
    conlib::setFieldBytes(f[1], "\x01\x02\x03\x04");
    struct Case {
        std::string text;
        std::string stored;
    };
    const Case cases[] = {
        {"SMITH", "SMITH     "},
        {"SMITHERSON12", "SMITHERSON"},
        {"", "          "},
        {"0123456789", "0123456789"},
        {std::string("A\0B", 3), std::string("A\0B       ", 10)},
    };
    for (const Case& c : cases) {
        conlib::setField(f[0], c.text);
        conlib::setField(f[2], "Z");
        EXPECT_EQ(conlib::fieldText(f[0]), c.stored) << c.text;
        EXPECT_EQ(conlib::fieldText(f[1]), "\x01\x02\x03\x04") << c.text;
        EXPECT_EQ(conlib::fieldText(f[2]), "Z         ") << c.text;
        conlib::putRecord(1, 1);
        EXPECT_EQ(readFile(path("X.DAT")), c.stored + "\x01\x02\x03\x04" + "Z         ");
    }
}

TEST_F(Files, FieldsAreViewsOfTheBuffer) {
    conlib::openRecordFile(1, "X.DAT", 16);
    auto whole = conlib::defineFields(1, {16});
    auto parts = conlib::defineFields(1, {4, 12});  // a second layout over the same bytes
    conlib::setFieldBytes(parts[0], conlib::encodeSingle(1234.56f));
    conlib::setField(parts[1], "NAME");
    EXPECT_EQ(conlib::fieldText(whole[0]), "\xEC\x51\x1A\x8BNAME        ");
    EXPECT_EQ(conlib::decodeSingle(conlib::fieldText(parts[0])), 1234.56f);
    conlib::putRecord(1, 1);
    EXPECT_EQ(readFile(path("X.DAT")), "\xEC\x51\x1A\x8BNAME        ");
}

TEST_F(Files, AFieldViewShowsTheBufferUntilTheFileCloses) {
    writeFile(path("X.DAT"), "ABCDEFGH12345678");
    auto f = openWithFields(1, "X.DAT", 8, {3, 5});
    conlib::getRecord(1, 2);
    EXPECT_EQ(conlib::fieldView(f[0]), "123");
    EXPECT_EQ(conlib::fieldView(f[1]), conlib::fieldText(f[1]));
    conlib::closeFile(1);
    EXPECT_EQ(conlib::fieldView(f[1]), "");
}

TEST_F(Files, RecordsLieAtTheirPositionsAndTheFileGrows) {
    auto f = openWithFields(1, "X.DAT", 8, {8});
    conlib::setField(f[0], "THIRD");
    conlib::putRecord(1, 3);
    // In the file as soon as putRecord returns; skipped records read as zero bytes.
    EXPECT_EQ(readFile(path("X.DAT")), zeros(16) + "THIRD   ");
    EXPECT_EQ(conlib::fieldText(f[0]), "THIRD   ");  // the buffer is unchanged
    EXPECT_EQ(conlib::lastRecordNumber(1), 3);
    conlib::setField(f[0], "FIRST");
    conlib::putRecord(1, 1);
    conlib::setField(f[0], "FOURTH");
    conlib::putRecord(1, 4);
    EXPECT_EQ(readFile(path("X.DAT")), "FIRST   " + zeros(8) + "THIRD   FOURTH  ");
    conlib::getRecord(1, 2);
    EXPECT_EQ(conlib::fieldText(f[0]), zeros(8));
    conlib::getRecord(1, 3);
    EXPECT_EQ(conlib::fieldText(f[0]), "THIRD   ");
}

TEST_F(Files, ARecordPartlyPastTheEndReadsZerosBeyondIt) {
    writeFile(path("X.DAT"), "ABCDEFGHIJ");
    auto f = openWithFields(1, "X.DAT", 8, {8});
    conlib::getRecord(1, 2);
    EXPECT_EQ(conlib::fieldText(f[0]), std::string("IJ") + zeros(6));
    conlib::getRecord(1, 5);
    EXPECT_EQ(conlib::fieldText(f[0]), zeros(8));
    EXPECT_EQ(readFile(path("X.DAT")), "ABCDEFGHIJ");
}

TEST_F(Files, SequentialReadsFollowTheLastRecord) {
    std::string content;
    for (char c = 'A'; c <= 'J'; ++c) content += std::string(4, c);
    writeFile(path("X.DAT"), content);
    auto f = openWithFields(1, "X.DAT", 4, {4});
    conlib::getRecord(1);  // after opening: record 1
    EXPECT_EQ(conlib::fieldText(f[0]), "AAAA");
    EXPECT_EQ(conlib::lastRecordNumber(1), 1);
    conlib::getRecord(1, 7);
    EXPECT_EQ(conlib::lastRecordNumber(1), 7);
    conlib::getRecord(1);
    EXPECT_EQ(conlib::fieldText(f[0]), "HHHH");
    EXPECT_EQ(conlib::lastRecordNumber(1), 8);
    conlib::putRecord(1, 2);  // a write moves the position too
    conlib::getRecord(1);
    EXPECT_EQ(conlib::fieldText(f[0]), "CCCC");
    EXPECT_EQ(conlib::lastRecordNumber(1), 3);
}

TEST_F(Files, RecordNumbersAndTheirErrors) {
    std::string content;
    for (char c = 'A'; c <= 'E'; ++c) content += std::string(512, c);
    writeFile(path("X.DAT"), content);
    auto f = openWithFields(1, "X.DAT", 512, {1});
    struct Case {
        float number;
        int error;
        char first;  // first byte read when no error
    };
    const Case cases[] = {
        {3.9f, 0, 'C'},   {1.0f, 0, 'A'}, {5.0f, 0, 'E'},      {6.0f, 0, '\0'},   {0.0f, 63, 0},
        {0.5f, 63, 0},    {-0.5f, 5, 0},  {-1.0f, 5, 0},       {-32768.0f, 5, 0}, {-40000.0f, 6, 0},
        {32768.0f, 6, 0}, {1e9f, 6, 0},   {16384.0f, 0, '\0'},  // starts 512 bytes before 8 MiB
        {16385.0f, 5, 0},                                       // starts at 8 MiB
        {32767.0f, 5, 0},
    };
    for (const Case& c : cases) {
        conlib::setField(f[0], "*");
        const int before = conlib::lastRecordNumber(1);
        EXPECT_EQ(testing_support::errorFrom([&] { conlib::getRecord(1, c.number); }), c.error) << c.number;
        if (c.error == 0) {
            EXPECT_EQ(conlib::fieldText(f[0]), std::string(1, c.first)) << c.number;
        } else {
            // The file stays open and its buffer keeps its content.
            EXPECT_EQ(conlib::fieldText(f[0]), "*") << c.number;
            EXPECT_EQ(conlib::lastRecordNumber(1), before) << c.number;
            EXPECT_EQ(testing_support::errorFrom([&] { conlib::putRecord(1, c.number); }), c.error)
                << c.number;
        }
    }
    EXPECT_EQ(readFile(path("X.DAT")), content);
}

TEST_F(Files, FileNumbersAndModes) {
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(0, "X.DAT", 128); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(128, "X.DAT", 128); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(-1, "X.DAT", 128); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(127, "X.DAT", 128); }), 0);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(127, "Y.DAT", 128); }), 55);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(127, "Y.DAT"); }), 55);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(1, "Y.DAT", -1); }), 5);
    // Not open: 52; open in another mode: 54.
    EXPECT_EQ(testing_support::errorFrom([] { conlib::getRecord(2, 1); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::getRecord(2); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::putRecord(2, 1); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::lastRecordNumber(2); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::readItems(2, {}); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::writeItems(2, {}); }), 52);
    writeFile(path("IN.TXT"), "1\r\n");
    conlib::openTextInput(2, "IN.TXT");
    conlib::openTextOutput(3, "OUT.TXT");
    EXPECT_EQ(testing_support::errorFrom([] { conlib::getRecord(2, 1); }), 54);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::putRecord(3, 1); }), 54);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::defineFields(2, {1}); }), 54);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::writeItems(2, {1.0f}); }), 54);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::writeItems(127, {1.0f}); }), 54);
    float v = 0;
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::readItems(3, {&v}); }), 54);
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::readItems(127, {&v}); }), 54);
}

TEST_F(Files, AFileOpenForOutputIsOpenOnce) {
    conlib::openTextOutput(1, "BUSI.DAT");
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(2, "A:busi.dat", 128); }), 55);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(2, "BUSI.DAT"); }), 55);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextInput(2, "busi.dat"); }), 55);
    // Another drive letter for the same directory is the same file.
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(2, "C:BUSI.DAT"); }), 55);
    conlib::closeFile(1);
    // And a file open as a record file cannot be replaced while it is open.
    conlib::openRecordFile(1, "RECIP.DAT", 149);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(2, "RECIP.DAT"); }), 55);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(2, "RECIP.DAT", 149); }), 0);
}

TEST_F(Files, ReadOnlyRecordFileReadsButRefusesWrites) {
    writeFile(path("LEDGER.DAT"), "ABCDEFGH");
    fs::permissions(path("LEDGER.DAT"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Unprivileged guard(dir.path);
    if (guard.failed()) GTEST_SKIP() << "cannot drop privileges";
    auto f = openWithFields(1, "LEDGER.DAT", 4, {4});
    conlib::getRecord(1, 2);
    EXPECT_EQ(conlib::fieldText(f[0]), "EFGH");
    conlib::setField(f[0], "WXYZ");
    EXPECT_EQ(testing_support::errorFrom([] { conlib::putRecord(1, 1); }), 57);
    // Still open, buffer kept, file untouched.
    EXPECT_EQ(conlib::fieldText(f[0]), "WXYZ");
    EXPECT_EQ(conlib::lastRecordNumber(1), 2);
    conlib::getRecord(1, 1);
    EXPECT_EQ(conlib::fieldText(f[0]), "ABCD");
    EXPECT_EQ(readFile(path("LEDGER.DAT")), "ABCDEFGH");
    // A read-only file is not replaced by text output either.
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(2, "LEDGER.DAT"); }), 55);
    conlib::closeFile(1);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(2, "LEDGER.DAT"); }), 57);
    EXPECT_EQ(readFile(path("LEDGER.DAT")), "ABCDEFGH");
}

TEST_F(Files, DirectoryThatRefusesNewFiles) {
    writeFile(path("OLD.DAT"), "OLD");
    Unprivileged guard(dir.path);
    if (guard.failed()) GTEST_SKIP() << "cannot drop privileges";
    const fs::path locked = dir.path / "locked";
    fs::create_directory(locked);
    conlib::Settings s = settings;
    s.driveDirs[1] = locked.string();
    restartWith(s);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(1, "B:NEW.DAT", 128); }), 57);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextOutput(1, "B:NEW.DAT"); }), 57);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::listFiles("B:*.*"); }), 53);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(entries(locked).empty());
}

TEST_F(Files, DiskFullWriteIsDeviceIoError) {
    std::error_code ec;
    fs::create_symlink("/dev/full", path("FULL.DAT"), ec);
    if (ec) GTEST_SKIP() << "no /dev/full";
    auto f = openWithFields(1, "FULL.DAT", 4, {4});
    conlib::setField(f[0], "DATA");
    EXPECT_EQ(testing_support::errorFrom([] { conlib::putRecord(1, 1); }), 57);
    EXPECT_EQ(conlib::fieldText(f[0]), "DATA");
}

TEST_F(Files, ClosingNumbers) {
    EXPECT_EQ(testing_support::errorFrom([] { conlib::closeFile(5); }), 0);  // nothing open there: harmless
    EXPECT_EQ(testing_support::errorFrom([] { conlib::closeFile(0); }), 52);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::closeFile(128); }), 52);
    conlib::openRecordFile(1, "A.DAT", 128);
    writeFile(path("B.TXT"), "");
    conlib::openTextInput(2, "B.TXT");
    conlib::openTextOutput(4, "C.TXT");
    conlib::openDeviceChannel(3, "SCRN:");
    conlib::closeFile(3);
    EXPECT_TRUE(conlib::detail::fileEntry(3).free());
    conlib::closeFile(1);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::getRecord(1, 1); }), 52);
    conlib::closeAllFiles();
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(conlib::detail::fileEntry(n).free()) << n;
    EXPECT_EQ(readFile(path("C.TXT")), "\x1a");
    // Free numbers open again.
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(2, "A.DAT", 128); }), 0);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openRecordFile(3, "A.DAT", 128); }), 0);
}

// ---- text files ----

TEST_F(Files, WrittenLinesAreExact) {
    struct Case {
        conlib::Values values;
        std::string line;
    };
    const Case cases[] = {
        {{std::string("A,B"), 2.0f}, "\"A,B\",2"},
        {{std::string("ACME CO"), std::string("12 MAIN ST"), 1500.0f}, "\"ACME CO\",\"12 MAIN ST\",1500"},
        {{5.0f, -2.5f, 0.25f, 0.0f, -0.25f}, "5,-2.5,.25,0,-.25"},
        {{std::string("")}, "\"\""},
        {{std::string("SAY \"HI\"")}, "\"SAY \"HI\"\""},
        {{12345678.0f}, "1.234568E+07"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        conlib::openTextOutput(1, "BUSI.DAT");
        conlib::writeItems(1, c.values);
        conlib::closeFile(1);
        EXPECT_EQ(readFile(path("BUSI.DAT")), c.line + "\r\n\x1a");
    }
}

TEST_F(Files, BusinessDataLineOfEmptyItems) {
    conlib::Values values;
    for (int i = 0; i < 11; ++i) values.emplace_back(std::string());
    for (int i = 0; i < 9; ++i) values.emplace_back(0.0f);
    conlib::openTextOutput(1, "BUSI.DAT");
    conlib::writeItems(1, values);
    conlib::writeItems(1, {std::string("2ND")});
    conlib::closeFile(1);
    EXPECT_EQ(readFile(path("BUSI.DAT")),
              "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0,0,0,0,0,0,0,0,0\r\n"
              "\"2ND\"\r\n\x1a");
    // And back.
    std::vector<std::string> texts(11, "x");
    std::vector<float> nums(9, 7.0f);
    conlib::Targets targets;
    for (auto& t : texts) targets.emplace_back(&t);
    for (auto& n : nums) targets.emplace_back(&n);
    conlib::openTextInput(1, "BUSI.DAT");
    conlib::readItems(1, targets);
    for (auto& t : texts) EXPECT_EQ(t, "");
    for (float n : nums) EXPECT_EQ(n, 0.0f);
    std::string second;
    conlib::readItems(1, {&second});
    EXPECT_EQ(second, "2ND");
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::readItems(1, {&second}); }), 62);
    EXPECT_EQ(second, "2ND");
}

TEST_F(Files, OldFileIsReplacedOnlyWhenTheNewOneIsClosed) {
    writeFile(path("BUSI.DAT"), "OLD");
    conlib::openTextOutput(1, "busi.dat");
    conlib::writeItems(1, {std::string("NEW")});
    EXPECT_EQ(readFile(path("BUSI.DAT")), "OLD");
    conlib::closeFile(1);
    EXPECT_EQ(readFile(path("BUSI.DAT")), "\"NEW\"\r\n\x1a");
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"BUSI.DAT"}));
}

TEST_F(Files, ANameThatIsALinkUpdatesTheFileItLeadsTo) {
    // A shared copy kept in another directory, reached by a link in the drive's directory.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link (from dir) -> its text
        std::string target;                                      // the file, from dir
        bool targetThere;
    };
    const Case cases[] = {
        {"absolute", {{"BUSI.DAT", "@shared/COPY.DAT"}}, "shared/COPY.DAT", true},
        {"relative", {{"BUSI.DAT", "shared/COPY.DAT"}}, "shared/COPY.DAT", true},
        {"up and over", {{"BUSI.DAT", "shared/../shared/sub/../COPY.DAT"}}, "shared/COPY.DAT", true},
        {"link to a link",
         {{"BUSI.DAT", "shared/LINK.DAT"}, {"shared/LINK.DAT", "COPY.DAT"}},
         "shared/COPY.DAT",
         true},
        {"a copy not made yet", {{"BUSI.DAT", "shared/COPY.DAT"}}, "shared/COPY.DAT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path / "shared");
        fs::remove(path("BUSI.DAT"));
        fs::create_directories(dir.path / "shared" / "sub");
        for (const auto& [link, text] : c.links) {
            const std::string to = text.front() == '@' ? (dir.path / text.substr(1)).string() : text;
            fs::create_symlink(to, dir.path / link);
        }
        if (c.targetThere) {
            writeFile(path(c.target), "OLD");
            fs::permissions(path(c.target), fs::perms::owner_read | fs::perms::owner_write);
        }
        conlib::openTextOutput(1, "BUSI.DAT");
        conlib::writeItems(1, {std::string("NEW")});
        EXPECT_EQ(readFile(path(c.target)), c.targetThere ? "OLD" : "");
        conlib::closeFile(1);
        EXPECT_EQ(readFile(path(c.target)), "\"NEW\"\r\n\x1a");
        for (const auto& [link, text] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir.path / link)) << link;
            const std::string to = text.front() == '@' ? (dir.path / text.substr(1)).string() : text;
            EXPECT_EQ(fs::read_symlink(dir.path / link).string(), to) << link;
        }
        if (c.targetThere) {
            EXPECT_EQ(fs::status(path(c.target)).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write);
        }
        // Nothing is left beside the link or the copy.
        EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"BUSI.DAT", "shared"}));
        std::vector<std::string> shared{"COPY.DAT", "sub"};
        if (c.links.size() > 1) shared.insert(shared.begin() + 1, "LINK.DAT");
        EXPECT_EQ(entries(dir.path / "shared"), shared);
    }
}

TEST_F(Files, EndingTheRunClosesOutputFiles) {
    conlib::openTextOutput(1, "BUSI.DAT");
    conlib::writeItems(1, {1.0f});
    conlib::stopRuntime();
    EXPECT_EQ(readFile(path("BUSI.DAT")), "1\r\n\x1a");
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"BUSI.DAT"}));
    SetUp();  // TearDown stops the runtime again
}

TEST_F(Files, ExitWithoutClosingKeepsTheOldFile) {
    GTEST_FLAG_SET(death_test_style, "fast");
    writeFile(path("BUSI.DAT"), "OLD");
    EXPECT_EXIT(
        {
            conlib::openTextOutput(1, "BUSI.DAT");
            conlib::writeItems(1, {std::string("HALF")});
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(readFile(path("BUSI.DAT")), "OLD");
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"BUSI.DAT"}));
}

// ---- two programs on one set of files ----

// Another program on the same files: a child process, forked before this one opens anything,
// that opens and closes files through the library when told to and answers with the error
// number each step gave. It reads its orders from a pipe, so every step is in a known order.
class OtherProgram {
public:
    OtherProgram() {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            serve(toChild[0], toParent[1]);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        orders_ = toChild[1];
        answers_ = toParent[0];
    }
    ~OtherProgram() {
        ::close(orders_);  // the child's end of its orders: it closes its files and leaves
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(answers_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // "record 1 RECIP.DAT", "input 2 BUSI.DAT", "output 3 BUSI.DAT", "close 1": the error number.
    int order(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(orders_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
        int answer = -1;
        if (::read(answers_, &answer, sizeof answer) != static_cast<ssize_t>(sizeof answer)) return -1;
        return answer;
    }

private:
    [[noreturn]] static void serve(int in, int out) {
        std::string line;
        char c = 0;
        while (::read(in, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::string what = line.substr(0, line.find(' '));
            const std::string rest = line.substr(what.size() + 1);
            const int number = std::stoi(rest);
            const std::string name = rest.substr(rest.find(' ') + 1);
            const int answer = what == "reader" ? conlib::openRecordFileForReading(number, name, 16)
                                                : testing_support::errorFrom([&] {
                                                      if (what == "record")
                                                          conlib::openRecordFile(number, name, 16);
                                                      if (what == "input")
                                                          conlib::openTextInput(number, name);
                                                      if (what == "output")
                                                          conlib::openTextOutput(number, name);
                                                      if (what == "close") conlib::closeFile(number);
                                                  });
            (void)!::write(out, &answer, sizeof answer);
            line.clear();
        }
        conlib::closeAllFiles();
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int orders_ = -1, answers_ = -1;
};

// Opens a file the way a kind of opening does, on number n; the error number.
int openAs(const std::string& kind, int n, const std::string& name) {
    if (kind == "reader") return conlib::openRecordFileForReading(n, name, 16);
    return testing_support::errorFrom([&] {
        if (kind == "record") conlib::openRecordFile(n, name, 16);
        if (kind == "input") conlib::openTextInput(n, name);
        if (kind == "output") conlib::openTextOutput(n, name);
    });
}

TEST_F(Files, AFileThatAnotherProgramHasOpenIsAlreadyOpen) {
    struct Case {
        const char* held;   // how the other program has the file open
        const char* tried;  // how this one tries to open it
        int expected;
    };
    const Case cases[] = {
        {"record", "record", 55},
        {"record", "input", 55},
        {"record", "output", 55},
        {"input", "record", 55},
        {"input", "input", 0},
        {"input", "output", 55},
        {"output", "record", 55},
        {"output", "input", 55},
        {"output", "output", 55},
        // A record file opened for reading only shares the file with readers alone.
        {"reader", "record", 55},
        {"reader", "input", 0},
        {"reader", "output", 55},
        {"reader", "reader", 0},
        {"record", "reader", 55},
        {"input", "reader", 0},
        {"output", "reader", 55},
    };
    const std::string content = "\"OLD\"\r\n\x1a";
    for (const auto& [held, tried, expected] : cases) {
        const std::string what = std::string(held) + " then " + tried;
        writeFile(path("DATA.DAT"), content);
        OtherProgram other;
        ASSERT_EQ(other.order(std::string(held) + " 1 DATA.DAT"), 0) << what;
        // Another drive letter and another spelling reach the same file.
        EXPECT_EQ(openAs(tried, 2, "C:data.dat"), expected) << what;
        EXPECT_EQ(readFile(path("DATA.DAT")), content) << what;
        if (expected != 0) {
            EXPECT_TRUE(conlib::detail::fileEntry(2).free()) << what;
            // Nothing of the refused opening is left in the directory.
            for (const std::string& name : entries(dir.path))
                EXPECT_EQ(name.find("." + std::to_string(::getpid()) + "."), std::string::npos) << name;
        }
        conlib::closeFile(2);
        // The lock goes with the other program's close, while that program still runs.
        ASSERT_EQ(other.order("close 1"), 0) << what;
        EXPECT_EQ(openAs(tried, 2, "DATA.DAT"), 0) << what;
        conlib::closeFile(2);
        fs::remove(path("DATA.DAT"));
    }
}

TEST_F(Files, AFileOpenedForReadingIsNeverCreatedNorWritten) {
    // Not there: 53, and nothing is made.
    EXPECT_EQ(conlib::openRecordFileForReading(1, "BOOK", 16), conlib::err::FileNotFound);
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{});
    EXPECT_TRUE(conlib::detail::fileEntry(1).free());
    const std::string bytes = "RECORD ONE      RECORD TWO      ";
    writeFile(path("BOOK"), bytes);
    ASSERT_EQ(conlib::openRecordFileForReading(1, "book", 16), 0);
    auto f = conlib::defineFields(1, {6, 10});
    conlib::getRecord(1, 2);
    EXPECT_EQ(conlib::fieldText(f[0]), "RECORD");
    // A write is refused with 54, beyond the end too, and the file stays as it was.
    conlib::setField(f[0], "CHANGE");
    for (float record : {1.0f, 3.0f})
        EXPECT_EQ(testing_support::errorFrom([&] { conlib::putRecord(1, record); }),
                  conlib::err::BadFileMode);
    conlib::closeFile(1);
    EXPECT_EQ(readFile(path("BOOK")), bytes);
    // A file without the right to write it is read as well; one without the right to read it
    // is the error of the system's refusal.
    ::chmod(path("BOOK").c_str(), 0444);
    EXPECT_EQ(conlib::openRecordFileForReading(1, "BOOK", 16), 0);
    conlib::closeFile(1);
    ::chmod(path("BOOK").c_str(), 0200);
    {
        Unprivileged user(dir.path);
        ASSERT_FALSE(user.failed());
        EXPECT_EQ(conlib::openRecordFileForReading(1, "BOOK", 16), conlib::err::DeviceIoError);
    }
    EXPECT_EQ(conlib::hostPathOf("a:book"), path("BOOK"));
    EXPECT_EQ(conlib::hostPathOf("a:new.dat"), path("NEW.DAT"));
    EXPECT_EQ(conlib::hostPathOf("a:x/y"), "");
}

TEST_F(Files, TheStartOfAFileIsReadWithoutMakingOrChangingIt) {
    writeFile(path("BOOK"), "0123456789");
    const conlib::FileStart whole = conlib::readFileStart("a:book", 128);
    EXPECT_TRUE(whole.plainFile);
    EXPECT_EQ(whole.length, 10u);
    EXPECT_EQ(whole.bytes, "0123456789");
    const conlib::FileStart part = conlib::readFileStart("BOOK", 4);
    EXPECT_EQ(part.length, 10u);
    EXPECT_EQ(part.bytes, "0123");
    writeFile(path("EMPTY"), "");
    EXPECT_TRUE(conlib::readFileStart("EMPTY", 128).plainFile);
    EXPECT_EQ(conlib::readFileStart("EMPTY", 128).length, 0u);
    // Not a plain file: a missing name (never made), a directory, a FIFO (no waiting for a
    // writer), a refused name, a file that cannot be read.
    fs::create_directory(path("SUB"));
    ASSERT_EQ(::mkfifo(path("PIPE").c_str(), 0600), 0);
    for (const char* name : {"NEW", "SUB", "PIPE", "A/B"})
        EXPECT_FALSE(conlib::readFileStart(name, 128).plainFile) << name;
    EXPECT_FALSE(fs::exists(path("NEW")));
    ::chmod(path("BOOK").c_str(), 0200);
    {
        Unprivileged user(dir.path);
        ASSERT_FALSE(user.failed());
        EXPECT_FALSE(conlib::readFileStart("BOOK", 128).plainFile);
    }
    ::chmod(path("BOOK").c_str(), 0600);
    EXPECT_EQ(readFile(path("BOOK")), "0123456789");
}

TEST_F(Files, AFileOfAProgramThatEndedIsFreeAgain) {
    {
        OtherProgram other;
        ASSERT_EQ(other.order("record 1 RECIP.DAT"), 0);
        EXPECT_EQ(openAs("record", 1, "RECIP.DAT"), 55);
    }  // the other program ends without closing anything itself
    EXPECT_EQ(openAs("record", 1, "RECIP.DAT"), 0);
}

TEST_F(Files, OneProgramMayOpenItsFileTwiceAndKeepsItUntilTheLastClose) {
    OtherProgram other;
    // As ever within one program: a record file on two numbers, read as text besides.
    EXPECT_EQ(openAs("record", 1, "RECIP.DAT"), 0);
    EXPECT_EQ(openAs("record", 2, "A:recip.dat"), 0);
    EXPECT_EQ(openAs("input", 3, "RECIP.DAT"), 0);
    EXPECT_EQ(openAs("output", 4, "RECIP.DAT"), 55);
    EXPECT_EQ(other.order("input 1 RECIP.DAT"), 55);
    conlib::closeFile(1);  // the opening that took the lock
    EXPECT_EQ(other.order("input 1 RECIP.DAT"), 55);
    conlib::closeFile(3);
    EXPECT_EQ(other.order("record 1 RECIP.DAT"), 55);
    conlib::closeFile(2);
    EXPECT_EQ(other.order("record 1 RECIP.DAT"), 0);
    // Now the other program has it, whichever way this one comes.
    EXPECT_EQ(openAs("input", 1, "RECIP.DAT"), 55);
    EXPECT_EQ(other.order("close 1"), 0);
    EXPECT_EQ(openAs("input", 1, "RECIP.DAT"), 0);
}

TEST_F(Files, AFileThatIsReadMayBeOpenedForWritingOnlyWhenNoOtherProgramReadsIt) {
    writeFile(path("BUSI.DAT"), "1\r\n");
    OtherProgram other;
    EXPECT_EQ(openAs("input", 1, "BUSI.DAT"), 0);
    EXPECT_EQ(other.order("input 1 BUSI.DAT"), 0);  // two readers share the file
    EXPECT_EQ(openAs("record", 2, "BUSI.DAT"), 55);
    EXPECT_EQ(other.order("close 1"), 0);
    EXPECT_EQ(openAs("record", 2, "BUSI.DAT"), 0);
    // Read and written here, the file is this program's alone.
    EXPECT_EQ(other.order("input 1 BUSI.DAT"), 55);
}

// ---- writes refused part way ----

// Runs body in a child process whose files may not grow past limit bytes (the file-size limit
// stands for a disk that fills up: the write that crosses it is cut short, the next refused);
// the child's exit code is body's result. The child starts with the kernel's signal for such a
// write in force and the runtime started afresh, as a program starts.
int withFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const conlib::Backend keys = conlib::backend();
        const conlib::Settings settings = conlib::settings();
        conlib::startRuntime(keys, settings);
        rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(Files, ARecordThatDoesNotFitOnTheDiskLeavesNoHalfRecord) {
    const std::string one(128, 'A'), two(128, 'B');
    const int err = withFileSizeLimit(2 * 128 + 64, [&] {
        auto f = openWithFields(1, "HOME", 128, {128});
        conlib::setField(f[0], one);
        conlib::putRecord(1, 1);
        conlib::setField(f[0], two);
        conlib::putRecord(1, 2);
        conlib::setField(f[0], std::string(128, 'C'));
        const int third = testing_support::errorFrom([] { conlib::putRecord(1, 3); });
        // The buffer is kept, and a record inside the file can still be written.
        if (conlib::fieldText(f[0]) != std::string(128, 'C')) return 90;
        conlib::setField(f[0], two);
        if (testing_support::errorFrom([] { conlib::putRecord(1, 2); }) != 0) return 91;
        return third;
    });
    EXPECT_EQ(err, 57);
    EXPECT_EQ(readFile(path("HOME")), one + two);
}

TEST_F(Files, ATextFileThatDoesNotFitOnTheDiskKeepsTheOldOne) {
    writeFile(path("BUSI.DAT"), "\"OLD\"\r\n\x1a");
    const int err = withFileSizeLimit(100, [] {
        conlib::openTextOutput(1, "BUSI.DAT");
        const int write = testing_support::errorFrom([] { conlib::writeItems(1, {std::string(150, 'N')}); });
        const int close = testing_support::errorFrom([] { conlib::closeFile(1); });
        conlib::closeAllFiles();
        return write * 100 + close == 5757 ? 57 : write * 100 + close;
    });
    EXPECT_EQ(err, 57);
    EXPECT_EQ(readFile(path("BUSI.DAT")), "\"OLD\"\r\n\x1a");
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"BUSI.DAT"}));
}

TEST_F(Files, MissingTextInputIsFileNotFound) {
    EXPECT_EQ(testing_support::errorFrom([] { conlib::openTextInput(1, "BUSI.DAT"); }), 53);
    EXPECT_FALSE(fs::exists(path("BUSI.DAT")));
    EXPECT_TRUE(conlib::detail::fileEntry(1).free());
}

TEST_F(Files, ReadingItems) {
    using T = std::vector<char>;  // 's' text target, 'n' number target
    struct Case {
        std::string content;
        T kinds;
        std::vector<std::string> texts;
        std::vector<float> numbers;
        int error;
    };
    const Case cases[] = {
        {"\"A,B\",2\r\n\x1a", {'s', 'n'}, {"A,B"}, {2.0f}, 0},
        {"  ACME CO  ,  12  \r\n", {'s', 'n'}, {"ACME CO"}, {12.0f}, 0},
        {"X\r\nY\r\n", {'s', 's'}, {"X", "Y"}, {}, 0},
        {"X\nY", {'s', 's'}, {"X", "Y"}, {}, 0},
        {"\"\",5", {'s', 'n'}, {""}, {5.0f}, 0},
        {"12 34", {'n', 'n'}, {}, {12.0f, 34.0f}, 0},
        {"-2.5,.25,1E3,&H10", {'n', 'n', 'n', 'n'}, {}, {-2.5f, 0.25f, 1000.0f, 16.0f}, 0},
        {"1,,3", {'n', 'n', 'n'}, {}, {1.0f, 0.0f, 3.0f}, 0},
        {"\"Q\"  junk,R", {'s', 's'}, {"Q", "R"}, {}, 0},
        {"\"OPEN", {'s'}, {"OPEN"}, {}, 0},
        {"A B C,D", {'s', 's'}, {"A B C", "D"}, {}, 0},
        {std::string("\xB0\x00\xFF", 3), {'s'}, {std::string("\xB0\x00\xFF", 3)}, {}, 0},
        {"1,2\x1a"
         "3",
         {'n', 'n', 'n'},
         {},
         {},
         62},
        {"A", {'s', 's'}, {}, {}, 62},
        {"", {'s'}, {}, {}, 62},
        {"\r\n  \r\n", {'n'}, {}, {}, 62},
        {"\x1a"
         "A",
         {'s'},
         {},
         {},
         62},
        {"ABC", {'n'}, {}, {}, 13},
        {"1E40", {'n'}, {}, {}, 6},
    };
    for (const Case& c : cases) {
        writeFile(path("IN.TXT"), c.content);
        conlib::openTextInput(1, "IN.TXT");
        std::vector<std::string> texts(c.kinds.size(), "old");
        std::vector<float> numbers(c.kinds.size(), -99.0f);
        conlib::Targets targets;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            if (c.kinds[i] == 's')
                targets.emplace_back(&texts[i]);
            else
                targets.emplace_back(&numbers[i]);
        }
        EXPECT_EQ(testing_support::errorFrom([&] { conlib::readItems(1, targets); }), c.error) << c.content;
        std::vector<std::string> gotTexts;
        std::vector<float> gotNumbers;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            if (c.kinds[i] == 's')
                gotTexts.push_back(texts[i]);
            else
                gotNumbers.push_back(numbers[i]);
        }
        if (c.error == 0) {
            EXPECT_EQ(gotTexts, c.texts) << c.content;
            EXPECT_EQ(gotNumbers, c.numbers) << c.content;
        } else {
            // A failed read assigns nothing.
            for (const auto& t : gotTexts) EXPECT_EQ(t, "old") << c.content;
            for (float n : gotNumbers) EXPECT_EQ(n, -99.0f) << c.content;
        }
        conlib::closeFile(1);
    }
}

TEST_F(Files, ReadsContinueWhereTheLastStopped) {
    writeFile(path("IN.TXT"), "\"ONE\",1\r\n\"TWO\",2\r\n\x1a");
    conlib::openTextInput(1, "IN.TXT");
    std::string t;
    float n = 0;
    conlib::readItems(1, {&t});
    EXPECT_EQ(t, "ONE");
    conlib::readItems(1, {&n, &t});
    EXPECT_EQ(n, 1.0f);
    EXPECT_EQ(t, "TWO");
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::readItems(1, {&n, &t}); }), 62);
    conlib::readItems(1, {&n});  // the failed read took nothing
    EXPECT_EQ(n, 2.0f);
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::readItems(1, {&n}); }), 62);
}

TEST_F(Files, TextRoundTrip) {
    conlib::openTextOutput(2, "B:BUSI.DAT");
    conlib::writeItems(2, {std::string("A,B"), 2.0f, std::string("  LEAD"), -0.5f});
    conlib::closeFile(2);
    conlib::openTextInput(2, "B:BUSI.DAT");
    std::string a, b;
    float x = 0, y = 0;
    conlib::readItems(2, {&a, &x, &b, &y});
    EXPECT_EQ(a, "A,B");
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(b, "  LEAD");  // quoted: blanks kept
    EXPECT_EQ(y, -0.5f);
}

// ---- listings ----

class Listing : public Files {
protected:
    void files(std::initializer_list<const char*> names) {
        for (const char* n : names) writeFile(path(n), "x");
    }
    std::string row(int r) { return conlib::screen().rowBytes(r); }
    // The 12-character forms laid out from column 1, separated by one blank.
    static std::string line(std::initializer_list<const char*> cells) {
        std::string out;
        for (const char* c : cells) {
            if (!out.empty()) out += ' ';
            out += c;
        }
        out.resize(80, ' ');
        return out;
    }
};

TEST_F(Listing, OnlyFilesWithoutExtension) {
    files({"CKBOOK", "PAYEE.DAT"});
    conlib::listFiles("A:*.");
    EXPECT_EQ(conlib::screen().rowText(1), "CKBOOK");
    EXPECT_EQ(row(1), line({"CKBOOK      "}));
    EXPECT_EQ(row(2), line({}));
    EXPECT_EQ(conlib::screen().row, 2);
    EXPECT_EQ(conlib::screen().col, 1);
}

TEST_F(Listing, SixNamesARowSortedInCapitals) {
    files({"b.dat", "A.DAT", "LEDGER.DAT", "PAYEE.DAT", "x", "CHECKS", "ZZ.Z", "MONEY.ABC", "C1"});
    conlib::listFiles("*.*");
    EXPECT_EQ(row(1), line({"A       .DAT", "B       .DAT", "C1          ", "CHECKS      ", "LEDGER  .DAT",
                            "MONEY   .ABC"}));
    EXPECT_EQ(row(2), line({"PAYEE   .DAT", "X           ", "ZZ      .Z  "}));
    EXPECT_EQ(row(3), line({}));
    EXPECT_EQ(conlib::screen().row, 3);
    EXPECT_EQ(conlib::screen().col, 1);
}

TEST_F(Listing, ExactlySixNamesEndTheRowOnce) {
    files({"A1", "A2", "A3", "A4", "A5"});
    conlib::listFiles("A?");
    EXPECT_EQ(row(1), line({"A1          ", "A2          ", "A3          ", "A4          ", "A5          "}));
    files({"A6"});
    conlib::listFiles("A*");
    EXPECT_EQ(row(2), line({"A1          ", "A2          ", "A3          ", "A4          ", "A5          ",
                            "A6          "}));
    EXPECT_EQ(row(3), line({}));  // no empty row after a full one
    EXPECT_EQ(conlib::screen().row, 3);
    EXPECT_EQ(conlib::screen().col, 1);
}

TEST_F(Listing, Patterns) {
    files({"CKBOOK", "CKBOOK.BAK", "PAYEE.DAT", "LEDGER.DAT", "LEDGER2.DAT", "P.DAT", "PA.DAT"});
    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"A:*. ", {"CKBOOK      "}},
        {":*.", {"CKBOOK      "}},
        {"*", {"CKBOOK      "}},
        {"*.DAT", {"LEDGER  .DAT", "LEDGER2 .DAT", "P       .DAT", "PA      .DAT", "PAYEE   .DAT"}},
        {"ledger?.dat", {"LEDGER  .DAT", "LEDGER2 .DAT"}},
        {"P?.DAT", {"P       .DAT", "PA      .DAT"}},
        {"CKBOOK.*", {"CKBOOK      ", "CKBOOK  .BAK"}},
        {"C*.B*", {"CKBOOK  .BAK"}},
        {"*.???",
         {"CKBOOK      ", "CKBOOK  .BAK", "LEDGER  .DAT", "LEDGER2 .DAT", "P       .DAT", "PA      .DAT",
          "PAYEE   .DAT"}},
        {"",
         {"CKBOOK      ", "CKBOOK  .BAK", "LEDGER  .DAT", "LEDGER2 .DAT", "P       .DAT", "PA      .DAT",
          "PAYEE   .DAT"}},
        {"PAYEE.DAT", {"PAYEE   .DAT"}},
    };
    int r = 1;
    for (const Case& c : cases) {
        conlib::clearScreen();
        conlib::listFiles(c.pattern);
        std::vector<std::string> shown;
        for (r = 1; r <= 3; ++r) {
            const std::string bytes = row(r);
            for (int col = 0; col + 12 <= 80; col += 13) {
                const std::string cell = bytes.substr(static_cast<std::size_t>(col), 12);
                if (cell != std::string(12, ' ')) shown.push_back(cell);
            }
        }
        EXPECT_EQ(shown, c.names) << c.pattern;
    }
}

TEST_F(Listing, OnlyRegularFilesWithDosNames) {
    files({"GOOD.DAT", "toolongname.dat", "A.DATA", ".hidden", "two.dots.x", "with blank"});
    fs::create_directory(path("SUBDIR"));
    conlib::listFiles("*.*");
    EXPECT_EQ(row(1), line({"GOOD    .DAT"}));
    EXPECT_EQ(row(2), line({}));
}

TEST_F(Listing, NothingMatchingIsFileNotFound) {
    files({"PAYEE.DAT"});
    EXPECT_EQ(testing_support::errorFrom([] { conlib::listFiles("A:*."); }), 53);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::listFiles("Q*.*"); }), 53);
    EXPECT_EQ(row(1), line({}));
    EXPECT_EQ(testing_support::errorFrom([] { conlib::listFiles("A:SUB/*.*"); }), 64);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::listFiles("E:*.*"); }), 64);
}

TEST_F(Listing, StartsAtTheCursor) {
    files({"ONE", "TWO"});
    conlib::placeCursor(18, 1, 0);
    conlib::printText("AB", conlib::Sep::RunOn);
    conlib::listFiles("*.");
    EXPECT_EQ(row(18), line({"ABONE         ", "TWO"}));  // "AB", a name, one blank, a name
    EXPECT_EQ(conlib::screen().row, 19);
    EXPECT_EQ(conlib::screen().col, 1);
}

TEST_F(Listing, ANameThatFillsTheRowToItsEnd) {
    files({"ONE", "TWO"});
    conlib::placeCursor(5, 69, 0);
    conlib::listFiles("*.");
    EXPECT_EQ(row(5).substr(68), "ONE         ");
    EXPECT_EQ(row(6), line({"TWO         "}));  // no blank before it
    EXPECT_EQ(conlib::screen().row, 7);
    EXPECT_EQ(conlib::screen().col, 1);
}

TEST_F(Listing, MatchingFilesGivesTheNamesAsListedSorted) {
    files({"PAYEE.DAT", "home", "CKBOOK", "A.B"});
    EXPECT_EQ(conlib::matchingFiles("A:*."), (std::vector<std::string>{"CKBOOK      ", "HOME        "}));
    EXPECT_EQ(conlib::matchingFiles("*.*"),
              (std::vector<std::string>{"A       .B  ", "CKBOOK      ", "HOME        ", "PAYEE   .DAT"}));
    EXPECT_EQ(testing_support::errorFrom([] { conlib::matchingFiles("Q*.*"); }), 53);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::matchingFiles("A:SUB/*.*"); }), 64);
}

// Names N001, N002, ... in the listing's form.
std::vector<std::string> numberedNames(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        n = "N" + std::string(3 - n.size(), '0') + n;
        n.resize(12, ' ');
        names.push_back(n);
    }
    return names;
}

TEST_F(Listing, APageOfNamesKeepsToItsRows) {
    struct Case {
        int names, top, bottom, page;
        std::size_t first, count;
    };
    const Case cases[] = {
        {1, 18, 21, 0, 0, 1},     {6, 18, 21, 0, 0, 6},
        {7, 18, 21, 0, 0, 7},     {24, 18, 21, 0, 0, 24},  // every name fits: no row left over
        {25, 18, 21, 0, 0, 18},                            // paged: the bottom row is left to the caller
        {25, 18, 21, 1, 18, 7},   {100, 18, 21, 5, 90, 10},
        {100, 18, 21, 9, 90, 10},  // past the last page: the last
        {13, 24, 25, 0, 0, 6},     // two rows, paged
        {13, 25, 25, 2, 12, 1},    // one row: names only
        {0, 18, 21, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.names) + " names, page " + std::to_string(c.page) + " in rows " +
                     std::to_string(c.top) + "-" + std::to_string(c.bottom));
        conlib::setColor(7, 0);
        conlib::clearScreen();
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) conlib::mutableScreen().put(r, col, '#');
        conlib::setColor(15, 0);
        conlib::placeCursor(16, 72, 1);
        const std::vector<std::string> names = numberedNames(c.names);
        const conlib::ListingPage shown = conlib::showListingPage(names, c.top, c.bottom, c.page);
        EXPECT_EQ(shown.first, c.first);
        EXPECT_EQ(shown.count, c.count);
        // Six names to a row from the top row, one blank between; the rest of the rows blank.
        for (int r = c.top; r <= c.bottom; ++r) {
            std::vector<const char*> cells;
            for (std::size_t i = static_cast<std::size_t>(r - c.top) * 6; i < c.count && cells.size() < 6;
                 ++i)
                cells.push_back(names[c.first + i].c_str());
            std::string want;
            for (const char* cell : cells) want += std::string(want.empty() ? "" : " ") + cell;
            want.resize(80, ' ');
            EXPECT_EQ(row(r), want) << r;
            EXPECT_EQ(conlib::rowColours(conlib::screen(), r), "15/0*80") << r;
        }
        // Nothing else changed, and the cursor is where it was.
        for (int r = 1; r <= 25; ++r) {
            if (r >= c.top && r <= c.bottom) continue;
            EXPECT_EQ(row(r), std::string(80, '#')) << r;
        }
        EXPECT_EQ(conlib::screen().row, 16);
        EXPECT_EQ(conlib::screen().col, 72);
        EXPECT_TRUE(conlib::screen().cursorVisible);
    }
    const std::vector<std::string> one = numberedNames(1);
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::showListingPage(one, 0, 3, 0); }), 5);
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::showListingPage(one, 20, 26, 0); }), 5);
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::showListingPage(one, 21, 18, 0); }), 5);
    EXPECT_EQ(testing_support::errorFrom([&] { conlib::showListingPage(one, 18, 21, -1); }), 5);
}

TEST_F(Listing, ANameThatDoesNotFitStartsANewRow) {
    files({"ONE"});
    conlib::placeCursor(5, 72, 0);
    conlib::listFiles("*.");
    EXPECT_EQ(row(5), line({}));
    EXPECT_EQ(row(6), line({"ONE         "}));
    EXPECT_EQ(conlib::screen().row, 7);
}

}  // namespace

// ---- reading ahead ----

namespace {
// Read system calls this process has made so far (read and pread alike).
long readCalls() {
    const std::string io = readFile("/proc/self/io");
    const auto at = io.find("syscr:");
    return at == std::string::npos ? -1 : std::stol(io.substr(at + 6));
}

// Record n of a test file: its number in the first bytes, then a letter, padded to len.
std::string numbered(int n, int len) {
    std::string rec = std::to_string(n) + static_cast<char>('A' + n % 26);
    rec.resize(static_cast<std::size_t>(len), '.');
    return rec;
}
}  // namespace

TEST_F(Files, ASequentialPassReadsInBlocksNotARecordAtATime) {
    if (readCalls() < 0) GTEST_SKIP() << "no /proc/self/io";
    std::string content;
    for (int n = 1; n <= 5000; ++n) content += numbered(n, 128);
    writeFile(path("HOME"), content);
    auto f = openWithFields(1, "HOME", 128, {128});
    const long before = readCalls();
    std::string seen;
    for (int n = 1; n <= 5001; ++n) {
        conlib::getRecord(1, static_cast<float>(n));
        seen += conlib::fieldText(f[0]);
    }
    const long calls = readCalls() - before;
    EXPECT_EQ(seen, content + zeros(128));  // every record, then zeros past the end
    EXPECT_LE(calls, 20) << "640,000 bytes should take a few block reads, not 5,000";
}

// A block read ahead must never show bytes the file no longer holds, whichever opening of the
// file wrote them, and wherever the write fell: inside the block, past the end, or both.
TEST_F(Files, WrittenRecordsAreReadBackWhateverWasReadAhead) {
    std::string content;
    for (int n = 1; n <= 10; ++n) content += numbered(n, 16);
    writeFile(path("X.DAT"), content);
    auto a = openWithFields(1, "X.DAT", 16, {16});
    auto b = openWithFields(2, "X.DAT", 16, {16});  // the same file on a second number
    conlib::getRecord(1, 1);
    conlib::getRecord(2, 1);

    struct Write {
        int channel;
        int record;
    };
    const Write writes[] = {{1, 3}, {2, 4}, {1, 11}, {2, 14}, {1, 10}};
    for (const Write& w : writes) {
        conlib::setField(w.channel == 1 ? a[0] : b[0], "W" + std::to_string(w.record));
        conlib::putRecord(w.channel, static_cast<float>(w.record));
    }
    const std::string file = readFile(path("X.DAT"));
    ASSERT_EQ(file.size(), 14u * 16);
    for (int channel : {1, 2}) {
        const auto& field = channel == 1 ? a[0] : b[0];
        for (int n = 1; n <= 15; ++n) {
            conlib::getRecord(channel, static_cast<float>(n));
            const std::string want = n <= 14 ? file.substr((n - 1) * 16u, 16) : zeros(16);
            EXPECT_EQ(conlib::fieldText(field), want) << "channel " << channel << " record " << n;
        }
    }
    EXPECT_EQ(file.substr(2 * 16, 16), "W3" + std::string(14, ' '));
    EXPECT_EQ(file.substr(11 * 16, 16), zeros(16));  // the gap before record 13 stays zero
}

TEST_F(Files, ARefusedWriteLeavesTheOldRecordToBeReadAgain) {
    const std::string one(128, 'A'), two(128, 'B');
    writeFile(path("HOME"), one + two);
    const int err = withFileSizeLimit(2 * 128 + 64, [&] {
        auto f = openWithFields(1, "HOME", 128, {128});
        conlib::getRecord(1, 1);  // the whole file is now read ahead
        conlib::setField(f[0], std::string(128, 'C'));
        const int third = testing_support::errorFrom([] { conlib::putRecord(1, 3); });
        conlib::getRecord(1, 3);
        if (conlib::fieldText(f[0]) != zeros(128)) return 90;
        conlib::getRecord(1, 2);
        if (conlib::fieldText(f[0]) != two) return 91;
        return third;
    });
    EXPECT_EQ(err, 57);
    EXPECT_EQ(readFile(path("HOME")), one + two);
}
