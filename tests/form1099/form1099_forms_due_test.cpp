// Which forms a recipient's payments make due in each year known, and what their boxes hold.
#include <gtest/gtest.h>

#include "form1099/filing_options.h"
#include "form1099/forms_due.h"
#include "form1099/tax_years.h"

namespace {

using conlib::Cents;
using form1099::Form;
using form1099::Payments;

// Rounds to the nearest cent before the cast, which cuts toward zero: a product that lands a hair
// under 199999 would otherwise become 199998 and blur the one-cent edges tested below. Negative
// amounts get -0.5, so they round away from zero in the same way.
Cents dollars(double d) { return {static_cast<std::int64_t>(d * 100 + (d < 0 ? -0.5 : 0.5))}; }

TEST(FormsDue, EachPaymentOnTheEdgeOfItsThresholdInEachYear) {
    // The order must match the pointer array in the loop, because the value is used as its index.
    // Direct comes last since it sets a flag and has no amount to point to.
    enum Field { Nec, Rents, Royalties, Prizes, Medical, Fishing, Withheld, Direct };
    // Each row sets a single payment, so the result comes from that field's own threshold. Pairs
    // one cent apart pin the edge as inclusive: for 2026, compensation of 1999.99 makes no NEC due
    // and 2000.00 does, while for 2025 the step is from 599.99 to 600.00.
    const struct {
        int year;
        Field field;
        double amount;
        bool nec, misc;
    } cases[] = {
        {2026, Nec, 1999.99, false, false},     {2026, Nec, 2000.00, true, false},
        {2025, Nec, 599.99, false, false},      {2025, Nec, 600.00, true, false},
        {2026, Rents, 1999.99, false, false},   {2026, Rents, 2000.00, false, true},
        {2025, Rents, 600.00, false, true},     {2026, Prizes, 2000.00, false, true},
        {2026, Medical, 1999.99, false, false}, {2026, Medical, 2000.00, false, true},
        {2026, Royalties, 9.99, false, false},  {2026, Royalties, 10.00, false, true},
        {2025, Royalties, 10.00, false, true},  {2026, Fishing, 0.01, false, true},
        {2026, Fishing, 0.00, false, false},    {2026, Withheld, 0.01, false, true},
        {2026, Direct, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " field " + std::to_string(c.field) + " " +
                     std::to_string(c.amount));
        Payments p;
        Cents* fields[] = {&p.nonemployee, &p.rents,       &p.royalties,  &p.prizes,
                           &p.medical,     &p.fishingBoat, &p.withholding};
        // Direct must be handled before the lookup: its value is 7, one past the last of the seven
        // pointers.
        if (c.field == Direct)
            p.directSales = true;
        else
            *fields[c.field] = dollars(c.amount);
        const form1099::TaxYear* year = form1099::taxYear(c.year);
        // A fatal check, as the pointer is dereferenced next; a failure ends the whole test,
        // including the rows still to come.
        ASSERT_NE(year, nullptr);
        const form1099::FormsDue due = form1099::formsDue(p, *year);
        EXPECT_EQ(due.nec, c.nec);
        EXPECT_EQ(due.misc, c.misc);
        // Even withholding on its own is no split, since a split needs both forms due.
        EXPECT_FALSE(due.withholdingSplit);
    }
}

// Withholding goes with the NEC when one is due (tax withheld from any nonemployee
// compensation makes it due), else with the MISC; with both due the split is to be checked.
TEST(FormsDue, WithholdingGoesToTheNecWhenOneIsDue) {
    const form1099::TaxYear& y = *form1099::taxYear(2026);
    // Looks the box up by its number because its position differs by form: on the 2026 NEC, where
    // box 1 is divided into 1a to 1d, box 4 is the seventh entry. Without a match it returns a
    // default Box.
    const auto box4 = [](const form1099::FormYear& f) {
        for (const form1099::Box& b : f.boxes)
            if (b.number == "4") return b;
        return form1099::Box{};
    };
    Payments small;  // $450 of compensation, $45 withheld: an NEC for the withholding
    small.nonemployee = dollars(450);
    small.withholding = dollars(45);
    form1099::FormsDue due = form1099::formsDue(small, y);
    EXPECT_TRUE(due.nec);
    EXPECT_FALSE(due.misc);
    EXPECT_EQ(form1099::boxAmount(small, due, Form::Nec, box4(y.nec)), dollars(45));
    EXPECT_EQ(form1099::boxAmount(small, due, Form::Misc, box4(y.misc)), Cents{});

    // The copy keeps the $45 withheld, while the new amounts take both forms past the 2000.00
    // threshold.
    Payments both = small;
    both.nonemployee = dollars(2400);
    both.rents = dollars(14400);
    due = form1099::formsDue(both, y);
    EXPECT_TRUE(due.nec && due.misc && due.withholdingSplit);
    // The split flag only reports the situation: the amounts are not divided, so the NEC carries
    // the full $45 and the MISC zero.
    EXPECT_EQ(form1099::boxAmount(both, due, Form::Nec, box4(y.nec)), dollars(45));
    EXPECT_EQ(form1099::boxAmount(both, due, Form::Misc, box4(y.misc)), Cents{});

    // Starts from fresh payments, so no compensation is left to make an NEC due and the $100 falls
    // to the MISC.
    Payments landlord;
    landlord.rents = dollars(14400);
    landlord.withholding = dollars(100);
    due = form1099::formsDue(landlord, y);
    EXPECT_FALSE(due.nec);
    EXPECT_EQ(form1099::boxAmount(landlord, due, Form::Misc, box4(y.misc)), dollars(100));
}

TEST(TaxYears, OnlyTheYearsKnownHaveRulesAndTheFormsKeepTheirOfficialOrder) {
    // The years just outside the known range give a null pointer, which callers must test before
    // use.
    EXPECT_EQ(form1099::taxYear(2024), nullptr);
    EXPECT_EQ(form1099::taxYear(2027), nullptr);
    EXPECT_EQ(form1099::knownTaxYears(), "2025 and 2026");
    const form1099::TaxYear& y2026 = *form1099::taxYear(2026);
    std::string numbers;
    // Joining the numbers into one string checks order, gaps and extra boxes at once; each number
    // adds a trailing blank, hence the one at the end of the expected text.
    for (const form1099::Box& b : y2026.nec.boxes) numbers += std::string(b.number) + " ";
    EXPECT_EQ(numbers, "1a 1b 1c 1d 2 3 4 5 6 7 ");
    numbers.clear();
    for (const form1099::Box& b : form1099::taxYear(2025)->misc.boxes) numbers += std::string(b.number) + " ";
    EXPECT_EQ(numbers, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 ");
    EXPECT_EQ(y2026.misc.boxes.back().caption, "FATCA filing requirement");
    EXPECT_EQ(y2026.misc.boxes.back().number, "");
}

// The year of a filing: given, or BUSI.DAT's; any year without rules is named with the known ones.
TEST(FilingOptions, TheTaxYearIsGivenOrThePayersAndOnlyAKnownOne) {
    form1099::BusinessData payer;
    payer.year = "2026";
    // Two kinds of refusal are told apart: 2027 and 26 read as numbers but have no rules, whereas
    // 2026x is not a number at all. When the year came from BUSI.DAT, the message says so and
    // points to --year.
    const struct {
        std::string given, stored;
        int year;  // 0: refused
        std::string refused;
    } cases[] = {
        {"", "2026", 2026, ""},
        {"2025", "2026", 2025, ""},
        {"", "1991", 0,
         "no rules for tax year 1991 (the year in BUSI.DAT; give another with --year): this version knows "
         "2025 and 2026"},
        {"2027", "2026", 0, "no rules for tax year 2027: this version knows 2025 and 2026"},
        {"26", "2026", 0, "no rules for tax year 26: this version knows 2025 and 2026"},
        {"2026x", "2026", 0, "'2026x' is no tax year; this version knows 2025 and 2026"},
        {"", "", 0,
         "'' is no tax year (the year in BUSI.DAT; give another with --year); this version knows 2025 and "
         "2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given + "/" + c.stored);
        payer.year = c.stored;
        const form1099::YearChoice choice = form1099::taxYearOf(c.given, payer);
        // A refusal leaves the year pointer null, so it is mapped to the table's 0 instead of
        // being dereferenced.
        EXPECT_EQ(choice.year ? choice.year->year : 0, c.year);
        EXPECT_EQ(choice.refused, c.refused);
    }
}

// Digits are counted without the punctuation, so +1 312 555 0142 has eleven. The number with x12
// holds twelve digits and is still refused, so the count alone does not decide.
TEST(FilingOptions, APhoneNumberHasTenToFifteenDigits) {
    for (const char* good : {"(312) 555-0142", "312.555.0142", "+1 312 555 0142", "3125550142"})
        EXPECT_EQ(form1099::phoneRefusal(good), "") << good;
    // Seven digits are too few and sixteen too many; only the presence of a refusal is checked,
    // not its wording.
    for (const char* bad : {"", "555-0142", "312-555-0142 x12", "1234567890123456"})
        EXPECT_NE(form1099::phoneRefusal(bad), "") << bad;
}

}  // namespace
