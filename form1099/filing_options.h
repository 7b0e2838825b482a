// The options the filing commands share: the data drive, the tax year and the payer's
// telephone number, each checked once here.
#pragma once

#include <string>
#include <string_view>

#include "conlib/arguments.h"
#include "form1099/state.h"
#include "form1099/tax_years.h"

namespace form1099 {

// The data drive --drive names ("A" when it is not given), in capitals: "A".."D"; "" for a
// value that names no drive.
std::string driveOption(const conlib::CommandArguments& read);

// The tax year of a filing: --year's value when given, else the year of BUSI.DAT.
struct YearChoice {
    const TaxYear* year = nullptr;
    std::string refused;  // why there is none: "no tax year 2027: this version knows 2025 and 2026"
};
YearChoice taxYearOf(std::string_view given, const BusinessData& payer);

// What is wrong with a telephone number given for the payer, "" when nothing: it must hold 10
// to 15 digits, with only blanks, "+", "-", ".", "(" and ")" beside them.
std::string phoneRefusal(std::string_view phone);

}  // namespace form1099
