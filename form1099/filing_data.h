// What the filing commands read: the payer's data from BUSI.DAT and every live recipient of a
// RECIP.DAT, both only read, never changed or created.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form1099/forms_due.h"
#include "form1099/state.h"

namespace form1099 {

// A live recipient as stored: texts without the blanks that pad them (still CP437 bytes).
struct FiledRecipient {
    int listNumber = 0;  // its place in the recipient list, from 1
    int record = 0;      // its record number in RECIP.DAT
    std::string name, street, city, state, zip, tin;
    Payments paid;
};

// The payer and the recipients, or why they could not be read.
struct FilingData {
    BusinessData payer;
    std::vector<FiledRecipient> recipients;  // in the recipient list's order
    int error = 0;                           // 0, or the library's error number (53: a file is not there)
    std::string failedFile;                  // the file that error is about: "BUSI.DAT" or the recipient file
    unsigned recipientMode = 0;              // RECIP.DAT's permission bits, the most an output of it may have
};

// Reads BUSI.DAT of the start directory and drive's RECIP.DAT ("A".."D"), as the recipient
// list passes over the recipients (a deleted one left out, the first empty record ends them).
FilingData readFilingData(const std::string& drive);

// Why the files could not be read, as the filing commands say it on standard error ("there is
// no BUSI.DAT (/home/ann/BUSI.DAT)"); what names the command's work ends the message about a
// file held by a running form1099 ("make the statements when that has ended").
std::string readFailureOf(const FilingData& data, std::string_view retry);

// The payments of the recipient record in st's buffer.
Payments paymentsOf(const RecipientRecord& r);

}  // namespace form1099
