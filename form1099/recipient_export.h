// The recipients of a RECIP.DAT as comma-separated values, read without changing the file.
#pragma once

#include <string>

#include "form1099/state.h"

namespace form1099 {

// The header row of the recipients' CSV.
inline constexpr std::string_view recipientCsvHeader =
    "name,street,city,state,zip,ssn,rents,royalties,prizes_awards,federal_withholding,fishing_boat,medical,"
    "nonemployee_compensation,direct_sales";

// The CSV made of a recipient file, or why it could not be read.
struct RecipientCsv {
    std::string text;   // RFC 4180 in UTF-8: the header, then a row per live recipient in record order
    int error = 0;      // 0, or the library's error number (53: there is no such file)
    unsigned mode = 0;  // the recipient file's permission bits, the most the CSV may have
};

// Reads st.recipientFileName for reading only, under a lock that keeps a program that writes it
// out meanwhile, and passes over the recipients as the recipient list does (a deleted one is
// left out, the first empty record ends them). Texts lose the blanks that pad them; amounts are
// each stored single to its cent, with two places; direct sales "yes" when the form marks it.
RecipientCsv recipientCsv(RunState& st);

}  // namespace form1099
