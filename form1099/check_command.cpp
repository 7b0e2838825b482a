#include "form1099/check_command.h"

#include <iostream>

#include "conlib/arguments.h"
#include "conlib/command_output.h"
#include "conlib/runtime.h"
#include "form1099/filing_check.h"
#include "form1099/filing_data.h"
#include "form1099/filing_options.h"

namespace form1099 {

using namespace conlib;

namespace {

constexpr std::string_view commandName = "form1099 check";

constexpr CommandName checkName{commandName, checkUsage};

int usageError(const std::string& what) { return commandUsageError(checkName, what); }
int failure(const std::string& what) { return commandFailure(checkName, what); }

int checkFiling(const std::string& drive, const std::string& givenYear) {
    const FilingData data = readFilingData(drive);
    if (data.error) return failure(readFailureOf(data, "check it"));
    const YearChoice year = taxYearOf(givenYear, data.payer);
    if (!year.year) return usageError(year.refused);
    const FilingCheck check = form1099::checkFiling(data, *year.year);
    std::string text = "Tax year " + std::to_string(year.year->year) + ": BUSI.DAT and " + drive +
                       ":RECIP.DAT (" + std::to_string(data.recipients.size()) +
                       (data.recipients.size() == 1 ? " recipient" : " recipients") + ")\n";
    if (check.problems.empty())
        text += "No problems found.\n";
    else
        text += std::to_string(check.problems.size()) +
                (check.problems.size() == 1 ? " problem:\n" : " problems:\n");
    for (const std::string& problem : check.problems) text += "  " + problem + "\n";
    text += "\n" + check.summary;
    if (const std::string error = writeCommandOutput("-", text); !error.empty()) return failure(error);
    return check.problems.empty() ? 0 : 1;
}

}  // namespace

std::string checkHelp() {
    return "Usage: " + std::string(checkUsage) +
           "\n"
           "Checks the payer's data in BUSI.DAT and the recipients in RECIP.DAT on a data\n"
           "drive for the Forms 1099-NEC and 1099-MISC of a tax year, and sums up that\n"
           "year's filing. Both files are only read, never changed.\n"
           "\n"
           "  --drive A|B|C|D  the data drive of RECIP.DAT (default A)\n"
           "  --year YYYY      the tax year (default: the year in BUSI.DAT); this version\n"
           "                   knows " +
           knownTaxYears() +
           "\n"
           "  --help           show this text and exit\n"
           "\n"
           "First come the problems, one line each, naming the recipient by its number in\n"
           "the recipient list and its name: an identification number no one can have\n"
           "(an SSN of area 000, 666 or 900-999, group 00 or serial 0000, or one known\n"
           "never to be valid; a 9XX number that is neither an ITIN nor an ATIN; an EIN\n"
           "whose prefix the IRS does not issue), the payer's likewise; a missing name,\n"
           "street, city, state or ZIP; a name that fills its 20 characters (it may have\n"
           "been cut); tax withheld from a recipient due both forms (all of it goes on the\n"
           "1099-NEC); an amount below 0; an amount from $131,072 up, which the file may\n"
           "hold a cent off (the amount as read is shown).\n"
           "\n"
           "Then the summary: per form, the statements due and the total of each box the\n"
           "recipients' amounts fill (and the totals of Form 1096), the recipients with\n"
           "amounts but no form due, whether the returns must be filed electronically\n"
           "(10 or more in all), and the due dates. It is no problem and does not change\n"
           "the exit status.\n"
           "\n"
           "Exit status: 0 when no problem was found; 1 when one was, or when BUSI.DAT or\n"
           "RECIP.DAT cannot be read; 2 for wrong arguments or a tax year this version\n"
           "does not know.\n"
           "\n"
           "The manual: man form1099\n";
}

int checkCommand(const std::vector<std::string>& args) {
    const CommandArguments read = readCommandArguments(args, {{"drive", 0}, {"year", 0}});
    if (!read.error.empty()) return usageError(read.error);
    if (read.help) {
        std::cout << checkHelp() << std::flush;
        return std::cout ? 0 : 1;
    }
    if (!read.operands.empty()) return usageError("unknown argument '" + read.operands.front() + "'");
    const std::string drive = driveOption(read);
    if (drive.empty())
        return usageError("no drive '" + read.value("drive", "") + "' (the drives are A to D)");
    const std::string year = read.value("year", "");
    // A year given is checked before any file is read; BUSI.DAT's once it is.
    bool yearGiven = false;
    for (const auto& [name, value] : read.values) yearGiven = yearGiven || name == "year";
    if (yearGiven && year.empty()) return usageError("option '--year' needs a tax year");
    if (yearGiven)
        if (const YearChoice given = taxYearOf(year, {}); !given.year) return usageError(given.refused);
    return runCommand(commandName, [&] { return checkFiling(drive, year); });
}

}  // namespace form1099
