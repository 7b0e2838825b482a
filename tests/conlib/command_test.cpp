// What the programs' command-line commands share: their arguments, the texts of the records
// as UTF-8 and CSV, amounts as plain decimals, output that appears whole, and a run with no
// terminal that reports the library's errors on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conlib/arguments.h"
#include "conlib/command_output.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/export_text.h"
#include "conlib/files.h"
#include "conlib/kept_files.h"
#include "conlib/runtime.h"
#include "conlib/values.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// ---- arguments ----

struct ArgumentCase {
    std::vector<std::string> args;
    std::string format, output;  // the values read ("" when not given)
    std::vector<std::string> operands;
    bool help;
    std::string error;
};

TEST(CommandArguments, OptionsOperandsHelpAndWhatIsWrong) {
    const std::vector<conlib::CommandOption> options{{"format", 0}, {"output", 'o'}};
    const ArgumentCase cases[] = {
        {{"HOME"}, "", "", {"HOME"}, false, ""},
        {{"--format", "csv", "-o", "x.csv", "HOME"}, "csv", "x.csv", {"HOME"}, false, ""},
        {{"--format=qif", "--output=y", "HOME"}, "qif", "y", {"HOME"}, false, ""},
        {{"HOME", "--format", "csv"}, "csv", "", {"HOME"}, false, ""},               // options after operands
        {{"--format", "csv", "--format", "qif", "A"}, "qif", "", {"A"}, false, ""},  // the last counts
        {{"-o", "-", "A"}, "", "-", {"A"}, false, ""},                               // "-" is a value
        {{"-", "A"}, "", "", {"-", "A"}, false, ""},                                 // and an operand
        {{"--", "-o", "--format"}, "", "", {"-o", "--format"}, false, ""},           // "--" ends options
        {{"--format="}, "", "", {}, false, ""},                                      // an empty value
        {{"--help", "HOME"}, "", "", {"HOME"}, true, ""},
        {{"--bogus", "--also"}, "", "", {}, false, "unknown option '--bogus'"},
        {{"-x"}, "", "", {}, false, "unknown option '-x'"},
        {{"--form", "csv"}, "", "", {"csv"}, false, "unknown option '--form'"},  // no abbreviations
        {{"HOME", "-o"}, "", "", {"HOME"}, false, "option '-o' needs a value"},
        {{"--format"}, "", "", {}, false, "option '--format' needs a value"},
    };
    for (const ArgumentCase& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += "[" + a + "]";
        SCOPED_TRACE(line);
        const conlib::CommandArguments read = conlib::readCommandArguments(c.args, options);
        EXPECT_EQ(read.value("format", ""), c.format);
        EXPECT_EQ(read.value("output", ""), c.output);
        EXPECT_EQ(read.operands, c.operands);
        EXPECT_EQ(read.help, c.help);
        EXPECT_EQ(read.error, c.error);
    }
    EXPECT_EQ(conlib::readCommandArguments({}, options).value("format", "journal"), "journal");
}

// A switch takes no value: what follows it is the next argument, and "--switch=x" is wrong.
TEST(CommandArguments, ASwitchIsYesWhenGivenAndTakesNoValue) {
    const std::vector<conlib::CommandOption> options{{"full-tin", 0, true}, {"output", 'o'}};
    conlib::CommandArguments read = conlib::readCommandArguments({"--full-tin", "HOME"}, options);
    EXPECT_EQ(read.value("full-tin", "no"), "yes");
    EXPECT_EQ(read.operands, std::vector<std::string>{"HOME"});
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(conlib::readCommandArguments({"HOME"}, options).value("full-tin", "no"), "no");
    read = conlib::readCommandArguments({"--full-tin=yes"}, options);
    EXPECT_EQ(read.error, "option '--full-tin' takes no value");
}

TEST(CommandArguments, TheProgramsUsageShowsItsCommands) {
    const conlib::ProgramInfo info{"checkbook", "Keeps checkbooks.\n", "       checkbook export NAME\n"};
    EXPECT_EQ(conlib::usageLine(info),
              "Usage: checkbook [--help | --version]\n       checkbook export NAME\n");
    EXPECT_EQ(conlib::helpText(info).rfind(conlib::usageLine(info) + "Keeps checkbooks.\n", 0), 0u);
}

// ---- texts and amounts ----

TEST(ExportText, StoredTextsAreTheirScreenCharactersInUtf8WithoutPadding) {
    const struct {
        std::string cp437, utf8;
    } cases[] = {
        {"CAF\x82   ", "CAFé"},                         // 130 is é; the padding goes
        {"  TWO  BLANKS  ", "  TWO  BLANKS"},           // only on the right
        {"\x90T\x9A \x84\xA4\x87", "ÉTÜ äñç"},          // the accented letters of code page 437
        {"\xB0\xC4\xCD\xDB \x9C\xE1\xF1", "░─═█ £ß±"},  // box pieces and signs
        {"\x0F\x01\x1A", "☼☺→"},                        // no control character comes out
        {std::string("A\0B", 3), "A B"},                // a zero byte is a blank
        {"\x7F", "⌂"},
        {"                    ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(conlib::fieldUtf8(c.cp437), c.utf8) << c.utf8;
    // Every byte has a character of its own: 256 different ones, none of them U+FFFD.
    std::vector<std::string> seen;
    for (int b = 0; b < 256; ++b) {
        const std::string one = conlib::fieldUtf8(std::string(1, static_cast<char>(b)) + "x");
        EXPECT_EQ(one.find("\xEF\xBF\xBD"), std::string::npos) << b;
        seen.push_back(one);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), 256 - 1);  // 0 and 32 are both a blank
}

TEST(ExportText, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        std::string field, written;
    } cases[] = {
        {"PLAIN TEXT", "PLAIN TEXT"},
        {"", ""},
        {"  LEADING", "  LEADING"},
        {"A,B", "\"A,B\""},
        {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
        {"\"", "\"\"\"\""},
        {"LINE\nEND", "\"LINE\nEND\""},
        {"semi;colon", "semi;colon"},
        {"é", "é"},
    };
    for (const auto& c : cases) EXPECT_EQ(conlib::csvField(c.field), c.written) << c.field;
    EXPECT_EQ(conlib::csvRow({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(ExportText, CentsArePlainDecimals) {
    const struct {
        std::int64_t cents;
        std::string text;
    } cases[] = {{0, "0.00"},   {5, "0.05"},         {-5, "-0.05"},         {-50, "-0.50"},
                 {100, "1.00"}, {123456, "1234.56"}, {-123456, "-1234.56"}, {100000000000, "1000000000.00"}};
    for (const auto& c : cases) EXPECT_EQ(conlib::centsText({c.cents}), c.text) << c.cents;
}

// ---- output ----

TEST(CommandOutput, AFileAppearsWholeKeepsItsPermissionsAndALinksTarget) {
    testing_support::TempDir dir;
    const std::string out = dir.file("out.txt");
    EXPECT_EQ(conlib::writeCommandOutput(out, "first\n"), "");
    EXPECT_EQ(readFile(out), "first\n");
    ::chmod(out.c_str(), 0600);
    EXPECT_EQ(conlib::writeCommandOutput(out, "second, shorter or not\n"), "");
    EXPECT_EQ(readFile(out), "second, shorter or not\n");
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Through a link: the file it leads to is replaced, the link stays.
    fs::create_symlink(out, dir.file("link.txt"));
    EXPECT_EQ(conlib::writeCommandOutput(dir.file("link.txt"), "third\n"), "");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(readFile(out), "third\n");
    // What cannot be written says why, and leaves the old file and nothing else.
    EXPECT_EQ(conlib::writeCommandOutput(dir.path.string(), "x"), dir.path.string() + ": Is a directory");
    EXPECT_EQ(conlib::writeCommandOutput(dir.file("none/out"), "x"),
              dir.file("none/out") + ": No such file or directory");
    ::chmod(out.c_str(), 0400);
    {
        testing_support::Unprivileged user(dir.path);
        ASSERT_FALSE(user.failed());
        EXPECT_EQ(conlib::writeCommandOutput(out, "fourth\n"), out + ": Permission denied");
    }
    EXPECT_EQ(readFile(out), "third\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.txt", "out.txt"}));
}

TEST(CommandOutput, AFifoIsWrittenToAndStaysOne) {
    // As /dev/null or a named pipe is: a file that is not a regular one is never replaced.
    testing_support::TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const testing_support::ShellRun reader = testing_support::shellRun(
        "cat " + testing_support::shellQuoted(fifo) + " > " + testing_support::shellQuoted(dir.file("read")) +
        " & " + "sleep 0.1; echo started");
    ASSERT_EQ(reader.out, "started\n");
    EXPECT_EQ(conlib::writeCommandOutput(fifo, "through the pipe\n"), "");
    EXPECT_TRUE(fs::is_fifo(fifo));
    for (int i = 0; i < 100 && readFile(dir.file("read")).empty(); ++i) ::usleep(10000);
    EXPECT_EQ(readFile(dir.file("read")), "through the pipe\n");
    EXPECT_EQ(conlib::writeCommandOutput("/dev/null", "nothing"), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(CommandOutput, TheTargetIsStandardOutputOrAFileOfThisMachine) {
    EXPECT_TRUE(conlib::isStandardOutput("-"));
    EXPECT_TRUE(conlib::isStandardOutput(""));
    EXPECT_FALSE(conlib::isStandardOutput("./-"));
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

TEST(CommandOutput, ANewFileHasNoMorePermissionThanItsSourceAndAReplacedOneKeepsItsOwnWithinThat) {
    testing_support::TempDir dir;
    const mode_t mask = ::umask(022);
    const struct {
        std::optional<mode_t> source;
        mode_t made;
    } cases[] = {
        {0600, 0600},          // a private book gives a private export
        {0644, 0644},          // a readable one a readable one
        {0640, 0640},          //
        {0755, 0644},          // never executable
        {0666, 0644},          // and less the umask
        {std::nullopt, 0644},  // nothing to go by: what the umask lets
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string out = dir.file("new" + std::to_string(++n));
        SCOPED_TRACE(out);
        EXPECT_EQ(conlib::writeCommandOutput(out, "bytes\n", c.source), "");
        EXPECT_EQ(modeOf(out), c.made);
        // Replaced, a file keeps its mode where the source allows as much, and is narrowed
        // to the source's where it does not: a private book never leaks through an old file.
        ::chmod(out.c_str(), 0604);
        EXPECT_EQ(conlib::writeCommandOutput(out, "again\n", 0644), "");
        EXPECT_EQ(modeOf(out), 0604u);
        EXPECT_EQ(conlib::writeCommandOutput(out, "private\n", 0600), "");
        EXPECT_EQ(modeOf(out), 0600u);
        EXPECT_EQ(readFile(out), "private\n");
    }
    ::umask(mask);
}

TEST(CommandOutput, ALinkToAFileNotThereYetMakesThatFileAndStaysALink) {
    testing_support::TempDir dir;
    fs::create_directory(dir.path / "real");
    fs::create_symlink("real/made.csv", dir.file("dangling"));          // relative to the link's directory
    fs::create_symlink(dir.file("dangling"), dir.file("to-dangling"));  // a link to that link
    EXPECT_EQ(conlib::writeCommandOutput(dir.file("to-dangling"), "through\n"), "");
    EXPECT_TRUE(fs::is_symlink(dir.file("to-dangling")));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling")));
    EXPECT_EQ(readFile(dir.file("real/made.csv")), "through\n");
    // A circle of links is no file.
    fs::create_symlink(dir.file("circle2"), dir.file("circle1"));
    fs::create_symlink(dir.file("circle1"), dir.file("circle2"));
    EXPECT_EQ(conlib::writeCommandOutput(dir.file("circle1"), "x"),
              dir.file("circle1") + ": Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(dir.file("circle1")));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(dir.path / "real"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"circle1", "circle2", "dangling", "made.csv", "real",
                                               "to-dangling"}));
}

// ---- the files the programs keep ----

struct KeptCase {
    std::string target;  // below the test's directory
    std::string what;    // what keptFileOf says, its paths below the directory; "" to be written
};

// A start directory (drive A as well), drive B elsewhere, and the files the programs keep in
// them, some spelled in small letters as the drives find them too.
struct KeptFiles {
    testing_support::TempDir dir;
    conlib::Settings settings;
    KeptFiles() {
        for (const char* d : {"start", "b", "other"}) fs::create_directory(dir.path / d);
        settings.startDir = dir.file("start");
        settings.driveDirs = {"", dir.file("b"), dir.file("b"), ""};
        for (const char* f : {"start/DRIVE.DAT", "start/payee.dat", "start/LEDGER.DAT", "start/BUSI.DAT",
                              "start/LPT1.PRN", "b/RECIP.DAT"})
            writeFile(dir.file(f), "kept");
        writeFile(dir.file("start/HOUSE"), std::string(256, 'h'));  // two records
        writeFile(dir.file("start/EMPTY"), "");                     // a book with none yet
        writeFile(dir.file("b/Other"), std::string(128, 'o'));
        writeFile(dir.file("start/NOTE"), std::string(100, 'n'));       // not whole records
        writeFile(dir.file("start/NOTES.TXT"), std::string(128, 't'));  // an extension
        writeFile(dir.file("start/LONGNAME9"), std::string(128, 'l'));  // no DOS name
        writeFile(dir.file("other/HOUSE"), std::string(128, 'x'));      // on no drive
        fs::create_symlink(dir.file("start/payee.dat"), dir.file("link"));
        fs::create_symlink("start/RECIP.DAT", dir.file("dangling"));
        fs::create_hard_link(dir.file("b/Other"), dir.file("hard"));
    }
    std::string kept(const std::string& target) const {
        std::string what = conlib::keptFileOf(target == "-" ? target : dir.file(target), settings);
        // The directory's own path, shown as "~".
        for (std::size_t at; (at = what.find(dir.path.string())) != std::string::npos;)
            what.replace(at, dir.path.string().size(), "~");
        return what;
    }
};

TEST(KeptFiles, EveryFileTheProgramsKeepIsKnownByAnyOfItsNames) {
    KeptFiles k;
    const KeptCase cases[] = {
        {"start/DRIVE.DAT", "the drive file checkbook keeps (~/start/DRIVE.DAT)"},
        {"start/payee.dat", "the payee file checkbook keeps (~/start/payee.dat)"},
        {"link", "the payee file checkbook keeps (~/start/payee.dat)"},
        {"start/PAYEE.DAT",
         "the payee file checkbook keeps (~/start/PAYEE.DAT)"},  // as the drives match names
        {"start/./LEDGER.DAT", "the ledger file checkbook keeps (~/start/LEDGER.DAT)"},
        {"b/../start/BUSI.DAT", "the business data form1099 keeps (~/start/BUSI.DAT)"},
        {"b/RECIP.DAT", "the recipient file form1099 keeps on drive B (~/b/RECIP.DAT)"},
        {"dangling", "the recipient file form1099 keeps on drive A (~/start/RECIP.DAT)"},  // not there yet
        {"start/LPT1.PRN", "the printer file (~/start/LPT1.PRN)"},
        {"start/HOUSE", "the checkbook A:HOUSE (~/start/HOUSE)"},
        {"start/EMPTY", "the checkbook A:EMPTY (~/start/EMPTY)"},
        {"hard", "the checkbook B:OTHER (~/b/Other)"},
        {"start/lpt1.prn", ""},  // the printer's file is its name exactly
        {"start/NOTE", ""},
        {"start/NOTES.TXT", ""},
        {"start/LONGNAME9", ""},
        {"start/NEWBOOK", ""},  // a name that is no book yet
        {"other/HOUSE", ""},
        {"other/PAYEE.DAT", ""},
        {"out.csv", ""},
        {"-", ""},
    };
    for (const KeptCase& c : cases) EXPECT_EQ(k.kept(c.target), c.what) << c.target;
}

TEST(KeptFiles, ThePrinterFileIsTheOneTheSettingsName) {
    KeptFiles k;
    k.settings.printer = k.dir.file("other/printed");
    EXPECT_EQ(k.kept("other/printed"), "the printer file (~/other/printed)");
    EXPECT_EQ(k.kept("start/LPT1.PRN"), "");
    for (const char* notAFile : {"|lpr", "none"}) {
        k.settings.printer = notAFile;
        EXPECT_EQ(k.kept("other/printed"), "") << notAFile;
        EXPECT_EQ(k.kept("start/LPT1.PRN"), "") << notAFile;
    }
}

TEST(KeptFiles, AFileAnotherProgramHoldsAndTheFilesOfAProgramRunningInItsDirectory) {
    KeptFiles k;
    writeFile(k.dir.file("other/report.csv"), "old");
    const int fd = ::open(k.dir.file("other/report.csv").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    for (int lock : {LOCK_SH, LOCK_EX}) {
        ASSERT_EQ(::flock(fd, lock), 0);
        EXPECT_EQ(k.kept("other/report.csv"),
                  "held by another program (a checkbook or form1099 that is running?)");
    }
    ::close(fd);
    EXPECT_EQ(k.kept("other/report.csv"), "");
    // A checkbook running with other/ as its start directory, and then a form1099.
    for (const char* program : {"checkbook", "form1099"}) {
        SCOPED_TRACE(program);
        const std::string lockFile = k.dir.file("other/." + std::string(program) + ".lock");
        writeFile(lockFile, "");
        const int run = ::open(lockFile.c_str(), O_RDONLY);
        ASSERT_GE(run, 0);
        ASSERT_EQ(::flock(run, LOCK_EX), 0);
        const std::string running = "a file of the " + std::string(program) + " running in ~/other";
        const bool checkbook = program == std::string("checkbook");
        EXPECT_EQ(k.kept("other/PAYEE.DAT"), checkbook ? running : "");
        EXPECT_EQ(k.kept("other/HOUSE"), checkbook ? running : "");
        EXPECT_EQ(k.kept("other/busi.dat"), checkbook ? "" : running);
        EXPECT_EQ(k.kept("other/LPT1.PRN"), running);
        EXPECT_EQ(k.kept("other/report.csv"), "");
        ::close(run);
        EXPECT_EQ(k.kept("other/PAYEE.DAT"), "");  // a lock file left by a run that has ended
        EXPECT_EQ(k.kept("other/LPT1.PRN"), "");
    }
}

// ---- a run without a terminal ----

class CommandRun : public testing_support::LibraryTest {};

TEST_F(CommandRun, ErrorOfTakesTheFirstErrorAndEndsTheOperationThere) {
    int steps = 0;
    EXPECT_EQ(conlib::errorOf([&] {
                  ++steps;
                  conlib::getRecord(9, 1);  // no file on number 9
                  ++steps;
              }),
              conlib::err::BadFileNumber);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(conlib::errorOf([&] { ++steps; }), 0);
    EXPECT_EQ(steps, 2);
    // No handler is left behind: the next error ends the program as ever.
    EXPECT_FALSE(conlib::handlingError());
    EXPECT_THROW(conlib::getRecord(9, 1), conlib::ProgramEnd);
}

TEST(CommandRunNoTerminal, TheCommandsStatusAndTheLibrarysWordsOnStandardError) {
    // A command ended by an error it left to the library, and one that waits for a key.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(conlib::runCommand("tool", [] { return 7; }), 7);
    EXPECT_EQ(conlib::runCommand("tool",
                                 [] {
                                     conlib::getRecord(9, 1);
                                     return 0;
                                 }),
              1);
    EXPECT_EQ(conlib::runCommand("tool",
                                 [] {
                                     conlib::waitKey();
                                     return 0;
                                 }),
              1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("tool: Bad file number in line ", 0), 0u) << err;
    EXPECT_NE(err.find("\ntool: waits for a key, but there is no terminal\n"), std::string::npos) << err;
}

}  // namespace
