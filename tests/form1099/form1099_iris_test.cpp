// `form1099 export --format iris`: the IRIS portal's bulk-upload file made from a template whose
// header row names its columns as the published formatting guidelines do. Through the real
// binary and read back by Python's csv module: a row per recipient whose form is due, each
// known column filled in the guidelines' shapes, the others left empty and listed, the header
// kept byte for byte; a template that cannot take the returns makes no file. The reading of
// headers, templates and names is tested on its own below.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "conlib/export_text.h"
#include "form1099/export_command.h"
#include "form1099/iris_columns.h"
#include "form1099/iris_file.h"
#include "form1099/iris_template.h"
#include "tests/form1099/form1099_reports_data.h"

using namespace form1099_test;
using testing_support::shellQuoted;
using testing_support::shellRun;
using testing_support::ShellRun;
using testing_support::textLines;

namespace fs = std::filesystem;

namespace {

// The helper script that rowsOf runs is found through SUITE_SOURCE_DIR, which the build must
// define as a string literal, since it is used here without quotes of its own.
const std::string judges = std::string(SUITE_SOURCE_DIR) + "/tests/judges/";

using Columns = std::vector<std::string>;

// The columns of a payer or a recipient, named as the guidelines name them.
Columns partyColumns(const std::string& party) {
    // The order here fixes positions that later tests index directly. Two shared columns come
    // first, then 17 for the payer, so the recipient's block starts at index 19: number at 20,
    // name type at 21, business name at 22, first name at 24, last name at 26. Adding, dropping or
    // moving a name shifts those indexes.
    Columns c;
    for (const char* name :
         {" TIN Type", " Taxpayer ID Number", " Name Type", " Business or Entity Name Line 1",
          " Business or Entity Name Line 2", " First Name", " Middle Name", " Last Name (Surname)", " Suffix",
          " Country", " Address Line 1", " Address Line 2", " City/Town", " State/Province/Territory",
          " ZIP/Postal Code", " Phone Type", " Phone"})
        c.push_back(party + name);
    return c;
}

// The two texts differ in the box number alone: box 2 belongs to the NEC lists below and box 7 to
// the MISC list. They are plain pointers to literals, so they are ready before the vectors built
// from them.
const char* const directSales2 =
    "Box 2 - Payer made direct sales totaling $5,000 or more of consumer products to a recipient for resale";
const char* const directSales7 =
    "Box 7 - Payer made direct sales totaling $5,000 or more of consumer products to a recipient for resale";

// A template's columns: the shared ones, the form's boxes, the state blocks.
Columns templateColumns(const Columns& boxes) {
    // With the 2026 NEC boxes the result has 55 names: 2 shared, 34 for the two parties, 3 for
    // office, account and notice, 7 boxes, 1 for combined filing and 8 for the states. The boxes
    // start at index 39, so box 4, the last of them, is at 45.
    Columns c{"Form Type", "Tax Year"};
    // The temporary vector lives as long as the inner loop, so moving the strings out of it is
    // allowed and saves a copy.
    for (const char* party : {"Payer", "Recipient"})
        for (std::string& name : partyColumns(party)) c.push_back(std::move(name));
    for (const char* name : {"Office Code", "Form Account Number", "2nd TIN Notice"}) c.emplace_back(name);
    c.insert(c.end(), boxes.begin(), boxes.end());
    c.emplace_back("Combined Federal/State Filing");
    for (const char* state : {"State 1", "State 2"})
        for (const char* name : {" Code", " Payer State Number", " Income", " Tax Withheld"})
            c.push_back(state + std::string(name));
    return c;
}

// Box 1 stands alone here, while the 2026 list divides it into 1a to 1d. The test of last year's
// template rests on that difference: its "Box 1" must match the 2025 form and be refused for 2026.
const Columns nec2025Boxes{"Box 1 - Nonemployee Compensation", directSales2,
                           "Box 3 - Excess golden parachute payments", "Box 4 - Federal income tax withheld"};
// Only 1a, 2 and 4 of these are filled from stored data. The others must turn up in the expected
// list of empty columns, in this order, because the error text is compared whole.
const Columns nec2026Boxes{
    "Box 1a - Nonemployee compensation",  "Box 1b - Cash tips", "Box 1c - Treasury tipped occupation code",
    "Box 1d - Overtime compensation",     directSales2,         "Box 3 - Excess golden parachute payments",
    "Box 4 - Federal income tax withheld"};
// Boxes 1 to 6 have a stored source in the MISC export. The rest, box 7 for direct sales among
// them, are expected in the list of columns left empty.
const Columns misc2026Boxes{"Box 1 - Rents",
                            "Box 2 - Royalties",
                            "Box 3 - Other income",
                            "Box 4 - Federal income tax withheld",
                            "Box 5 - Fishing boat proceeds",
                            "Box 6 - Medical and health care payments",
                            directSales7,
                            "Box 8 - Substitute payments in lieu of dividends or interest",
                            "Box 9 - Crop insurance proceeds",
                            "Box 10 - Gross proceeds paid to an attorney",
                            "Box 11 - Fish purchased for resale",
                            "Box 12 - Section 409A deferrals",
                            "Box 13a - Cash tips",
                            "Box 13b - Treasury tipped occupation code",
                            "Box 14 - Overtime compensation",
                            "Box 15 - Nonqualified deferred compensation",
                            "FATCA Filing Requirement"};

// The header row of a template: RFC 4180 names joined by commas.
std::string headerRow(const Columns& columns) {
    // The comma depends on whether the row already has text, so the first column name must not be
    // empty. A name with a comma or a quote is left to csvField to quote, which keeps it one
    // column.
    std::string row;
    for (const std::string& c : columns) row += (row.empty() ? "" : ",") + conlib::csvField(c);
    return row;
}

// The list is taken by value, so the shared box lists stay as they are. Names are matched exactly,
// and one that matches nothing is passed over silently: a misspelt name would leave the column in
// the template and the test would check something else.
Columns without(Columns columns, const Columns& gone) {
    for (const std::string& g : gone) std::erase(columns, g);
    return columns;
}

// A recipient paid only nonemployee compensation, rents, or withholding besides.
Payee paid(const std::string& name, const std::string& tin, int column, const std::string& amount,
           const std::string& withheld = "", const std::string& directSales = "N") {
    // The array has one slot for each of seven amount columns, so column must be from 0 to 6. Slot
    // 3 holds the withholding and is written last, even when withheld is empty, so an amount
    // passed for column 3 would be overwritten. The other slots stay empty.
    std::array<std::pair<std::string, std::string>, 7> amounts{};
    amounts[static_cast<std::size_t>(column)].first = amount;
    amounts[3].first = withheld;
    return payee(name, tin, amounts, directSales);
}
// These index the amounts array in paid. Rents lead to box 1 of Form 1099-MISC, nonemployee
// compensation to box 1 of Form 1099-NEC, or box 1a for 2026.
constexpr int rentsColumn = 0, nonemployeeColumn = 6;

// The four recipients of a small business in January 2027, the one with an EIN tax withheld.
std::vector<Payee> fourRecipients() {
    // The list is chosen so that the two forms share it out: ANN CARPENTER and RIDGE BUILDERS get
    // a NEC row, MARY K OWENS a MISC row, and CARL SMALL's 450 is too little for any. Many
    // expected counts, such as "2 returns" and "1 return", follow from this, so changing an entry
    // changes several tests.
    std::vector<Payee> list{
        paid("ANN CARPENTER", "123-45-6789", nonemployeeColumn, "2400"),
        paid("RIDGE BUILDERS, INC", "36-4827719", nonemployeeColumn, "18000", "4320"),
        paid("MARY K OWENS", "234-56-7890", rentsColumn, "14400"),
        paid("CARL SMALL", "345-67-8901", nonemployeeColumn, "450"),
    };
    // Index 2 is MARY K OWENS. The street set here replaces the one payee gives, and the MISC row
    // must show it as "12 OAK LN".
    list[2].r.street = "12  OAK   LN";  // the blanks come out single
    return list;
}

// A working directory holding a business file and a recipient file, with the means to add
// templates, run the export there and read the result. Each test makes its own, so files written
// by one test cannot disturb the comparisons of another.
struct Upload {
    Program p;
    Business business;
    explicit Upload(const std::vector<Payee>& recipients, const std::string& year = "2026") {
        // The business year is the tax year the export uses when no --year is given, which is why
        // the expected messages say 2026 by default.
        business.year = year;
        testing_support::writeFile(p.dir.file("BUSI.DAT"), businessLine(business));
        testing_support::writeFile(p.dir.file("RECIP.DAT"), recipientFile(recipients, 99));
    }
    std::string file(const std::string& name) const { return p.dir.file(name); }
    void writeTemplate(const std::string& name, const std::string& bytes) const {
        testing_support::writeFile(file(name), bytes);
    }
    // The command changes into the directory, so templates and outputs can be given as bare names,
    // and the messages repeat those names as typed. Both drives point to the same directory, so
    // --drive B finds the same data. The args go to the shell as they are: a value with blanks or
    // parentheses, like '(417) 555-0100', must bring its own quotes.
    ShellRun exportWith(const std::string& args) const {
        const std::string d = shellQuoted(p.dir.path.string());
        return shellRun("cd " + d + " && env CONLIB_DRIVE_A=" + d + " CONLIB_DRIVE_B=" + d + " " +
                        shellQuoted(FORM1099_BINARY) + " export " + args);
    }
    // The rows Python's csv module reads in a file, each as its fields.
    std::vector<std::vector<std::string>> rowsOf(const std::string& name) const {
        // The script is expected to print one line for a row with the byte 0x1F between fields, a
        // byte that does not occur in the test data, so commas inside a field survive. A field
        // holding a line break would not come through this as one row.
        const ShellRun read =
            shellRun("/usr/bin/python3 " + judges + "csv_read.py " + shellQuoted(file(name)));
        // EXPECT is used because a function that returns a value cannot hold a gtest ASSERT. After
        // a failed read the function goes on and returns whatever was printed, so a caller that
        // indexes rows checks the size first or compares the whole result.
        EXPECT_EQ(read.status, 0) << read.err;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : textLines(read.out)) {
            // Starting with one empty field makes n separators give n+1 fields, so empty fields at
            // the start, in the middle and at the end are kept and the row length can be compared
            // with the header's.
            std::vector<std::string> fields{""};
            for (const char c : line) {
                if (c == '\x1f')
                    fields.emplace_back();
                else
                    fields.back() += c;
            }
            rows.push_back(fields);
        }
        return rows;
    }
    // A snapshot of the directory: the name of each regular file with its bytes. Comparing one
    // taken before a run with one taken after shows a file that was created, changed or removed,
    // which is stronger than checking that the output does not exist.
    std::map<std::string, std::string> filesHere() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(p.dir.path))
            if (e.is_regular_file())
                files[e.path().filename().string()] = testing_support::readFile(e.path());
        return files;
    }
};

using Row = std::map<std::string, std::string>;

// A row of the columns: the values given, every other column empty.
std::vector<std::string> rowOf(const Columns& columns, const Row& values) {
    // The fields follow the order of columns, not that of the map. A key that names no column is
    // ignored, so the payer's values can be used with a template that lacks some of them; a
    // misspelt key shows up as an empty expected field.
    std::vector<std::string> row;
    for (const std::string& c : columns) row.push_back(values.contains(c) ? values.at(c) : "");
    return row;
}

// What every row holds of the payer of Business{} with the telephone (417) 555-0100.
Row payerColumns(const std::string& formType, const std::string& year) {
    // The account number is here because the test recipients share A-100, although it belongs to
    // the recipient. The telephone is bare digits however it was typed on the command line. The
    // values must agree with the defaults of Business and with what payee fills in.
    return {{"Form Type", formType},
            {"Tax Year", year},
            {"Payer TIN Type", "EIN"},
            {"Payer Taxpayer ID Number", "12-3456789"},
            {"Payer Name Type", "B"},
            {"Payer Business or Entity Name Line 1", "ACME CO"},
            {"Payer Country", "US"},
            {"Payer Address Line 1", "500 FIRST AVE"},
            {"Payer City/Town", "SPRINGFIELD"},
            {"Payer State/Province/Territory", "MO"},
            {"Payer ZIP/Postal Code", "65801"},
            {"Payer Phone", "4175550100"},
            {"Form Account Number", "A-100"}};
}

// Where both maps have a key, the value from more wins. The first map is a copy, so one payer map
// can serve for several rows.
Row with(Row row, const Row& more) {
    for (const auto& [k, v] : more) row[k] = v;
    return row;
}

// City, state and ZIP are the same for the test recipients; the street tells them apart. The
// expected rows count on payee making it from the first three letters of the name, as "1 RID ST"
// for RIDGE BUILDERS, INC.
Row recipientAt(const std::string& street) {
    return {{"Recipient Country", "US"},
            {"Recipient Address Line 1", street},
            {"Recipient City/Town", "AUSTIN"},
            {"Recipient State/Province/Territory", "TX"},
            {"Recipient ZIP/Postal Code", "78701-1234"}};
}

// The standard error of a run that wrote `what`, then listed the columns left empty.
std::string reported(const std::string& what, const Columns& empty) {
    // The result is compared with the whole of standard error, so the order and the two-blank
    // indent count. It fits runs that print no warning ahead of the "written to" line; tests with
    // a warning look at single lines instead.
    std::string err =
        "form1099 export: " + what + "\nform1099 export: left empty, as nothing stored fills them:\n";
    for (const std::string& c : empty) err += "  " + c + "\n";
    return err;
}

// The columns of every template here that nothing stored fills.
Columns alwaysEmpty(const Columns& boxes) {
    // The names are in template order, since the report lists them so. A column is listed because
    // no stored datum belongs to it, not because its cells are blank: "Recipient Suffix" and the
    // direct sales box of the NEC form are absent here even where no row has a value. The caller
    // passes the boxes without a source.
    Columns empty{"Payer Business or Entity Name Line 2",
                  "Payer First Name",
                  "Payer Middle Name",
                  "Payer Last Name (Surname)",
                  "Payer Suffix",
                  "Payer Address Line 2",
                  "Payer Phone Type",
                  "Recipient Business or Entity Name Line 2",
                  "Recipient Middle Name",
                  "Recipient Address Line 2",
                  "Recipient Phone Type",
                  "Recipient Phone",
                  "Office Code",
                  "2nd TIN Notice"};
    empty.insert(empty.end(), boxes.begin(), boxes.end());
    empty.emplace_back("Combined Federal/State Filing");
    for (const char* state : {"State 1", "State 2"})
        for (const char* name : {" Code", " Payer State Number", " Income", " Tax Withheld"})
            empty.push_back(state + std::string(name));
    return empty;
}

TEST(Form1099Iris, TheFourRecipientsGiveTwoNecRowsAndOneMiscRow) {
    Upload u(fourRecipients());
    // The recipient file as it stands before the runs, compared at the end to show that exporting
    // leaves it unchanged.
    const std::string before = u.p.recipients();
    const Columns nec = templateColumns(nec2026Boxes), misc = templateColumns(misc2026Boxes);
    u.writeTemplate("nec-template.csv", headerRow(nec) + "\r\n");
    u.writeTemplate("misc-template.csv", headerRow(misc) + "\r\n");

    const ShellRun n = u.exportWith("--format iris --form nec --template nec-template.csv "
                                    "--phone '(417) 555-0100' -o nec.csv");
    ASSERT_EQ(n.status, 0) << n.err;
    EXPECT_EQ(n.out, "");
    // Box 2 is not passed as an empty box, although neither recipient has direct sales: the export
    // has a stored mark for it, so the column counts as known.
    EXPECT_EQ(n.err, reported("2 returns of Form 1099-NEC for 2026 written to nec.csv",
                              alwaysEmpty({"Box 1b - Cash tips", "Box 1c - Treasury tipped occupation code",
                                           "Box 1d - Overtime compensation",
                                           "Box 3 - Excess golden parachute payments"})));
    const Row payer = payerColumns("1099-NEC", "2026");
    EXPECT_EQ(u.rowsOf("nec.csv"),
              (std::vector<std::vector<std::string>>{
                  nec,
                  rowOf(nec, with(with(payer, recipientAt("1 ANN ST")),
                                  {{"Recipient TIN Type", "SSN"},
                                   {"Recipient Taxpayer ID Number", "123-45-6789"},
                                   {"Recipient Name Type", "I"},
                                   {"Recipient First Name", "ANN"},
                                   {"Recipient Last Name (Surname)", "CARPENTER"},
                                   {"Box 1a - Nonemployee compensation", "2400.00"}})),
                  rowOf(nec, with(with(payer, recipientAt("1 RID ST")),
                                  {{"Recipient TIN Type", "EIN"},
                                   {"Recipient Taxpayer ID Number", "36-4827719"},
                                   {"Recipient Name Type", "B"},
                                   {"Recipient Business or Entity Name Line 1", "RIDGE BUILDERS, INC"},
                                   {"Box 1a - Nonemployee compensation", "18000.00"},
                                   {"Box 4 - Federal income tax withheld", "4320.00"}})),
              }));
    // The bytes: the header row as the template has it, RFC 4180 rows ending in CR LF.
    const std::string necBytes = testing_support::readFile(u.file("nec.csv"));
    // rfind with position 0 looks at the start alone, so this asks whether the file begins with
    // the header row.
    EXPECT_EQ(necBytes.rfind(headerRow(nec) + "\r\n", 0), 0u);
    // The comma in the company name forces quotes. Checked on the raw bytes, because reading the
    // file back through the csv module takes the quotes away.
    EXPECT_NE(necBytes.find(",\"RIDGE BUILDERS, INC\","), std::string::npos);
    // One line end for the header and one for each of the two returns. The count of CR below must
    // be the same, so no LF stands alone.
    EXPECT_EQ(std::count(necBytes.begin(), necBytes.end(), '\n'), 3);
    EXPECT_EQ(std::count(necBytes.begin(), necBytes.end(), '\r'), 3);

    // The same export spelled differently: options joined by '=', the form in capitals and the
    // telephone with dots. The row must still hold 4175550100.
    const ShellRun m = u.exportWith("--format=iris --form=MISC --template misc-template.csv "
                                    "--phone 417.555.0100 -o misc.csv");
    ASSERT_EQ(m.status, 0) << m.err;
    // Six boxes are taken out because the export knows a source for them, though MARY K OWENS has
    // an amount in box 1 alone. What remains starts with the direct sales box 7 and must be
    // reported as left empty.
    Columns miscEmpty =
        without(misc2026Boxes, {"Box 1 - Rents", "Box 2 - Royalties", "Box 3 - Other income",
                                "Box 4 - Federal income tax withheld", "Box 5 - Fishing boat proceeds",
                                "Box 6 - Medical and health care payments"});
    EXPECT_EQ(m.err,
              reported("1 return of Form 1099-MISC for 2026 written to misc.csv", alwaysEmpty(miscEmpty)));
    EXPECT_EQ(u.rowsOf("misc.csv"),
              (std::vector<std::vector<std::string>>{
                  misc,
                  rowOf(misc, with(with(payerColumns("1099-MISC", "2026"), recipientAt("12 OAK LN")),
                                   {{"Recipient TIN Type", "SSN"},
                                    {"Recipient Taxpayer ID Number", "234-56-7890"},
                                    {"Recipient Name Type", "I"},
                                    {"Recipient First Name", "MARY K"},
                                    {"Recipient Last Name (Surname)", "OWENS"},
                                    {"Box 1 - Rents", "14400.00"}})),
              }));
    // Only read; to standard output without -o, the same bytes.
    EXPECT_EQ(u.p.recipients(), before);
    // Without -o the rows go to standard output and the report to standard error, so the output
    // can be piped on unspoiled and matches the file byte for byte.
    const ShellRun out =
        u.exportWith("--format iris --form nec --template nec-template.csv --phone 4175550100");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, necBytes);
    EXPECT_EQ(textLines(out.err).front(),
              "form1099 export: 2 returns of Form 1099-NEC for 2026 written to standard output");
}

// The template of tax year 2025 names box 1 "Box 1 - Nonemployee Compensation": right for
// 2025's payments, which are due from $600, and refused for 2026's, whose form has box 1a.
TEST(Form1099Iris, ATemplateOfTheYearBeforeServesThatYearOnly) {
    Upload u(fourRecipients());
    const Columns nec = templateColumns(nec2025Boxes);
    u.writeTemplate("nec-2025.csv", headerRow(nec) + "\r\n");
    // The stored business year is 2026, so --year 2025 must override it both for the rules that
    // decide who is due and for the "Tax Year" column.
    const ShellRun y2025 = u.exportWith("--format iris --form nec --template nec-2025.csv --year 2025 "
                                        "--phone 4175550100 -o nec.csv");
    ASSERT_EQ(y2025.status, 0) << y2025.err;
    const auto rows = u.rowsOf("nec.csv");
    // The header and two returns. CARL SMALL's 450 is under 600 as well, so the lower limit of
    // 2025 adds no row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], rowOf(nec, with(with(payerColumns("1099-NEC", "2025"), recipientAt("1 ANN ST")),
                                       {{"Recipient TIN Type", "SSN"},
                                        {"Recipient Taxpayer ID Number", "123-45-6789"},
                                        {"Recipient Name Type", "I"},
                                        {"Recipient First Name", "ANN"},
                                        {"Recipient Last Name (Surname)", "CARPENTER"},
                                        {"Box 1 - Nonemployee Compensation", "2400.00"}})));

    // The good file of the first run must go before the snapshot is taken; otherwise a refused run
    // that wrote the same name would be harder to tell from one that wrote nothing.
    fs::remove(u.file("nec.csv"));
    const auto files = u.filesHere();
    const ShellRun y2026 = u.exportWith("--format iris --form nec --template nec-2025.csv --phone 4175550100 "
                                        "-o nec.csv");
    EXPECT_EQ(y2026.status, 1);
    // Both faults of the template are told in one run: the amounts that have no column to go to,
    // and the column that this year's form does not know. The first is counted over the due
    // returns, ANN CARPENTER and RIDGE BUILDERS.
    EXPECT_EQ(
        y2026.err,
        "form1099 export: nothing written:\n"
        "  the template has no column for box 1a (Nonemployee compensation), which holds an "
        "amount on 2 returns\n"
        "  the template's column 'Box 1 - Nonemployee Compensation' is not of this year's form: "
        "Form 1099-NEC (Rev. December 2026) has no box 1 (the template of another form or tax year?)\n");
    EXPECT_EQ(u.filesHere(), files);
}

// A template without a column that a return needs is refused whole: status 1, no file.
TEST(Form1099Iris, ATemplateWithoutANeededColumnMakesNoFile) {
    Upload u(fourRecipients());
    const Columns nec = templateColumns(nec2026Boxes);
    const std::string intro = "form1099 export: the template has no column for ";
    // Each case takes columns out of a full template and gives the complete message. The business
    // name alone is missed by one return, RIDGE BUILDERS, as the other has a first and last name;
    // with the first name gone too, no way to write any name is left, so the message changes and
    // carries no count.
    const struct {
        Columns gone;
        std::string err;
    } cases[] = {
        {{"Recipient Taxpayer ID Number"},
         intro + "the recipient's identification number (such as Recipient Taxpayer ID Number)\n"},
        {{"Recipient Business or Entity Name Line 1"},
         intro + "a recipient's business name (such as Recipient Business or Entity Name Line 1), needed "
                 "on 1 return\n"},
        {{"Recipient Business or Entity Name Line 1", "Recipient First Name"},
         intro + "the recipient's name (such as Recipient Business or Entity Name Line 1, or Recipient First "
                 "Name and Recipient Last Name)\n"},
        {{"Box 4 - Federal income tax withheld"},
         intro + "box 4 (Federal income tax withheld), which holds an amount on 1 return\n"},
        {{"Box 1a - Nonemployee compensation"},
         intro + "box 1a (Nonemployee compensation), which holds an amount on 2 returns\n"},
    };
    const auto files = u.filesHere();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone.front());
        // The same name is written over for each case, so a case starts from the full column list
        // and not from what the case before it left.
        u.writeTemplate("t.csv", headerRow(without(nec, c.gone)) + "\r\n");
        const ShellRun r =
            u.exportWith("--format iris --form nec --template t.csv --phone 4175550100 -o nec.csv");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(fs::exists(u.file("nec.csv")));
    }
    // A box no return holds an amount in may be missing; so may the payer's telephone.
    u.writeTemplate(
        "t.csv",
        headerRow(without(nec, {"Box 3 - Excess golden parachute payments", directSales2, "Payer Phone"})) +
            "\r\n");
    // No --phone is given here. It is demanded only when the template has a "Payer Phone" column,
    // and this template has none.
    const ShellRun r = u.exportWith("--format iris --form nec --template t.csv -o nec.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(u.rowsOf("nec.csv").size(), 3u);
}

// Names: an EIN a business, an SSN, ITIN or ATIN an individual split at the last blank, a
// suffix and "LAST, FIRST" understood, a name of one word whole; direct sales marked X.
TEST(Form1099Iris, NamesAreWrittenAsTheirNumbersSayAndDirectSalesAreMarked) {
    // Each recipient tries one rule. 912-70-1234 and 912-93-4567 both begin with 9, and the middle
    // digits make one an ITIN and the other an ATIN. 1999.99 with 10 withheld still gets a row,
    // and so does DOOR TO DOOR LLC, which has no amount but the direct sales mark.
    const std::vector<Payee> list{
        paid("JOHN Q PUBLIC JR", "456-78-9012", nonemployeeColumn, "2000"),
        paid("SMITH, JANE", "912-70-1234", nonemployeeColumn, "2000.01"),
        paid("KIM LEE", "912-93-4567", nonemployeeColumn, "1999.99", "10"),
        paid("CHER", "567-89-0123", nonemployeeColumn, "5000"),
        paid("DOOR TO DOOR LLC", "41-2345678", nonemployeeColumn, "", "", "Y"),
    };
    Upload u(list);
    const Columns nec = templateColumns(nec2026Boxes);
    u.writeTemplate("t.csv", headerRow(nec) + "\n");
    const ShellRun r =
        u.exportWith("--format iris --form nec --template t.csv --phone 4175550100 -o nec.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    // A warning about a name comes before the "written to" line, hence index 0. The recipient is
    // numbered from 1 in file order, so CHER, fourth in the list, is recipient 4.
    EXPECT_EQ(textLines(r.err)[0],
              "form1099 export: recipient 4 CHER: a name of one word, written whole as a business name (name "
              "type B)");
    const Row payer = payerColumns("1099-NEC", "2026");
    // Builds the expected row of an individual from what differs between them. Withholding is no
    // parameter, as KIM LEE is the one who has any; her row is patched afterwards.
    auto person = [&](const std::string& street, const std::string& type, const std::string& tin,
                      const std::string& first, const std::string& last, const std::string& suffix,
                      const std::string& box1a) {
        return rowOf(nec,
                     with(with(payer, recipientAt(street)), {{"Recipient TIN Type", type},
                                                             {"Recipient Taxpayer ID Number", tin},
                                                             {"Recipient Name Type", "I"},
                                                             {"Recipient First Name", first},
                                                             {"Recipient Last Name (Surname)", last},
                                                             {"Recipient Suffix", suffix},
                                                             {"Box 1a - Nonemployee compensation", box1a}}));
    };
    std::vector<std::string> kim = person("1 KIM ST", "ATIN", "912-93-4567", "KIM", "LEE", "", "1999.99");
    // The position is looked up by name, so it holds if boxes are added. The name must be in the
    // template exactly, because find would otherwise return the end and the index would lie past
    // the row.
    kim[std::size_t(std::find(nec.begin(), nec.end(), "Box 4 - Federal income tax withheld") - nec.begin())] =
        "10.00";
    EXPECT_EQ(u.rowsOf("nec.csv"),
              (std::vector<std::vector<std::string>>{
                  nec,
                  person("1 JOH ST", "SSN", "456-78-9012", "JOHN Q", "PUBLIC", "JR", "2000.00"),
                  person("1 SMI ST", "ITIN", "912-70-1234", "JANE", "SMITH", "", "2000.01"),
                  kim,
                  rowOf(nec, with(with(payer, recipientAt("1 CHE ST")),
                                  {{"Recipient TIN Type", "SSN"},
                                   {"Recipient Taxpayer ID Number", "567-89-0123"},
                                   {"Recipient Name Type", "B"},
                                   {"Recipient Business or Entity Name Line 1", "CHER"},
                                   {"Box 1a - Nonemployee compensation", "5000.00"}})),
                  rowOf(nec, with(with(payer, recipientAt("1 DOO ST")),
                                  {{"Recipient TIN Type", "EIN"},
                                   {"Recipient Taxpayer ID Number", "41-2345678"},
                                   {"Recipient Name Type", "B"},
                                   {"Recipient Business or Entity Name Line 1", "DOOR TO DOOR LLC"},
                                   {directSales2, "X"}})),
              }));
    const std::string bytes = testing_support::readFile(u.file("nec.csv"));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);  // the template's LF line ends

    // Without first and last name columns every name goes whole on line 1, and it is said.
    u.writeTemplate(
        "t.csv", headerRow(without(nec, {"Recipient First Name", "Recipient Last Name (Surname)"})) + "\n");
    const ShellRun whole =
        u.exportWith("--format iris --form nec --template t.csv --phone 4175550100 -o nec.csv");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(
        textLines(whole.err)[0],
        "form1099 export: the template has no columns for first and last names: the names of individuals "
        "are written whole as business names (name type B)");
    const auto rows = u.rowsOf("nec.csv");
    ASSERT_EQ(rows.size(), 6u);
    // Index 22 is the recipient's business name and 21 the name type. The columns taken out stood
    // at 24 and 26, behind both, so these positions hold. The JR stays inside the whole name even
    // though the template still has a suffix column.
    EXPECT_EQ(rows[1][22], "JOHN Q PUBLIC JR");
    EXPECT_EQ(rows[1][21], "B");
}

// The portal's own template: a byte-order mark, CR LF, quoted names (one holding a comma), an
// unnamed last column, and sample rows under the header. The header comes out as it stands,
// the samples not at all.
TEST(Form1099Iris, TheTemplatesHeaderIsKeptByteForByte) {
    Upload u(fourRecipients());
    // Not const, because an empty name is added at the end of the test to stand for the unnamed
    // column.
    Columns nec = templateColumns(nec2026Boxes);
    std::string header = "\xEF\xBB\xBF";
    for (const std::string& c : nec) header += "\"" + c + "\",";  // the last comma: an unnamed column
    // The second sample line is a quoted sentence with a comma, a row of one field, so the reader
    // must not expect the rows under the header to match it in length.
    const std::string samples = "1099-NEC,2026,EIN,00-0000000,B,SAMPLE PAYER\r\n"
                                "\"Enter one return a row, amounts as 0.00\"\r\n";
    u.writeTemplate("portal.csv", header + "\r\n" + samples);
    const ShellRun r =
        u.exportWith("--format iris --form nec --template portal.csv --phone 4175550100 -o nec.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    // A column without a name is reported by its position counted from 1: 55 names and then the
    // unnamed one give "column 56". It is last in the template and so last in the list.
    EXPECT_EQ(textLines(r.err).back(), "  column " + std::to_string(nec.size() + 1) + " (no name)");
    const std::string bytes = testing_support::readFile(u.file("nec.csv"));
    EXPECT_EQ(bytes.rfind(header + "\r\n", 0), 0u);
    EXPECT_EQ(bytes.find("SAMPLE"), std::string::npos);
    EXPECT_EQ(bytes.find("Enter one"), std::string::npos);
    // Skips the header and its CR LF, so the counts below cover the two returns alone.
    const std::string rows = bytes.substr(header.size() + 2);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\r'), 2);
    // The last row is RIDGE BUILDERS. Behind the withholding in box 4 come ten empty fields:
    // combined filing, eight for the states and the unnamed column. Ten commas follow the amount,
    // so a row is filled out to the full width of the header.
    EXPECT_TRUE(rows.ends_with(",4320.00,,,,,,,,,,\r\n")) << rows;
    // Python's csv module reads the names (without the mark) and rows of one length.
    testing_support::writeFile(u.file("plain.csv"), bytes.substr(3));
    const auto read = u.rowsOf("plain.csv");
    nec.emplace_back();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], nec);
    EXPECT_EQ(read[1].size(), nec.size());
    EXPECT_EQ(read[2].size(), nec.size());
}

// 251 returns are more than the portal takes in one file: two files, and it is said; 250 fit.
TEST(Form1099Iris, MoreThan250ReturnsAreSplitIntoNumberedFiles) {
    std::vector<Payee> many;
    for (int k = 0; k < 251; ++k) {
        char tin[16];
        // The numbers run from 100-10-0001 to 100-10-0251, 11 characters that fit the buffer with
        // their terminator. The number at the end of the name has no blank before it, so it
        // becomes part of the last name and shows which return landed in which file.
        std::snprintf(tin, sizeof tin, "100-10-%04d", k + 1);
        many.push_back(paid("PAYEE NUMBER" + std::to_string(k + 1), tin, nonemployeeColumn, "2500"));
    }
    const Columns nec = templateColumns(nec2026Boxes);
    {
        Upload u(many);
        u.writeTemplate("t.csv", headerRow(nec) + "\r\n");
        const auto files = u.filesHere();
        // One stream cannot be divided into two files, so without -o this is an error in the
        // arguments, status 2, and nothing is printed on standard output.
        const ShellRun out = u.exportWith("--format iris --form nec --template t.csv --phone 4175550100");
        EXPECT_EQ(out.status, 2);
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(
            textLines(out.err)[0],
            "form1099 export: 251 returns of Form 1099-NEC for 2026: the portal takes 250 a file; give -o "
            "FILE to have them written to FILE-1.csv, FILE-2.csv, ...");
        EXPECT_EQ(u.filesHere(), files);
        const ShellRun r =
            u.exportWith("--format iris --form nec --template t.csv --phone 4175550100 -o nec.csv");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(
            textLines(r.err)[0],
            "form1099 export: 251 returns of Form 1099-NEC for 2026; the portal takes 250 a file: written "
            "to nec-1.csv (250 returns) and nec-2.csv (1 return)");
        // With two files to write, the name given to -o is a pattern and no file of that very name
        // may appear.
        EXPECT_FALSE(fs::exists(u.file("nec.csv")));
        const auto first = u.rowsOf("nec-1.csv"), second = u.rowsOf("nec-2.csv");
        // Row 0 is the header, so 251 rows are 250 returns and first[250] is the 250th. The second
        // file repeats the header, and its row 1 is return 251.
        ASSERT_EQ(first.size(), 251u);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(first[0], nec);
        EXPECT_EQ(second[0], nec);
        EXPECT_EQ(first[250][24], "PAYEE");
        EXPECT_EQ(first[250][26], "NUMBER250");
        EXPECT_EQ(second[1][20], "100-10-0251");
    }
    // Leaves exactly 250 returns, the most one file takes, which must go under the plain name
    // without a number.
    many.pop_back();
    Upload u(many);
    u.writeTemplate("t.csv", headerRow(nec) + "\r\n");
    const ShellRun r =
        u.exportWith("--format iris --form nec --template t.csv --phone 4175550100 -o nec.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(u.rowsOf("nec.csv").size(), 251u);
    EXPECT_FALSE(fs::exists(u.file("nec-1.csv")));
}

// What the arguments or the data must mend: status 2 for the arguments, 1 for the data, and
// never a file.
TEST(Form1099Iris, WrongArgumentsAndUnusableDataMakeNoFile) {
    std::vector<Payee> list = fourRecipients();
    Upload u(list);
    u.writeTemplate("t.csv", headerRow(templateColumns(nec2026Boxes)) + "\r\n");
    // Nothing but a byte-order mark: the file has three bytes, yet must count as empty.
    u.writeTemplate("empty.csv", "\xEF\xBB\xBF");
    // The quote before Form Type is never closed, so the reader takes the line end as part of the
    // name and reaches the end of the file inside it.
    u.writeTemplate("open.csv", "\"Form Type,Tax Year\r\n");
    // Argument errors carry this tail and status 2; errors in the data or the template end after
    // the message, with status 1. The usage text is taken from the program's own constant, so a
    // change there needs none here.
    const std::string usage = "\nUsage: " + std::string(form1099::exportUsage) +
                              "\nTry 'form1099 export --help' for more information.\n";
    // A set of options that works, so a case that adds it to one bad option fails for that option
    // alone.
    const std::string ok = " --template t.csv --phone 4175550100 -o nec.csv";
    // The output may overwrite neither the template nor the recipient file, and both are tried
    // with an otherwise good command. The last case succeeds and must stay last: it writes
    // nec.csv, which would make the snapshot comparison fail for any failing case placed after it.
    const struct {
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        {"--format xml", 2, "no format 'xml' (the formats are csv and iris)" + usage},
        {"--format iris --template t.csv", 2, "--format iris needs --form nec or --form misc" + usage},
        {"--format iris --form w2 --template t.csv", 2, "no form 'w2' (the forms are nec and misc)" + usage},
        {"--format iris --form nec", 2,
         "--format iris needs --template FILE.csv, the portal's template for the form" + usage},
        {"--form nec -o x.csv", 2, "option '--form' goes with --format iris" + usage},
        {"--year 2026", 2, "option '--year' goes with --format iris" + usage},
        {"--format iris --form nec --year 2027" + ok, 2,
         "no rules for tax year 2027: this version knows 2025 and 2026" + usage},
        {"--format iris --form nec --template t.csv -o nec.csv", 2,
         "the template has the column 'Payer Phone': give the payer's telephone number with --phone" + usage},
        {"--format iris --form nec --template t.csv --phone 555-0100", 2,
         "'555-0100' is no telephone number: it needs 10 to 15 digits, area code included" + usage},
        {"--format iris --form nec --template t.csv --phone 4175550100 -o t.csv", 2,
         "the output t.csv is the template" + usage},
        {"--format iris --form nec --template t.csv --phone 4175550100 -o RECIP.DAT", 2,
         "the output RECIP.DAT is the recipient file form1099 keeps on drive A (" + u.file("RECIP.DAT") +
             ")" + usage},
        {"--format iris --form nec --template none.csv --phone 4175550100 -o nec.csv", 1,
         "cannot read the template none.csv: No such file or directory\n"},
        {"--format iris --form nec --template empty.csv --phone 4175550100 -o nec.csv", 1,
         "the template empty.csv is no CSV template: it is empty\n"},
        {"--format iris --form nec --template open.csv --phone 4175550100 -o nec.csv", 1,
         "the template open.csv is no CSV template: a quoted column name in its first row is not closed\n"},
        {"--format iris --form nec --template . --phone 4175550100 -o nec.csv", 1,
         "cannot read the template .: Is a directory\n"},
        {"--format iris --form nec --drive B" + ok, 0, ""},
    };
    // Taken once, before the loop. A failing run must leave the directory as it was, so the same
    // snapshot serves for the cases up to the one that succeeds.
    const auto files = u.filesHere();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellRun r = u.exportWith(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        if (c.status != 0) {
            EXPECT_EQ(r.err, "form1099 export: " + c.err);
            EXPECT_EQ(u.filesHere(), files);
        }
    }
    // Clears away the output of the last, successful case.
    fs::remove(u.file("nec.csv"));
    // Nobody due, a number of no known shape, no BUSI.DAT: status 1, no file.
    Upload none({paid("CARL SMALL", "345-67-8901", nonemployeeColumn, "450")});
    none.writeTemplate("t.csv", headerRow(templateColumns(nec2026Boxes)) + "\r\n");
    ShellRun r = none.exportWith("--format iris --form nec" + ok);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "form1099 export: no recipient has a Form 1099-NEC due for 2026\n");
    // Nine digits without dashes could be an SSN or an EIN, and the kind decides how the name is
    // written, so the export refuses the number and does not guess.
    Upload odd({paid("ANN CARPENTER", "123456789", nonemployeeColumn, "2400")});
    odd.writeTemplate("t.csv", headerRow(templateColumns(nec2026Boxes)) + "\r\n");
    r = odd.exportWith("--format iris --form nec" + ok);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "form1099 export: recipient 1 ANN CARPENTER: its identification number '123456789' is "
                     "neither an SSN (NNN-NN-NNNN) nor an EIN (NN-NNNNNNN)\n");
    // The recipient's bad number is still in place, yet the message now names the business file
    // alone: its absence is found before the recipients are judged.
    fs::remove(odd.file("BUSI.DAT"));
    r = odd.exportWith("--format iris --form nec" + ok);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "form1099 export: there is no BUSI.DAT (" + odd.file("BUSI.DAT") +
                         "): enter the business data first (form1099, main menu F3)\n");
    EXPECT_FALSE(fs::exists(odd.file("nec.csv")));
    EXPECT_FALSE(fs::exists(none.file("nec.csv")));
}

// The file holds identification numbers: it is no more readable than RECIP.DAT.
TEST(Form1099Iris, TheFileIsNoMoreReadableThanTheRecipientFile) {
    Upload u(fourRecipients());
    u.writeTemplate("t.csv", headerRow(templateColumns(nec2026Boxes)) + "\r\n");
    // The mask is inherited by the program that the shell starts. With 022 a new file would
    // normally be readable by everyone, so the 0600 case shows that the export narrows the mode
    // itself and the 0644 case that it does not narrow it needlessly.
    const mode_t mask = ::umask(022);
    for (const mode_t recipients : {0600, 0644}) {
        ::chmod(u.file("RECIP.DAT").c_str(), recipients);
        // An existing file would keep its old mode when written again, so the one from the earlier
        // round is removed to test a newly created file.
        fs::remove(u.file("nec.csv"));
        ASSERT_EQ(
            u.exportWith("--format iris --form nec --template t.csv --phone 4175550100 -o nec.csv").status,
            0);
        struct stat st {};
        ASSERT_EQ(::stat(u.file("nec.csv").c_str(), &st), 0);
        // The mask drops the file type bits from st_mode and leaves the permissions, so the value
        // can be compared with the mode given to RECIP.DAT.
        EXPECT_EQ(st.st_mode & 07777, recipients);
    }
    ::umask(mask);
}

// ---- The parts, without the binary ----

using form1099::Datum;
using form1099::Party;

TEST(Form1099IrisColumns, HeadersAreKnownWhateverTheirCaseBlanksAndDashes) {
    // taxYear gives a pointer, followed here without a test, so these must be years the program
    // has rules for: 2025 and 2026.
    const form1099::TaxYear& y2025 = *form1099::taxYear(2025);
    const form1099::TaxYear& y2026 = *form1099::taxYear(2026);
    const struct {
        std::string header;
        // A reference into the year's data, so form and test look at the same object and no copy
        // of the box list is made.
        const form1099::FormYear& form;
        Party party;
        Datum datum;
        std::string box;  // the box's number, "-" for the unnumbered one
        // The reason a header with a box number was turned down. It is filled when the form has no
        // such box, or when the words after the number name another one: "Box 1 - Royalties" on
        // the MISC form, whose box 1 is Rents. An unknown header without a number leaves it empty.
        std::string otherBox;
    } cases[] = {
        {"Box 1 - Nonemployee Compensation", y2025.nec, Party::None, Datum::Box, "1", ""},
        {"  BOX 1:  NONEMPLOYEE   COMPENSATION ", y2025.nec, Party::None, Datum::Box, "1", ""},
        {"box 1", y2025.nec, Party::None, Datum::Box, "1", ""},
        {"Box 1a \xE2\x80\x93 Nonemployee compensation", y2026.nec, Party::None, Datum::Box, "1a", ""},
        {"Box1a", y2026.nec, Party::None, Datum::Box, "1a", ""},
        {"Nonemployee compensation", y2026.nec, Party::None, Datum::Box, "1a", ""},
        {"Box 1b - Cash tips (included in box 1a)", y2026.nec, Party::None, Datum::Box, "1b", ""},
        {"Box 4 - Federal income tax withheld", y2026.misc, Party::None, Datum::Box, "4", ""},
        {"Federal Income Tax Withheld", y2026.nec, Party::None, Datum::Box, "4", ""},
        {directSales2, y2026.nec, Party::None, Datum::Box, "2", ""},
        {"Box 2 - Payer made direct sales", y2026.nec, Party::None, Datum::Box, "2", ""},
        {"FATCA Filing Requirement", y2026.misc, Party::None, Datum::Box, "-", ""},
        {"Box 13 - FATCA filing requirement", y2025.misc, Party::None, Datum::Box, "13", ""},
        {"Box 1 - Nonemployee Compensation", y2026.nec, Party::None, Datum::None, "",
         "Form 1099-NEC (Rev. December 2026) has no box 1"},
        {"Box 14 - Reserved", y2026.misc, Party::None, Datum::None, "",
         "box 14 of Form 1099-MISC (Rev. December 2026) is Overtime compensation (included in box 3)"},
        {"Box 1 - Royalties", y2026.misc, Party::None, Datum::None, "",
         "box 1 of Form 1099-MISC (Rev. December 2026) is Rents"},
        {"Form Type", y2026.nec, Party::None, Datum::FormType, "", ""},
        {"TAX YEAR", y2026.nec, Party::None, Datum::TaxYear, "", ""},
        {"Form Account Number", y2026.nec, Party::None, Datum::Account, "", ""},
        {"Payer's TIN", y2026.nec, Party::Payer, Datum::Tin, "", ""},
        {"Payer Taxpayer ID Number", y2026.nec, Party::Payer, Datum::Tin, "", ""},
        {"Recipient TIN Type", y2026.nec, Party::Recipient, Datum::TinType, "", ""},
        {"Recipient Name Type", y2026.nec, Party::Recipient, Datum::NameType, "", ""},
        {"Recipient Business or Entity Name Line 1", y2026.nec, Party::Recipient, Datum::BusinessName, "",
         ""},
        {"Recipient Last Name (Surname)", y2026.nec, Party::Recipient, Datum::LastName, "", ""},
        {"recipient first name", y2026.nec, Party::Recipient, Datum::FirstName, "", ""},
        {"PAYEE ZIP CODE", y2026.nec, Party::Recipient, Datum::Zip, "", ""},
        {"Payer ZIP/Postal Code", y2026.nec, Party::Payer, Datum::Zip, "", ""},
        {"Payer City/Town", y2026.nec, Party::Payer, Datum::City, "", ""},
        {"Payer State/Province/Territory", y2026.nec, Party::Payer, Datum::State, "", ""},
        {"Payer Address Line 1", y2026.nec, Party::Payer, Datum::Street, "", ""},
        {"Payer Phone", y2026.nec, Party::Payer, Datum::Phone, "", ""},
        {"Payer Country", y2026.nec, Party::Payer, Datum::Country, "", ""},
        {"Payer Address Line 2", y2026.nec, Party::None, Datum::None, "", ""},
        {"Payer Phone Type", y2026.nec, Party::None, Datum::None, "", ""},
        {"Office Code", y2026.nec, Party::None, Datum::None, "", ""},
        {"State 1 Tax Withheld", y2026.nec, Party::None, Datum::None, "", ""},
        {"", y2026.nec, Party::None, Datum::None, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const form1099::ColumnMeaning m = form1099::columnMeaning(c.header, c.form);
        EXPECT_EQ(m.party, c.party);
        EXPECT_EQ(m.datum, c.datum);
        // Three outcomes are made into one string: no box gives an empty one, a box without a
        // number "-", and any other its number. Without the dash, the FATCA column of 2026 would
        // look the same as a header that is no box at all.
        EXPECT_EQ(m.box ? (m.box->number.empty() ? "-" : std::string(m.box->number)) : "", c.box);
        EXPECT_EQ(m.otherBox, c.otherBox);
    }
}

// The first row ends at the first line break outside quotes, so "two\nlines" stays one name. Its
// line end, CR LF, LF or a lone CR, is the one reported; a header without any is given CR LF. A
// blank first row is refused and not skipped, even if names follow below it.
TEST(Form1099IrisTemplate, TheHeaderRowIsReadAndKeptAsItStands) {
    const struct {
        std::string bytes, header, lineEnd;
        Columns columns;
        std::string refused;
    } cases[] = {
        {"A,B\r\nsample\r\n", "A,B\r\n", "\r\n", {"A", "B"}, ""},
        {"A,B\nsample\n", "A,B\n", "\n", {"A", "B"}, ""},
        {"A,B\rsample\r", "A,B\r", "\r", {"A", "B"}, ""},
        {"A,B", "A,B\r\n", "\r\n", {"A", "B"}, ""},
        {"\xEF\xBB\xBF\"A, or \"\"a\"\"\",B,\r\n",
         "\xEF\xBB\xBF\"A, or \"\"a\"\"\",B,\r\n",
         "\r\n",
         {"A, or \"a\"", "B", ""},
         ""},
        {"\"two\nlines\",B\nrow\n", "\"two\nlines\",B\n", "\n", {"two\nlines", "B"}, ""},
        {"", "", "", {}, "it is empty"},
        {"\xEF\xBB\xBF", "", "", {}, "it is empty"},
        {",,\r\nA,B\r\n", "", "", {}, "its first row names no column"},
        {"\r\nA,B\r\n", "", "", {}, "its first row names no column"},
        {"\"A,B\r\n", "", "", {}, "a quoted column name in its first row is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // When refused holds a reason, header, line end and columns are expected to be empty, so
        // nothing half-read can be used by mistake.
        const form1099::IrisTemplate t = form1099::readIrisTemplate(c.bytes);
        EXPECT_EQ(t.header, c.header);
        EXPECT_EQ(t.lineEnd, c.lineEnd);
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.refused, c.refused);
    }
}

// Three empty parts mean that the name cannot be split, as with one word, a comma with nothing
// behind it, or two commas. In "KING JR" the JR is taken as the last name: treating it as a suffix
// would leave a single word. With "SMITH, JANE SR" the suffix stands behind the first name and is
// still found.
TEST(Form1099IrisNames, AnIndividualsNameIsSplitAtItsLastBlank) {
    const struct {
        std::string name, first, last, suffix;
    } cases[] = {
        {"ALICE ADAMS", "ALICE", "ADAMS", ""},
        {"JOHN Q PUBLIC", "JOHN Q", "PUBLIC", ""},
        {"JOHN Q PUBLIC JR.", "JOHN Q", "PUBLIC", "JR."},
        {"ROBERT KING III", "ROBERT", "KING", "III"},
        {"SMITH, JANE", "JANE", "SMITH", ""},
        {"SMITH, JANE SR", "JANE", "SMITH", "SR"},
        {"KING JR", "KING", "JR", ""},
        {"CHER", "", "", ""},
        {"SMITH,", "", "", ""},
        {"A, B, C", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const form1099::PersonName p = form1099::personName(c.name);
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.last, c.last);
        EXPECT_EQ(p.suffix, c.suffix);
    }
    // The number goes before the last dot of the file name itself: "out/nec.2026.csv" with 12
    // gives "out/nec.2026-12.csv". A dot in a directory name does not count, nor does one that
    // begins the name, so "my.dir/nec" and ".hidden" get the number at the end.
    EXPECT_EQ(form1099::numberedFileName("nec.csv", 1), "nec-1.csv");
    EXPECT_EQ(form1099::numberedFileName("out/nec.2026.csv", 12), "out/nec.2026-12.csv");
    EXPECT_EQ(form1099::numberedFileName("nec", 2), "nec-2");
    EXPECT_EQ(form1099::numberedFileName("my.dir/nec", 2), "my.dir/nec-2");
    EXPECT_EQ(form1099::numberedFileName(".hidden", 2), ".hidden-2");
}

}  // namespace
