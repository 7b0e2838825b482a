#include "form1099/totals.h"

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/files.h"
#include "conlib/template.h"
#include "form1099/business_file.h"
#include "form1099/recipient_file.h"
#include "form1099/reports_menu.h"

namespace form1099 {

using namespace conlib;

namespace {

void totalsReport(const RunState& st) {
    const Channel ch = channel(reportChannel);
    printText(ch, "");
    printText(ch, "");
    printText(ch, totalsTitle, Sep::RunOn);
    printText(ch, st.business.businessName);
    printText(ch, "");
    for (std::size_t k = 0; k < totalsLines.size(); ++k)
        printTemplate(ch, totalsLines[k], {st.totals[k]});
}

}  // namespace

void computeTotals(RunState& st) {
    printText("Computing 1099 totals ..........");
    st.totals.fill(Cents{});
    openRecipientFile(st);
    const RecipientRecord& r = st.recipient;
    const Field* amounts[] = {&r.rents,       &r.royalties, &r.prizes,         &r.federalWithholding,
                              &r.fishingBoat, &r.medical,   &r.nonemployeeComp};
    for (int n = 1;; ++n) {
        readRecipient(st, n);
        pollBetweenRecords();
        const RecordState state = recordState(st);
        if (state == RecordState::Deleted) continue;
        if (state == RecordState::Empty) break;
        for (std::size_t k = 0; k < st.totals.size(); ++k) st.totals[k] += nearestCent(amountOf(*amounts[k]));
    }
    clearScreen();
    st.totalsComputed = true;
}

void showTotals(RunState& st) {
    st.lastKey.clear();
    if (!st.totalsComputed) computeTotals(st);
    readBusinessData(st, TotalsReport);
    clearScreen();
    useReportChannel(st, false);
    // F10 at the footer sends the same report to the printer and asks again.
    do {
        totalsReport(st);
        reportFooter(st);
    } while (st.reportToPrinter);
    closeAllFiles();
}

}  // namespace form1099
