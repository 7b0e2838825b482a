/*
 * Runs the command that makes the recipient statements, from its arguments to the written PDF.
 * statementsCommand reads and checks the arguments into a Request, refusing what it can before a
 * data file is opened. It then hands the Request to makeStatements, which reads the filing data,
 * settles the tax year, has the PDF made in memory and writes it out. Each refusal returns at once
 * with a message and an exit status, so the output is written only when all the steps before it
 * have succeeded.
 */
#include "form1099/statements_command.h"

#include <unistd.h>

#include <iostream>

#include "conlib/arguments.h"
#include "conlib/command_output.h"
#include "conlib/kept_files.h"
#include "conlib/runtime.h"
#include "form1099/filing_data.h"
#include "form1099/filing_options.h"
#include "form1099/statement_pages.h"

namespace form1099 {

using namespace conlib;

namespace {

constexpr std::string_view commandName = "form1099 statements";

// Joins the name and the usage line, so that both kinds of message below are given under the same
// command.
constexpr CommandName statementsName{commandName, statementsUsage};

int usageError(const std::string& what) { return commandUsageError(statementsName, what); }
int failure(const std::string& what) { return commandFailure(statementsName, what); }

// The arguments after checking. An empty year means that none was given and the payer's data
// decides; the target "-" means standard output.
struct Request {
    std::string drive, year, phone, target;
    bool fullTin = false;
};

// Writing is the last step, after the whole PDF is in memory, so a failure to read, an unknown
// year or an empty result leaves an existing target as it was.
int makeStatements(const Request& request) {
    // The output must not take the place of the recipients or of any other file the programs keep.
    if (const std::string kept = keptFileOf(request.target, settings()); !kept.empty())
        return usageError("the output " + request.target + " is " + kept);
    const FilingData data = readFilingData(request.drive);
    if (data.error) return failure(readFailureOf(data, "make the statements"));
    // Judged here even though a year given was checked before: without --year it comes from the
    // payer's data, known only now. A null year means refusal, with the reason in refused.
    const YearChoice year = taxYearOf(request.year, data.payer);
    if (!year.year) return usageError(year.refused);
    const StatementsPdf made = recipientStatements(data, *year.year, request.phone, request.fullTin);
    // An empty PDF stands for no form due, as recipientStatements leaves it when it has counted no
    // statement.
    if (made.pdf.empty())
        return failure("no recipient of " + request.drive +
                       ":RECIP.DAT has a Form 1099-NEC or 1099-MISC due for " +
                       std::to_string(year.year->year) + ": no statements written");
    // The statements hold the recipients' numbers: no more readable than the file they came from.
    if (const std::string error = writeCommandOutput(request.target, made.pdf, data.recipientMode);
        !error.empty())
        return failure(error);
    return 0;
}

}  // namespace

// The amounts, the years and the due dates are written out in this text, not taken from the tables
// of tax_years.cpp, so a new tax year must be entered in both places.
std::string statementsHelp() {
    return "Usage: form1099 statements --phone NUMBER [--drive A|B|C|D] [--year YYYY]\n"
           "                           [--full-tin] [-o FILE.pdf]\n"
           "Makes the recipient statements of a tax year as a PDF for printing: for each\n"
           "recipient in the order of the recipient list, Copy B \"For Recipient\" of each\n"
           "Form 1099-NEC and 1099-MISC its payments make due, one form to a page with\n"
           "the boxes of that year's form, each page followed by the recipient's\n"
           "instructions (the back of the sheet when printed on both sides). A recipient\n"
           "with no form due gets no page. BUSI.DAT and RECIP.DAT are only read.\n"
           "\n"
           "  --phone NUMBER   the payer's telephone number, which every statement must\n"
           "                   show (BUSI.DAT has none): 10 to 15 digits, area code\n"
           "                   included, with blanks, +, -, . or ( ) between\n"
           "  --drive A|B|C|D  the data drive of RECIP.DAT (default A)\n"
           "  --year YYYY      the tax year, 2025 or 2026 (default: the year in BUSI.DAT)\n"
           "  --full-tin       show the recipients' whole identification numbers; without\n"
           "                   it only their last four digits (***-**-1234, **-***1234)\n"
           "  -o FILE.pdf      write FILE.pdf (replaced whole); '-' is standard output.\n"
           "                   Without -o the PDF goes to standard output when that is\n"
           "                   not a terminal (a pipe, a file); to a terminal it is refused.\n"
           "                   Never a file the programs keep (RECIP.DAT, BUSI.DAT, a\n"
           "                   checkbook, DRIVE.DAT, PAYEE.DAT, LEDGER.DAT, the printer\n"
           "                   file, one a running program holds)\n"
           "  --help           show this text and exit\n"
           "\n"
           "A form is due as the year's rules say: for 2026, nonemployee compensation of\n"
           "$2,000 or more (or any, with tax withheld) or direct sales on Form 1099-NEC;\n"
           "rents, other income (prizes) or medical payments of $2,000 or more, royalties\n"
           "of $10 or more, or any fishing-boat proceeds on Form 1099-MISC (for 2025: $600\n"
           "instead of $2,000). Tax withheld goes in box 4 of the NEC when one is due,\n"
           "else of the MISC. Statements are due to recipients by February 1, 2027 for\n"
           "2026 (February 2, 2026 for 2025).\n"
           "\n"
           "Exit status: 0 when written; 1 when BUSI.DAT or RECIP.DAT cannot be read, no\n"
           "recipient has a form due, or the PDF cannot be written, and then no file is\n"
           "made; 2 for wrong arguments (no --phone, a year this version does not know, an\n"
           "output the programs keep among them).\n"
           "\n"
           "The manual: man form1099\n";
}

int statementsCommand(const std::vector<std::string>& args) {
    // The "full-tin" option is marked as one that takes no value and reads as "yes" when given;
    // "output" can also be written -o.
    const CommandArguments read = readCommandArguments(
        args, {{"drive", 0}, {"year", 0}, {"phone", 0}, {"full-tin", 0, true}, {"output", 'o'}});
    if (!read.error.empty()) return usageError(read.error);
    if (read.help) {
        std::cout << statementsHelp() << std::flush;
        // The flush brings out a write error while it can still be seen, so help that could not be
        // written ends with status 1.
        return std::cout ? 0 : 1;
    }
    if (!read.operands.empty()) return usageError("unknown argument '" + read.operands.front() + "'");
    Request request;
    // An empty result means that the drive named is not one of A to D; the message then quotes
    // what was typed.
    request.drive = driveOption(read);
    if (request.drive.empty())
        return usageError("no drive '" + read.value("drive", "") + "' (the drives are A to D)");
    request.phone = read.value("phone", "");
    // A missing option and an empty number both arrive as "", and both get the message that says
    // how to give one. phoneRefusal judges only a number that is there.
    if (request.phone.empty())
        return usageError("statements must carry the payer's telephone number: give it with --phone NUMBER");
    if (const std::string refused = phoneRefusal(request.phone); !refused.empty()) return usageError(refused);
    request.year = read.value("year", "");
    // A year given is judged before any file is read.
    if (!request.year.empty())
        if (const YearChoice year = taxYearOf(request.year, {}); !year.year) return usageError(year.refused);
    request.fullTin = read.value("full-tin", "") == "yes";
    // Without -o the target is "-", so an empty target can only come from an empty name given to
    // the option.
    request.target = read.value("output", "-");
    if (request.target.empty()) return usageError("option '-o' needs a file name ('-' for standard output)");
    // Asked before any data is read, so a user at a terminal is told at once, and no PDF bytes
    // reach the screen.
    if (isStandardOutput(request.target) && ::isatty(STDOUT_FILENO))
        return usageError(
            "the statements are a PDF, not for a terminal: give -o FILE.pdf, or send standard output "
            "to a file or a pipe");
    // The Request is captured by reference and outlives the call, whose result becomes the
    // command's exit status.
    return runCommand(commandName, [&] { return makeStatements(request); });
}

}  // namespace form1099
