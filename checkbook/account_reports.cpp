#include "checkbook/account_reports.h"

#include "checkbook/listings.h"
#include "checkbook/pick_lists.h"
#include "checkbook/records.h"
#include "checkbook/shared_prompts.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr Channel report = channel(reportChannel);
// The byte the programs send to the printer between pages.
constexpr std::string_view pageBreak = "\x8C";

constexpr std::string_view individualTotals =
    "            Totals for this Account                        ##,###.## ###,###.##";
constexpr std::string_view allAccountsTotals =
    "             Totals for Account \\                 \\        ##,###.## ###,###.##";

// An account whose checks and deposits are both less than this has no page of its own.
constexpr Cents dollar{100};

// A part of a whole, in percent, from the exact sums.
float share(Cents part, Cents whole) {
    return static_cast<float>(100.0 * static_cast<double>(part.count) / static_cast<double>(whole.count));
}

void printIndividualTotals(CheckbookState& st) {
    printAccountTotals(st, individualTotals, {st.accountChecks, st.accountDeposits});
}

}  // namespace

std::string_view accountKey(std::string_view ledgerCode) {
    if (ledgerCode.size() >= 2 && sortsBelow(" ", ledgerCode.substr(1, 1))) return ledgerCode.substr(0, 2);
    return ledgerCode.substr(0, 1);
}

std::string accountCodeText(int account) {
    std::string digits = std::to_string(account);
    return account < 100 ? digits : " " + digits;
}

void scanAccount(CheckbookState& st, std::string_view codeText) {
    emptyList(st);
    st.allChecks = {};
    st.allDeposits = {};
    st.accountChecks = {};
    st.accountDeposits = {};
    openCheckbookFile(st);
    const TransactionFields& f = transactionFields();
    for (;;) {
        getRecord(checkbookChannel);
        const std::string_view number = fieldView(f.number);
        if (allBytes(number, 15)) continue;
        if (allBytes(number, 0)) return;
        const float check = readMoney(f.checkAmount);
        const float deposit = readMoney(f.depositAmount);
        st.allDeposits += nearestCent(deposit);
        st.allChecks += nearestCent(check);
        if (accountKey(fieldView(f.ledgerCode)) != codeText) continue;
        st.accountDeposits += nearestCent(deposit);
        st.accountChecks += nearestCent(check);
        if (check < 1 && deposit < 1) continue;
        appendListEntry(st, number, lastRecordNumber(checkbookChannel));
    }
}

void printAccountTotals(CheckbookState& st, std::string_view totalsLine, const Values& values) {
    printText(report, "");
    printTemplate(report, totalsLine, values);
    // A checkbook without checks (or deposits) still gets a share: 0 of 1.
    if (st.allChecks == Cents{}) st.allChecks = Cents{1};
    if (st.allDeposits == Cents{}) st.allDeposits = Cents{1};
    printText(report, "");
    printTemplate(report, "             Percent of Total                                 ###.##     ###.##",
                  {share(st.accountChecks, st.allChecks), share(st.accountDeposits, st.allDeposits)});
}

void individualAccountReport(CheckbookState& st) {
    pickLedgerCode(st);
    const std::string code = st.chosenCode;
    st.individualAccountMode = true;
    if (sortsBelow(code, "1")) return;
    clearScreen();
    printText("WORKING......");
    scanAccount(st, code);
    sortListEntries(st);
    st.currentAccount = numericValue(code);
    st.reportTitle = "Listing ALL Checks/Deposits";
    printTransactionList(st);
    printIndividualTotals(st);
    for (;;) {
        chooseReportDestination(st);
        if (st.lastKey != "1") return;
        reprintListOnPrinter(st);
        printIndividualTotals(st);
    }
}

void allAccountsReport(CheckbookState& st) {
    st.currentAccount = 0;
    st.individualAccountMode = true;
    st.printAllOffered = true;
    const int highest = st.ledgers.highest;
    for (int a = 1; a <= highest; ++a) {
        const std::string code = accountCodeText(a);
        st.currentAccount = static_cast<float>(a);
        const std::string name = ledgerEntry(st, st.currentAccount).name;
        clearScreen();
        printText("WORKING......");
        placeCursor(12, 35, 0);
        printText(name, Sep::RunOn);
        scanAccount(st, code);
        if (st.accountChecks < dollar && st.accountDeposits < dollar) continue;
        sortListEntries(st);
        st.reportTitle = "Listing ALL Checks/Deposits";
        printTransactionList(st);
        for (;;) {
            printAccountTotals(st, allAccountsTotals, {name, st.accountChecks, st.accountDeposits});
            if (st.printAll) {
                printRaw(printerChannel, pageBreak, Sep::RunOn);
                break;
            }
            chooseReportDestination(st);
            if (st.lastKey != "1") break;
            reprintListOnPrinter(st);
        }
    }
}

}  // namespace checkbook
