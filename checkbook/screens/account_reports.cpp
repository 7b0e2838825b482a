#include "checkbook/screens/account_reports.h"

#include "checkbook/book/records.h"
#include "checkbook/screens/listings.h"
#include "checkbook/screens/pick_lists.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr Channel out = channel(reportChannel);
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

void printIndividualTotals(const AccountTotals& t) {
    printAccountTotals(t, individualTotals, {t.accountChecks, t.accountDeposits});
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

AccountTotals scanAccount(CheckbookState& st, std::string_view codeText, TransactionList& list) {
    emptyList(list);
    AccountTotals t;
    openCheckbookFile(st);
    const TransactionFields& f = transactionFields();
    for (;;) {
        getRecord(checkbookChannel);
        const std::string_view number = fieldView(f.number);
        if (allBytes(number, 15)) continue;
        if (allBytes(number, 0)) return t;
        const float check = readMoney(f.checkAmount);
        const float deposit = readMoney(f.depositAmount);
        t.allDeposits += nearestCent(deposit);
        t.allChecks += nearestCent(check);
        if (accountKey(fieldView(f.ledgerCode)) != codeText) continue;
        t.accountDeposits += nearestCent(deposit);
        t.accountChecks += nearestCent(check);
        if (check < 1 && deposit < 1) continue;
        appendListEntry(list, number, lastRecordNumber(checkbookChannel));
    }
}

void printAccountTotals(AccountTotals t, std::string_view totalsLine, const Values& values) {
    printText(out, "");
    printTemplate(out, totalsLine, values);
    // A checkbook without checks (or deposits) still gets a share: 0 of 1.
    if (t.allChecks == Cents{}) t.allChecks = Cents{1};
    if (t.allDeposits == Cents{}) t.allDeposits = Cents{1};
    printText(out, "");
    printTemplate(out, "             Percent of Total                                 ###.##     ###.##",
                  {share(t.accountChecks, t.allChecks), share(t.accountDeposits, t.allDeposits)});
}

void individualAccountReport(CheckbookState& st) {
    // Titled, like every ledger list, with the payee last worked on.
    const std::string code = pickLedgerCode(st, ledgerListTitle(st.transaction.payee));
    if (noCodeChosen(code)) return;
    clearScreen();
    printText("WORKING......");
    Report report{.title = "Listing ALL Checks/Deposits", .byAccount = true, .account = numericValue(code)};
    const AccountTotals totals = scanAccount(st, code, report.list);
    sortListEntries(report.list);
    printTransactionList(st, report);
    printIndividualTotals(totals);
    for (;;) {
        if (!onPrinter(askDestination(report))) return;
        reprintListOnPrinter(st, report);
        printIndividualTotals(totals);
    }
}

void allAccountsReport(CheckbookState& st) {
    Report report{.title = "Listing ALL Checks/Deposits", .byAccount = true, .printAllOffered = true};
    const int highest = st.ledgers.highest;
    for (int a = 1; a <= highest; ++a) {
        const std::string code = accountCodeText(a);
        report.account = static_cast<float>(a);
        const std::string name = ledgerEntry(st, report.account).name;
        clearScreen();
        printText("WORKING......");
        placeCursor(12, 35, 0);
        printText(name, Sep::RunOn);
        const AccountTotals totals = scanAccount(st, code, report.list);
        if (totals.accountChecks < dollar && totals.accountDeposits < dollar) continue;
        sortListEntries(report.list);
        printTransactionList(st, report);
        for (;;) {
            printAccountTotals(totals, allAccountsTotals,
                               {name, totals.accountChecks, totals.accountDeposits});
            if (report.printAll) {
                printCodes(printerChannel, pageBreak);
                break;
            }
            if (!onPrinter(askDestination(report))) break;
            reprintListOnPrinter(st, report);
        }
    }
}

}  // namespace checkbook
