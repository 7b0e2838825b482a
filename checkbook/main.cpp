// The checkbook manager on the terminal, and its command `checkbook export`.
#include <string>
#include <vector>

#include "checkbook/export_command.h"
#include "checkbook/main_menu.h"
#include "conlib/arguments.h"
#include "conlib/runtime.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "checkbook",
    "Keeps checkbooks: checks and deposits, the balance, reconciliation with the bank\n"
    "statement, listings, totals by ledger account, payee and ledger lists, and check\n"
    "printing. 'checkbook export' writes a checkbook for hledger, ledger, beancount,\n"
    "a spreadsheet or GnuCash (see 'checkbook export --help').\n",
    "       checkbook export [--format journal|beancount|csv|qif] [-o FILE] NAME\n"};
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "export")
        return checkbook::exportCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, checkbook::run, conlib::Runs::OnePerStartDirectory);
}
