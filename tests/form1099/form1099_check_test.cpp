// `form1099 check` through the real binary, on a BUSI.DAT and a RECIP.DAT made here: the four
// recipients of a small business's year give two statements of Form 1099-NEC and one of Form
// 1099-MISC with the totals of their boxes; the recipients on each threshold's edge fall on the
// right side of it in each year; impossible identification numbers, missing address parts, a
// name that may have been cut, withholding split between two forms and an amount the file
// cannot hold to the cent are each a line naming the recipient; the files are never changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "form1099/check_command.h"
#include "tests/form1099/form1099_reports_data.h"

using namespace form1099_test;
using testing_support::shellQuoted;
using testing_support::shellRun;
using testing_support::ShellRun;
using testing_support::textLines;

namespace {

// A recipient with an address, paid the amounts given (rents, royalties, prizes, withholding,
// fishing boat, medical, nonemployee compensation), no direct sales.
Recipient paid(const std::string& name, const std::string& tin, const std::array<std::string, 7>& amounts) {
    // The address is complete, so a recipient made here raises an address problem only if a test
    // blanks a part of it afterwards.
    Recipient r;
    r.name = name;
    r.street = "1 OAK ST";
    r.city = "AUSTIN";
    r.state = "TX";
    r.zip = "78701";
    // This field takes either kind of number: an SSN as 123-45-6789 or an EIN as 36-4827719.
    r.ssn = tin;
    r.amounts = amounts;
    r.directSales = "N";
    return r;
}

Recipient nonemployee(const std::string& name, const std::string& tin, const std::string& amount) {
    // Nonemployee compensation is the last of the seven amounts; the empty ones before it count as
    // nothing paid.
    return paid(name, tin, {"", "", "", "", "", "", amount});
}

// The four recipients of a small business's 2026: two contractors over the threshold, a
// landlord, a contractor under it; one of them is a business with an EIN.
std::vector<Recipient> whyFour() {
    // The amounts give the totals expected below: 2,400 and 18,000 make 20,400.00 of compensation,
    // and 14,400 is the rent. The 450 lies under both the $2,000 threshold of 2026 and the $600 of
    // 2025, so the number of forms is the same in either year. The order decides the recipient
    // numbers in the report.
    return {
        nonemployee("CARL CARPENTER", "123-45-6789", "2400"),
        nonemployee("DESIGNWORKS LLC", "36-4827719", "18000"),
        paid("LARA LANDLORD", "234-56-7890", {"14400", "", "", "", "", "", ""}),
        nonemployee("SAM SMALL", "345-67-8901", "450"),
    };
}

// A start directory of its own for one test, holding a BUSI.DAT and a RECIP.DAT written from the
// given data, with the means to run the program there. Tests may change or remove the files
// between runs.
struct Files {
    Program p;
    explicit Files(const std::vector<Recipient>& recipients, const Business& payer = payer2026()) {
        testing_support::writeFile(p.dir.file("BUSI.DAT"), businessLine(payer));
        std::string file;
        // The records follow one another with nothing between them, and the first is recipient 1
        // in the report.
        for (const Recipient& r : recipients) file += recordOf(r);
        testing_support::writeFile(p.dir.file("RECIP.DAT"), file);
    }
    // A Business left as it is has the year 1991, for which the command has no rules, so the year
    // is set here for the tests that expect a report.
    static Business payer2026() {
        Business b;
        b.year = "2026";
        return b;
    }
    // A shell command run in the start directory, drives A and B both there.
    ShellRun inDirectory(const std::string& command) const {
        // The path is quoted because the shell reads it three times in the command. With both
        // drives in one directory, "--drive b" finds the same RECIP.DAT as drive A.
        const std::string d = shellQuoted(p.dir.path.string());
        return shellRun("cd " + d + " && export CONLIB_DRIVE_A=" + d + " CONLIB_DRIVE_B=" + d + " && " +
                        command);
    }
    ShellRun check(const std::string& args) const {
        // The arguments are not quoted, so the shell splits "--drive b --year 2026" into four
        // words.
        return inDirectory(shellQuoted(FORM1099_BINARY) + " check " + args);
    }
};

// What follows the reason when the command line or the year is refused, with status 2. It begins
// with a line break because the reasons in the tests have none. A missing file, with status 1, is
// reported without it.
std::string usageTail() {
    return "\nUsage: " + std::string(form1099::checkUsage) +
           "\nTry 'form1099 check --help' for more information.\n";
}

TEST(Form1099Check, TheFourRecipientsOfTheYearGiveTwoNecAndOneMisc) {
    Files f(whyFour());
    // Both files are read before the first run, to be compared byte for byte after it.
    const std::string recipients = f.p.recipients(), business = f.p.file("BUSI.DAT");
    // Without arguments the year comes from BUSI.DAT and the recipients from drive A.
    const ShellRun run = f.check("");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole report is compared, so a change to its wording, spacing or order shows up here.
    // Dates that would fall on a day off move to the next working day: January 31, 2027 is a
    // Sunday, so the statements are due on February 1, and February 28 is a Sunday too, which
    // gives March 1.
    EXPECT_EQ(run.out, "Tax year 2026: BUSI.DAT and A:RECIP.DAT (4 recipients)\n"
                       "No problems found.\n"
                       "\n"
                       "Tax year 2026: a form is due from $2,000.00 of nonemployee compensation,\n"
                       "$2,000.00 of rents, of prizes and awards or of medical payments, $10.00 of\n"
                       "royalties, and any fishing boat proceeds or tax withheld.\n"
                       "Form 1099-NEC (Rev. December 2026): 2 statements due\n"
                       "  box 1a   Nonemployee compensation                          20,400.00\n"
                       "  box 2    Payer made direct sales of $5,000 or more      checked on 0\n"
                       "  box 4    Federal income tax withheld                            0.00\n"
                       "  for Form 1096: 2 forms, 0.00 withheld, 20,400.00 reported (boxes 3, 4, 5)\n"
                       "Form 1099-MISC (Rev. December 2026): 1 statement due\n"
                       "  box 1    Rents                                             14,400.00\n"
                       "  box 2    Royalties                                              0.00\n"
                       "  box 3    Other income                                           0.00\n"
                       "  box 4    Federal income tax withheld                            0.00\n"
                       "  box 5    Fishing boat proceeds                                  0.00\n"
                       "  box 6    Medical and health care payments                       0.00\n"
                       "  for Form 1096: 1 form, 0.00 withheld, 14,400.00 reported (boxes 3, 4, 5)\n"
                       "Recipients with amounts but no form due: 1\n"
                       "  recipient 4, SAM SMALL: nonemployee compensation 450.00\n"
                       "Returns in all: 3 (2 Forms 1099-NEC, 1 Form 1099-MISC).\n"
                       "That is fewer than 10: they may be filed on paper, unless the payer's other\n"
                       "information returns (W-2s among them) make 10 or more in all: then every one\n"
                       "must be filed electronically, through IRIS.\n"
                       "Copy A for the IRS on paper only on the official red scannable form (a printed\n"
                       "copy is not accepted); the statements for recipients (Copy B) may be printed on\n"
                       "plain paper.\n"
                       "Due:\n"
                       "  statements of both forms to recipients       February 1, 2027\n"
                       "  a 1099-MISC with box 8 or 10 to recipients   February 16, 2027\n"
                       "  Forms 1099-NEC to the IRS                    February 1, 2027\n"
                       "  Forms 1099-MISC to the IRS on paper          March 1, 2027\n"
                       "  Forms 1099-MISC to the IRS electronically    March 31, 2027\n");
    // Every line must fit a screen of 80 columns.
    for (const std::string& line : textLines(run.out)) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(f.p.recipients(), recipients);
    EXPECT_EQ(f.p.file("BUSI.DAT"), business);
    // The same payments in 2025, when $600 was the threshold: the small contractor's form is
    // still not due, and the forms and dates are that year's.
    const ShellRun in2025 = f.check("--year 2025");
    EXPECT_EQ(in2025.status, 0) << in2025.err;
    // The compensation box is 1 in this form and 1a in the one for 2026, while the total stays the
    // same. January 31, 2026 is a Saturday, hence the due date of February 2. Adding the line
    // break to each search makes sure that the line ends there.
    for (const char* line : {"Form 1099-NEC (Rev. April 2025): 2 statements due",
                             "  box 1    Nonemployee compensation                          20,400.00",
                             "Tax year 2025: a form is due from $600.00 of nonemployee compensation,",
                             "  Forms 1099-NEC to the IRS                    February 2, 2026",
                             "  Forms 1099-MISC to the IRS electronically    March 31, 2026"})
        EXPECT_NE(in2025.out.find(std::string(line) + "\n"), std::string::npos) << line;
}

// Recipients on each edge of each year's thresholds, and each kind of problem once.
std::vector<Recipient> edges() {
    // Rent and compensation both reach $2,000, so both forms are due, and the 300 withheld cannot
    // be divided from the data alone.
    Recipient bothForms = paid("BETH BOTH", "456-78-9012", {"2500", "", "", "300", "", "", "3000"});
    // Exactly 20 characters, the full width of the name, so a longer name would look the same in
    // the file.
    Recipient longName = paid("ABCDEFGHIJKLMNOPQRST", "567-89-0123", {"2000", "", "", "", "", "", ""});
    Recipient noAddress = nonemployee("NO ADDRESS", "678-90-1234", "2000");
    noAddress.street = "";
    noAddress.city = "";
    // No amounts at all: the direct sales mark alone makes a 1099-NEC due.
    Recipient direct = paid("DIRK DIRECT", "789-01-2345", {"", "", "", "", "", "", ""});
    direct.directSales = "Y";
    // The position in this list is the recipient's number in the expected texts, so a new entry
    // belongs at the end. The pairs around a threshold differ by one cent: 1,999.99 and 2,000,
    // then 9.99 and 10. The last two differ in the middle group: 70 lies in an ITIN range and 45
    // in none.
    return {
        nonemployee("NED NINETEEN", "111-22-3333", "1999.99"),
        nonemployee("TINA TWOTHOUSAND", "111-22-3334", "2000"),
        paid("ROY NINE", "111-22-3335", {"", "9.99", "", "", "", "", ""}),
        paid("RITA TEN", "111-22-3336", {"", "10", "", "", "", "", ""}),
        paid("FRED FISHER", "111-22-3337", {"", "", "", "", "0.01", "", ""}),
        paid("WALT WITHHELD", "111-22-3338", {"", "", "", "50", "", "", ""}),
        bothForms,
        nonemployee("HANK HELLION", "666-12-3456", "2500"),
        nonemployee("ZED ZERO", "000-00-0000", "2500"),
        nonemployee("SEVEN CO", "07-1234567", "2500"),
        longName,
        noAddress,
        paid("BIG RENT", "111-22-3339", {"131072.01", "", "", "", "", "", ""}),
        direct,
        nonemployee("ITA ITIN", "912-70-1234", "2500"),
        nonemployee("IVY BADITIN", "912-45-1234", "2500"),
    };
}

// Cuts out the text from the start of the first marker through the end of the next last marker
// after it. With "\n" as the last marker that is the rest of a single line. If either marker is
// missing the result is empty, which fails the comparison instead of throwing.
std::string linesFrom(const std::string& text, const std::string& first, const std::string& last) {
    const std::size_t from = text.find(first);
    const std::size_t to = text.find(last, from);
    if (from == std::string::npos || to == std::string::npos) return "";
    return text.substr(from, to + last.size() - from);
}

TEST(Form1099Check, EachProblemIsALineNamingTheRecipientAndTheEdgesFallRight) {
    Files f(edges());
    const ShellRun run = f.check("--year 2026");
    // Problems give status 1, but they are part of the report on standard output, and standard
    // error stays empty.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // These are the middle groups an ITIN may have. They are kept apart from the expected text
    // only to shorten it.
    const std::string ssnRanges = "50-65, 70-88, 90-92, 94-99";
    // The first blank line ends the list of problems. The rent of 131,072.01 comes back as
    // 131,072.02: 131,072 is 2 to the 17th, where numbers of 24 significant bits lie 1/64 apart,
    // so the nearest one is 131,072.015625.
    EXPECT_EQ(linesFrom(run.out, "Tax year", "\n\n"),
              "Tax year 2026: BUSI.DAT and A:RECIP.DAT (16 recipients)\n"
              "8 problems:\n"
              "  recipient 7, BETH BOTH: tax withheld 300.00 goes all in box 4 of the 1099-NEC, but a "
              "1099-MISC is due too: check how it divides between the two\n"
              "  recipient 8, HANK HELLION: identification number 666-12-3456: no SSN has area 666\n"
              "  recipient 9, ZED ZERO: identification number 000-00-0000: no SSN has area 000, group 00 "
              "or serial 0000\n"
              "  recipient 10, SEVEN CO: identification number 07-1234567: no EIN has the prefix 07 (the "
              "IRS issues none)\n"
              "  recipient 11, ABCDEFGHIJKLMNOPQRST: the name fills its 20 characters: it may have been cut\n"
              "  recipient 12, NO ADDRESS: no street or city\n"
              "  recipient 13, BIG RENT: rents: the amount reads as 131,072.02: from $131,072 up the file "
              "cannot hold every cent; check that it is the amount paid\n"
              "  recipient 16, IVY BADITIN: identification number 912-45-1234: a number beginning with 9 "
              "is no SSN, and group 45 is neither an ITIN's (" +
                  ssnRanges + ") nor an ATIN's (93)\n\n");
    // Problems do not keep a recipient out of the totals. Nine 1099-NEC statements come from eight
    // paid recipients, 2,000 + 3,000 + 3 x 2,500 + 2,000 + 2 x 2,500 = 19,500, and from DIRK
    // DIRECT with his mark. The 300 withheld from BETH BOTH is counted on this form alone, and the
    // 50 of WALT WITHHELD, who has no compensation, on the 1099-MISC. The rents are 2,500 + 2,000
    // + 131,072.02.
    EXPECT_EQ(linesFrom(run.out, "Form 1099-NEC", "Returns in all"),
              "Form 1099-NEC (Rev. December 2026): 9 statements due\n"
              "  box 1a   Nonemployee compensation                          19,500.00\n"
              "  box 2    Payer made direct sales of $5,000 or more      checked on 1\n"
              "  box 4    Federal income tax withheld                          300.00\n"
              "  for Form 1096: 9 forms, 300.00 withheld, 19,500.00 reported (boxes 3, 4, 5)\n"
              "Form 1099-MISC (Rev. December 2026): 6 statements due\n"
              "  box 1    Rents                                            135,572.02\n"
              "  box 2    Royalties                                             10.00\n"
              "  box 3    Other income                                           0.00\n"
              "  box 4    Federal income tax withheld                           50.00\n"
              "  box 5    Fishing boat proceeds                                  0.01\n"
              "  box 6    Medical and health care payments                       0.00\n"
              "  for Form 1096: 6 forms, 50.00 withheld, 135,582.03 reported (boxes 3, 4, 5)\n"
              "Recipients with amounts but no form due: 2\n"
              "  recipient 1, NED NINETEEN: nonemployee compensation 1,999.99\n"
              "  recipient 3, ROY NINE: royalties 9.99\n"
              "Returns in all");
    // Of 16 recipients two get no form and one gets two, which makes 15. Reaching 10 replaces the
    // advice about filing on paper.
    EXPECT_NE(run.out.find("Returns in all: 15 (9 Forms 1099-NEC, 6 Forms 1099-MISC).\n"
                           "That is 10 or more: they must be filed electronically, through IRIS.\n"),
              std::string::npos)
        << run.out;
    // In 2025 the $600 threshold makes the $1,999.99 a form; the royalties' $10 is the same.
    const ShellRun in2025 = f.check("--year=2025");
    EXPECT_EQ(in2025.status, 1);
    EXPECT_EQ(linesFrom(in2025.out, "Form 1099-NEC", "\n"),
              "Form 1099-NEC (Rev. April 2025): 10 statements due\n");
    EXPECT_NE(in2025.out.find("  box 1    Nonemployee compensation                          21,499.99\n"),
              std::string::npos);
    EXPECT_EQ(linesFrom(in2025.out, "Recipients with", "Returns"),
              "Recipients with amounts but no form due: 1\n"
              "  recipient 3, ROY NINE: royalties 9.99\n"
              "Returns");
}

// The payer's number and address, and a name in the screen's letters (byte 130 is é) given in
// UTF-8; a recipient with no amounts is no problem and in no total.
TEST(Form1099Check, ThePayersNumberAndAddressAreCheckedToo) {
    // Two faults in the payer and two in one recipient give four lines, with the payer's first. An
    // empty street alone is reported as "no street", where the recipient without street and city
    // had both in one line.
    Business payer = Files::payer2026();
    payer.employerId = "07-1234567";
    payer.street = "";
    std::vector<Recipient> recipients = whyFour();
    // The space after \x82 ends the escape; a hexadecimal digit in that place would be taken as
    // part of it.
    Recipient cafe = paid("CAF\x82 ROUGE", "ABC-DE-FGHI", {"", "", "", "", "", "", ""});
    cafe.zip = "";
    recipients.push_back(cafe);
    Files f(recipients, payer);
    const ShellRun run = f.check("");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(linesFrom(run.out, "Tax year", "\n\n"),
              "Tax year 2026: BUSI.DAT and A:RECIP.DAT (5 recipients)\n"
              "4 problems:\n"
              "  payer ACME CO (BUSI.DAT): identification number 07-1234567: no EIN has the prefix 07 (the "
              "IRS issues none)\n"
              "  payer ACME CO (BUSI.DAT): no street\n"
              "  recipient 5, CAFé ROUGE: 'ABC-DE-FGHI' is neither an SSN, ITIN or ATIN (NNN-NN-NNNN) nor an "
              "EIN (NN-NNNNNNN)\n"
              "  recipient 5, CAFé ROUGE: no ZIP\n\n");
    // The summary is the same as with no problem: it states facts.
    const std::string clean = Files(whyFour()).check("").out;
    // The comparison starts at the first blank line, because the heading above it counts 5
    // recipients in one run and 4 in the other, and the problems differ.
    EXPECT_EQ(run.out.substr(run.out.find("\n\n")), clean.substr(clean.find("\n\n")));
}

TEST(Form1099Check, AYearNotKnownIsStatus2AndAMissingFileStatus1) {
    Files f(whyFour());
    // Arguments that must be refused before any report is written. The years just outside the
    // known ones, words that are no year, an empty value, a drive past D, a stray file name and an
    // unknown option each have their own reason.
    const struct {
        std::string args, reason;
    } refused[] = {
        {"--year 2027", "no rules for tax year 2027: this version knows 2025 and 2026"},
        {"--year 1991", "no rules for tax year 1991: this version knows 2025 and 2026"},
        {"--year soon", "'soon' is no tax year; this version knows 2025 and 2026"},
        {"--year=", "option '--year' needs a tax year"},
        {"--drive E", "no drive 'E' (the drives are A to D)"},
        {"RECIP.DAT", "unknown argument 'RECIP.DAT'"},
        {"--format csv", "unknown option '--format'"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args);
        const ShellRun r = f.check(c.args);
        EXPECT_EQ(r.status, 2);
        // A refused command writes nothing to standard output, so a script that collects the
        // report does not take an error for one.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "form1099 check: " + c.reason + usageTail());
    }
    // BUSI.DAT's year, when --year is not given.
    Business old;
    // The unchanged Business brings its own year, 1991. The reason then says where that year came
    // from, unlike the one for "--year 1991" above.
    Files fromBusiness(whyFour(), old);
    const ShellRun r = fromBusiness.check("");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "form1099 check: no rules for tax year 1991 (the year in BUSI.DAT; give another with "
                     "--year): this version knows 2025 and 2026" +
                         usageTail());
    // A year on the command line makes the unknown one in BUSI.DAT harmless.
    EXPECT_EQ(fromBusiness.check("--year 2026").status, 0);

    // The drive letter may be in lower case. The file is found because drive B is the same
    // directory here.
    const ShellRun noRecipients = f.check("--drive b --year 2026");
    EXPECT_EQ(noRecipients.status, 0) << noRecipients.err;
    // From here on the order matters: RECIP.DAT goes first while BUSI.DAT is still there, so the
    // message can only be about the recipients.
    std::filesystem::remove(f.p.dir.file("RECIP.DAT"));
    const ShellRun missing = f.check("");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "form1099 check: there is no A:RECIP.DAT (" + f.p.dir.file("RECIP.DAT") + ")\n");
    // Now both files are missing, and the business data is asked for first.
    std::filesystem::remove(f.p.dir.file("BUSI.DAT"));
    const ShellRun noBusiness = f.check("--year 2026");
    EXPECT_EQ(noBusiness.status, 1);
    EXPECT_EQ(noBusiness.err, "form1099 check: there is no BUSI.DAT (" + f.p.dir.file("BUSI.DAT") +
                                  "): enter the business data first (form1099, main menu F3)\n");
    // Looking for the files must not create them, even as empty ones.
    EXPECT_FALSE(std::filesystem::exists(f.p.dir.file("RECIP.DAT")));
    EXPECT_FALSE(std::filesystem::exists(f.p.dir.file("BUSI.DAT")));
}

// A reader of standard output that has gone before the report is written: the run ends by
// SIGPIPE without a word, whether it was started with SIGPIPE ignored or not.
TEST(Form1099Check, AReaderThatHasGoneEndsItQuietly) {
    Files f(edges());
    // These are Python's own words for false and true, placed into the script below as the
    // condition that decides whether SIGPIPE is ignored.
    for (const char* ignored : {"False", "True"}) {
        SCOPED_TRACE(ignored);
        // Python makes a pipe, closes its reading end and gives the writing end to the program as
        // standard output, so the first write has no reader. By default subprocess resets SIGPIPE
        // to its normal action in the child, and the preexec function runs after that, so "True"
        // really starts the program with the signal ignored. The script stands in single quotes
        // for the shell and so must contain none itself.
        const ShellRun run = f.inDirectory(
            "/usr/bin/python3 -c '\n"
            "import os, signal, subprocess, sys\n"
            "r, w = os.pipe()\n"
            "os.close(r)\n"
            "ignore = lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN) if " +
            std::string(ignored) +
            " else None\n"
            "p = subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.PIPE, preexec_fn=ignore)\n"
            "print(p.returncode, repr(p.stderr))' " +
            shellQuoted(FORM1099_BINARY) + " check --year 2026");
        // subprocess reports death by a signal as a negative number, and SIGPIPE is 13. The empty
        // bytes show that nothing was written to standard error. An ordinary exit, even with a
        // failure status, would give a number that is not negative.
        EXPECT_EQ(run.out, "-13 b''\n") << run.err;
    }
}

TEST(Form1099Check, HelpDescribesTheCommand) {
    Files f(whyFour());
    const ShellRun help = f.check("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, form1099::checkHelp());
    for (const std::string& line : textLines(help.out)) EXPECT_LE(line.size(), 80u) << line;
    // These parts are checked by name as well, because the comparison with checkHelp above would
    // still pass if the text itself lost one of them.
    for (const char* part : {"--drive A|B|C|D", "--year YYYY", "2025 and 2026", "131,072", "Exit status"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    // The program's general help is run outside the test directory, as it needs no data files. It
    // must list this command too, indented to stand under the first usage line.
    const ShellRun program = shellRun(shellQuoted(FORM1099_BINARY) + " --help");
    EXPECT_NE(program.out.find("       form1099 check [--drive A|B|C|D] [--year YYYY]\n"), std::string::npos)
        << program.out;
}

}  // namespace
