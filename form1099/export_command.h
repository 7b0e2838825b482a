// `form1099 export`: the recipients of a drive's RECIP.DAT as comma-separated values, or (with
// --format iris) as the files of the IRIS portal's bulk upload of a form, read without
// changing the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace form1099 {

inline constexpr std::string_view exportUsage =
    "form1099 export [--drive A|B|C|D] [-o FILE]\n"
    "       form1099 export --format iris --form nec|misc --template FILE.csv\n"
    "              [--drive A|B|C|D] [--year YYYY] [--phone NUMBER] [-o FILE]";

// The whole text of `form1099 export --help`.
std::string exportHelp();

// Runs the command on the arguments after "export" and returns the exit status: 0 when the
// output was written, 1 when RECIP.DAT (or BUSI.DAT or the template) could not be read, the
// template cannot take the returns, or the output was not written (no file is made then), 2
// for wrong arguments. Messages go to standard error.
int exportCommand(const std::vector<std::string>& args);

}  // namespace form1099
