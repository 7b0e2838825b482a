// The recipient statements of a tax year as a PDF: for each recipient in the list's order, Copy
// B "For Recipient" of each form its payments make due, laid out with the boxes of that year's
// revision, each followed by the page of instructions that is its back.
#pragma once

#include <string>
#include <string_view>

#include "conlib/values.h"
#include "form1099/filing_data.h"
#include "form1099/tax_years.h"

namespace form1099 {

struct StatementsPdf {
    std::string pdf;  // "" when no recipient has a form due
    int nec = 0;      // the statements of each form in it
    int misc = 0;
};

// The statements of every recipient of data with a form due in year, carrying the payer's
// telephone number; the recipients' numbers cut to their last four digits unless fullTin.
StatementsPdf recipientStatements(const FilingData& data, const TaxYear& year, std::string_view phone,
                                  bool fullTin);

// A recipient's number with all but its last four digits masked: "***-**-1234", or
// "**-***1234" for an EIN; "" stays "".
std::string truncatedTin(std::string_view tin);

}  // namespace form1099
