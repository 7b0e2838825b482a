// The Form 1099 generator on the terminal, and its command `form1099 export`.
#include <string>
#include <vector>

#include "conlib/arguments.h"
#include "conlib/runtime.h"
#include "conlib/standard_descriptors.h"
#include "form1099/export_command.h"
#include "form1099/main_menu.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "form1099",
    "Keeps a payer's business data and the recipients of Form 1099-MISC, checks their\n"
    "social security numbers, lists and totals them, and prints the forms on IRS\n"
    "three-to-a-sheet or continuous forms. 'form1099 export' writes the recipients\n"
    "as CSV for a spreadsheet, or as the file the IRS's IRIS portal takes for a\n"
    "form (see 'form1099 export --help').\n",
    "       form1099 export [--drive A|B|C|D] [-o FILE]\n"
    "       form1099 export --format iris --form nec|misc --template FILE.csv\n"
    "              [--drive A|B|C|D] [--year YYYY] [--phone NUMBER] [-o FILE]\n"};
}  // namespace

int main(int argc, char** argv) {
    conlib::openStandardDescriptors();
    if (argc > 1 && std::string(argv[1]) == "export")
        return form1099::exportCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, form1099::run, conlib::Runs::OnePerStartDirectory);
}
