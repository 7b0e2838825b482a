// `form1099 export` judged by Python's csv module: the recipients of a RECIP.DAT made here (one
// with commas, double quotes and CP437 letters, a deleted one among them) come out as RFC 4180
// rows in the order of the program's recipient list, and the sums of the amount columns are the
// program's own totals (reports menu F4). The file is never changed, a missing one is no file
// made, and wrong arguments are status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "form1099/export_command.h"
#include "tests/form1099/form1099_reports_data.h"

using namespace form1099_test;
using testing_support::judgeFields;
using testing_support::shellQuoted;
using testing_support::shellRun;
using testing_support::ShellRun;
using testing_support::textLines;

namespace fs = std::filesystem;

namespace {

const std::string judges = std::string(SUITE_SOURCE_DIR) + "/tests/judges/";

// "   1,234.50" as plain decimals.
std::string plain(const std::string& shown) {
    std::string out;
    for (char c : shown)
        if (c != ',' && c != ' ') out += c;
    return out;
}

std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = testing_support::readFile(e.path());
    return files;
}

// The four payees of the reports' tests and one whose texts CSV must quote.
std::vector<Payee> payees() {
    std::vector<Payee> list = fourPayees();
    Payee odd = payee("O'NEIL, \"BO\" CAF\x82", "555-55-5555",
                      {{{"0.01", "0.01"},
                        {"99999.99", "99,999.99"},
                        {"", "0.00"},
                        {"", "0.00"},
                        {"", "0.00"},
                        {"", "0.00"},
                        {"5000", "5,000.00"}}},
                      "N");
    odd.r.street = "1 MAIN ST, APT \"B\"";
    odd.r.city = "ST. LOUIS";
    odd.r.state = "MO";
    list.insert(list.begin() + 1, odd);
    return list;
}

struct RecipientFile {
    Program p;
    std::vector<Payee> list = payees();
    RecipientFile() {
        testing_support::writeFile(p.dir.file("BUSI.DAT"), businessLine(Business{}));
        // A deleted recipient after the third.
        testing_support::writeFile(p.dir.file("RECIP.DAT"), recipientFile(list, 3));
    }
    ShellRun exportWith(const std::string& args, const std::string& environment = "") const {
        const std::string d = shellQuoted(p.dir.path.string());
        return shellRun("cd " + d + " && env CONLIB_DRIVE_A=" + d + " CONLIB_DRIVE_B=" + d +
                        " CONLIB_DRIVE_C=" + d + " CONLIB_DRIVE_D=" + d + " " + environment + " " +
                        shellQuoted(FORM1099_BINARY) + " export " + args);
    }
};

const char* const amountColumns[] = {
    "rents",        "royalties", "prizes_awards",           "federal_withholding",
    "fishing_boat", "medical",   "nonemployee_compensation"};

TEST(Form1099Export, TheCsvHoldsTheListedRecipientsWholeAndSumsToTheTotals) {
    RecipientFile f;
    const std::string before = f.p.recipients();
    const ShellRun run = f.exportWith("-o recipients.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    std::string columns;
    for (const char* c : amountColumns) columns += std::string(" ") + c;
    const ShellRun read = shellRun("/usr/bin/python3 " + judges + "csv_read.py " +
                                   shellQuoted(f.p.dir.file("recipients.csv")) + columns);
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> expected{judgeFields(
        {"name", "street", "city", "state", "zip", "ssn", "rents", "royalties", "prizes_awards",
         "federal_withholding", "fishing_boat", "medical", "nonemployee_compensation", "direct_sales"})};
    for (const Payee& p : f.list) {
        std::string name = p.r.name;
        if (name.find('\x82') != std::string::npos) name.replace(name.find('\x82'), 1, "é");
        std::vector<std::string> row{name, p.r.street, p.r.city, p.r.state, p.r.zip, p.r.ssn};
        for (const std::string& shown : p.printed) row.push_back(plain(shown));
        row.push_back(p.r.directSales == "Y" ? "yes" : "no");
        expected.push_back(judgeFields(row));
    }
    // The program's totals, as its reports menu shows them.
    auto totals = f.p.run(toMainMenu + "{F2}{F4}");
    for (int k = 0; k < 7; ++k)
        expected.push_back(std::string("sum ") + amountColumns[k] + " " +
                           plain(row(totals, 5 + k).substr(32)));
    EXPECT_EQ(textLines(read.out), expected);
    // The same names in the same order as the recipient list.
    auto listed = f.p.run(toMainMenu + "{F2}{F1}");
    for (std::size_t k = 0; k < f.list.size(); ++k)
        EXPECT_NE(row(listed, 7 + static_cast<int>(k)).find(f.list[k].r.ssn), std::string::npos) << k;
    EXPECT_EQ(f.p.recipients(), before);
    // Standard output is the same file.
    EXPECT_EQ(f.exportWith("").out, testing_support::readFile(f.p.dir.file("recipients.csv")));
}

TEST(Form1099Export, TheDriveIsChosenAndTheFileMayBeShared) {
    RecipientFile f;
    const fs::path driveC = f.p.dir.path / "c";
    fs::create_directory(driveC);
    Recipient seventh;
    seventh.ssn = "777-77-7777";
    testing_support::writeFile((driveC / "RECIP.DAT").string(), recordOf(seventh));
    const std::string onC = "CONLIB_DRIVE_C=" + shellQuoted(driveC.string());
    for (const char* drive : {"--drive c", "--drive=C"}) {
        const ShellRun r = f.exportWith(drive, onC);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(textLines(r.out).size(), 2u) << drive;
        EXPECT_NE(r.out.find("777-77-7777"), std::string::npos) << drive;
    }
    // A form1099 running on the file holds it for writing: status 1, nothing made.
    const int fd = ::open(f.p.dir.file("RECIP.DAT").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const ShellRun busy = f.exportWith("-o out.csv");
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.err,
              "form1099 export: A:RECIP.DAT (" + f.p.dir.file("RECIP.DAT") +
                  ") is being written by another program (a form1099 that is running?); export it when "
                  "that has ended\n");
    EXPECT_FALSE(fs::exists(f.p.dir.file("out.csv")));
    ASSERT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(f.exportWith("-o out.csv").status, 0);
    ::close(fd);
}

TEST(Form1099Export, AMissingFileIsStatus1AndWrongArgumentsStatus2) {
    RecipientFile f;
    fs::remove(f.p.dir.file("RECIP.DAT"));
    const auto before = filesIn(f.p.dir.path);
    const ShellRun missing = f.exportWith("-o out.csv --drive B");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "form1099 export: there is no B:RECIP.DAT (" + f.p.dir.file("RECIP.DAT") + ")\n");
    EXPECT_EQ(filesIn(f.p.dir.path), before);
    const struct {
        std::string args, reason;
    } refused[] = {
        {"--drive E", "no drive 'E' (the drives are A to D)"},
        {"--drive AB", "no drive 'AB' (the drives are A to D)"},
        {"--drive", "option '--drive' needs a value"},
        {"RECIP.DAT", "unknown argument 'RECIP.DAT'"},
        {"--bogus", "unknown option '--bogus'"},
        {"--format journal", "no format 'journal' (the formats are csv and iris)"},
        {"-o ''", "option '-o' needs a file name ('-' for standard output)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args);
        const ShellRun r = f.exportWith(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "form1099 export: " + c.reason + "\nUsage: " + std::string(form1099::exportUsage) +
                             "\nTry 'form1099 export --help' for more information.\n");
        EXPECT_EQ(filesIn(f.p.dir.path), before);
    }
    // The output may not take the file's place.
    RecipientFile g;
    const std::string recipients = g.p.recipients();
    EXPECT_EQ(g.exportWith("-o RECIP.DAT").status, 2);
    EXPECT_EQ(g.p.recipients(), recipients);
}

// Nor the place of any other file the programs keep: status 2 naming it, not a byte changed.
TEST(Form1099Export, NoFileTheProgramsKeepIsEverTheOutput) {
    RecipientFile f;
    testing_support::writeFile(f.p.dir.file("PAYEE.DAT"), std::string(128, 'P'));
    testing_support::writeFile(f.p.dir.file("HOUSE"), std::string(256, 'H'));
    fs::create_directory(f.p.dir.path / "sub");
    fs::create_symlink("../BUSI.DAT", f.p.dir.file("sub/business"));
    const auto before = filesIn(f.p.dir.path);
    const std::string d = f.p.dir.path.string();
    const struct {
        std::string output, what;
    } cases[] = {
        {"RECIP.DAT", "the recipient file form1099 keeps on drive A (" + d + "/RECIP.DAT)"},
        {"BUSI.DAT", "the business data form1099 keeps (" + d + "/BUSI.DAT)"},
        {"sub/business", "the business data form1099 keeps (" + d + "/BUSI.DAT)"},
        {"./PAYEE.DAT", "the payee file checkbook keeps (" + d + "/PAYEE.DAT)"},
        {"HOUSE", "the checkbook A:HOUSE (" + d + "/HOUSE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const ShellRun r = f.exportWith("-o " + c.output);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "form1099 export: the output " + c.output + " is " + c.what +
                             "\nUsage: " + std::string(form1099::exportUsage) +
                             "\nTry 'form1099 export --help' for more information.\n");
        EXPECT_EQ(filesIn(f.p.dir.path), before);
    }
}

// RECIP.DAT holds social security numbers: its CSV is no more readable than the file is.
TEST(Form1099Export, TheCsvIsNoMoreReadableThanTheRecipientFile) {
    RecipientFile f;
    const mode_t mask = ::umask(022);
    for (const mode_t recipients : {0600, 0644}) {
        ::chmod(f.p.dir.file("RECIP.DAT").c_str(), recipients);
        fs::remove(f.p.dir.file("out.csv"));
        ASSERT_EQ(f.exportWith("-o out.csv").status, 0);
        struct stat st {};
        ASSERT_EQ(::stat(f.p.dir.file("out.csv").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, recipients);
    }
    ::umask(mask);
}

TEST(Form1099Export, HelpDescribesTheCommand) {
    RecipientFile f;
    const ShellRun help = f.exportWith("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, form1099::exportHelp());
    for (const std::string& line : textLines(help.out)) EXPECT_LE(line.size(), 80u) << line;
    for (const char* part : {"--drive A|B|C|D", "-o FILE", "nonemployee_compensation", "RFC 4180"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    const ShellRun program = shellRun(shellQuoted(FORM1099_BINARY) + " --help");
    EXPECT_EQ(program.out.rfind("Usage: form1099 [--help | --version]\n"
                                "       form1099 export [--drive A|B|C|D] [-o FILE]\n",
                                0),
              0u)
        << program.out;
}

TEST(Form1099Help, SaysWhatTheFormsPrintAndWhatAPayerNeedsForTheseYears) {
    const ShellRun help = shellRun(shellQuoted(FORM1099_BINARY) + " --help");
    EXPECT_EQ(help.status, 0);
    for (const std::string& line : textLines(help.out)) EXPECT_LE(line.size(), 80u) << line;
    for (const char* part :
         {"Form 1099-MISC as laid out in 1985", "\"1985 Version\"", "preprinted forms of that layout",
          "payments of 2025 and 2026", "form1099 check", "form1099 statements",
          "form1099 export --format iris", "$600 (2025)", "$2,000 (2026)", "$10 of royalties",
          "10 or more returns", "through IRIS", "red form", "February 1, 2027", "March 1, 2027 on paper",
          "March 31, 2027 electronically"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

}  // namespace
