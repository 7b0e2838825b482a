// The checkbook manager on the terminal.
#include "checkbook/main_menu.h"
#include "conlib/arguments.h"
#include "conlib/runtime.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "checkbook", "Keeps checkbooks: checks and deposits, the balance, reconciliation with the bank\n"
                 "statement, listings, totals by ledger account, payee and ledger lists, and check\n"
                 "printing.\n"};
}  // namespace

int main(int argc, char** argv) {
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, checkbook::run, conlib::Runs::OnePerStartDirectory);
}
