// `form1099 statements`: the recipient statements of a tax year (Copy B of each Form 1099-NEC
// and 1099-MISC due) as a PDF, made from BUSI.DAT and a drive's RECIP.DAT without changing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace form1099 {

inline constexpr std::string_view statementsUsage =
    "form1099 statements --phone NUMBER [--drive A|B|C|D] [--year YYYY] [--full-tin] [-o FILE.pdf]";

// The whole text of `form1099 statements --help`.
std::string statementsHelp();

// Runs the command on the arguments after "statements" and returns the exit status: 0 when
// the PDF was written, 1 when the files could not be read, no recipient has a form due or the
// PDF could not be written (no file is made then), 2 for wrong arguments. Messages go to
// standard error.
int statementsCommand(const std::vector<std::string>& args);

}  // namespace form1099
