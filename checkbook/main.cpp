// The checkbook manager on the terminal, and its commands `checkbook export` and
// `checkbook reconcile`.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "checkbook/export/export_command.h"
#include "checkbook/reconcile/reconcile_command.h"
#include "checkbook/screens/main_menu.h"
#include "conlib/arguments.h"
#include "conlib/runtime.h"
#include "conlib/standard_descriptors.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "checkbook",
    "Keeps checkbooks: checks and deposits, the balance, reconciliation with the bank\n"
    "statement, listings, totals by ledger account, payee and ledger lists, and check\n"
    "printing. 'checkbook export' writes a checkbook for hledger, ledger, beancount,\n"
    "a spreadsheet or GnuCash (see 'checkbook export --help'); 'checkbook reconcile'\n"
    "marks what a bank's own statement file returns (see 'checkbook reconcile --help').\n",
    "       checkbook export [--format journal|beancount|csv|qif] [-o FILE] NAME\n"
    "       checkbook reconcile [--dry-run] [--days N] [--account ID]\n"
    "                           [--date-format ORDER] [--columns LIST] [--no-header]\n"
    "                           NAME STATEMENT\n"};
}  // namespace

int main(int argc, char** argv) {
    conlib::openStandardDescriptors();
    if (argc > 1 && std::string(argv[1]) == "export")
        return checkbook::exportCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "reconcile") {
        // A reader that goes away must not end the command between its writes and its report.
        std::signal(SIGPIPE, SIG_IGN);
        return checkbook::reconcileCommand(std::vector<std::string>(argv + 2, argv + argc),
                                           conlib::settingsFromEnvironment(), std::cout, std::cerr);
    }
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, checkbook::run, conlib::Runs::OnePerStartDirectory);
}
