/*
 * Holds the forms and reporting rules of each known tax year as tables built at compile time, with
 * the lookups into them. The boxes are written in runs: those common to both revisions once, those
 * that differ by year apart, and boxesInOrder joins them into one array for each form and year.
 * The entries of years refer to these arrays by span, and taxYear and formOf hand out pointers and
 * references into the table, so nothing is copied and callers must not free anything.
 */
#include "form1099/tax_years.h"

#include <array>

namespace form1099 {

namespace {

using S = Source;

// The captions as the official forms print them. Those of NEC 1b to 1d and MISC 13a to 14 of
// the December 2026 revisions were not read on a released form: the manual says so. What the
// two revisions share is written once.
constexpr std::string_view directSales =
    "Payer made direct sales totaling $5,000 or more of consumer products to recipient for resale";
// One definition for box 4 of both forms, which draw on the same field of the recipient's record.
constexpr Box withheld{"4", "Federal income tax withheld", S::Withholding, false};
// NEC boxes 2 to 7, in both revisions.
constexpr Box necLast[] = {
    {"2", directSales, S::DirectSales, true},
    {"3", "Excess golden parachute payments", S::None, false},
    withheld,
    {"5", "State tax withheld", S::None, false},
    {"6", "State/Payer's state no.", S::None, false},
    {"7", "State income", S::None, false},
};
// MISC boxes 1 to 12, and 15 to 18, in both revisions.
constexpr Box miscFirst[] = {
    {"1", "Rents", S::Rents, false},
    {"2", "Royalties", S::Royalties, false},
    {"3", "Other income", S::Prizes, false},
    withheld,
    {"5", "Fishing boat proceeds", S::FishingBoat, false},
    {"6", "Medical and health care payments", S::Medical, false},
    {"7", directSales, S::None, true},
    {"8", "Substitute payments in lieu of dividends or interest", S::None, false},
    {"9", "Crop insurance proceeds", S::None, false},
    {"10", "Gross proceeds paid to an attorney", S::None, false},
    {"11", "Fish purchased for resale", S::None, false},
    {"12", "Section 409A deferrals", S::None, false},
};
constexpr Box miscLast[] = {
    {"15", "Nonqualified deferred compensation", S::None, false},
    {"16", "State tax withheld", S::None, false},
    {"17", "State/Payer's state no.", S::None, false},
    {"18", "State income", S::None, false},
};
// Unnumbered and last on the 2026 MISC; the 2025 revision borrows only its caption, for its box
// 13.
constexpr Box fatca{"", "FATCA filing requirement", S::None, true};

// The boxes of a revision in the order of the form: the runs given, one after another.
template <std::size_t... Sizes>
constexpr auto boxesInOrder(const Box (&... runs)[Sizes]) {
    // The size is the sum of the runs' sizes, so the array is filled exactly: 1 + 6 = 7 boxes for
    // the 2025 NEC.
    std::array<Box, (Sizes + ...)> boxes{};
    std::size_t n = 0;
    // The runs are arrays of different lengths, hence of different types; as spans they can be
    // walked in one loop, in the order given.
    for (const std::span<const Box> run : {std::span<const Box>(runs)...})
        for (const Box& b : run) boxes[n++] = b;
    return boxes;
}

constexpr Box nec2025First[] = {{"1", "Nonemployee compensation", S::Nonemployee, false}};
constexpr Box nec2026First[] = {
    {"1a", "Nonemployee compensation", S::Nonemployee, false},
    {"1b", "Cash tips (included in box 1a)", S::None, false},
    {"1c", "Treasury tipped occupation code", S::None, false},
    {"1d", "Overtime compensation (included in box 1a)", S::None, false},
};
constexpr Box misc2025Own[] = {{"13", fatca.caption, S::None, true}, {"14", "Reserved", S::None, false}};
constexpr Box misc2026Own[] = {
    {"13a", "Cash tips (included in box 3)", S::None, false},
    {"13b", "Treasury tipped occupation code", S::None, false},
    {"14", "Overtime compensation (included in box 3)", S::None, false},
};
constexpr Box fatcaLast[] = {fatca};

// These arrays must have static storage, as they do at namespace scope, because the spans in years
// point into them. They hold 7, 10, 18 and 20 boxes.
constexpr auto nec2025 = boxesInOrder(nec2025First, necLast);
constexpr auto nec2026 = boxesInOrder(nec2026First, necLast);
constexpr auto misc2025 = boxesInOrder(miscFirst, misc2025Own, miscLast);
constexpr auto misc2026 = boxesInOrder(miscFirst, misc2026Own, miscLast, fatcaLast);

// The tables state whole dollars while amounts are compared in cents: dollars(600) is 60000 cents.
constexpr conlib::Cents dollars(std::int64_t d) { return {d * 100}; }

// The values are matched to TaxYear's fields by position: the thresholds for nonemployee pay, for
// the MISC and for royalties, the two forms, then four due dates. Swapping two of the same type
// would still compile. The lookup and the list of known years both follow from this table, and its
// order is the order of the message.
constexpr TaxYear years[] = {
    {2025,
     dollars(600),
     dollars(600),
     dollars(10),
     {Form::Nec, "1099-NEC", "Nonemployee Compensation", "1545-0116", "Rev. April 2025", nec2025},
     {Form::Misc, "1099-MISC", "Miscellaneous Information", "1545-0115", "Rev. April 2025", misc2025},
     "February 2, 2026",
     "March 2, 2026",
     "March 31, 2026",
     "February 17, 2026"},
    {2026,
     dollars(2000),
     dollars(2000),
     dollars(10),
     {Form::Nec, "1099-NEC", "Nonemployee Compensation", "1545-0116", "Rev. December 2026", nec2026},
     {Form::Misc, "1099-MISC", "Miscellaneous Information", "1545-0115", "Rev. December 2026", misc2026},
     "February 1, 2027",
     "March 1, 2027",
     "March 31, 2027",
     "February 16, 2027"},
};

}  // namespace

const TaxYear* taxYear(int year) {
    for (const TaxYear& y : years)
        if (y.year == year) return &y;
    return nullptr;
}

std::string knownTaxYears() {
    std::string text;
    constexpr std::size_t count = std::size(years);
    for (std::size_t i = 0; i < count; ++i) {
        // " and " goes before the last year and ", " before the others, so three years would read
        // "a, b and c".
        if (i > 0) text += i + 1 == count ? " and " : ", ";
        text += std::to_string(years[i].year);
    }
    return text;
}

// The reference points into year and is good for as long as year is.
const FormYear& formOf(const TaxYear& year, Form form) { return form == Form::Nec ? year.nec : year.misc; }

}  // namespace form1099
