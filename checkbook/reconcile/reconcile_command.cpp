/*
 * Turns the arguments of the command into a run and an exit status. Whatever can fail without the
 * book comes first: the arguments, reading the statement into memory, parsing it, and choosing one
 * bank account. Only then does conlib::runCommand call reconcileBook, which opens the book,
 * matches, writes the report, marks the records and last saves the ids. Reading and choosing
 * return an error text, empty on success, which failed turns into a message and status 1. Its
 * "Nothing was written" is true only for failures before markReturned, so anything after that call
 * reports through markingStatus instead.
 */
#include "checkbook/reconcile/reconcile_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "checkbook/book/transaction_record.h"
#include "checkbook/reconcile/reconcile_book.h"
#include "checkbook/reconcile/reconcile_report.h"
#include "checkbook/reconcile/statement_ids.h"
#include "checkbook/reconcile/statement_match.h"
#include "conlib/arguments.h"
#include "conlib/files.h"
#include "statements/csv_reader.h"
#include "statements/statement.h"

namespace checkbook {

using namespace statements;

namespace {

constexpr const char* usage =
    "Usage: checkbook reconcile [--dry-run] [--days N] [--account ID] [--date-format mm/dd/yyyy|dd/mm/yyyy]\n"
    "                           [--columns date=N,amount=N[,...]] [--no-header] NAME STATEMENT\n";

// Printed after usage when --help is given. The default of 7 days and the exit statuses are typed
// out by hand, so a change to defaultMatchDays or to the statuses returned below needs the same
// change here.
constexpr const char* help =
    "Marks the checks and deposits that the bank's own statement file returns in the\n"
    "checkbook NAME (out code 1, as F5 marks them), and compares the checkbook with the\n"
    "statement's balance as F6 does.\n"
    "\n"
    "NAME is a checkbook as the main menu names it: HOUSE, or B:HOUSE for the one on\n"
    "drive B (without a drive, the data drive the program last chose). STATEMENT is an\n"
    "OFX or QFX file, a QIF file or a CSV file with a header row, told apart by what\n"
    "is in it; - reads it from standard input. A CSV header's names are found in their\n"
    "common forms and languages (Date, Posting Date, Booking Date, Value Date, Amount,\n"
    "Amount (EUR), Debit, Credit, Transaction Type, Check Number, Description, Memo;\n"
    "Buchungstag, Valuta, Betrag, Soll/Haben, Verwendungszweck; Fecha, Importe,\n"
    "Concepto; Date de valeur, Montant, Debit/Credit, Libelle); the separator (, ; or\n"
    "tab) and a decimal comma are found from the file, dd.mm.yyyy is day first.\n"
    "\n"
    "Items with a check number match the outstanding record with that number when the\n"
    "amounts agree to the cent. Other items match the outstanding record of the same\n"
    "amount, in the same direction, whose date is nearest the posted date, within N\n"
    "days; ties go to the lower record number. Only the out code of a matched record\n"
    "changes. The ids of the items that matched are kept in NAME.RID beside the book:\n"
    "an item seen before is already reconciled and marks nothing, so a statement read\n"
    "again or overlapping the last marks nothing twice, and the others match only\n"
    "outstanding records. Without that file, returned records take part instead.\n"
    "\n"
    "  --dry-run      report, and write nothing (works while the book is open)\n"
    "  --days N       days between a record's date and the posted date (default 7)\n"
    "  --account ID   the account to use when the statement holds several\n"
    "  --date-format  the order of day and month for a CSV or QIF file whose dates\n"
    "                 do not show it (no day above 12)\n"
    "  --columns LIST the CSV's columns, counted from 1, for a header not known:\n"
    "                 date=N,amount=N[,debit=N,credit=N,number=N,text=N,status=N]\n"
    "  --no-header    with --columns: the CSV has no header row\n"
    "  --help         show this text and exit\n"
    "\n"
    "The report is written first, to standard output; the marks are written only\n"
    "once it has been written whole, and then put on the disk. A report that cannot\n"
    "be written (a reader that has gone, a full disk) leaves the book as it was; a\n"
    "mark that cannot be written or put on the disk puts back those written before.\n"
    "\n"
    "Exit status:\n"
    "  0  done, whatever the verdict: every mark written and on the disk\n"
    "  1  nothing changed: a statement or checkbook that cannot be used, a book in\n"
    "     use, a report that could not be written, or marks that failed and were\n"
    "     all put back (the reason on standard error)\n"
    "  2  wrong arguments\n"
    "  3  marks failed and some could not be put back: standard error names the\n"
    "     records left marked returned\n";

constexpr const char* who = "checkbook reconcile: ";

// Statements larger than this are no bank's statement.
constexpr std::size_t maxStatementBytes = std::size_t{64} << 20;

// Complete only once parseArguments has returned without a refusal. It lives in reconcileCommand
// for the whole run, since reconcileBook takes it by reference.
struct Options {
    bool dryRun = false;
    int days = defaultMatchDays;
    // No value means that --account was not given; chooseAccount then accepts only a statement
    // with exactly one bank account.
    std::optional<std::string> account;
    DayOrder order = DayOrder::FromFile;
    std::optional<CsvColumns> columns;  // the CSV's columns as named
    // Has no effect by itself: parseArguments refuses it without columns, and otherwise stores its
    // inverse in columns->header.
    bool noHeader = false;
    std::string name, statement;
};

// To be read in the order help, refused, options: with help set or refused not empty, the options
// may be filled in only partly.
struct Parsed {
    Options options;
    std::string refused;  // what is wrong with the arguments
    bool help = false;
};

// Digits only, so a sign, a blank or a decimal point is refused. At most five characters keep
// std::stoi within the range of int: "99999" converts and then fails the limit of 36600, while
// "00007" gives 7.
std::optional<int> dayCount(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(text);
    if (n > 36600) return std::nullopt;
    return n;
}

// ASCII letters are lowered first, in the function's own copy, so "DD/MM/YYYY" is taken as well.
// No other spelling or separator is.
std::optional<DayOrder> dayOrderOf(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (text == "mm/dd/yyyy") return DayOrder::MonthFirst;
    if (text == "dd/mm/yyyy") return DayOrder::DayFirst;
    return std::nullopt;
}

// The options as readCommandArguments reads them, each value checked in the order given.
Parsed parseArguments(const std::vector<std::string>& args) {
    const conlib::CommandArguments read = conlib::readCommandArguments(args, {{"dry-run", 0, true},
                                                                              {"days", 0},
                                                                              {"account", 0},
                                                                              {"date-format", 0},
                                                                              {"columns", 0},
                                                                              {"no-header", 0, true}});
    Parsed p;
    if (!read.error.empty()) {
        p.refused = read.error;
        return p;
    }
    p.help = read.help;
    // Help wins over whatever follows: no value is checked, and NAME and STATEMENT may be missing.
    if (p.help) return p;
    // Where an option occurs twice in the values, the later one replaces the earlier, yet a bad
    // earlier value still ends the parse.
    for (const auto& [option, value] : read.values) {
        if (option == "dry-run") {
            p.options.dryRun = true;
        } else if (option == "days") {
            const auto n = dayCount(value);
            if (!n) {
                p.refused = "--days takes a number of days from 0 to 36600, not '" + value + "'";
                return p;
            }
            p.options.days = *n;
        } else if (option == "account") {
            p.options.account = value;
        } else if (option == "no-header") {
            p.options.noHeader = true;
        } else if (option == "columns") {
            std::string error;
            // A missing result marks the refusal, but reconcileCommand recognises one only by a
            // text in refused, so error must not be left empty when the columns are bad.
            p.options.columns = parseCsvColumns(value, error);
            if (!p.options.columns) {
                p.refused = error;
                return p;
            }
        } else {
            // Takes date-format, the one name left of those given to readCommandArguments. A new
            // option needs a branch of its own above, or its value would be read as a date order.
            const auto order = dayOrderOf(value);
            if (!order) {
                p.refused = "--date-format is mm/dd/yyyy or dd/mm/yyyy, not '" + value + "'";
                return p;
            }
            p.options.order = *order;
        }
    }
    // This test and the header setting below wait for the end of the loop because the two options
    // may come in either order. Set inside the loop, header would be lost when --columns came
    // after --no-header and replaced the whole value.
    if (p.options.noHeader && !p.options.columns) {
        p.refused = "--no-header needs --columns to name the columns";
        return p;
    }
    if (p.options.columns) p.options.columns->header = !p.options.noHeader;
    const std::vector<std::string>& names = read.operands;
    if (names.size() != 2) {
        p.refused =
            names.size() < 2 ? "a checkbook NAME and a STATEMENT file are needed" : "too many arguments";
        return p;
    }
    p.options.name = names[0];
    p.options.statement = names[1];
    return p;
}

// The bytes of the statement file ("-": standard input); an error message when it cannot be read.
std::string readStatementFile(const std::string& path, std::string& bytes) {
    // Standard input is used as it stands and is not closed below, since this function did not
    // open it.
    FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) return "cannot read " + path + ": " + std::strerror(errno);
    bytes.clear();
    // The size only spares reallocations: if seeking fails or ftell gives -1, nothing is reserved
    // and the loop still reads to the end. The reserve is capped at one byte over the limit,
    // however large the file. The rewind is needed because the seek left the position at the end.
    if (f != stdin && std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0) bytes.reserve(std::min(static_cast<std::size_t>(size), maxStatementBytes + 1));
        std::rewind(f);
    }
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, n);
        // Ends the reading of an oversized or endless input early. By then bytes may exceed the
        // limit by up to one buffer (64 KiB), and the size test after the loop turns that into an
        // error.
        if (bytes.size() > maxStatementBytes) break;
    }
    const bool failed = std::ferror(f) != 0;
    // Kept before fclose, which may change errno and so spoil the reason in the message.
    const int error = errno;
    if (f != stdin) std::fclose(f);
    if (failed) return "cannot read " + path + ": " + std::strerror(error);
    if (bytes.size() > maxStatementBytes) return path + " is too large for a bank statement";
    return {};
}

std::string kindName(const StatementAccount& a) {
    switch (a.kind) {
    case AccountKind::Bank:
        return "bank account";
    case AccountKind::CreditCard:
        return "credit card account";
    case AccountKind::Other:
        return "account that is no bank account";
    }
    return "account";
}

// "  1234567 (CHECKING, 12 items)" for each account of the statement.
std::string accountList(const Statement& s) {
    // A bank account shows its type, if it has one, and another kind shows its kindName, as in "
    // (no id) (credit card account, 1 item)". Every entry ends in a newline, which failed takes
    // into account.
    std::string out;
    for (const StatementAccount& a : s.accounts) {
        out += "  " + (a.id.empty() ? std::string("(no id)") : a.id) + " (";
        if (a.kind != AccountKind::Bank)
            out += kindName(a) + ", ";
        else if (!a.type.empty())
            out += a.type + ", ";
        out += std::to_string(a.items.size()) + (a.items.size() == 1 ? " item)\n" : " items)\n");
    }
    return out;
}

// The account the command works on; an error message when none can be chosen.
std::string chooseAccount(const Statement& s, const std::optional<std::string>& wanted,
                          const StatementAccount*& chosen) {
    // Stays null exactly when a message is returned. Otherwise it points into s.accounts, so the
    // statement must outlive its use.
    chosen = nullptr;
    if (wanted) {
        for (const StatementAccount& a : s.accounts) {
            // Ids are compared exactly, and the first account with the id decides: if that one is
            // no bank account, the command stops there.
            if (a.id != *wanted) continue;
            if (a.kind != AccountKind::Bank) return *wanted + " is a " + kindName(a) + ", not a bank account";
            chosen = &a;
            return {};
        }
        return "the statement holds no account " + *wanted + "; it holds:\n" + accountList(s);
    }
    std::vector<const StatementAccount*> banks;
    for (const StatementAccount& a : s.accounts)
        if (a.kind == AccountKind::Bank) banks.push_back(&a);
    // Other kinds do not count towards the choice: one bank account beside two credit cards needs
    // no --account.
    if (banks.size() == 1) {
        chosen = banks.front();
        return {};
    }
    if (banks.empty()) {
        std::string message = "the statement holds no bank account";
        if (!s.accounts.empty()) message += "; it holds:\n" + accountList(s);
        return message;
    }
    std::string message = "the statement holds " + std::to_string(banks.size()) +
                          " bank accounts; choose one with --account ID:\n" + accountList(s);
    return message;
}

// Tells what is wrong with the arguments, and the usage; the exit status of wrong arguments.
int wrongArguments(std::ostream& err, const std::string& message) {
    err << who << message << "\n" << usage << "Try 'checkbook reconcile --help' for more information.\n";
    return 2;
}

// Tells why the command stopped with nothing written; its exit status.
int failed(std::ostream& err, const std::string& message) {
    // A message that ends in an account list brings its own newline, so one is added only where it
    // is missing. Otherwise a blank line would come before the last sentence.
    err << who << message << (message.ends_with('\n') ? "" : "\n") << "Nothing was written.\n";
    return 1;
}

// Tells what marking the book came to; the command's exit status.
int markingStatus(const Marking& marking, const std::string& bookName, std::ostream& err) {
    // The statuses are those promised in help. LeftMarked gives 3 whichever of its two lists has
    // entries, and each list is named in a message of its own because one tells of certain marks
    // and the other of possible ones.
    switch (marking.outcome) {
    case MarkOutcome::Written:
        return 0;
    case MarkOutcome::Unchanged:
        err << who << marking.error << "\n"
            << "The book is as it was (any mark written was put back): nothing was changed.\n";
        return 1;
    case MarkOutcome::LeftMarked:
        err << who << marking.error << "\n";
        if (const std::vector<int>& left = marking.leftMarked; !left.empty())
            err << who << bookName << ": " << recordsText(left) << " could not be put back; "
                << (left.size() == 1 ? "it stays" : "they stay") << " marked returned\n";
        if (const std::vector<int>& unsure = marking.notOnDisk; !unsure.empty())
            err << who << bookName << ": " << recordsText(unsure)
                << (unsure.size() == 1 ? " was put back, but the disk did not take it; it may stay"
                                       : " were put back, but the disk did not take it; they may stay")
                << " marked returned\n";
        return 3;
    }
    return 1;
}

// The book opened, the statement's account matched against it and reported, and the matches
// marked unless this is a dry run; the command's exit status.
int reconcileBook(const Options& o, const StatementRead& statement, const StatementAccount& account,
                  std::ostream& out, std::ostream& err) {
    // A dry run asks for reading only, which also works while a checkbook holds the book. The same
    // flag must therefore end the run before markReturned.
    OpenBook book = openBook(o.name, o.dryRun ? BookAccess::Read : BookAccess::Mark);
    // Tested before ok(), so that a name no checkbook can have gives the usage and status 2
    // instead of status 1.
    if (book.refused) return wrongArguments(err, book.error);
    if (!book.ok()) return failed(err, book.error);
    if (book.unlocked)
        err << who << "note: " << book.name
            << " is open in a running checkbook; this is the book as it is on the disk now\n";

    // The report first, the marks only once it has been written whole: a report that cannot
    // be written (a reader gone, a full disk) leaves the book as it was.
    const std::vector<BookRecord>& records = book.records;
    // Path and book are both taken from book.name, the name as opened, and not from o.name, which
    // may lack the drive.
    const std::string idsPath = statementIdsPath(conlib::hostPathOf(book.name));
    const std::string idsBook = statementIdsBook(book.name);
    const KnownIds known = readStatementIds(idsPath, idsBook);
    const IdentifiedReconciliation identified = reconcileUnseen(account, records, o.days, known);
    const Reconciliation& r = identified.r;
    const ReportFacts facts{
        statement.statement.format,      book.name, o.days, o.dryRun, identified.alreadyReconciled,
        statementIdsNote(known, idsPath)};
    // Cleared so that a value left by an earlier call is not reported as the reason for a failed
    // write. If it is still 0 afterwards, the message leaves the reason out.
    errno = 0;
    writeReconcileReport(out, facts, account, records, r);
    // Text may still wait in the stream's buffer, so a full disk or a closed pipe may show only at
    // the flush. The test of out has to follow it.
    out.flush();
    if (!out) {
        const int error = errno;
        return failed(err, std::string("the report could not be written to standard output") +
                               (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
    }
    // Leaves before the ids as well as the marks: ids saved by a dry run would make the real run
    // skip those items.
    if (o.dryRun) return 0;
    // Indexes into book.records, as markReturned expects, not record numbers. Matches flagged
    // alreadyReturned are left out, so neither marking nor putting back concerns them. The list
    // may be empty; the call is made all the same, and the ids are saved if it ends in Written.
    std::vector<std::size_t> marks;
    for (const ItemMatch& m : r.matches)
        if (!m.alreadyReturned) marks.push_back(m.record);
    const Marking marking = markReturned(book, marks);
    const int status = markingStatus(marking, book.name, err);
    // The ids only once the marks are on the disk: ids without their marks would hide items
    // that marked nothing. Ids that cannot be written lose nothing of the book: the next run
    // falls back to matching returned records too.
    if (marking.outcome == MarkOutcome::Written)
        if (std::string error = writeStatementIds(idsPath, idsBook, identified.keep); !error.empty())
            err << who << "warning: " << error
                << " (the marks are written; the next run matches returned records too)\n";
    // Ids that could not be saved bring only a warning: the status still tells how the marking
    // ended, 0 in that case.
    return status;
}

}  // namespace

int reconcileCommand(const std::vector<std::string>& args, const conlib::Settings& settings,
                     std::ostream& out, std::ostream& err) {
    const Parsed parsed = parseArguments(args);
    if (parsed.help) {
        out << usage << help;
        out.flush();
        // Help that could not be written counts as a failure, so the flush has to come before this
        // test.
        return out ? 0 : 1;
    }
    if (!parsed.refused.empty()) return wrongArguments(err, parsed.refused);
    const Options& o = parsed.options;

    std::string bytes;
    if (std::string error = readStatementFile(o.statement, bytes); !error.empty()) return failed(err, error);
    // Columns named make the file a CSV, whatever its header says.
    const StatementRead statement =
        o.columns ? readCsv(bytes, o.order, *o.columns) : readStatement(bytes, o.order);
    if (!statement.ok()) return failed(err, o.statement + ": " + statement.error);
    // Points into statement, and the function given to runCommand captures both by reference, so
    // they have to stay alive until runCommand returns.
    const StatementAccount* account = nullptr;
    if (std::string error = chooseAccount(statement.statement, o.account, account); !error.empty())
        return failed(err, o.statement + ": " + error);

    // The book through the library, with the drives and start directory of settings.
    return conlib::runCommand("checkbook reconcile", settings,
                              [&] { return reconcileBook(o, statement, *account, out, err); });
}

}  // namespace checkbook
