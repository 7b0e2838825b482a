#include "form1099/recipient_export.h"

#include <vector>

#include "conlib/error_trap.h"
#include "conlib/export_text.h"
#include "conlib/files.h"
#include "form1099/recipient_file.h"

namespace form1099 {

using namespace conlib;

namespace {

// The rows of the live recipients of the file open on the recipient channel.
std::string recipientRows(RunState& st) {
    const RecipientRecord& r = st.recipient;
    std::string rows;
    for (int n = 1; n <= 32767; ++n) {
        readRecipient(st, n);
        const RecordState state = listedState(st);
        if (state == RecordState::Deleted) continue;
        if (state == RecordState::Empty) break;
        std::vector<std::string> fields;
        for (const Field* text : {&r.name, &r.street, &r.city, &r.state, &r.zip, &r.ssn})
            fields.push_back(fieldUtf8(fieldView(*text)));
        for (const Field* amount : {&r.rents, &r.royalties, &r.prizes, &r.federalWithholding, &r.fishingBoat,
                                    &r.medical, &r.nonemployeeComp})
            fields.push_back(centsText(nearestCent(amountOf(*amount))));
        fields.emplace_back(marksDirectSales(fieldView(r.directSales)) ? "yes" : "no");
        rows += csvRow(fields);
    }
    return rows;
}

}  // namespace

RecipientCsv recipientCsv(RunState& st) {
    RecipientCsv csv;
    csv.error = openRecipientFileForReading(st);
    if (csv.error == 0)
        csv.error = errorOf([&] {
            csv.mode = recordFileStatus(recipientChannel).mode;
            csv.text = std::string(recipientCsvHeader) + "\r\n" + recipientRows(st);
        });
    closeFile(recipientChannel);
    if (csv.error) csv.text.clear();
    return csv;
}

}  // namespace form1099
