// What a column of an IRIS upload template holds, told by its header text: the form type, the
// tax year, a datum of the payer or of the recipient, the account number, or a box of the form.
// Case, blanks, dashes and other punctuation, apostrophes, parenthesized parts and the words
// "a", "an" and "the" do not count: "Box 1 - Nonemployee Compensation", "BOX 1: nonemployee
// compensation", "box 1" and "Nonemployee compensation" name the same box.
#pragma once

#include <string>
#include <string_view>

#include "form1099/tax_years.h"

namespace form1099 {

enum class Party { None, Payer, Recipient };

enum class Datum {
    None,  // a column this version does not know
    FormType,
    TaxYear,
    Tin,
    TinType,
    NameType,
    BusinessName,  // the business or entity name, line 1: the name written whole
    FirstName,
    LastName,
    Suffix,
    Country,
    Street,  // address line 1
    City,
    State,
    Zip,
    Phone,
    Account,  // the form's account number
    Box,
};

struct ColumnMeaning {
    Party party = Party::None;
    Datum datum = Datum::None;
    const Box* box = nullptr;  // the box, for Datum::Box
    // A header "Box N - caption" whose N is a box of the form but whose caption is another's
    // (a template of another revision): what box N is, for the message. The column is then
    // Datum::None.
    std::string otherBox;
};

// What the column headed by name holds on the form (as the year's revision numbers its boxes).
ColumnMeaning columnMeaning(std::string_view name, const FormYear& form);

}  // namespace form1099
