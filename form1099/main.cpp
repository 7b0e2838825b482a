// The Form 1099 generator on the terminal, and its commands `form1099 export`, `form1099 check`
// and `form1099 statements`.
#include <string>
#include <vector>

#include "conlib/arguments.h"
#include "conlib/runtime.h"
#include "conlib/standard_descriptors.h"
#include "form1099/check_command.h"
#include "form1099/export_command.h"
#include "form1099/main_menu.h"
#include "form1099/statements_command.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "form1099",
    "Keeps a payer's business data and the recipients of Form 1099 (each with a\n"
    "social security or employer identification number), lists and totals them, and\n"
    "prints the lines of Form 1099-MISC as laid out in 1985 (\"1985 Version\") on\n"
    "preprinted forms of that layout, IRS three-to-a-sheet or continuous.\n"
    "'form1099 export' writes the recipients as CSV (see 'form1099 export --help').\n"
    "\n"
    "For the payments of 2025 and 2026 (Form 1099-NEC for nonemployee compensation,\n"
    "Form 1099-MISC for the rest):\n"
    "  form1099 check       numbers no one can have, missing data, and per form the\n"
    "                       statements due and the total of each box\n"
    "  form1099 statements  the recipient statements (Copy B) as PDF, to print on\n"
    "                       plain paper and send\n"
    "  form1099 export --format iris\n"
    "                       the CSV the IRS's IRIS portal takes, in the columns of\n"
    "                       the template the portal hands out\n"
    "A form is due from $600 (2025) or $2,000 (2026) of nonemployee compensation,\n"
    "rents, other income or medical payments, from $10 of royalties, and for any\n"
    "fishing boat proceeds or tax withheld. 10 or more returns must be filed\n"
    "electronically, through IRIS; Copy A on paper only on the IRS's red form. Due\n"
    "for 2026: the statements and Forms 1099-NEC by February 1, 2027; Forms\n"
    "1099-MISC to the IRS by March 1, 2027 on paper, March 31, 2027 electronically.\n",
    "       form1099 export [--drive A|B|C|D] [-o FILE]\n"
    "       form1099 export --format iris --form nec|misc --template FILE.csv\n"
    "              [--drive A|B|C|D] [--year YYYY] [--phone NUMBER] [-o FILE]\n"
    "       form1099 check [--drive A|B|C|D] [--year YYYY]\n"
    "       form1099 statements --phone NUMBER [--drive A|B|C|D] [--year YYYY]\n"
    "                           [--full-tin] [-o FILE.pdf]\n"};
}  // namespace

int main(int argc, char** argv) {
    conlib::openStandardDescriptors();
    if (argc > 1 && std::string(argv[1]) == "export")
        return form1099::exportCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "check")
        return form1099::checkCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "statements")
        return form1099::statementsCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, form1099::run, conlib::Runs::OnePerStartDirectory);
}
