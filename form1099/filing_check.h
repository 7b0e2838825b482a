// What `form1099 check` finds in a payer's filing for a tax year: the problems to mend before
// the forms go out, and the facts of the filing (the statements due, the totals of their
// boxes, when and how they are filed).
#pragma once

#include <string>
#include <vector>

#include "conlib/values.h"
#include "form1099/filing_data.h"
#include "form1099/tax_years.h"

namespace form1099 {

struct FilingCheck {
    // One line each, in UTF-8, the payer's first and then the recipients' in the list's order:
    // "recipient 2, BOB BROWN: SSN 666-12-3456: no SSN has area 666".
    std::vector<std::string> problems;
    // The year's facts, lines in UTF-8 each ending in "\n": they are no problems.
    std::string summary;
};

// Checks the payer and the recipients read for the year's forms.
FilingCheck checkFiling(const FilingData& data, const TaxYear& year);

// From this amount up a stored single cannot hold every cent: the amount read may be a cent or
// more off the one typed.
inline constexpr conlib::Cents inexactFrom{131'072'00};

}  // namespace form1099
