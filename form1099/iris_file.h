// The files of the IRIS portal's bulk upload for one form: the template's header row, then one
// row per recipient whose form is due, each column the template names filled from the payer and
// the recipient, the rest left empty; at most 250 rows a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form1099/filing_data.h"
#include "form1099/iris_template.h"
#include "form1099/tax_years.h"

namespace form1099 {

// Returns the portal takes in one file.
inline constexpr std::size_t irisRowsPerFile = 250;

struct IrisUpload {
    const IrisTemplate& layout;
    const FilingData& data;
    Form form;
    const TaxYear& year;
    std::string_view phone;  // the payer's telephone number as given ("" none)
};

struct IrisFiles {
    std::vector<std::string> files;  // each whole: the template's header, then its rows
    std::size_t returns = 0;         // rows in all
    // The columns no stored datum fills, empty in every row: their names ("column 9 (no
    // name)" for one the header leaves unnamed), with why when it is a box of another revision.
    std::vector<std::string> emptyColumns;
    // How names were written where the template left a choice.
    std::vector<std::string> notes;
    // Why no file can be made: each line a thing to mend ("" when there is none).
    std::vector<std::string> refused;
};

// The upload's files, or why none can be made: no recipient has the form due, an
// identification number of no known shape, or the template has no column for the recipient's
// number, for its name, or for a box that holds an amount (or a mark) on one of the returns.
IrisFiles irisFiles(const IrisUpload& upload);

// The name of the template's column for the payer's telephone number, "" when it has none.
std::string payerPhoneColumn(const IrisTemplate& layout, const FormYear& form);

// The name of the n-th of several files given the name FILE: "nec.csv" gives "nec-1.csv",
// "nec" "nec-1" (the number goes before the last extension of the file's own name).
std::string numberedFileName(std::string_view name, std::size_t n);

// A recipient's name as an individual's: the last word is the last name, the words before it
// the first name, a JR, SR, II, III or IV after it the suffix; "SMITH, JOHN" is last name
// SMITH, first name JOHN. A name of one word has no split (empty last).
struct PersonName {
    std::string first, last, suffix;
};
PersonName personName(std::string_view name);

}  // namespace form1099
