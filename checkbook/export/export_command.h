// `checkbook export`: a checkbook written for another program (hledger, ledger, beancount, a
// spreadsheet, GnuCash), read without changing it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace checkbook {

// The usage line of the command, as the program's own usage shows it too.
inline constexpr std::string_view exportUsage =
    "checkbook export [--format journal|beancount|csv|qif] [-o FILE] NAME";

// The whole text of `checkbook export --help`.
std::string exportHelp();

// Runs the command on the arguments after "export" and returns the exit status: 0 when the
// output was written, 1 when the book could not be read or the output not written (no file
// is made then), 2 for wrong arguments. Messages go to standard error.
int exportCommand(const std::vector<std::string>& args);

}  // namespace checkbook
