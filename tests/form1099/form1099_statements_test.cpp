// `form1099 statements` through the real binary on a BUSI.DAT and RECIP.DAT made here, its PDF
// read back by poppler: pdftotext in the content's order gives each page's words as a reader
// takes them, so a box's number and caption are followed by what the box holds; pdftotext's
// word boxes show that no words of a page overlap; qpdf judges the file's structure.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "form1099/statement_instructions.h"
#include "form1099/statement_pages.h"
#include "form1099/statements_command.h"
#include "tests/form1099/form1099_reports_data.h"

using namespace form1099_test;
using testing_support::shellQuoted;
using testing_support::shellRun;
using testing_support::ShellRun;

namespace fs = std::filesystem;

namespace {

// Both tools are looked for in one shell command, and the status is 0 when the shell finds the two
// of them. The output goes to /dev/null so that the test log stays free of paths.
bool havePoppler() {
    return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0;
}

// A macro and not a function, because GTEST_SKIP works by returning from the function it stands
// in: inside a helper it would leave the helper and the test would run on.
#define REQUIRE_POPPLER() \
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils not installed"

// Holds a blank and parentheses, so it has to pass through shellQuoted before it reaches a command
// line. The payer's box is expected to show it exactly as written here.
const std::string phone = "(417) 555-0100";

// A recipient with the amounts given by name; nothing else paid.
struct Paid {
    // Amounts are text as they go into the record, and an empty string is an amount not given.
    // Designated initializers must follow this order of declaration, so a new member has to be
    // placed with the calls below in mind.
    std::string rents{}, royalties{}, prizes{}, withholding{}, fishing{}, medical{}, nonemployee{};
    std::string directSales = "N";
};

// The street is made from the first word of the name: "PAT CARPENTER" lives at "1 PAT RD". For a
// name of one word find gives npos and substr takes it whole, so "FISHER" lives at "1 FISHER RD".
Recipient recipient(const std::string& name, const std::string& tin, const Paid& paid) {
    Recipient r;
    r.name = name;
    r.street = "1 " + name.substr(0, name.find(' ')) + " RD";
    r.city = "NIXA";
    r.state = "MO";
    r.zip = "65714";
    r.ssn = tin;
    // The amounts go by position, not by name: an exchange of two here would put a payment in
    // another box of the form and fail the box comparisons.
    r.amounts = {paid.rents,   paid.royalties, paid.prizes,     paid.withholding,
                 paid.fishing, paid.medical,   paid.nonemployee};
    r.directSales = paid.directSales;
    return r;
}

// The four payees of a small business's year: two contractors, a landlord, a contractor paid
// too little to report. The second contractor is a business with an EIN.
std::vector<Recipient> fourOfTheYear() {
    // The order counts: the tests reach the statements by page index in this order, and four[3] is
    // used as a payee with nothing to report, his 450 being under both the 600 of 2025 and the
    // 2,000 of 2026.
    return {recipient("PAT CARPENTER", "123-45-6789", {.nonemployee = "2400"}),
            recipient("BUILDRIGHT LLC", "36-4827719", {.nonemployee = "18000"}),
            recipient("LANDLORD HOLDINGS", "987-65-4321", {.rents = "14400"}),
            recipient("SAM HELPER", "555-12-3434", {.nonemployee = "450"})};
}

// One test's working directory with its two data files, and the ways to run the command there.
// Each object writes its own files, so a test may remove or change them without touching
// another's.
struct Files {
    Program p;
    // The year goes into BUSI.DAT alone, where the command finds it when no --year is given. The
    // records are joined as recordOf returns them, with nothing put between.
    explicit Files(const std::vector<Recipient>& list, const std::string& year = "2026") {
        Business b;
        b.year = year;
        testing_support::writeFile(p.dir.file("BUSI.DAT"), businessLine(b));
        std::string file;
        for (const Recipient& r : list) file += recordOf(r);
        testing_support::writeFile(p.dir.file("RECIP.DAT"), file);
    }
    // The command runs inside the directory, so a relative name after -o lands there and shows up
    // in directoryOf. The arguments are put on the shell line unquoted and last: a caller can end
    // them with "| cat", but must quote a value with blanks itself. Input comes from /dev/null, so
    // a run cannot wait for a key.
    ShellRun statements(const std::string& args) const {
        const std::string d = shellQuoted(p.dir.path.string());
        // Drives A and B are both this directory, so a run with --drive b meets the same files,
        // and its messages name the same paths under another letter.
        return shellRun("cd " + d + " && env CONLIB_DRIVE_A=" + d + " CONLIB_DRIVE_B=" + d + " " +
                        shellQuoted(FORM1099_BINARY) + " statements </dev/null " + args);
    }
    // Must stay the name that make gives after -o.
    std::string pdf() const { return p.dir.file("statements.pdf"); }
    // Makes statements.pdf: the run's standard error when it fails.
    void make(const std::string& args = "") const {
        // A failed ASSERT_EQ returns from this function and not from the test that called it, so
        // the test goes on and fails again at its own page checks. A second call writes over the
        // PDF of the first, so pages wanted from both have to be read in between.
        const ShellRun r = statements("--phone " + shellQuoted(phone) + " -o statements.pdf " + args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
};

// The names are sorted because directory_iterator promises no order, and the listings taken before
// and after a run are compared as whole vectors.
std::vector<std::string> directoryOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each page's text in the order the page draws it, every run of blanks and line ends one blank.
std::vector<std::string> pagesOf(const std::string& pdf) {
    // The -raw option keeps the order of the content stream. Without it pdftotext rearranges the
    // words by its own idea of the layout, and a caption might no longer stand right before its
    // value.
    const std::string text = testing_support::commandOutput("pdftotext -raw " + shellQuoted(pdf) + " -");
    // Begins with one empty page so that pages.back() is valid from the first character on.
    std::vector<std::string> pages{""};
    for (const char c : text) {
        // pdftotext ends each page with a form feed, so every one met opens a new string, the one
        // after the last page too.
        if (c == '\f') {
            pages.emplace_back();
            continue;
        }
        std::string& page = pages.back();
        const bool blank = c == ' ' || c == '\n';
        // A blank is dropped at the start of a page and after another blank: "PAT \n CARPENTER"
        // becomes "PAT CARPENTER". The searches below can then use single blanks wherever the
        // lines happen to break.
        if (blank && (page.empty() || page.back() == ' ')) continue;
        page += blank ? ' ' : c;
    }
    // Runs are already folded to one blank, so at most one is left at the end of a page.
    for (std::string& page : pages)
        if (!page.empty() && page.back() == ' ') page.pop_back();
    // Drops the empty string opened by the last form feed. A blank page in the middle stays in the
    // list, so it still counts in the page numbers and shows as an unknown kind in pageKinds.
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The official boxes of each form, number and caption, in their order.
const std::vector<std::string> nec2026 = {
    "1a Nonemployee compensation",
    "1b Cash tips (included in box 1a)",
    "1c Treasury tipped occupation code",
    "1d Overtime compensation (included in box 1a)",
    "2 Payer made direct sales totaling $5,000 or more of consumer products to recipient for resale",
    "3 Excess golden parachute payments",
    "4 Federal income tax withheld",
    "5 State tax withheld",
    "6 State/Payer's state no.",
    "7 State income"};
// Box 1 is not divided in this revision; boxes 2 to 7 read as in 2026. The strings serve both as
// text searched for on the page and as map keys, so they must match the printed captions to the
// letter.
const std::vector<std::string> nec2025 = {
    "1 Nonemployee compensation",
    "2 Payer made direct sales totaling $5,000 or more of consumer products to recipient for resale",
    "3 Excess golden parachute payments",
    "4 Federal income tax withheld",
    "5 State tax withheld",
    "6 State/Payer's state no.",
    "7 State income"};
// Boxes 1 to 12 are the same in both revisions of the MISC. This list has to be defined above
// misc2026 and misc2025, since constants of one file are initialized in the order they stand.
const std::vector<std::string> miscHead = {
    "1 Rents",
    "2 Royalties",
    "3 Other income",
    "4 Federal income tax withheld",
    "5 Fishing boat proceeds",
    "6 Medical and health care payments",
    "7 Payer made direct sales totaling $5,000 or more of consumer products to recipient for resale",
    "8 Substitute payments in lieu of dividends or interest",
    "9 Crop insurance proceeds",
    "10 Gross proceeds paid to an attorney",
    "11 Fish purchased for resale",
    "12 Section 409A deferrals"};
// Takes the head by value and returns the lengthened copy, so miscHead itself is unchanged for the
// next use.
std::vector<std::string> withTail(std::vector<std::string> boxes, const std::vector<std::string>& tail) {
    boxes.insert(boxes.end(), tail.begin(), tail.end());
    return boxes;
}
// The FATCA box has no number in this revision and comes last; the check of the back page has a
// case of its own for it.
const std::vector<std::string> misc2026 =
    withTail(miscHead, {"13a Cash tips (included in box 3)", "13b Treasury tipped occupation code",
                        "14 Overtime compensation (included in box 3)",
                        "15 Nonqualified deferred compensation", "16 State tax withheld",
                        "17 State/Payer's state no.", "18 State income", "FATCA filing requirement"});
// Here FATCA has number 13 and 14 is reserved, where 2026 has cash tips, the occupation code and
// overtime; so state tax is box 16 in both, but what stands before box 15 differs.
const std::vector<std::string> misc2025 =
    withTail(miscHead, {"13 FATCA filing requirement", "14 Reserved", "15 Nonqualified deferred compensation",
                        "16 State tax withheld", "17 State/Payer's state no.", "18 State income"});

// Stands on the page just before the first box, so boxesOf uses its end as the starting point of
// its search.
const std::string legend =
    "This is important tax information and is being furnished to the IRS. If you are required to file a "
    "return, a negligence penalty or other sanction may be imposed on you if this income is taxable and "
    "the IRS determines that it has not been reported.";

// What each box of a statement page holds, by its number and caption: the text between it and
// the next box ("$ 2,400.00", "X" for a checked box, "" for an empty one). Every box must be
// there, in the order given.
std::map<std::string, std::string> boxesOf(const std::string& page, const std::vector<std::string>& boxes) {
    std::map<std::string, std::string> held;
    // Searching from behind the legend keeps the title and heading of the form from being taken
    // for a box.
    std::size_t at = page.find(legend);
    if (at == std::string::npos) {
        // ADD_FAILURE and a plain return, because the ASSERT macros cannot be used in a function
        // that returns a value. The map comes back short, so the caller's comparison fails as
        // well.
        ADD_FAILURE() << "no legend on the page: " << page;
        return held;
    }
    at += legend.size();
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // The blanks on both sides make the match a whole one: " 1 Rents " cannot be found in the
        // tail of a longer number. Starting at the end of the box before is what enforces the
        // order.
        const std::size_t start = page.find(" " + boxes[k] + " ", at);
        if (start == std::string::npos) {
            ADD_FAILURE() << "no box '" << boxes[k] << "' in its place on the page: " << page;
            return held;
        }
        // Past the leading blank, the caption and the blank after it, hence the 2: this is where
        // the box's content would begin.
        const std::size_t from = start + boxes[k].size() + 2;
        // The last box has no box after it, so its content is ended by the payer's TIN caption
        // that follows on the page.
        const std::string next = k + 1 < boxes.size() ? " " + boxes[k + 1] + " " : " PAYER'S TIN ";
        // The search starts one character early because an empty box shares its blank with the
        // next caption. In " 1 Rents 2 Royalties " the blank after "Rents" is also the one before
        // "2", and a search from the content's start would miss it.
        const std::size_t end = page.find(next, from - 1);
        if (end == std::string::npos) {
            ADD_FAILURE() << "nothing after box '" << boxes[k] << "': " << page;
            return held;
        }
        // For an empty box end is from - 1, and end - from would wrap round to a huge length and
        // return the rest of the page. For " 1 Rents $ 14,400.00 2 Royalties " end is the blank
        // after the amount, and the text is "$ 14,400.00".
        held[boxes[k]] = end < from ? "" : page.substr(from, end - from);
        // Left on the blank before the next caption, which the next round's search needs as its
        // first character.
        at = end;
    }
    return held;
}

// Every box empty but the ones given.
std::map<std::string, std::string> holding(const std::vector<std::string>& boxes,
                                           const std::map<std::string, std::string>& filled) {
    // Every box gets a key, since two maps are equal only with the same keys: a box that should be
    // empty has to be found on the page and found empty.
    std::map<std::string, std::string> all;
    for (const std::string& b : boxes) all[b] = "";
    for (const auto& [box, value] : filled) {
        // Points to a misspelled caption in a test's own expectation, which would otherwise show
        // as a difference on the page.
        EXPECT_TRUE(all.count(box)) << box;
        all[box] = value;
    }
    return all;
}

// The pages in order, each as what it is: "NEC BUILDRIGHT LLC" for a statement, "NEC back" for
// the instructions.
std::vector<std::string> pageKinds(const std::vector<std::string>& pages) {
    std::vector<std::string> kinds;
    for (const std::string& page : pages) {
        // NEC is looked for first, so a page that has both titles counts as NEC. A page with
        // neither gets "?" and cannot match an expected kind.
        const std::string form = has(page, "Form 1099-NEC")    ? "NEC"
                                 : has(page, "Form 1099-MISC") ? "MISC"
                                                               : "?";
        // rfind with position 0 asks whether the page begins with these words; a front that
        // mentions the instructions further on is not taken for a back.
        if (page.rfind("Instructions for Recipient", 0) == 0) {
            kinds.push_back(form + " back");
            continue;
        }
        const std::size_t name = page.find("RECIPIENT'S name ");
        // When the caption is missing, name is npos and this search finds nothing either, so both
        // failures end in the branch below.
        const std::size_t end = page.find(" Street address", name);
        // The 17 is the length of "RECIPIENT'S name " with its blank. A page without the two
        // captions is given by its first 40 characters, so that a failed comparison shows what was
        // on it.
        kinds.push_back(name == std::string::npos || end == std::string::npos
                            ? "? " + page.substr(0, 40)
                            : form + " " + page.substr(name + 17, end - name - 17));
    }
    return kinds;
}

TEST(Form1099Statements, TheFourPaymentsOfTheYearGiveTwoNecStatementsAndOneMisc) {
    REQUIRE_POPPLER();
    // The mode of RECIP.DAT is then set outright, so the mode expected of the PDF does not hang on
    // the umask of whoever runs the test.
    Files f(fourOfTheYear());
    ::chmod(f.p.dir.file("RECIP.DAT").c_str(), 0600);
    // Taken before the run and compared after it: making statements must leave both data files as
    // they were.
    const std::string recipients = f.p.recipients(), business = f.p.file("BUSI.DAT");
    f.make();
    EXPECT_EQ(f.p.recipients(), recipients);
    EXPECT_EQ(f.p.file("BUSI.DAT"), business);
    // The numbers of the recipients are in it: no more readable than RECIP.DAT.
    struct stat st {};
    ASSERT_EQ(::stat(f.pdf().c_str(), &st), 0);
    // The mask leaves out the file type bits that st_mode carries along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Fronts are at the even indexes and each one's back follows it, so the pages can be printed
    // on two sides. The 450 of SAM HELPER makes no page at all.
    const std::vector<std::string> pages = pagesOf(f.pdf());
    EXPECT_EQ(pageKinds(pages),
              (std::vector<std::string>{"NEC PAT CARPENTER", "NEC back", "NEC BUILDRIGHT LLC", "NEC back",
                                        "MISC LANDLORD HOLDINGS", "MISC back"}));
    ASSERT_EQ(pages.size(), 6u);
    for (const std::string& page : pages) EXPECT_FALSE(has(page, "SAM HELPER")) << page;

    // The form's identity, the year, the copy and its legend; the payer whole with the
    // telephone number; the recipient with the number cut to its last four digits; the
    // account number of BUSI.DAT in its box, as the printed forms carry it.
    const std::string& first = pages[0];
    // Each part is one unbroken run of text, so it also fixes the order in which captions and
    // values are read, not just their presence.
    for (const char* part :
         {"CORRECTED (if checked)",
          "OMB No. 1545-0116 Form 1099-NEC (Rev. December 2026) For calendar year 2026",
          "Nonemployee Compensation Copy B For Recipient",
          "PAYER'S name, street address, city or town, state or province, country, ZIP or foreign postal "
          "code, "
          "and telephone no. ACME CO 500 FIRST AVE SPRINGFIELD, MO 65801 (417) 555-0100",
          "PAYER'S TIN 12-3456789 RECIPIENT'S TIN ***-**-6789 RECIPIENT'S name PAT CARPENTER "
          "Street address (including apt. no.) 1 PAT RD "
          "City or town, state or province, country, and ZIP or foreign postal code NIXA, MO 65714 "
          "Account number (see instructions) A-100 Form 1099-NEC (Rev. December 2026) (keep for your "
          "records) "
          "www.irs.gov/Form1099NEC"})
        EXPECT_TRUE(has(first, part)) << part << "\n" << first;
    // Looks at the whole page, so the leading digits may not appear outside the TIN box either.
    EXPECT_FALSE(has(first, "123-45")) << first;
    EXPECT_EQ(boxesOf(first, nec2026), holding(nec2026, {{nec2026[0], "$ 2,400.00"}}));
    EXPECT_EQ(boxesOf(pages[2], nec2026), holding(nec2026, {{nec2026[0], "$ 18,000.00"}}));
    // An EIN keeps its own shape when cut: two places, a dash, then seven of which four show.
    EXPECT_TRUE(has(pages[2], "RECIPIENT'S TIN **-***7719 RECIPIENT'S name BUILDRIGHT LLC")) << pages[2];
    EXPECT_FALSE(has(pages[2], "36-48")) << pages[2];

    const std::string& misc = pages[4];
    EXPECT_TRUE(has(misc, "OMB No. 1545-0115 Form 1099-MISC (Rev. December 2026) For calendar year 2026"))
        << misc;
    EXPECT_TRUE(has(misc, "Miscellaneous Information Copy B For Recipient " + legend)) << misc;
    EXPECT_TRUE(has(misc, "RECIPIENT'S TIN ***-**-4321")) << misc;
    EXPECT_EQ(boxesOf(misc, misc2026), holding(misc2026, {{"1 Rents", "$ 14,400.00"}}));

    // The backs name no recipient: each explains its form's boxes in their order.
    for (const std::size_t back : {1u, 3u, 5u}) {
        const std::string& page = pages[back];
        for (const Recipient& r : fourOfTheYear()) {
            // A back is the same for everyone who gets the form, so neither a name nor even the
            // last four digits that the front may show belong on it.
            EXPECT_FALSE(has(page, r.name)) << page;
            EXPECT_FALSE(has(page, r.ssn.substr(r.ssn.size() - 4))) << page;
        }
        EXPECT_TRUE(has(page, "Recipient's taxpayer identification number (TIN).")) << page;
        EXPECT_TRUE(has(page, "last four digits")) << page;
        std::size_t at = 0;
        for (const std::string& box : back == 5 ? misc2026 : nec2026) {
            // The heading is made from the box's number: "13a Cash tips (included in box 3)" gives
            // "Box 13a." The full stop keeps "Box 1." from matching "Box 10."
            const std::string heading = box.rfind("FATCA", 0) == 0
                                            ? "FATCA filing requirement check box."
                                            : "Box " + box.substr(0, box.find(' ')) + ".";
            const std::size_t found = page.find(heading, at);
            EXPECT_NE(found, std::string::npos) << heading << "\n" << page;
            // A heading that is missing leaves the position alone, so the ones after it are still
            // checked and one gap gives one failure.
            if (found != std::string::npos) at = found;
        }
    }
    EXPECT_TRUE(has(pages[1], "Box 1a. What the payer paid you for your work")) << pages[1];
    EXPECT_TRUE(has(pages[5], "Box 1. Rents the payer paid you.")) << pages[5];
    EXPECT_TRUE(has(pages[5], "www.irs.gov/Form1099MISC")) << pages[5];

    // With --full-tin the whole numbers.
    f.make("--full-tin");
    // Read from the same file name as before: the second run has replaced the PDF with the cut
    // numbers.
    const std::vector<std::string> full = pagesOf(f.pdf());
    ASSERT_EQ(full.size(), 6u);
    EXPECT_TRUE(has(full[0], "RECIPIENT'S TIN 123-45-6789 RECIPIENT'S name")) << full[0];
    EXPECT_TRUE(has(full[2], "RECIPIENT'S TIN 36-4827719 RECIPIENT'S name")) << full[2];
    EXPECT_TRUE(has(full[4], "RECIPIENT'S TIN 987-65-4321 RECIPIENT'S name")) << full[4];

    // Letter-size pages with their fonts named; a file qpdf finds sound.
    const std::string info = testing_support::commandOutput("pdfinfo " + shellQuoted(f.pdf()));
    // 612 by 792 points is 8.5 by 11 inches at 72 points to the inch.
    EXPECT_TRUE(has(info, "612 x 792 pts (letter)")) << info;
    const std::vector<std::string> fonts =
        testing_support::textLines(testing_support::commandOutput("pdffonts " + shellQuoted(f.pdf())));
    // pdffonts prints two heading lines and then one line for each font, so four lines mean
    // exactly two fonts, at indexes 2 and 3.
    ASSERT_EQ(fonts.size(), 4u);
    // The blank after "Helvetica" tells the regular font from "Helvetica-Bold".
    EXPECT_TRUE(fonts[2].rfind("Helvetica ", 0) == 0 && has(fonts[2], " Type 1 ") &&
                has(fonts[2], " WinAnsi "))
        << fonts[2];
    EXPECT_TRUE(fonts[3].rfind("Helvetica-Bold ", 0) == 0 && has(fonts[3], " WinAnsi ")) << fonts[3];
    // qpdf is optional: without it this one check is left out and the rest of the test still
    // counts.
    if (std::system("command -v qpdf >/dev/null") == 0) {
        const ShellRun check = shellRun("qpdf --check " + shellQuoted(f.pdf()));
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

// Every threshold of 2026 on both sides of its edge, tax withheld with and without each form,
// and the direct-sales box: which recipients have which pages, and every box of each.
TEST(Form1099Statements, EachRuleOfTheYearDecidesThePagesAndTheBoxes) {
    REQUIRE_POPPLER();
    // A row tells what is paid, what each form must show and whether it is due. So 1999.99 to a
    // nonemployee gives no page and 2000 gives an NEC; 9.99 in royalties gives none and 10 a MISC;
    // one cent of fishing proceeds is enough; tax withheld with no other payment goes on a MISC.
    const struct Case {
        Recipient r;
        std::map<std::string, std::string> nec, misc;  // the filled boxes of each form due
        bool necDue, miscDue;
    } cases[] = {
        {recipient("UNDER NEC", "100-00-0001", {.nonemployee = "1999.99"}), {}, {}, false, false},
        {recipient("AT NEC", "100-00-0002", {.nonemployee = "2000"}),
         {{nec2026[0], "$ 2,000.00"}},
         {},
         true,
         false},
        {recipient("UNDER ROYALTY", "100-00-0003", {.royalties = "9.99"}), {}, {}, false, false},
        {recipient("AT ROYALTY", "100-00-0004", {.royalties = "10"}),
         {},
         {{"2 Royalties", "$ 10.00"}},
         false,
         true},
        {recipient("FISHER", "100-00-0005", {.fishing = "0.01"}),
         {},
         {{"5 Fishing boat proceeds", "$ 0.01"}},
         false,
         true},
        {recipient("WITHHELD ONLY", "100-00-0006", {.withholding = "25"}),
         {},
         {{"4 Federal income tax withheld", "$ 25.00"}},
         false,
         true},
        // Rents short of the threshold still show on a form that prizes and medical make due.
        {recipient("PRIZE DOCTOR", "100-00-0007",
                   {.rents = "1999.99", .prizes = "2000", .medical = "123456.78"}),
         {},
         {{"1 Rents", "$ 1,999.99"},
          {"3 Other income", "$ 2,000.00"},
          {"6 Medical and health care payments", "$ 123,456.78"}},
         false,
         true},
        // Both forms: the tax withheld goes on the NEC.
        {recipient("BOTH FORMS", "100-00-0008",
                   {.rents = "3000", .withholding = "700", .nonemployee = "5000"}),
         {{nec2026[0], "$ 5,000.00"}, {"4 Federal income tax withheld", "$ 700.00"}},
         {{"1 Rents", "$ 3,000.00"}},
         true,
         true},
        {recipient("SMALL WITHHELD", "100-00-0009", {.withholding = "10", .nonemployee = "100"}),
         {{nec2026[0], "$ 100.00"}, {"4 Federal income tax withheld", "$ 10.00"}},
         {},
         true,
         false},
        {recipient("DIRECT SELLER", "100-00-0010", {.directSales = "Y"}),
         {{nec2026[4], "X"}},
         {},
         true,
         false},
        {recipient("EIN PAYEE", "36-4827719", {.nonemployee = "2000.01"}),
         {{nec2026[0], "$ 2,000.01"}},
         {},
         true,
         false},
    };
    // All cases go into one RECIP.DAT and one run, so the test also shows that one recipient's
    // amounts do not run over into the next one's pages.
    std::vector<Recipient> list;
    for (const Case& c : cases) list.push_back(c.r);
    Files f(list);
    f.make();
    const std::vector<std::string> pages = pagesOf(f.pdf());
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // Within one recipient the NEC comes before the MISC: BOTH FORMS takes four pages, NEC
        // front and back, then MISC front and back.
        if (c.necDue) expected.insert(expected.end(), {"NEC " + c.r.name, "NEC back"});
        if (c.miscDue) expected.insert(expected.end(), {"MISC " + c.r.name, "MISC back"});
    }
    // Has to stop the test on a difference, because the loop below finds its pages by counting and
    // would read the wrong ones or run past the end.
    ASSERT_EQ(pageKinds(pages), expected);
    std::size_t page = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r.name);
        // Position 7 of "100-00-0001" is where the last group starts, which gives "***-**-0001".
        // The one EIN among the cases has no such groups and is written out.
        const std::string shown = c.r.ssn == "36-4827719" ? "**-***7719" : "***-**-" + c.r.ssn.substr(7);
        if (c.necDue) {
            EXPECT_EQ(boxesOf(pages[page], nec2026), holding(nec2026, c.nec));
            EXPECT_TRUE(has(pages[page], "RECIPIENT'S TIN " + shown + " ")) << pages[page];
            // Two pages on: over this statement and the back that follows it.
            page += 2;
        }
        if (c.miscDue) {
            EXPECT_EQ(boxesOf(pages[page], misc2026), holding(misc2026, c.misc));
            EXPECT_TRUE(has(pages[page], "RECIPIENT'S TIN " + shown + " ")) << pages[page];
            page += 2;
        }
    }
}

// For 2025, given with --year or read from BUSI.DAT: the $600 threshold and that year's
// revisions, box 1 of the NEC and the MISC's box 13 for FATCA and 14 reserved.
TEST(Form1099Statements, The2025FormsHaveTheirOwnBoxesAndThreshold) {
    REQUIRE_POPPLER();
    // The first two stand right at the 600 of 2025. The third has 599.99 twice, 1,199.98 together,
    // and still gets nothing: rents and nonemployee pay are each held against the threshold by
    // themselves.
    const std::vector<Recipient> list = {
        recipient("CONTRACTOR", "123-45-6789", {.withholding = "60", .nonemployee = "600"}),
        recipient("LANDLORD", "987-65-4321", {.rents = "600", .royalties = "9.99"}),
        recipient("TOO LITTLE", "555-12-3434", {.rents = "599.99", .nonemployee = "599.99"})};
    for (const char* way : {"given", "stored"}) {
        SCOPED_TRACE(way);
        // With "given" BUSI.DAT says 2026 and the option must win over it; with "stored" the file
        // alone says 2025. The std::string makes == compare the letters, not the addresses of two
        // literals.
        Files f(list, way == std::string("given") ? "2026" : "2025");
        f.make(way == std::string("given") ? "--year 2025" : "");
        const std::vector<std::string> pages = pagesOf(f.pdf());
        ASSERT_EQ(pageKinds(pages),
                  (std::vector<std::string>{"NEC CONTRACTOR", "NEC back", "MISC LANDLORD", "MISC back"}));
        EXPECT_TRUE(has(pages[0], "Form 1099-NEC (Rev. April 2025) For calendar year 2025")) << pages[0];
        // A 2025 page must not carry the divided box 1 of the later revision.
        EXPECT_FALSE(has(pages[0], "1a ")) << pages[0];
        EXPECT_EQ(boxesOf(pages[0], nec2025),
                  holding(nec2025, {{nec2025[0], "$ 600.00"}, {"4 Federal income tax withheld", "$ 60.00"}}));
        EXPECT_TRUE(has(pages[1], "Box 1. What the payer paid you")) << pages[1];
        EXPECT_TRUE(has(pages[1], "report the amount of box 1 as wages")) << pages[1];
        EXPECT_TRUE(has(pages[2], "Form 1099-MISC (Rev. April 2025) For calendar year 2025")) << pages[2];
        // The royalties of 9.99 are under their own limit of 10, yet they are shown, because the
        // rents already make the form due.
        EXPECT_EQ(boxesOf(pages[2], misc2025),
                  holding(misc2025, {{"1 Rents", "$ 600.00"}, {"2 Royalties", "$ 9.99"}}));
        EXPECT_TRUE(has(pages[3], "Box 13. When checked, the payer files this form")) << pages[3];
        EXPECT_TRUE(has(pages[3], "Box 14. Not used")) << pages[3];
    }
}

// No word of a statement or of its back sets over another, and each stays on the sheet inside
// a margin: what pdftotext gives as each word's box.
TEST(Form1099Statements, NoWordsOverlapAndAllStayOnTheSheet) {
    REQUIRE_POPPLER();
    // The hardest page to set: a row of the widest capital for the name, a six-figure amount in
    // every money box and the direct-sales mark. With both forms due it fills four pages a year.
    std::vector<Recipient> list = {recipient("WWWWWWWWWWWWWWWWWWWW", "36-4827719",
                                             {.rents = "999999.99",
                                              .royalties = "888888.88",
                                              .prizes = "777777.77",
                                              .withholding = "666666.66",
                                              .fishing = "555555.55",
                                              .medical = "444444.44",
                                              .nonemployee = "999999.99",
                                              .directSales = "Y"})};
    // Set after the call, since recipient() makes its own short street, city and ZIP.
    list[0].street = "WWWWWWWWWWWWWWWWWWWW";
    list[0].city = "WWWWWWWWWWWWWWW";
    list[0].zip = "99999-9999";
    Files f(list, "2026");
    for (const char* year : {"2025", "2026"}) {
        SCOPED_TRACE(year);
        // The uncut number is asked for as well, and --year is given both times so that one pair
        // of data files serves both revisions.
        f.make(std::string("--full-tin --year ") + year);
        // With -bbox pdftotext writes a line of markup for each page and each word, with the
        // word's corners in points counted from the top left of the page.
        const std::string html =
            testing_support::commandOutput("pdftotext -bbox " + shellQuoted(f.pdf()) + " -");
        struct Word {
            double x0, y0, x1, y1;
            std::string text;
        };
        std::vector<std::vector<Word>> pages;
        std::istringstream in(html);
        std::string lineText;
        while (std::getline(in, lineText)) {
            // A page's line comes before its words, so pages.back() is the page the next words
            // belong to.
            if (has(lineText, "<page ")) pages.emplace_back();
            if (!has(lineText, "<word ")) continue;
            Word w{};
            // The blank at the start of the format takes any indentation. The word was zeroed
            // above, so a line that does not match leaves zeros, which fail the margin check below
            // instead of passing unseen.
            std::sscanf(lineText.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">",
                        &w.x0, &w.y0, &w.x1, &w.y1);
            // The text lies between the first '>' and the closing tag; it serves to name the word
            // in a failure message.
            const std::size_t open = lineText.find('>') + 1;
            w.text = lineText.substr(open, lineText.find("</word>") - open);
            pages.back().push_back(w);
        }
        ASSERT_EQ(pages.size(), 4u);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::vector<Word>& words = pages[p];
            // Without this an extraction that gave no words would pass, as the loops below would
            // have nothing to compare.
            EXPECT_GT(words.size(), 50u);
            for (std::size_t i = 0; i < words.size(); ++i) {
                const Word& a = words[i];
                // On a sheet of 612 by 792 this leaves 30 points free at the left and right and 20
                // at the top and bottom.
                EXPECT_TRUE(a.x0 >= 30 && a.x1 <= 582 && a.y0 >= 20 && a.y1 <= 772)
                    << "page " << p + 1 << " '" << a.text << "' off the sheet at " << a.x0 << "," << a.y0;
                // Starting at i + 1 compares each pair once and no word with itself.
                for (std::size_t j = i + 1; j < words.size(); ++j) {
                    // Two words are apart if one ends before the other begins, in either
                    // direction. Half a point is allowed sideways, 2.5 up and down: a word ending
                    // at 100.0 and the next beginning at 99.6 still count as apart.
                    const Word& b = words[j];
                    // A word's box takes in the font's ascent and descent: a little overlap
                    // of lines set close is no overlap of letters.
                    const bool apart =
                        a.x1 <= b.x0 + 0.5 || b.x1 <= a.x0 + 0.5 || a.y1 <= b.y0 + 2.5 || b.y1 <= a.y0 + 2.5;
                    EXPECT_TRUE(apart) << "page " << p + 1 << ": '" << a.text << "' over '" << b.text << "'";
                }
            }
        }
    }
}

TEST(Form1099Statements, WrongArgumentsAndNothingToStateMakeNoFile) {
    const std::vector<Recipient> four = fourOfTheYear();
    // Begins with a line break because it is added straight after the message. The usage text
    // comes from the program's own constant, so a change there needs none here.
    const std::string usage = "\nUsage: " + std::string(form1099::statementsUsage) +
                              "\nTry 'form1099 statements --help' for more information.\n";
    const std::string known = "this version knows 2025 and 2026";
    // The last two members have defaults, so most rows give three values. The values go by
    // position, which is why a row with its own list must also write out the year before it.
    const struct Case {
        std::string args;
        int status;
        std::string message;  // after "form1099 statements: "; the usage follows those of status 2
        std::string businessYear = "2026";
        // The default list has statements due, so a row that fails does so for its argument and
        // not because there was nothing to write.
        std::vector<Recipient> list = fourOfTheYear();
    } cases[] = {
        {"-o s.pdf", 2, "statements must carry the payer's telephone number: give it with --phone NUMBER"},
        {"--phone 555-0100 -o s.pdf", 2,
         "'555-0100' is no telephone number: it needs 10 to 15 digits, area code included"},
        {"--phone 'call 417 555 0100' -o s.pdf", 2,
         "'call 417 555 0100' is no telephone number (digits, with blanks, +, -, . or ( ) between)"},
        {"--phone 4175550100 --year 2027 -o s.pdf", 2, "no rules for tax year 2027: " + known},
        {"--phone 4175550100 --year 26 -o s.pdf", 2, "no rules for tax year 26: " + known},
        {"--phone 4175550100 -o s.pdf", 2,
         "no rules for tax year 1991 (the year in BUSI.DAT; give another with --year): " + known, "1991"},
        {"--phone 4175550100 --drive E -o s.pdf", 2, "no drive 'E' (the drives are A to D)"},
        {"--phone 4175550100 --full-tin=yes -o s.pdf", 2, "option '--full-tin' takes no value"},
        {"--phone 4175550100 s.pdf", 2, "unknown argument 's.pdf'"},
        {"--phone 4175550100 -o RECIP.DAT", 2, ""},
        {"--phone 4175550100 -o s.pdf",
         1,
         "no recipient of A:RECIP.DAT has a Form 1099-NEC or 1099-MISC due for 2026: no statements written",
         "2026",
         {four[3], recipient("UNDER", "111-22-3333", {.royalties = "9.99", .nonemployee = "1999.99"})}},
        {"--phone 4175550100 --year 2025 -o s.pdf",
         1,
         "no recipient of A:RECIP.DAT has a Form 1099-NEC or 1099-MISC due for 2025: no statements written",
         "2026",
         {four[3]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Files f(c.list, c.businessYear);
        // Compared whole after the run, so neither the named output nor a temporary file may be
        // left behind.
        const std::vector<std::string> before = directoryOf(f.p.dir.path);
        const std::string recipients = f.p.recipients();
        const ShellRun r = f.statements(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // The row that names RECIP.DAT as output has an empty message: only the beginning of its
        // error is checked, not the reason given.
        if (!c.message.empty())
            EXPECT_EQ(r.err, "form1099 statements: " + c.message + (c.status == 2 ? usage : "\n"));
        else
            EXPECT_TRUE(r.err.rfind("form1099 statements: the output RECIP.DAT is ", 0) == 0) << r.err;
        EXPECT_EQ(directoryOf(f.p.dir.path), before);
        // The listing would not show a file emptied or overwritten under its old name, so the
        // contents are compared too; this matters most for the run with -o RECIP.DAT.
        EXPECT_EQ(f.p.recipients(), recipients);
    }

    // The files not there: status 1, saying which.
    Files missing(four);
    // Taken away after the constructor wrote it, so RECIP.DAT is there and BUSI.DAT is the one
    // thing missing.
    fs::remove(missing.p.dir.file("BUSI.DAT"));
    ShellRun r = missing.statements("--phone 4175550100 -o s.pdf");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "form1099 statements: there is no BUSI.DAT (" + missing.p.dir.file("BUSI.DAT") +
                         "): enter the business data first (form1099, main menu F3)\n");
    Files noRecipients(four);
    fs::remove(noRecipients.p.dir.file("RECIP.DAT"));
    // The drive letter is given small and the message must show it as B. Drive B is the same
    // directory here, so the path in the message is the one just removed.
    r = noRecipients.statements("--phone 4175550100 --drive b -o s.pdf");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "form1099 statements: there is no B:RECIP.DAT (" + noRecipients.p.dir.file("RECIP.DAT") +
                         ")\n");
    EXPECT_FALSE(fs::exists(noRecipients.p.dir.file("s.pdf")));
}

// Standard output takes the PDF when it is a file or a pipe, never a terminal.
TEST(Form1099Statements, StandardOutputIsThePdfUnlessItIsATerminal) {
    // Makes the PDF to compare with, using the same telephone number and options as the piped run.
    Files f(fourOfTheYear());
    f.make();
    const ShellRun piped = f.statements("--phone " + shellQuoted(phone) + " | cat");
    EXPECT_EQ(piped.status, 0) << piped.err;
    // Byte for byte, so two runs on the same data must give the same file. EXPECT_TRUE with the
    // size keeps a failure from printing a whole PDF into the log.
    EXPECT_TRUE(piped.out == testing_support::readFile(f.pdf())) << piped.out.size() << " bytes";
    // The half with the pipe has already run here, and a failure in it is still reported.
    if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1) to give a terminal";
    const std::string d = shellQuoted(f.p.dir.path.string());
    // script runs the command on a terminal of its own, and -e passes on the command's exit
    // status. The binary's path is quoted twice because two shells read it, this one and the one
    // script starts. Errors go to err.txt, so they can be read apart from what the terminal shows.
    const ShellRun onTerminal =
        shellRun("cd " + d + " && CONLIB_DRIVE_A=" + d + " script -qec " +
                 shellQuoted(shellQuoted(FORM1099_BINARY) + " statements --phone 4175550100 2>err.txt") +
                 " /dev/null");
    EXPECT_EQ(onTerminal.status, 2);
    EXPECT_EQ(testing_support::readFile(f.p.dir.file("err.txt")),
              "form1099 statements: the statements are a PDF, not for a terminal: give -o FILE.pdf, or send "
              "standard output to a file or a pipe\nUsage: " +
                  std::string(form1099::statementsUsage) +
                  "\nTry 'form1099 statements --help' for more information.\n");
}

TEST(Form1099Statements, HelpDescribesTheCommand) {
    Files f(fourOfTheYear());
    const ShellRun help = f.statements("--help");
    EXPECT_EQ(help.status, 0);
    // The command must print the help text exactly, with nothing before or after it.
    EXPECT_EQ(help.out, form1099::statementsHelp());
    // Keeps each line within a terminal of 80 columns.
    for (const std::string& line : testing_support::textLines(help.out)) EXPECT_LE(line.size(), 80u) << line;
    for (const char* part : {"--phone NUMBER", "--drive A|B|C|D", "--year YYYY", "--full-tin", "-o FILE.pdf",
                             "Copy B", "February 1, 2027", "not a terminal"})
        EXPECT_TRUE(has(help.out, part)) << part;
    // The program's general help has to list this command as well, in line with the other usages.
    const ShellRun program = shellRun(shellQuoted(FORM1099_BINARY) + " --help");
    EXPECT_TRUE(
        has(program.out, "\n       form1099 statements --phone NUMBER [--drive A|B|C|D] [--year YYYY]"))
        << program.out;
}

// The dashes decide, not the digits: "36-4827719" is cut as an EIN, while "364-82-7719", the same
// nine digits, is cut as an SSN. Nine digits without dashes are treated as an SSN, and an empty
// number stays empty.
TEST(Form1099StatementText, NumbersAreCutByTheirShapeAndAmountsShowTheirSeparators) {
    const struct {
        std::string tin, shown;
    } tins[] = {{"123-45-6789", "***-**-6789"}, {"36-4827719", "**-***7719"}, {"364-82-7719", "***-**-7719"},
                {"07-1234567", "**-***4567"},   {"123456789", "***-**-6789"}, {"", ""}};
    for (const auto& t : tins) EXPECT_EQ(form1099::truncatedTin(t.tin), t.shown) << t.tin;
    // Near misses of an EIN, one digit short, a letter among the digits, a blank for the dash, are
    // all cut in the SSN's shape. Just the first seven characters are compared, the masked part.
    for (const char* other : {"36-482771", "3a-4827719", "36 4827719"})
        EXPECT_EQ(form1099::truncatedTin(other).substr(0, 7), "***-**-") << other;
    // 1 shows that cents are padded to "0.01"; 99999 is the largest amount without a comma and
    // 100000000 the smallest with two.
    const struct {
        std::int64_t cents;
        std::string text;
    } amounts[] = {{1, "0.01"},
                   {99999, "999.99"},
                   {199999, "1,999.99"},
                   {1800000, "18,000.00"},
                   {12345678, "123,456.78"},
                   {100000000, "1,000,000.00"}};
    for (const auto& a : amounts) EXPECT_EQ(form1099::dollarsText(conlib::Cents{a.cents}), a.text);
}

// The back of every statement explains every box of its form in each year this version knows.
TEST(Form1099StatementText, EveryBoxOfEveryYearIsExplained) {
    // The years are written out here, so a new one has to be added to this list to be covered.
    for (const int y : {2025, 2026}) {
        const form1099::TaxYear* year = form1099::taxYear(y);
        // Stops the test before the pointer is used below, where the forms are taken from it. An
        // explanation is then looked up by form and caption, not by number, so a caption changed
        // in one year needs a text of its own.
        ASSERT_NE(year, nullptr);
        for (const form1099::FormYear* form : {&year->nec, &year->misc})
            for (const form1099::Box& box : form->boxes)
                EXPECT_FALSE(form1099::boxExplanation(form->form, box.caption).empty())
                    << y << " " << form->number << " box " << box.number << " " << box.caption;
    }
}

}  // namespace
