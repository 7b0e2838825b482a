// The Form 1099 generator on the terminal, and its commands `form1099 export` and
// `form1099 statements`.
#include <string>
#include <vector>

#include "conlib/arguments.h"
#include "conlib/runtime.h"
#include "conlib/standard_descriptors.h"
#include "form1099/export_command.h"
#include "form1099/main_menu.h"
#include "form1099/statements_command.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "form1099",
    "Keeps a payer's business data and the recipients of Form 1099-MISC, checks their\n"
    "social security numbers, lists and totals them, and prints the forms on IRS\n"
    "three-to-a-sheet or continuous forms. 'form1099 export' writes the recipients\n"
    "as CSV for a spreadsheet (see 'form1099 export --help'); 'form1099 statements'\n"
    "makes the recipients' Copy B of Forms 1099-NEC and 1099-MISC for 2025 or 2026\n"
    "as a PDF (see 'form1099 statements --help').\n",
    "       form1099 export [--drive A|B|C|D] [-o FILE]\n"
    "       form1099 statements --phone NUMBER [--drive A|B|C|D] [--year YYYY]\n"
    "                           [--full-tin] [-o FILE.pdf]\n"};
}  // namespace

int main(int argc, char** argv) {
    conlib::openStandardDescriptors();
    if (argc > 1 && std::string(argv[1]) == "export")
        return form1099::exportCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "statements")
        return form1099::statementsCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, form1099::run, conlib::Runs::OnePerStartDirectory);
}
