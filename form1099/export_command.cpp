#include "form1099/export_command.h"

#include <iostream>

#include "conlib/arguments.h"
#include "conlib/command_output.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/kept_files.h"
#include "conlib/runtime.h"
#include "form1099/filing_options.h"
#include "form1099/iris_export.h"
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
           "  --format csv     this CSV (the default)\n"
           "  --help           show this text and exit\n"
           "\n"
           "The columns: name, street, city, state, zip, ssn, rents, royalties,\n"
           "prizes_awards, federal_withholding, fishing_boat, medical,\n"
           "nonemployee_compensation (plain decimals with two places) and direct_sales\n"
           "(yes or no).\n"
           "\n"
           "--format iris writes instead the file that the IRS's IRIS Taxpayer Portal\n"
           "takes for a bulk upload of one form: the header row of the portal's template\n"
           "for that form and tax year, byte for byte (with its byte-order mark and line\n"
           "ends; the rows after it, samples, are left out), then a row per recipient\n"
           "whose form is due that year, in the order of the recipient list.\n"
           "\n"
           "  --form nec|misc      Form 1099-NEC or Form 1099-MISC\n"
           "  --template FILE.csv  the template the portal gives for the form and year\n"
           "  --year YYYY          the tax year, 2025 or 2026 (default: BUSI.DAT's year)\n"
           "  --phone NUMBER       the payer's telephone number (needed when the\n"
           "                       template has a column for it)\n"
           "  -o FILE              as above; more than 250 returns (the portal takes 250\n"
           "                       a file) go to FILE-1.csv, FILE-2.csv, ... (-o needed)\n"
           "\n"
           "Columns are known by their header text, whatever the case, blanks and\n"
           "dashes: form type, tax year, the payer's and the recipient's TIN, TIN type\n"
           "(SSN, ITIN, ATIN or EIN), name type, names, address line 1, city, state, ZIP,\n"
           "country (US), the payer's phone (its digits), the form account number (that\n"
           "of BUSI.DAT), and each box by its number, with or without its caption:\n"
           "\"Box 1 - Nonemployee Compensation\", \"Box 4\". Amounts are written as\n"
           "1234.50, a checked box as X; a box of 0 is left empty. Every other column is\n"
           "left empty, and standard error lists those. A recipient with an EIN is a\n"
           "business (name type B, the name whole on line 1); one with an SSN, ITIN or\n"
           "ATIN an individual (name type I: the last word of the name is the last name,\n"
           "the words before it the first name), or written whole as a business when the\n"
           "template has no first and last name columns or the name is one word.\n"
           "\n"
           "Exit status: 0 when written; 1 when RECIP.DAT (or, for iris, BUSI.DAT or the\n"
           "template) cannot be read (not there, or a form1099 running on it) or the\n"
           "output cannot be written, or for iris when no recipient has the form due, an\n"
           "identification number has no known shape, or the template has no column for\n"
           "the recipient's number, name, or a box that holds an amount; nothing is\n"
           "written then. 2 for wrong arguments (an output the programs keep among them,\n"
           "a tax year this version does not know, no --phone for a template with a\n"
           "payer phone column, more than 250 returns without -o).\n"
           "\n"
           "The manual: man form1099\n";
}

namespace {

// The options that belong to --format iris alone.
constexpr std::string_view irisOnly[] = {"form", "template", "year", "phone"};

int irisCommand(const CommandArguments& read, const std::string& drive, const std::string& target) {
    IrisRequest request;
    request.drive = drive;
    request.target = target;
    const std::string form = read.value("form", "");
    if (form.empty()) return usageError("--format iris needs --form nec or --form misc");
    if (form == "nec" || form == "NEC")
        request.form = Form::Nec;
    else if (form == "misc" || form == "MISC")
        request.form = Form::Misc;
    else
        return usageError("no form '" + form + "' (the forms are nec and misc)");
    request.templatePath = read.value("template", "");
    if (request.templatePath.empty())
        return usageError("--format iris needs --template FILE.csv, the portal's template for the form");
    request.year = read.value("year", "");
    request.phone = read.value("phone", "");
    if (!request.phone.empty())
        if (const std::string refusal = phoneRefusal(request.phone); !refusal.empty())
            return usageError(refusal);
    return runCommand(commandName, [&] { return exportIris(request, exportName); });
}

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
    const CommandArguments read = readCommandArguments(args, {{"drive", 0},
                                                              {"output", 'o'},
                                                              {"format", 0},
                                                              {"form", 0},
                                                              {"template", 0},
                                                              {"year", 0},
                                                              {"phone", 0}});
    if (!read.error.empty()) return usageError(read.error);
    if (read.help) {
        std::cout << exportHelp() << std::flush;
        return std::cout ? 0 : 1;
    }
    if (!read.operands.empty()) return usageError("unknown argument '" + read.operands.front() + "'");
    const std::string format = read.value("format", "csv");
    if (format != "csv" && format != "iris")
        return usageError("no format '" + format + "' (the formats are csv and iris)");
    const std::string drive = driveOption(read);
    if (drive.empty())
        return usageError("no drive '" + read.value("drive", "") + "' (the drives are A to D)");
    const std::string target = read.value("output", "-");
    if (target.empty()) return usageError("option '-o' needs a file name ('-' for standard output)");
    if (format == "iris") return irisCommand(read, drive, target);
    for (const auto& [name, value] : read.values)
        for (const std::string_view only : irisOnly)
            if (name == only) return usageError("option '--" + name + "' goes with --format iris");
    return runCommand(commandName, [&] { return exportRecipients(drive, target); });
}

}  // namespace form1099
