/*
 * Reads the payer and then the recipients into one FilingData, which needs no open file
 * afterwards. failedFile is set before each file is tried, so that on an error only the number has
 * to be stored, and it is emptied when both are read. The recipients pass one at a time through
 * the record buffer of a local RunState and are copied out of it. readFailureOf later makes the
 * message from the number and the file name kept here.
 */
#include "form1099/filing_data.h"

#include "conlib/error_trap.h"
#include "conlib/errors.h"
#include "conlib/export_text.h"
#include "conlib/files.h"
#include "form1099/business_file.h"
#include "form1099/recipient_file.h"

namespace form1099 {

using namespace conlib;

namespace {

std::string textOf(const Field& field) { return std::string(trimBlanks(fieldView(field))); }

// Rounds because a single seldom holds a cent exactly: 0.29 is stored slightly below 0.29, and
// cutting it off would give 28 cents.
Cents centsOf(const Field& field) { return nearestCent(amountOf(field)); }

void readRecipients(RunState& st, FilingData& data) {
    // Refers to the one buffer that each read fills again, so whatever is kept has to be copied
    // before the next turn.
    const RecipientRecord& r = st.recipient;
    int listNumber = 0;
    // The upper bound ends the loop even in a file where no empty record turns up.
    for (int n = 1; n <= 32767; ++n) {
        readRecipient(st, n);
        const RecordState state = listedState(st);
        // A deleted record uses up no list number: with record 2 deleted, record 3 becomes number
        // 2 in the list.
        if (state == RecordState::Deleted) continue;
        if (state == RecordState::Empty) break;
        FiledRecipient f;
        f.listNumber = ++listNumber;
        f.record = n;
        f.name = textOf(r.name);
        f.street = textOf(r.street);
        f.city = textOf(r.city);
        f.state = textOf(r.state);
        f.zip = textOf(r.zip);
        f.tin = textOf(r.ssn);
        f.paid = paymentsOf(r);
        data.recipients.push_back(std::move(f));
    }
}

}  // namespace

Payments paymentsOf(const RecipientRecord& r) {
    Payments p;
    p.rents = centsOf(r.rents);
    p.royalties = centsOf(r.royalties);
    p.prizes = centsOf(r.prizes);
    p.withholding = centsOf(r.federalWithholding);
    p.fishingBoat = centsOf(r.fishingBoat);
    p.medical = centsOf(r.medical);
    p.nonemployee = centsOf(r.nonemployeeComp);
    p.directSales = marksDirectSales(fieldView(r.directSales));
    return p;
}

std::string readFailureOf(const FilingData& data, std::string_view retry) {
    std::string text = fileErrorText(data.failedFile, data.error, "",
                                     " is being written by another program (a form1099 that is running?); " +
                                         std::string(retry) + " when that has ended");
    // The recipient file's name begins with its drive, so this hint is added for the business data
    // only.
    if (data.error == err::FileNotFound && data.failedFile == "BUSI.DAT")
        text += ": enter the business data first (form1099, main menu F3)";
    return text;
}

FilingData readFilingData(const std::string& drive) {
    FilingData data;
    RunState st;
    st.dataDrive = drive;
    st.recipientFileName = drive + ":RECIP.DAT";
    data.failedFile = "BUSI.DAT";
    data.error = errorOf([&] { readBusinessData(st, MainMenu); });
    // Closed before the error is looked at, so a read that failed halfway leaves no channel open.
    closeFile(businessChannel);
    if (data.error) return data;
    data.payer = st.business;
    data.failedFile = st.recipientFileName;
    data.error = openRecipientFileForReading(st);
    if (data.error == 0)
        data.error = errorOf([&] {
            // The permission bits are asked for while the channel is still open.
            data.recipientMode = recordFileStatus(recipientChannel).mode;
            readRecipients(st, data);
        });
    closeFile(recipientChannel);
    if (data.error) {
        // An error partway leaves the recipients read so far; they are dropped so that nobody
        // takes them for the whole list.
        data.recipients.clear();
        return data;
    }
    data.failedFile.clear();
    return data;
}

}  // namespace form1099
