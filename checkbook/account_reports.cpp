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
    st.allChecks = 0;
    st.allDeposits = 0;
    st.accountChecks = 0;
    st.accountDeposits = 0;
    openCheckbookFile(st);
    const TransactionFields& f = transactionFields();
    for (;;) {
        getRecord(checkbookChannel);
        const std::string_view number = fieldView(f.number);
        if (allBytes(number, 15)) continue;
        if (allBytes(number, 0)) return;
        const float check = readMoney(f.checkAmount);
        const float deposit = readMoney(f.depositAmount);
        st.allDeposits = st.allDeposits + deposit;
        st.allChecks = st.allChecks + check;
        if (accountKey(fieldView(f.ledgerCode)) != codeText) continue;
        st.accountDeposits = st.accountDeposits + deposit;
        st.accountChecks = st.accountChecks + check;
        if (check < 1 && deposit < 1) continue;
        appendListEntry(st, number, lastRecordNumber(checkbookChannel));
    }
}

void printAccountTotals(CheckbookState& st, std::string_view totalsLine, const Values& values) {
    printText(report, "");
    printTemplate(report, totalsLine, values);
    // A checkbook without checks (or deposits) still gets a share: 0 of 1.
    if (st.allChecks == 0) st.allChecks = 1;
    if (st.allDeposits == 0) st.allDeposits = 1;
    printText(report, "");
    printTemplate(report, "             Percent of Total                                 ###.##     ###.##",
                  {100.0f * st.accountChecks / st.allChecks, 100.0f * st.accountDeposits / st.allDeposits});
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
        if (st.accountChecks < 1 && st.accountDeposits < 1) continue;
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
