// `form1099 export --format iris`: the files of the IRIS portal's bulk upload of one form, made
// from the portal's template, RECIP.DAT and BUSI.DAT, which are only read.
#pragma once

#include <string>

#include "conlib/arguments.h"
#include "form1099/tax_years.h"

namespace form1099 {

struct IrisRequest {
    std::string drive;  // "A".."D"
    Form form = Form::Nec;
    std::string templatePath;  // the portal's template for the form and year
    std::string year;          // --year as given, "" for BUSI.DAT's
    std::string phone;         // --phone as given, already checked; "" when not given
    std::string target;        // -o: a file name, or "-" for standard output
};

// Writes the upload's files and returns the exit status: 0 written; 1 when a file cannot be
// read, nothing is due, or the template cannot take the returns (nothing is written then); 2
// for what the arguments must mend (the tax year, a --phone the template needs, more than
// one file's returns to standard output, an output that would take a kept file's or the
// template's place). What it writes and leaves empty is said on standard error.
int exportIris(const IrisRequest& request, const conlib::CommandName& command);

}  // namespace form1099
