/*
 * Runs the export command from its arguments to its exit status. exportCommand checks the
 * arguments and picks a row of the formats table; exportBookNamed then resolves the book's name,
 * reads the book, turns it into entries and hands the text of the chosen writer to the output.
 * Each step returns at its first error, and the output comes last, so a book that fails a check
 * leaves nothing written. Wrong arguments go through usageError and give status 2; trouble with
 * the files or the book goes through failure and gives 1.
 */
#include "checkbook/export/export_command.h"

#include <cstdio>
#include <iostream>

#include "checkbook/book/book_name.h"
#include "checkbook/book/book_reader.h"
#include "checkbook/export/export_beancount.h"
#include "checkbook/export/export_csv.h"
#include "checkbook/export/export_entries.h"
#include "checkbook/export/export_journal.h"
#include "checkbook/export/export_qif.h"
#include "conlib/arguments.h"
#include "conlib/command_output.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/kept_files.h"
#include "conlib/runtime.h"

namespace checkbook {

using namespace conlib;

namespace {

constexpr std::string_view commandName = "checkbook export";

// A format: its name on the command line, its writer, and whether every entry needs a date.
struct Format {
    std::string_view name;
    std::string (*write)(const ExportBook&);
    bool needsDates;
};

// A new format needs a row here, and its name also in exportUsage, in exportHelp and in the
// unknown-format message, which spell the names out. Only csv does without dates, since it can
// write the stored text in place of one.
constexpr Format formats[] = {
    {"journal", journalText, true},
    {"beancount", beancountText, true},
    {"csv", csvText, false},
    {"qif", qifText, true},
};

// The pointer leads into the constant table, so it stays valid; it is null for a name not in the
// table. The comparison is exact, so "CSV" is not found.
const Format* formatNamed(std::string_view name) {
    for (const Format& f : formats)
        if (f.name == name) return &f;
    return nullptr;
}

constexpr CommandName exportName{commandName, exportUsage};

int usageError(const std::string& what) { return commandUsageError(exportName, what); }
int failure(const std::string& what) { return commandFailure(exportName, what); }

// What went wrong reading a file of the book, in the user's terms.
std::string readFailure(const std::string& file, int error) {
    return fileErrorText(file, error, "checkbook ",
                         " is being written by another program (a checkbook that is running?); "
                         "export it when that has ended");
}

int exportBookNamed(const std::string& name, const Format& format, const std::string& target) {
    // A name that is refused is the user's argument at fault, while an error here comes from
    // reading DRIVE.DAT, hence the two different statuses.
    const BookName book = nameBook(name);
    if (!book.refused.empty()) return usageError("'" + name + "': " + book.refused);
    if (book.error) return failure(readFailure("DRIVE.DAT", book.error));
    // The output must not take the place of the book or of any other file the programs keep.
    if (const std::string kept = keptFileOf(target, settings()); !kept.empty())
        return usageError("the output " + target + " is " + kept);
    const BookRead read = readBook(book.fileName);
    // This must come before the general test of read.error, which would report a bad name as a
    // failed read with status 1 instead of 2.
    if (read.error == err::BadFileName)
        return usageError("'" + name + "' is no file name a checkbook can have");
    if (read.error) return failure(readFailure(read.failedFile, read.error));
    // A book of 300 bytes holds two whole records and 44 bytes of a third. It is refused outright,
    // because an export without the rest of that record would pass for the full book.
    if (read.cutShortRecord != 0)
        return failure(book.fileName + ": record " + std::to_string(read.cutShortRecord) +
                       " is cut short: the file is " + std::to_string(read.bookBytes) +
                       " bytes, not a whole number of 128-byte records");
    const ExportBook entries = exportBook(book.fileName, read.book);
    // The writers that need dates rely on this check: beancountText, for one, passes lastDate to
    // nextDay, which cannot take an empty string. A book without entries has undatedRecord 0 and
    // goes on.
    if (format.needsDates && entries.undatedRecord != 0) {
        // undatedRecord holds only the record number, so the entry is looked up again to show the
        // user what its date field contains.
        for (const ExportEntry& e : entries.entries)
            if (e.record == entries.undatedRecord)
                return failure("record " + std::to_string(e.record) + " of " + book.fileName +
                               " has no date ('" + e.storedDate +
                               "'); give it one with the modify command, or export as csv");
    }
    // The writer builds the whole text in memory before the output is touched.
    if (const std::string error = writeCommandOutput(target, format.write(entries), read.bookMode);
        !error.empty())
        return failure(error);
    return 0;
}

}  // namespace

// The usage line comes from exportUsage, so it cannot differ from the one in the error messages;
// the list of formats below it is kept by hand.
std::string exportHelp() {
    return "Usage: " + std::string(exportUsage) +
           "\n"
           "Writes the checkbook NAME for another program: a journal for hledger and\n"
           "ledger, a beancount file, comma-separated values for a spreadsheet, or a\n"
           "Quicken interchange file for GnuCash. The book is only read, never changed.\n"
           "\n"
           "NAME is a checkbook's name as typed at the main menu (HOUSE), on the data\n"
           "drive that DRIVE.DAT names (drive A when it names none), or with a drive\n"
           "letter in front (B:HOUSE). LEDGER.DAT in this directory names the accounts.\n"
           "\n"
           "  --format journal    a journal that hledger and ledger read (the default)\n"
           "  --format beancount  a beancount file that bean-check accepts\n"
           "  --format csv        comma-separated values (RFC 4180) under a header row\n"
           "  --format qif        a Quicken interchange file of a bank account\n"
           "  -o FILE             write FILE (replaced whole) instead of standard output;\n"
           "                      '-' is standard output. Never a file the programs\n"
           "                      keep: a checkbook, DRIVE.DAT, PAYEE.DAT, LEDGER.DAT,\n"
           "                      BUSI.DAT, RECIP.DAT, the printer file, or one that a\n"
           "                      running program holds\n"
           "  --help              show this text and exit\n"
           "\n"
           "Texts are written in UTF-8. A character that a format cannot hold where it\n"
           "stands (';' in a journal's payee, ':' in an account name) is written as the\n"
           "replacement character U+FFFD. The journal and the beancount file end with a\n"
           "check of the checking account's balance, so a reader that sums the book\n"
           "otherwise than the program stops with an error.\n"
           "\n"
           "Exit status: 0 when written; 1 when the book cannot be read (a book that is\n"
           "not there, a checkbook running on it, its last record cut short) or the\n"
           "output cannot be written, and then nothing is written; 2 for wrong\n"
           "arguments (an output the programs keep among them).\n"
           "\n"
           "The manual: man checkbook\n";
}

int exportCommand(const std::vector<std::string>& args) {
    // The format option has no short letter; the output option can also be given as -o.
    const CommandArguments read = readCommandArguments(args, {{"format", 0}, {"output", 'o'}});
    if (!read.error.empty()) return usageError(read.error);
    // Help is answered before the format and the operands are looked at, so it is shown even when
    // no checkbook is named.
    if (read.help) {
        // The flush makes a failed write show in the stream's state before the status is taken
        // from it.
        std::cout << exportHelp() << std::flush;
        return std::cout ? 0 : 1;
    }
    const std::string formatName = read.value("format", "journal");
    const Format* format = formatNamed(formatName);
    if (!format) return usageError("unknown format '" + formatName + "' (journal, beancount, csv or qif)");
    if (read.operands.empty()) return usageError("no checkbook named");
    if (read.operands.size() > 1) return usageError("one checkbook at a time: '" + read.operands[1] + "'");
    const std::string target = read.value("output", "-");
    // Without the option the target is "-", so an empty one can only have been typed, as in -o "".
    if (target.empty()) return usageError("option '-o' needs a file name ('-' for standard output)");
    return runCommand(commandName, [&] { return exportBookNamed(read.operands.front(), *format, target); });
}

}  // namespace checkbook
