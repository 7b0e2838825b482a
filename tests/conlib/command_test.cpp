// What the programs' command-line commands share: their arguments, the texts of the records
// as UTF-8 and CSV, amounts as plain decimals, output that appears whole, and a run with no
// terminal that reports the library's errors on standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "conlib/arguments.h"
#include "conlib/command_output.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/export_text.h"
#include "conlib/files.h"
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
    testing_support::TempDir dir;
    writeFile(dir.file("BOOK"), "bytes");
    fs::create_symlink(dir.file("BOOK"), dir.file("alias"));
    EXPECT_TRUE(conlib::outputIsFile(dir.file("BOOK"), dir.file("BOOK")));
    EXPECT_TRUE(conlib::outputIsFile(dir.file("alias"), dir.file("BOOK")));
    EXPECT_TRUE(conlib::outputIsFile(dir.path.string() + "/./BOOK", dir.file("BOOK")));
    EXPECT_FALSE(conlib::outputIsFile(dir.file("other"), dir.file("BOOK")));
    EXPECT_FALSE(conlib::outputIsFile("-", dir.file("BOOK")));
    EXPECT_FALSE(conlib::outputIsFile(dir.file("BOOK"), ""));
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
