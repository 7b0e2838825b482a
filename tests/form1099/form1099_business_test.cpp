// The business data screens driven by key scripts: the input with its year, state and quote
// checks, the line BUSI.DAT holds afterwards, and the display.
#include <gtest/gtest.h>

#include <vector>

#include "form1099/business_data.h"
#include "tests/form1099/form1099_test_support.h"

using namespace conlib;
using namespace form1099_test;
using testing_support::expectGolden;
using testing_support::writeFile;

namespace {

const std::string toInput = toMainMenu + "{F3}";

// The answers of the input screen in the order it asks them.
struct Answers {
    std::string year = "1991", name = "ACME CO", street = "12 MAIN ST", city = "SPRINGFIELD",
                county = "GREENE", state = "MO", zip = "65801", employerId = "12-3456789", account = "";
    std::vector<std::string> list() const {
        return {year, name, street, city, county, state, zip, employerId, account};
    }
};

std::string keysOf(const Answers& a) {
    std::string k;
    for (const std::string& s : a.list()) k += s + "{Enter}";
    return k;
}

// Answers with `bad` typed first (and refused) at answer k.
std::string keysWithRefused(const Answers& a, std::size_t k, const std::string& bad) {
    std::string keys;
    auto list = a.list();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == k) keys += bad + "{Enter}";
        keys += list[i] + "{Enter}";
    }
    return keys;
}

// The answers before answer k, then `bad` typed into it.
std::string keysUpTo(const Answers& a, std::size_t k, const std::string& bad) {
    std::string keys;
    auto list = a.list();
    for (std::size_t i = 0; i < k; ++i) keys += list[i] + "{Enter}";
    return keys + bad + "{Enter}";
}

std::string lineOf(const Answers& a, const std::string& reserved1 = "", const std::string& reserved2 = "",
                   const std::string& numbers = "0,0,0,0,0,0,0,0,0") {
    auto q = [](const std::string& s) { return "\"" + s + "\""; };
    return q(a.name) + "," + q(a.employerId) + "," + q(a.street) + "," + q(a.city) + "," + q(a.county) + "," +
           q(a.state) + "," + q(a.zip) + "," + q(reserved1) + "," + q(reserved2) + "," + q(a.year) + "," +
           q(a.account) + "," + numbers + "\r\n";
}

// BUSI.DAT as the program leaves it: the line and the end-of-text byte.
std::string fileOf(const std::string& line) { return line + "\x1a"; }

}  // namespace

TEST(Form1099BusinessInput, AsksEveryFieldInItsPlace) {
    Program p;
    Answers a;
    a.account = "A-77";
    auto r = p.run(toInput + keysOf(a));
    expectGolden("form1099_business_input", screenText(r.screen));
    EXPECT_EQ(row(r, 1), "Please enter the following information about your business as requested.");
    EXPECT_EQ(row(r, 4), "Enter the current year as YYYY (ie. 1985):   1991");
    EXPECT_EQ(row(r, 14), "State (use two letter code):                 MO");
    EXPECT_EQ(row(r, 16), "Zip Code:                                    65801");
    EXPECT_EQ(row(r, 23), "Is this right? (Y/N)");
    EXPECT_EQ(p.file("BUSI.DAT"), "");
}

TEST(Form1099BusinessInput, EveryAnswerStartsInColumn46) {
    Program p;
    const Answers a;
    auto list = a.list();
    std::string keys = toInput;
    for (std::size_t k = 0; k < list.size(); ++k) {
        auto r = p.run(keys);
        EXPECT_EQ(r.screen.col, 46) << k;
        keys += list[k] + "{Enter}";
    }
}

TEST(Form1099BusinessInput, YWritesExactlyTheLine) {
    Program p;
    const Answers a;
    auto r = p.run(toInput + keysOf(a) + "Y");
    EXPECT_EQ(p.file("BUSI.DAT"),
              "\"ACME CO\",\"12-3456789\",\"12 MAIN ST\",\"SPRINGFIELD\",\"GREENE\",\"MO\",\"65801\","
              "\"\",\"\",\"1991\",\"\",0,0,0,0,0,0,0,0,0\r\n\x1a");
    EXPECT_EQ(row(r, 4), std::string(35, ' ') + "MAIN MENU");
}

TEST(Form1099BusinessInput, AnswersAreTakenExactlyAsTyped) {
    Program p;
    Answers a;
    a.name = "  ACME, INC.  ";
    a.street = "";
    a.employerId = "12,34";
    a.account = " 9 ";
    p.run(toInput + keysOf(a) + "Y");
    EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(a)));
}

TEST(Form1099BusinessInput, WrongYearsBeepAndAskAgainOnTheNextLine) {
    for (const char* bad : {"91", "19911", "ABCD", "", " 199", "-991", ":991", "    "}) {
        Program p;
        auto r = p.run(toInput + bad + "{Enter}");
        EXPECT_EQ(r.beeps, 1) << bad;
        EXPECT_EQ(row(r, 5), "Enter the current year as YYYY (ie. 1985):") << bad;
        Answers a;
        p.run(toInput + keysWithRefused(a, 0, bad) + "Y");
        EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(a))) << bad;
    }
}

TEST(Form1099BusinessInput, YearsThatPass) {
    for (const char* year : {"1991", "1ABC", "/999", "9 9 "}) {
        Program p;
        Answers a;
        a.year = year;
        auto r = p.run(toInput + keysOf(a) + "Y");
        EXPECT_EQ(r.beeps, 0) << year;
        EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(a))) << year;
    }
}

TEST(Form1099BusinessInput, WrongStatesGetTheirMessages) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"|A", "Please use ALL CAPITAL LETTERS."},
        {"[BC", "Please use ALL CAPITAL LETTERS."},
        {"ILL", "Please use your states two letter state code."},
        {"MOX", "Please use your states two letter state code."},
        {"", "Please enter your state code."},
        {"1", "Please enter your state code."},
        {" M", "Please enter your state code."},
    };
    for (const Case& c : cases) {
        Program p;
        Answers a;
        auto r = p.run(toInput + keysUpTo(a, 5, c.typed));
        EXPECT_EQ(row(r, 14), std::string("State (use two letter code):") +
                                  (c.typed[0] ? std::string(17, ' ') + c.typed : ""))
            << c.typed;
        EXPECT_EQ(row(r, 15), "") << c.typed;
        EXPECT_EQ(row(r, 16), c.message) << c.typed;
        EXPECT_EQ(row(r, 17), "") << c.typed;
        EXPECT_EQ(row(r, 18), "State (use two letter code):") << c.typed;
        EXPECT_EQ(r.beeps, 0);
        p.run(toInput + keysWithRefused(a, 5, c.typed) + "Y");
        EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(a))) << c.typed;
    }
}

TEST(Form1099BusinessInput, StatesThatPass) {
    for (const char* state : {"I", "MO", "ZZ", "A1"}) {
        Program p;
        Answers a;
        a.state = state;
        p.run(toInput + keysOf(a) + "Y");
        EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(a))) << state;
    }
}

TEST(Form1099BusinessInput, ADoubleQuoteIsRefusedInEveryField) {
    // BUSI.DAT cannot hold a double quote inside an item: reading it back would split the item.
    const char* refused = "Please do not use double quotes (\").";
    const char* bad[] = {"1\"85", "ACME \"BEST\" CO", "12 \"A\" ST", "\"",  "GREENE\"",
                         "A\"",   "\"65801",          "12-\"3",      "X\"Y"};
    for (std::size_t k = 0; k < std::size(bad); ++k) {
        Program p;
        Answers a;
        auto r = p.run(toInput + keysWithRefused(a, k, bad[k]) + "Y");
        EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(a))) << bad[k];
        // The message stands right under the refused answer.
        auto stopped = p.run(toInput + keysUpTo(a, k, bad[k]));
        const std::string text = screenText(stopped.screen);
        EXPECT_NE(text.find(refused), std::string::npos) << bad[k];
        EXPECT_EQ(stopped.beeps, 0) << bad[k];
    }
}

TEST(Form1099BusinessInput, NAsksEverythingAgainAndKeepsTheOldFile) {
    Program p;
    const std::string old = fileOf(lineOf(Answers{}));
    writeFile(p.dir.file("BUSI.DAT"), old);
    Answers first;
    first.name = "FIRST TRY";
    auto again = p.run(toInput + keysOf(first) + "N");
    EXPECT_EQ(row(again, 1), "Please enter the following information about your business as requested.");
    EXPECT_EQ(row(again, 4), "Enter the current year as YYYY (ie. 1985):");
    EXPECT_EQ(row(again, 5), "");
    EXPECT_EQ(p.file("BUSI.DAT"), old);
    Answers second;
    second.name = "SECOND TRY";
    p.run(toInput + keysOf(first) + "N" + keysOf(second) + "Y");
    EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(second)));
}

TEST(Form1099BusinessInput, OtherKeysAtTheQuestionBeep) {
    Program p;
    auto r = p.run(toInput + keysOf(Answers{}) + "X{Enter}{F1}");
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(row(r, 23), "Is this right? (Y/N)");
    EXPECT_EQ(p.file("BUSI.DAT"), "");
}

TEST(Form1099BusinessDisplay, ShowsTheFileWithoutTheAccountNumber) {
    Program p;
    Answers a;
    a.name = "ACME, INC.";
    a.account = "SECRET-ACCOUNT";
    writeFile(p.dir.file("BUSI.DAT"), fileOf(lineOf(a)));
    auto r = p.run(toMainMenu + "{F4}");
    expectGolden("form1099_business_display", screenText(r.screen));
    EXPECT_EQ(row(r, 2), std::string(31, ' ') + "Your Business Data");
    EXPECT_EQ(row(r, 4), "Current year: 1991");
    EXPECT_EQ(row(r, 6), "Business Name: ACME, INC.");
    EXPECT_EQ(row(r, 13), "Employer ID Number: 12-3456789");
    EXPECT_EQ(row(r, 17), "Is this right? (Y/N)");
    EXPECT_EQ(screenText(r.screen).find("SECRET"), std::string::npos);
}

TEST(Form1099BusinessDisplay, YGoesToTheMenuNAsksAgainOtherKeysBeep) {
    Program p;
    writeFile(p.dir.file("BUSI.DAT"), fileOf(lineOf(Answers{})));
    auto yes = p.run(toMainMenu + "{F4}Y");
    EXPECT_EQ(row(yes, 4), std::string(35, ' ') + "MAIN MENU");
    auto other = p.run(toMainMenu + "{F4}X{Enter}");
    EXPECT_EQ(other.beeps, 2);
    EXPECT_EQ(row(other, 17), "Is this right? (Y/N)");
    auto no = p.run(toMainMenu + "{F4}N");
    EXPECT_EQ(row(no, 1), "Please enter the following information about your business as requested.");
    Answers changed;
    changed.city = "OZARK";
    auto done = p.run(toMainMenu + "{F4}N" + keysOf(changed) + "Y");
    EXPECT_EQ(row(done, 4), std::string(35, ' ') + "MAIN MENU");
    EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(changed)));
}

TEST(Form1099BusinessDisplay, ACommaInTheNameReadsBackWhole) {
    Program p;
    Answers a;
    a.name = "SMITH, JONES, AND CO";
    a.street = "1, 2, 3";
    auto r = p.run(toInput + keysOf(a) + "Y{F4}");
    EXPECT_EQ(row(r, 6), "Business Name: SMITH, JONES, AND CO");
    EXPECT_EQ(row(r, 7), "Address:       1, 2, 3");
    EXPECT_EQ(row(r, 8), "City:          SPRINGFIELD");
}

TEST(Form1099BusinessDisplay, ReservedItemsAreWrittenBackAsRead) {
    Program p;
    const Answers a;
    writeFile(p.dir.file("BUSI.DAT"), fileOf(lineOf(a, "R ONE", "R,TWO", "1,2.5,-3,4,5,6,7,8,.25")));
    Answers changed;
    changed.zip = "65802";
    p.run(toMainMenu + "{F4}N" + keysOf(changed) + "Y");
    EXPECT_EQ(p.file("BUSI.DAT"), fileOf(lineOf(changed, "R ONE", "R,TWO", "1,2.5,-3,4,5,6,7,8,.25")));
    // Never read in this run: the input alone writes them empty and 0.
    Program fresh;
    writeFile(fresh.dir.file("BUSI.DAT"), fileOf(lineOf(a, "R ONE", "", "1,2,3,4,5,6,7,8,9")));
    fresh.run(toInput + keysOf(changed) + "Y");
    EXPECT_EQ(fresh.file("BUSI.DAT"), fileOf(lineOf(changed)));
}

TEST(Form1099BusinessChecks, YearStateAndQuoteRules) {
    EXPECT_TRUE(form1099::yearAccepted("1985"));
    EXPECT_TRUE(form1099::yearAccepted("0000"));
    EXPECT_TRUE(form1099::yearAccepted("9ZZZ"));
    EXPECT_TRUE(form1099::yearAccepted("/abc"));
    EXPECT_FALSE(form1099::yearAccepted(":000"));
    EXPECT_FALSE(form1099::yearAccepted(".999"));
    EXPECT_FALSE(form1099::yearAccepted("198"));
    EXPECT_FALSE(form1099::yearAccepted("19850"));
    struct Case {
        const char* state;
        const char* message;
    };
    const Case cases[] = {
        {"MO", ""},
        {"I", ""},
        {"mo", "Please use ALL CAPITAL LETTERS."},
        {"m", "Please use ALL CAPITAL LETTERS."},
        {"abc", "Please use ALL CAPITAL LETTERS."},
        {"ABC", "Please use your states two letter state code."},
        {"", "Please enter your state code."},
        {"@", "Please enter your state code."},
        {"Zz", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(form1099::stateMessage(c.state), c.message) << c.state;
    EXPECT_TRUE(form1099::storableInBusinessFile("ACME, INC."));
    EXPECT_TRUE(form1099::storableInBusinessFile("O'BRIEN"));
    EXPECT_FALSE(form1099::storableInBusinessFile("THE \"BEST\""));
}
