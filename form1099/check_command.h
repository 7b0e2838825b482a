// `form1099 check`: the payer's data and the recipients of a drive checked for the forms of a
// tax year, and the summary of that year's filing, read without changing either file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace form1099 {

inline constexpr std::string_view checkUsage = "form1099 check [--drive A|B|C|D] [--year YYYY]";

// The whole text of `form1099 check --help`.
std::string checkHelp();

// Runs the command on the arguments after "check" and returns the exit status: 0 when nothing
// is wrong, 1 when something is or when BUSI.DAT or RECIP.DAT cannot be read, 2 for wrong
// arguments or a tax year this version has no rules for. The report goes to standard output,
// other messages to standard error.
int checkCommand(const std::vector<std::string>& args);

}  // namespace form1099
