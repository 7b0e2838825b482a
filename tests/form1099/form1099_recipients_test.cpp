// Recipient maintenance driven by key scripts: Add with its field checks, Change with its
// sixteen choices, Delete behind the warning; RECIP.DAT asserted byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "conlib/template.h"
#include "form1099/recipient_maintenance.h"
#include "tests/form1099/form1099_test_support.h"

using namespace conlib;
using namespace form1099_test;
using testing_support::expectGolden;
using testing_support::writeFile;

namespace {

const std::string toRecipientMenu = toMainMenu + "{F1}";
const std::string toAdd = toRecipientMenu + "{F1}";

// The answers of Add in the order it asks them.
std::vector<std::string> answersOf(const Recipient& r) {
    std::vector<std::string> a{r.name, r.street, r.city, r.state, r.zip, r.ssn};
    a.insert(a.end(), r.amounts.begin(), r.amounts.end());
    a.push_back(r.directSales);
    return a;
}

// Add's keys with `bad` typed (and refused) before the answer of field k.
std::string keysWithRefused(const Recipient& r, std::size_t k, const std::string& bad) {
    std::string keys;
    auto a = answersOf(r);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i == k) keys += bad + "{Enter}";
        keys += a[i] + "{Enter}";
    }
    return keys;
}

// Add's keys that answer the fields before field k.
std::string keysBefore(const Recipient& r, std::size_t k) {
    std::string keys;
    auto a = answersOf(r);
    for (std::size_t i = 0; i < k; ++i) keys += a[i] + "{Enter}";
    return keys;
}

// Add's keys up to and including `bad` typed into field k.
std::string keysUpTo(const Recipient& r, std::size_t k, const std::string& bad) {
    return keysBefore(r, k) + bad + "{Enter}";
}

struct FieldPlace {
    int row, col;
    std::size_t labelLength;
};
// Where Add asks each field (row, column of the label, label length), in asking order.
const FieldPlace places[] = {{2, 1, 18},  {3, 1, 17},  {4, 1, 17},  {5, 1, 30},  {6, 1, 17},
                             {7, 40, 24}, {8, 1, 36},  {9, 1, 36},  {11, 1, 36}, {12, 1, 36},
                             {13, 1, 36}, {15, 1, 36}, {16, 1, 36}, {18, 1, 31}};

Recipient second() {
    Recipient r;
    r.name = "MARY JONES";
    r.street = "4 ELM RD";
    r.city = "DOVER";
    r.state = "DE";
    r.zip = "19901-1234";
    r.ssn = "987-65-4321";
    r.amounts = {"", "", "300", "", "42.42", "", "7000"};
    r.directSales = "N";
    return r;
}

Recipient third() {
    Recipient r;
    r.name = "ACME SUPPLY";
    r.ssn = "555-55-5555";
    r.amounts = {"1", "2", "3", "4", "5", "6", "7"};
    return r;
}

std::string threeRecords() { return recordOf(Recipient{}) + recordOf(second()) + recordOf(third()); }

std::string money(float v) { return formatTemplate("#############,.##", {v}); }

}  // namespace

// ---- Add ----

TEST(Form1099Add, EntryScreenShowsEveryLabelAndTheWidth) {
    Program p;
    auto r = p.run(toAdd);
    expectGolden("form1099_add_screen", screenText(r.screen));
    EXPECT_EQ(row(r, 1), std::string(44, ' ') + "This will be Recipient #  1");
    EXPECT_EQ(row(r, 7), std::string(39, ' ') + "Social Security Number:");
    EXPECT_EQ(row(r, 22), " 20  characters allowed this entry.");
    EXPECT_EQ(r.screen.row, 2);
    EXPECT_EQ(r.screen.col, 19);
}

TEST(Form1099Add, EachFieldAnnouncesItsWidthOnRow22) {
    const int widths[] = {20, 20, 15, 2, 10, 11, 10, 10, 10, 10, 10, 10, 10, 1};
    const Recipient rec;
    auto a = answersOf(rec);
    std::string keys = toAdd;
    for (std::size_t k = 0; k < a.size(); ++k) {
        Program p;
        auto r = p.run(keys);
        EXPECT_EQ(row(r, 22), " " + std::to_string(widths[k]) + "  characters allowed this entry.") << k;
        EXPECT_EQ(r.screen.row, places[k].row) << k;
        EXPECT_EQ(r.screen.col, places[k].col + static_cast<int>(places[k].labelLength)) << k;
        keys += a[k] + "{Enter}";
    }
}

TEST(Form1099Add, OneRecipientInANewFileIsExactly149Bytes) {
    Program p;
    const Recipient rec;
    auto r = p.run(toAdd + addAndConfirm(rec));
    const std::string bytes = p.recipients();
    ASSERT_EQ(bytes.size(), 149u);
    EXPECT_EQ(bytes, recordOf(rec));
    // Spot checks of the layout: the amounts are singles followed by six blanks.
    EXPECT_EQ(bytes.substr(67, 10), std::string("\xEC\x51\x1A\x8B", 4) + "      ");
    EXPECT_EQ(bytes.substr(77, 10), std::string("\x00\x00\x20\x84", 4) + "      ");
    EXPECT_EQ(bytes.substr(87, 11), "123-45-6789");
    EXPECT_EQ(bytes.substr(118, 10), std::string(4, '\0') + "      ");
    EXPECT_EQ(bytes.substr(148, 1), "Y");
    // Add goes on with the next recipient.
    EXPECT_EQ(row(r, 1), std::string(44, ' ') + "This will be Recipient #  2");
}

TEST(Form1099Add, ThreeInARowAreRecipientsOneTwoAndThree) {
    Program p;
    auto r = p.run(toAdd + addAndConfirm(Recipient{}) + addAndConfirm(second()) + addAndConfirm(third()) +
                   "{Enter}");
    EXPECT_EQ(p.recipients(), threeRecords());
    EXPECT_EQ(row(r, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA");
}

TEST(Form1099Add, LongAnswersAreCutToTheFieldWidth) {
    Program p;
    Recipient rec;
    rec.name = "BARTHOLOMEW ALEXANDER JOHNSON";
    rec.city = "SAN FRANCISCO BAY AREA";
    rec.zip = "12345-67890-X";
    p.run(toAdd + addAndConfirm(rec));
    const std::string bytes = p.recipients();
    EXPECT_EQ(bytes.substr(0, 20), "BARTHOLOMEW ALEXANDE");
    EXPECT_EQ(bytes.substr(40, 15), "SAN FRANCISCO B");
    EXPECT_EQ(bytes.substr(57, 10), "12345-6789");
}

TEST(Form1099Add, AnEmptyNameLeavesWithoutWriting) {
    for (const char* name : {"", "   ", "\"  \""}) {
        Program p;
        auto r = p.run(toAdd + name + "{Enter}");
        EXPECT_EQ(row(r, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA") << name;
        EXPECT_EQ(p.recipients(), "") << name;
        auto again = p.run(toAdd + name + "{Enter}{F1}");
        EXPECT_EQ(row(again, 1), std::string(44, ' ') + "This will be Recipient #  1") << name;
    }
}

TEST(Form1099Add, ANameOfDigitsOrSignsIsAName) {
    for (const char* name : {"3M COMPANY", "1ST CHOICE", "-X", "\" LEADING BLANK\""}) {
        Program p;
        Recipient rec;
        rec.name = name;
        p.run(toAdd + addAndConfirm(rec));
        std::string stored = name;
        if (stored[0] == '"') stored = stored.substr(1, stored.size() - 2);
        EXPECT_EQ(p.recipients().substr(0, 20), pad(stored, 20)) << name;
    }
}

TEST(Form1099Add, NAsksEveryFieldAgainForTheSameNumber) {
    Program p;
    const Recipient rec = second();
    auto asked = p.run(toAdd + addKeys(Recipient{}) + "N");
    EXPECT_EQ(row(asked, 1), std::string(44, ' ') + "This will be Recipient #  1");
    EXPECT_EQ(row(asked, 2), "Recipient's Name:");
    EXPECT_EQ(p.recipients(), "");
    p.run(toAdd + addKeys(Recipient{}) + "N" + addAndConfirm(rec));
    EXPECT_EQ(p.recipients(), recordOf(rec));
}

TEST(Form1099Add, TheQuestionAndItsAnswerKeys) {
    Program p;
    auto r = p.run(toAdd + addKeys(Recipient{}));
    EXPECT_EQ(row(r, 19), "");
    EXPECT_EQ(row(r, 20), "Is this right (Y/N)?");
    // Any other key writes nothing and goes on with the same place.
    auto other = p.run(toAdd + addKeys(Recipient{}) + "X");
    EXPECT_EQ(p.recipients(), "");
    EXPECT_EQ(row(other, 1), std::string(44, ' ') + "This will be Recipient #  1");
}

TEST(Form1099Add, RefusedAnswersAreAskedAgainWithoutAMessage) {
    // (A refused identification number has a message: the test after this one.)
    struct Case {
        std::size_t field;
        const char* bad;
    };
    const Case cases[] = {
        {2, ""},     {2, "1SPRINGFIELD"},
        {2, "-X"},   {2, "\" X\""},  // city
        {3, ""},     {3, "1"},
        {3, "?"},  // state
        {6, "ABC"},  {6, "12ABC"},
        {6, "1E39"}, {6, "1,50"},  // amounts
        {12, "X"},   {13, ""},
        {13, "X"},   {13, "YES"},
        {13, "1"},   {13, "NO"},  // direct sales
    };
    const Recipient rec;
    for (const Case& c : cases) {
        Program p;
        auto stopped = p.run(toAdd + keysUpTo(rec, c.field, c.bad));
        const FieldPlace& at = places[c.field];
        EXPECT_EQ(stopped.screen.row, at.row) << c.field << " " << c.bad;
        EXPECT_EQ(stopped.screen.col, at.col + static_cast<int>(at.labelLength)) << c.field << " " << c.bad;
        EXPECT_EQ(stopped.beeps, 0) << c.bad;
        // Nothing of the refused answer stays: the row is as it was when first asked.
        auto first = p.run(toAdd + keysBefore(rec, c.field));
        EXPECT_EQ(row(stopped, at.row), row(first, at.row)) << c.field << " " << c.bad;
        EXPECT_EQ(p.recipients(), "");
        p.run(toAdd + keysWithRefused(rec, c.field, c.bad) + "Y");
        EXPECT_EQ(p.recipients(), recordOf(rec)) << c.field << " " << c.bad;
    }
}

TEST(Form1099Add, ARefusedIdentificationNumberIsToldTheShapesTaken) {
    const std::string told = "Enter 123-45-6789 (SSN) or 12-3456789 (EIN)";
    const char* refused[] = {
        "",           "123456789",  "123-456-789", "12-345-6789",     "123-45-67890",    "\" 23-45-6789\"",
        "123-45-678", "364827719",  "36-482771",   "36-48277190",     "364-827719",      "3-64827719",
        "36 4827719", "3A-4827719", "36-482771O",  "\"36-4827719 \"", "\" 36-4827719\"",
    };
    const std::size_t ssnField = 5;
    const Recipient rec;
    for (const char* bad : refused) {
        Program p;
        auto stopped = p.run(toAdd + keysUpTo(rec, ssnField, bad));
        const FieldPlace& at = places[ssnField];
        EXPECT_EQ(stopped.screen.row, at.row) << bad;
        EXPECT_EQ(stopped.screen.col, at.col + static_cast<int>(at.labelLength)) << bad;
        EXPECT_EQ(stopped.beeps, 1) << bad;
        EXPECT_EQ(row(stopped, 23), told) << bad;
        EXPECT_EQ(row(stopped, 22), " 11  characters allowed this entry.") << bad;
        auto first = p.run(toAdd + keysBefore(rec, ssnField));
        EXPECT_EQ(row(first, 23), "");
        EXPECT_EQ(row(stopped, at.row), row(first, at.row)) << bad;
        // Refused twice: told once more, on the same row.
        auto twice = p.run(toAdd + keysUpTo(rec, ssnField, bad) + bad + "{Enter}");
        EXPECT_EQ(twice.beeps, 2) << bad;
        EXPECT_EQ(row(twice, 23), told) << bad;
        EXPECT_EQ(row(twice, 24), "") << bad;
        // The number then typed right is taken and the message goes.
        auto next = p.run(toAdd + keysUpTo(rec, ssnField, bad) + rec.ssn + "{Enter}");
        EXPECT_EQ(row(next, 22), " 10  characters allowed this entry.") << bad;
        EXPECT_EQ(row(next, 23), "") << bad;
        EXPECT_EQ(p.recipients(), "");
        p.run(toAdd + keysWithRefused(rec, ssnField, bad) + "Y");
        EXPECT_EQ(p.recipients(), recordOf(rec)) << bad;
    }
}

TEST(Form1099Add, AnEmployerIdentificationNumberIsStoredLeftJustified) {
    for (const char* ein : {"36-4827719", "07-1234567", "00-0000000"}) {
        Program p;
        Recipient rec = second();
        rec.ssn = ein;
        auto r = p.run(toAdd + addAndConfirm(rec));
        EXPECT_EQ(r.beeps, 0) << ein;
        EXPECT_EQ(row(r, 23), "") << ein;
        EXPECT_EQ(row(r, 1), std::string(44, ' ') + "This will be Recipient #  2") << ein;
        const std::string bytes = p.recipients();
        // Every byte as for a social security number, the number followed by one blank.
        EXPECT_EQ(bytes, recordOf(rec)) << ein;
        EXPECT_EQ(bytes.substr(87, 11), std::string(ein) + " ") << ein;
    }
    // And among recipients with social security numbers, the file as it always was around it.
    Program p;
    Recipient ein = third();
    ein.ssn = "36-4827719";
    p.run(toAdd + addAndConfirm(Recipient{}) + addAndConfirm(ein) + addAndConfirm(second()));
    EXPECT_EQ(p.recipients(), recordOf(Recipient{}) + recordOf(ein) + recordOf(second()));
}

TEST(Form1099Add, AcceptedAnswersOfTheCheckedFields) {
    struct Case {
        std::size_t field;
        const char* typed;
        std::size_t offset;
        std::string stored;
    };
    const Case cases[] = {
        {2, "A", 40, pad("A", 15)},
        {2, "]WEIRD", 40, pad("]WEIRD", 15)},
        {3, "Z9", 55, "Z9"},
        {5, "ABC-DE-FGHI", 87, "ABC-DE-FGHI"},
        {5, "\"0BC-DE-FGH \"", 87, "0BC-DE-FGH "},
        {5, "\"000-00-0000\"", 87, "000-00-0000"},
        {5, "36-4827719", 87, "36-4827719 "},
        {13, "N", 148, "N"},
    };
    for (const Case& c : cases) {
        Program p;
        auto answers = answersOf(Recipient{});
        answers[c.field] = c.typed;
        std::string keys = toAdd;
        for (const auto& a : answers) keys += a + "{Enter}";
        p.run(keys + "Y");
        const std::string bytes = p.recipients();
        ASSERT_EQ(bytes.size(), 149u) << c.typed;
        EXPECT_EQ(bytes.substr(c.offset, c.stored.size()), c.stored) << c.typed;
    }
}

TEST(Form1099Add, AmountsAreTakenAsTypedOnACheck) {
    struct Case {
        const char* typed;
        float value;
    };
    const Case cases[] = {{"", 0},
                          {"-5", -5},
                          {"1E3", 1000},
                          {"0.1", 0.1f},
                          {"99999.99", 99999.99f},
                          {"$1,500.00", 1500},
                          {"12,345.67", 12345.67f}};
    for (const Case& c : cases) {
        Program p;
        Recipient rec;
        rec.amounts[0] = c.typed;
        p.run(toAdd + addAndConfirm(rec));
        EXPECT_EQ(p.recipients().substr(67, 10), amount(c.value)) << c.typed;
    }
}

TEST(Form1099Add, DeletedPlacesAreReusedBeforeTheFileGrows) {
    Program p;
    std::string bytes = threeRecords();
    bytes.replace(149, 149, deletedFormOf(recordOf(second())));
    writeFile(p.dir.file("RECIP.DAT"), bytes);
    const Recipient rec;
    auto r = p.run(toAdd + addAndConfirm(rec));
    EXPECT_EQ(p.recipients(), recordOf(Recipient{}) + recordOf(rec) + recordOf(third()));
    EXPECT_EQ(row(r, 1), std::string(44, ' ') + "This will be Recipient #  4");
}

// ---- Change ----

TEST(Form1099Change, TheChangeScreenShowsEveryItem) {
    Program p;
    writeFile(p.dir.file("RECIP.DAT"), threeRecords());
    auto r = p.run(toRecipientMenu + "{F2}1{Enter}");
    expectGolden("form1099_change_screen", screenText(r.screen));
    EXPECT_EQ(row(r, 1), std::string(30, ' ') + "MODIFY RECIPIENT DATA");
    EXPECT_EQ(row(r, 3), " 1) Recipient's Name: JOHN SMITH");
    EXPECT_EQ(row(r, 9), " 6) Social Security Number: 123-45-6789");
    EXPECT_EQ(row(r, 11), " 7) Rents:                            $ " + money(1234.56f));
    EXPECT_EQ(row(r, 17), "13) Federal Withholding Amount:       $ " + money(5.5f));
    EXPECT_EQ(row(r, 19), "14) Direct Sales over $5000 (Y/N): Y");
    EXPECT_EQ(row(r, 21), std::string(25, ' ') + "15) ANOTHER RECIPIENT");
    EXPECT_EQ(row(r, 22), std::string(25, ' ') + "16) PREVIOUS MENU");
    EXPECT_EQ(row(r, 23), "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *");
    EXPECT_EQ(row(r, 25), " Select Numeric Keys: ?");
    EXPECT_EQ(rowColours(r.screen, 25), "15/0*24 7/0*56");
    EXPECT_EQ(r.screen.row, 25);
    EXPECT_EQ(r.screen.col, 25);
}

TEST(Form1099Change, TheNumberPromptAndWhatItLeadsTo) {
    Program p;
    std::string bytes = threeRecords();
    bytes.replace(149, 149, deletedFormOf(recordOf(second())));
    writeFile(p.dir.file("RECIP.DAT"), bytes);
    auto prompt = p.run(toRecipientMenu + "{F2}");
    EXPECT_EQ(row(prompt, 1), "Modify Recipient Data");
    EXPECT_EQ(row(prompt, 2), "");
    EXPECT_EQ(row(prompt, 3), "Employee #");
    EXPECT_EQ(prompt.screen.col, 22);
    // A deleted, an empty or a missing record asks again; below 1 leaves for the menu.
    for (const char* again : {"2", "4", "999", "3.9X"}) {
        auto r = p.run(toRecipientMenu + "{F2}" + again + "{Enter}");
        if (std::string(again) == "3.9X") {
            EXPECT_EQ(row(r, 3), " 1) Recipient's Name: ACME SUPPLY");
            continue;
        }
        EXPECT_EQ(row(r, 1), "Modify Recipient Data") << again;
        EXPECT_EQ(row(r, 3), "Employee #") << again;
    }
    for (const char* leave : {"", "0", "-4", "ABC"}) {
        auto r = p.run(toRecipientMenu + "{F2}" + leave + "{Enter}");
        EXPECT_EQ(row(r, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA") << leave;
    }
    EXPECT_EQ(p.recipients(), bytes);
}

TEST(Form1099Change, EachChoiceShowsItsValueAndStoresTheAnswer) {
    struct Case {
        const char* choice;
        std::string shown;  // row 1 before the answer
        const char* label;  // row 3
        const char* typed;
        std::size_t offset;
        std::string stored;
    };
    const Case cases[] = {
        {"1", "JOHN SMITH", "Recipient's Name:", "MARY, QUEEN", 0, pad("MARY, QUEEN", 20)},
        {"2", "12 MAIN ST", "Street Address:", "", 20, std::string(20, ' ')},
        {"2", "12 MAIN ST", "Street Address:", "  1, MAIN ", 20, pad("  1, MAIN ", 20)},
        {"3", "SPRINGFIELD", "City:", "9 TOWN", 40, pad("9 TOWN", 15)},
        {"4", "IL", "State (Use two letter code):", "1", 55, "1 "},
        {"5", "62701", "Zip Code:", "", 57, std::string(10, ' ')},
        {"6", "SS Number is 123-45-6789", "Social Security Number:", "ABC-DE-FGHI", 87, "ABC-DE-FGHI"},
        {"6", "SS Number is 123-45-6789", "Social Security Number:", "36-4827719", 87, "36-4827719 "},
        {"6", "SS Number is 123-45-6789", "Social Security Number:", "07-1234567", 87, "07-1234567 "},
        {"7", "Rent is " + money(1234.56f), "Rents:                            $", "", 67, amount(1234.56f)},
        {"7", "Rent is " + money(1234.56f), "Rents:                            $", "0", 67, amount(0)},
        {"7", "Rent is " + money(1234.56f), "Rents:                            $", "99.5", 67, amount(99.5f)},
        {"8", "Royalities are " + money(10), "Royalties:                        $", "$1,500.00", 77,
         amount(1500)},
        {"9", "Prizes are " + money(0), "Prizes and Awards:                $", "12", 98, amount(12)},
        {"10", "Fishing proceeds are " + money(0), "Fishing Boat proceeds:            $", "8", 118,
         amount(8)},
        {"11", "Medical payments are " + money(100), "Medical and Health Care payments: $", "7.25", 128,
         amount(7.25f)},
        {"12", "Non Employee Compensation is " + money(2500), "Nonemployee Compensation:         $", "6E3",
         138, amount(6000)},
        {"13", "Federal Withholding is " + money(5.5f), "Federal Withholding Amount:       $", "-1", 108,
         amount(-1)},
        {"14", "Direct Sales is Y", "Direct Sales over $5000 (Y/N):", "", 148, "Y"},
        {"14", "Direct Sales is Y", "Direct Sales over $5000 (Y/N):", "X", 148, "X"},
    };
    for (const Case& c : cases) {
        Program p;
        const std::string before = threeRecords();
        writeFile(p.dir.file("RECIP.DAT"), before);
        const std::string keys = toRecipientMenu + "{F2}1{Enter}" + c.choice + "{Enter}";
        auto asked = p.run(keys);
        EXPECT_EQ(row(asked, 1), c.shown) << c.choice;
        EXPECT_EQ(row(asked, 2), "") << c.choice;
        EXPECT_EQ(row(asked, 3), c.label) << c.choice;
        auto r = p.run(keys + c.typed + "{Enter}");
        std::string expected = before;
        expected.replace(c.offset, c.stored.size(), c.stored);
        EXPECT_EQ(p.recipients(), expected) << c.choice << " " << c.typed;
        EXPECT_EQ(row(r, 1), std::string(30, ' ') + "MODIFY RECIPIENT DATA") << c.choice;
    }
}

TEST(Form1099Change, AnEmptyNameIsRefusedWithItsMessage) {
    Program p;
    writeFile(p.dir.file("RECIP.DAT"), threeRecords());
    auto r = p.run(toRecipientMenu + "{F2}1{Enter}1{Enter}{Enter}");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(row(r, 1), "JOHN SMITH");
    EXPECT_EQ(row(r, 3), "Recipient's Name:");
    EXPECT_EQ(row(r, 4), "You must enter the Recipient's Name");
    EXPECT_EQ(row(r, 5), "");
    EXPECT_EQ(row(r, 6), "JOHN SMITH");
    EXPECT_EQ(row(r, 7), "");
    EXPECT_EQ(row(r, 8), "Recipient's Name:");
    EXPECT_EQ(p.recipients(), threeRecords());
    p.run(toRecipientMenu + "{F2}1{Enter}1{Enter}{Enter}   {Enter}3M COMPANY{Enter}");
    EXPECT_EQ(p.recipients().substr(0, 20), pad("3M COMPANY", 20));
}

TEST(Form1099Change, AnAmountThatIsNotOneIsAskedAgainAndNothingTypedKeepsIt) {
    Program p;
    writeFile(p.dir.file("RECIP.DAT"), threeRecords());
    const std::string keys = toRecipientMenu + "{F2}1{Enter}7{Enter}";
    auto r = p.run(keys + "ABC{Enter}1E39{Enter}");
    EXPECT_EQ(row(r, 3), "Rents:                            $ ABC");
    EXPECT_EQ(row(r, 4), "?Redo from start");
    EXPECT_EQ(row(r, 5), "Rents:                            $ 1E39");
    EXPECT_EQ(row(r, 6), "Overflow");
    EXPECT_EQ(row(r, 7), "?Redo from start");
    EXPECT_EQ(p.recipients(), threeRecords());
    p.run(keys + "ABC{Enter}{Enter}");
    EXPECT_EQ(p.recipients(), threeRecords());
    // Going through every amount with ENTER changes nothing.
    std::string through = toRecipientMenu + "{F2}1{Enter}";
    for (int choice = 7; choice <= 14; ++choice) through += std::to_string(choice) + "{Enter}{Enter}";
    auto after = p.run(through);
    EXPECT_EQ(p.recipients(), threeRecords());
    EXPECT_EQ(row(after, 1), std::string(30, ' ') + "MODIFY RECIPIENT DATA");
}

TEST(Form1099Change, AWrongSocialSecurityNumberGetsItsMessage) {
    for (const char* bad : {"123456789", "123-456-789", " 23-45-6789", "123-45-67890", "", "36-482771",
                            "3A-4827719", "36-4827719 ", "364-827719"}) {
        Program p;
        writeFile(p.dir.file("RECIP.DAT"), threeRecords());
        auto r = p.run(toRecipientMenu + "{F2}1{Enter}6{Enter}" + bad + "{Enter}");
        EXPECT_EQ(r.beeps, 1) << bad;
        EXPECT_EQ(row(r, 1),
                  std::string(20, ' ') + "You have made an error entering the SOCIAL SECURITY NUMBER.");
        EXPECT_EQ(row(r, 2),
                  std::string(20, ' ') + "Please check the number of characters and proper placement");
        EXPECT_EQ(row(r, 3), std::string(20, ' ') + "of hyphens.");
        EXPECT_EQ(row(r, 4), std::string(20, ' ') + "Enter 123-45-6789 (SSN) or 12-3456789 (EIN)");
        EXPECT_EQ(row(r, 5), "SS Number is 123-45-6789");
        EXPECT_EQ(row(r, 6), "");
        EXPECT_EQ(row(r, 7), "Social Security Number:");
        EXPECT_EQ(p.recipients(), threeRecords());
    }
}

TEST(Form1099Change, AnEmployerIdentificationNumberIsShownAndChangedAsStored) {
    Program p;
    std::string bytes = threeRecords();
    bytes.replace(149 + 87, 11, "36-4827719 ");
    writeFile(p.dir.file("RECIP.DAT"), bytes);
    auto screen = p.run(toRecipientMenu + "{F2}2{Enter}");
    EXPECT_EQ(row(screen, 9), " 6) Social Security Number: 36-4827719");
    auto asked = p.run(toRecipientMenu + "{F2}2{Enter}6{Enter}");
    EXPECT_EQ(row(asked, 1), "SS Number is 36-4827719");
    // Refused, then an EIN taken: only its eleven bytes change.
    auto r = p.run(toRecipientMenu + "{F2}2{Enter}6{Enter}36-482771{Enter}71-0415188{Enter}");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(row(r, 1), std::string(30, ' ') + "MODIFY RECIPIENT DATA");
    EXPECT_EQ(row(r, 9), " 6) Social Security Number: 71-0415188");
    bytes.replace(149 + 87, 11, "71-0415188 ");
    EXPECT_EQ(p.recipients(), bytes);
    // Back to a social security number: eleven bytes, no blank left over.
    p.run(toRecipientMenu + "{F2}2{Enter}6{Enter}987-65-4321{Enter}");
    EXPECT_EQ(p.recipients(), threeRecords());
}

TEST(Form1099Change, ChoicesOutOfRangeShowTheScreenAgain) {
    for (const char* choice : {"", "0", "17", "X", "-1"}) {
        Program p;
        writeFile(p.dir.file("RECIP.DAT"), threeRecords());
        auto r = p.run(toRecipientMenu + "{F2}1{Enter}" + choice + "{Enter}");
        EXPECT_EQ(row(r, 1), std::string(30, ' ') + "MODIFY RECIPIENT DATA") << choice;
        EXPECT_EQ(row(r, 25), " Select Numeric Keys: ?") << choice;
        EXPECT_EQ(p.recipients(), threeRecords());
    }
}

TEST(Form1099Change, FifteenAsksForAnotherAndSixteenGoesToTheMenu) {
    Program p;
    writeFile(p.dir.file("RECIP.DAT"), threeRecords());
    auto another = p.run(toRecipientMenu + "{F2}1{Enter}15{Enter}");
    EXPECT_EQ(row(another, 1), "Modify Recipient Data");
    auto next = p.run(toRecipientMenu + "{F2}1{Enter}15{Enter}3{Enter}");
    EXPECT_EQ(row(next, 3), " 1) Recipient's Name: ACME SUPPLY");
    auto menu = p.run(toRecipientMenu + "{F2}1{Enter}16{Enter}");
    EXPECT_EQ(row(menu, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA");
    // The file stayed open: a change after coming back is still stored.
    p.run(toRecipientMenu + "{F2}1{Enter}16{Enter}{F2}2{Enter}5{Enter}11111{Enter}");
    EXPECT_EQ(p.recipients().substr(149 + 57, 10), pad("11111", 10));
}

// ---- Delete ----

TEST(Form1099Delete, TheWarningScreen) {
    Program p;
    auto r = p.run(toRecipientMenu + "{F3}");
    expectGolden("form1099_delete_warning", screenText(r.screen));
    EXPECT_EQ(row(r, 3), std::string(25, ' ') + "********** WARNING ***********");
    EXPECT_EQ(row(r, 17), std::string(20, ' ') + "If you wish to DELETE ALL RECORDS type {F10}");
    EXPECT_EQ(rowColours(r.screen, 3), "15/0*55 7/0*25");
    EXPECT_EQ(rowColours(r.screen, 6), "7/0*80");
    EXPECT_EQ(rowColours(r.screen, 17), "7/0*59 15/0*5 7/0*16");
    EXPECT_EQ(row(r, 25), std::string(18, ' ') + "Continue ══> {ENTER}  Start Again ══> {Esc}");
}

TEST(Form1099Delete, EnterAtTheWarningGoesBackToTheMenu) {
    Program p;
    writeFile(p.dir.file("RECIP.DAT"), threeRecords());
    auto r = p.run(toRecipientMenu + "{F3}{Enter}");
    EXPECT_EQ(row(r, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA");
    EXPECT_EQ(p.recipients(), threeRecords());
}

TEST(Form1099Delete, YesDeletesTheRecordInItsExactDeletedForm) {
    for (const char* f10 : {"{F10}", "1"}) {
        Program p;
        writeFile(p.dir.file("RECIP.DAT"), threeRecords());
        auto asked = p.run(toRecipientMenu + "{F3}" + f10 + "2{Enter}");
        EXPECT_EQ(row(asked, 1), "Deleting Recipient Data");
        EXPECT_EQ(row(asked, 3), "Recipient # 2");
        EXPECT_EQ(row(asked, 4), "");
        EXPECT_EQ(row(asked, 5), "MARY JONES");
        EXPECT_EQ(row(asked, 7), "Is the correct recipient MARY JONES          ?");
        EXPECT_EQ(row(asked, 9), "Type <YES> if correct recipient or press {ENTER} to continue.");
        auto r = p.run(toRecipientMenu + "{F3}" + f10 + "2{Enter}YES{Enter}");
        const std::string bytes = p.recipients();
        ASSERT_EQ(bytes.size(), 3u * 149u);
        const std::string deleted = bytes.substr(149, 149);
        EXPECT_EQ(deleted, deletedFormOf(recordOf(second())));
        // Byte by byte: 67 bytes of 15, rents and royalties 0, the ssn 15s, four amounts 0,
        // then nonemployee compensation (7000) and the flag as they were.
        EXPECT_EQ(deleted.substr(0, 67), std::string(67, '\x0F'));
        EXPECT_EQ(deleted.substr(67, 20), std::string(4, '\0') + "      " + std::string(4, '\0') + "      ");
        EXPECT_EQ(deleted.substr(87, 11), std::string(11, '\x0F'));
        for (std::size_t at : {98u, 108u, 118u, 128u})
            EXPECT_EQ(deleted.substr(at, 10), std::string(4, '\0') + "      ");
        EXPECT_EQ(deleted.substr(138, 11), amount(7000) + "N");
        EXPECT_EQ(bytes.substr(0, 149), recordOf(Recipient{}));
        EXPECT_EQ(bytes.substr(298), recordOf(third()));
        // The number is asked again.
        EXPECT_EQ(row(r, 1), "Deleting Recipient Data");
        EXPECT_EQ(row(r, 3), "Recipient #");
    }
}

TEST(Form1099Delete, AnythingButYesKeepsTheRecord) {
    for (const char* answer : {"", "Y", "YES ", " YES", "NO", "YESS"}) {
        Program p;
        writeFile(p.dir.file("RECIP.DAT"), threeRecords());
        auto r = p.run(toRecipientMenu + "{F3}{F10}2{Enter}" + answer + "{Enter}");
        EXPECT_EQ(p.recipients(), threeRecords()) << answer;
        EXPECT_EQ(row(r, 3), "Recipient #") << answer;
    }
}

TEST(Form1099Delete, ADeletedRecipientCannotBeChosenAndItsNumberIsReused) {
    Program p;
    writeFile(p.dir.file("RECIP.DAT"), threeRecords());
    const std::string del = toRecipientMenu + "{F3}{F10}2{Enter}YES{Enter}";
    auto again = p.run(del + "2{Enter}");
    EXPECT_EQ(row(again, 3), "Recipient #");
    EXPECT_EQ(row(again, 5), "");
    // Below 1 leaves through the menu entry; Change cannot choose it either.
    auto change = p.run(del + "{Enter}{F2}2{Enter}");
    EXPECT_EQ(row(change, 1), "Modify Recipient Data");
    EXPECT_EQ(row(change, 3), "Employee #");
    auto add = p.run(del + "0{Enter}{F1}");
    EXPECT_EQ(row(add, 1), std::string(44, ' ') + "This will be Recipient #  2");
    const Recipient rec;
    p.run(del + "{Enter}{F1}" + addAndConfirm(rec));
    EXPECT_EQ(p.recipients(), recordOf(Recipient{}) + recordOf(rec) + recordOf(third()));
}

TEST(Form1099Recipients, MenuScreenAndItsKeys) {
    Program p;
    auto r = p.run(toRecipientMenu);
    expectGolden("form1099_recipient_menu", screenText(r.screen));
    EXPECT_EQ(row(r, 11), std::string(24, ' ') + "F3  Delete Data");
    for (const char* key : {"{F6}", "0", "9", "{Enter}", "{F10}"}) {
        auto bad = p.run(toRecipientMenu + key);
        EXPECT_EQ(bad.beeps, 1) << key;
        EXPECT_EQ(row(bad, 6), std::string(29, ' ') + "UPDATE RECIPIENT DATA") << key;
    }
    auto main = p.run(toRecipientMenu + "{F5}");
    EXPECT_EQ(row(main, 4), std::string(35, ' ') + "MAIN MENU");
}

// ---- The checks on their own ----

TEST(Form1099Checks, EachKindOfCheck) {
    using form1099::CheckKind;
    struct Case {
        CheckKind kind;
        const char* answer;
        bool passes;
    };
    const Case cases[] = {
        {CheckKind::None, "", true},
        {CheckKind::None, " ", true},
        {CheckKind::Amount, "XYZ", true},
        {CheckKind::StartsWithLetter, "A", true},
        {CheckKind::StartsWithLetter, "a", true},
        {CheckKind::StartsWithLetter, "[", true},
        {CheckKind::StartsWithLetter, "@", false},
        {CheckKind::StartsWithLetter, " ", false},
        {CheckKind::StartsWithLetter, "9Z", false},
        {CheckKind::YesOrNo, "Y", true},
        {CheckKind::YesOrNo, "N", true},
        {CheckKind::YesOrNo, "y", false},
        {CheckKind::YesOrNo, "n", false},
        {CheckKind::YesOrNo, " ", false},
        {CheckKind::IdentificationNumber, "123-45-6789", true},
        {CheckKind::IdentificationNumber, "ABC-DE-FGHI", true},
        {CheckKind::IdentificationNumber, "000-00-----", true},
        {CheckKind::IdentificationNumber, "123456789", false},
        {CheckKind::IdentificationNumber, "123-456-789", false},
        {CheckKind::IdentificationNumber, " 23-45-6789", false},
        {CheckKind::IdentificationNumber, "/23-45-6789", false},
        {CheckKind::IdentificationNumber, "123-45-678", false},
        {CheckKind::IdentificationNumber, "123-45-67890", false},
        {CheckKind::IdentificationNumber, "36-4827719", true},
        {CheckKind::IdentificationNumber, "07-1234567", true},
        {CheckKind::IdentificationNumber, "99-9999999", true},
        {CheckKind::IdentificationNumber, "36-482771", false},
        {CheckKind::IdentificationNumber, "36-48277190", false},
        {CheckKind::IdentificationNumber, "36-4827719 ", false},
        {CheckKind::IdentificationNumber, " 36-4827719", false},
        {CheckKind::IdentificationNumber, "364-827719", false},
        {CheckKind::IdentificationNumber, "36_4827719", false},
        {CheckKind::IdentificationNumber, "AB-CDEFGHI", false},
        {CheckKind::IdentificationNumber, "3/-4827719", false},
        {CheckKind::IdentificationNumber, "36-482771:", false},
    };
    for (const Case& c : cases) EXPECT_EQ(form1099::passesCheck(c.kind, c.answer), c.passes) << c.answer;
}
