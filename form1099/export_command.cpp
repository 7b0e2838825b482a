#include "form1099/export_command.h"

#include <iostream>

#include "conlib/arguments.h"
#include "conlib/command_output.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/kept_files.h"
#include "conlib/runtime.h"
#include "form1099/filing_options.h"
#include "form1099/recipient_export.h"
#include "form1099/state.h"

namespace form1099 {

using namespace conlib;

namespace {

constexpr std::string_view commandName = "form1099 export";

constexpr CommandName exportName{commandName, exportUsage};

int usageError(const std::string& what) { return commandUsageError(exportName, what); }
int failure(const std::string& what) { return commandFailure(exportName, what); }

int exportRecipients(const std::string& drive, const std::string& target) {
    RunState st;
    st.dataDrive = drive;
    st.recipientFileName = drive + ":RECIP.DAT";
    // The output must not take the place of the recipients or of any other file the programs keep.
    if (const std::string kept = keptFileOf(target, settings()); !kept.empty())
        return usageError("the output " + target + " is " + kept);
    const RecipientCsv csv = recipientCsv(st);
    if (csv.error)
        return failure(fileErrorText(st.recipientFileName, csv.error, "",
                                     " is being written by another program (a form1099 that is running?); "
                                     "export it when that has ended"));
    if (const std::string error = writeCommandOutput(target, csv.text, csv.mode); !error.empty())
        return failure(error);
    return 0;
}

}  // namespace

std::string exportHelp() {
    return "Usage: " + std::string(exportUsage) +
           "\n"
           "Writes the recipients of Form 1099-MISC kept in RECIP.DAT on a data drive as\n"
           "comma-separated values (RFC 4180, UTF-8) for a spreadsheet: a header row,\n"
           "then one row per recipient in the order of the recipient list, deleted ones\n"
           "left out. The file is only read, never changed.\n"
           "\n"
           "  --drive A|B|C|D  the data drive of RECIP.DAT (default A)\n"
           "  -o FILE          write FILE (replaced whole) instead of standard output;\n"
           "                   '-' is standard output. Never a file the programs keep:\n"
           "                   RECIP.DAT, BUSI.DAT, a checkbook, DRIVE.DAT, PAYEE.DAT,\n"
           "                   LEDGER.DAT, the printer file, or one a running program\n"
           "                   holds\n"
           "  --help           show this text and exit\n"
           "\n"
           "The columns: name, street, city, state, zip, ssn, rents, royalties,\n"
           "prizes_awards, federal_withholding, fishing_boat, medical,\n"
           "nonemployee_compensation (plain decimals with two places) and direct_sales\n"
           "(yes or no).\n"
           "\n"
           "Exit status: 0 when written; 1 when RECIP.DAT cannot be read (not there, or a\n"
           "form1099 running on it) or the output cannot be written, and then nothing is\n"
           "written; 2 for wrong arguments (an output the programs keep among them).\n"
           "\n"
           "The manual: man form1099\n";
}

int exportCommand(const std::vector<std::string>& args) {
    const CommandArguments read = readCommandArguments(args, {{"drive", 0}, {"output", 'o'}});
    if (!read.error.empty()) return usageError(read.error);
    if (read.help) {
        std::cout << exportHelp() << std::flush;
        return std::cout ? 0 : 1;
    }
    if (!read.operands.empty()) return usageError("unknown argument '" + read.operands.front() + "'");
    const std::string drive = driveOption(read);
    if (drive.empty())
        return usageError("no drive '" + read.value("drive", "") + "' (the drives are A to D)");
    const std::string target = read.value("output", "-");
    if (target.empty()) return usageError("option '-o' needs a file name ('-' for standard output)");
    return runCommand(commandName, [&] { return exportRecipients(drive, target); });
}

}  // namespace form1099
