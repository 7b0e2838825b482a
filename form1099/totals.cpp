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
    for (std::size_t k = 0; k < totalsLines.size(); ++k) printTemplate(ch, totalsLines[k], {st.totals[k]});
}

}  // namespace

bool computeTotals(RunState& st) {
    printText("Computing 1099 totals ..........");
    st.totals.fill(Cents{});
    openRecipientFile(st);
    const RecipientRecord& r = st.recipient;
    const Field* amounts[] = {&r.rents,       &r.royalties, &r.prizes,         &r.federalWithholding,
                              &r.fishingBoat, &r.medical,   &r.nonemployeeComp};
    for (int n = 1;; ++n) {
        readRecipient(st, n);
        if (pollBetweenRecords() == "\x1b") return false;
        const RecordState state = recordState(st);
        if (state == RecordState::Deleted) continue;
        if (state == RecordState::Empty) break;
        for (std::size_t k = 0; k < st.totals.size(); ++k) st.totals[k] += nearestCent(amountOf(*amounts[k]));
    }
    clearScreen();
    st.totalsComputed = true;
    return true;
}

Place showTotals(RunState& st) {
    if (!st.totalsComputed && !computeTotals(st)) return ReportsMenuEntry;
    readBusinessData(st, TotalsReport);
    clearScreen();
    useReportChannel(st, false);
    // F10 at the footer sends the same report to the printer and asks again.
    for (;;) {
        totalsReport(st);
        const Footer choice = reportFooter(st);
        if (choice == Footer::MainMenu) return MainMenu;
        if (choice == Footer::Continue) break;
    }
    closeAllFiles();
    return ReportsMenu;
}

}  // namespace form1099
