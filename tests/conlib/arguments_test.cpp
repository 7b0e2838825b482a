// The programs' command line: --help and --version print and end, anything else is refused
// with the usage on standard error, and no argument starts the program.
#include "conlib/arguments.h"

#include <regex>
#include <sstream>
#include <streambuf>

#include <gtest/gtest.h>

namespace {

constexpr conlib::ProgramInfo kInfo{"checkbook", "Keeps checkbooks.\n"};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = conlib::handleArguments(args, kInfo, out, err);
    return {status, out.str(), err.str()};
}

TEST(Arguments, NoArgumentStartsTheProgramAndPrintsNothing) {
    Outcome o = run({});
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
}

TEST(Arguments, HelpGoesToStandardOutput) {
    Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, conlib::helpText(kInfo));
    // The usage first, then what the program does, then the settings and the manual.
    EXPECT_EQ(o.out.rfind("Usage: checkbook [--help | --version]\nKeeps checkbooks.\n", 0), 0u) << o.out;
    for (const char* part :
         {"--help", "--version", "CONLIB_DRIVE_A", "CONLIB_PRINTER ", "'|lp -o raw'", "CONLIB_PRINTER_STATUS",
          "CONLIB_PRINTER_TIMEOUT", "CONLIB_DATE", "80\ncolumns by 25 rows", "man checkbook\n"})
        EXPECT_NE(o.out.find(part), std::string::npos) << part;
}

TEST(Arguments, HelpFitsAnEightyColumnTerminal) {
    std::istringstream lines(conlib::helpText(kInfo));
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
}

TEST(Arguments, VersionIsTheProjectVersion) {
    EXPECT_TRUE(std::regex_match(std::string(conlib::suiteVersion()), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
        << conlib::suiteVersion();
    Outcome o = run({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "checkbook (ledger suite) " + std::string(conlib::suiteVersion()) + "\n");
}

TEST(Arguments, TheFirstOfHelpAndVersionWins) {
    EXPECT_EQ(run({"--help", "--version"}).out, conlib::helpText(kInfo));
    EXPECT_EQ(run({"--version", "--help"}).out, conlib::versionText(kInfo));
}

// Each of these is refused: nothing on standard output, the reason and the usage on
// standard error, status 2.
struct Refused {
    std::vector<std::string> args;
    std::string named;  // the argument the message names
};

class RefusedArguments : public testing::TestWithParam<Refused> {};

TEST_P(RefusedArguments, UsageOnStandardErrorAndStatus2) {
    Outcome o = run(GetParam().args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "checkbook: unknown argument '" + GetParam().named +
                         "'\nUsage: checkbook [--help | --version]\n"
                         "Try 'checkbook --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedArguments,
                         testing::Values(Refused{{"CKBOOK"}, "CKBOOK"},  // a file name is no argument
                                         Refused{{"-h"}, "-h"},          // only the long forms
                                         Refused{{"--HELP"}, "--HELP"},  // matched exactly
                                         Refused{{"--help=all"}, "--help=all"},
                                         Refused{{"--versions"}, "--versions"},
                                         Refused{{""}, ""},  // an empty argument is one
                                         Refused{{"-"}, "-"},
                                         Refused{{"--help", "extra"}, "extra"},  // nothing half done
                                         Refused{{"--version", "--bogus"}, "--bogus"}));

// A stream whose writes all fail, like standard output on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Arguments, AnOutputThatCannotBeWrittenIsStatus1) {
    FailingBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(conlib::handleArguments({"--version"}, kInfo, out, err), 1);
    EXPECT_EQ(conlib::handleArguments({"--help"}, kInfo, out, err), 1);
}

TEST(Arguments, MainsArgumentsSkipTheProgramName) {
    char name[] = "/usr/bin/checkbook";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(conlib::handleArguments(1, argv, kInfo), -1);
}

}  // namespace
