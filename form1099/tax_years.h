// What changes by tax year for the information returns form1099 prepares: the forms'
// revisions and boxes in the order the official forms print them, the amounts from which a
// payment must be reported, and the due dates. One table, keyed by the year the payments were
// made in.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "conlib/values.h"

namespace form1099 {

enum class Form { Nec, Misc };

// What a box of a form is filled from: a field of the recipient's record, or nothing (the box
// is printed empty, never left out).
enum class Source {
    None,
    Rents,
    Royalties,
    Prizes,       // prizes and awards: other income
    Withholding,  // federal income tax withheld: one field for both forms
    FishingBoat,
    Medical,
    Nonemployee,  // nonemployee compensation
    DirectSales,  // the direct-sales check box
};

// A box of a form as the official form prints it.
struct Box {
    std::string_view number;   // "1a", "4", "" for an unnumbered box (FATCA)
    std::string_view caption;  // as printed on the form
    Source source;
    bool checkBox;  // a box that is checked or not, holding no amount
};

// One form in one year's revision.
struct FormYear {
    Form form;
    std::string_view number;    // "1099-NEC"
    std::string_view name;      // "Nonemployee Compensation"
    std::string_view omb;       // "1545-0116"
    std::string_view revision;  // "Rev. December 2026"
    std::span<const Box> boxes;
};

// The rules of one tax year.
struct TaxYear {
    int year;
    conlib::Cents nonemployeeThreshold;  // NEC box 1a (box 1): reported from this amount
    conlib::Cents miscThreshold;         // rents, prizes (other income), medical
    conlib::Cents royaltyThreshold;
    FormYear nec, misc;
    std::string_view recipientsDue;  // statements of both forms to recipients, and the NEC to the IRS
    std::string_view miscPaperDue;   // the MISC to the IRS on paper
    std::string_view miscElectronicDue;
    std::string_view miscLateRecipientsDue;  // the MISC to recipients when box 8 or 10 is filled
};

// The rules of a year, or nullptr for a year this version does not know.
const TaxYear* taxYear(int year);
// The years known, for a message: "2025 and 2026".
std::string knownTaxYears();

// The form of a year by its kind.
const FormYear& formOf(const TaxYear& year, Form form);

// Returns of all kinds together from which filing must be electronic.
inline constexpr int electronicFilingFrom = 10;

}  // namespace form1099
