// A book as its exports write it: each transaction with its texts in UTF-8, its date read,
// its amount and the account it goes to; what every export format starts from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checkbook/book/book_reader.h"
#include "conlib/values.h"

namespace checkbook {

// The account a transaction goes to, besides the checking account.
enum class AccountKind {
    Named,        // a live account of LEDGER.DAT with a name
    NoCode,       // the transaction has no ledger code (blank, 0, or anything below "1")
    UnknownCode,  // its code names no live, named account
};

struct ExportEntry {
    int record = 0;
    std::string date;                    // yyyy-mm-dd; empty when the stored date is no date
    std::string storedDate;              // the date field as stored
    std::string number, payee, purpose;  // padding cut on the right
    std::string ledgerCode;              // blanks at both ends cut
    std::string ledgerName;              // the account's name (Named), blanks at both ends cut
    int ledgerNumber = 0;                // its record number in LEDGER.DAT (Named)
    AccountKind account = AccountKind::NoCode;
    bool income = false;  // a deposit without a check: money in; every other record is a check
    conlib::Cents check, deposit, amount;  // amount: the deposit less the check
    bool cleared = false;                  // returned on the bank statement
};

struct ExportBook {
    std::string fileName;  // "A:HOUSE"
    std::vector<ExportEntry> entries;
    conlib::Cents balance;            // as F4 computes it
    std::string firstDate, lastDate;  // the earliest and the latest date of a transaction
    int undatedRecord = 0;            // the first record whose date is no date, 0 when none
};

// The book's transactions in UTF-8 (texts as the screen shows them, see conlib::fieldUtf8).
ExportBook exportBook(std::string_view fileName, const Book& book);

// "yyyy-mm-dd" of a stored "mm-dd-yyyy" that is a date of the calendar; "" for anything else.
std::string isoDate(std::string_view stored);
// The day after a "yyyy-mm-dd" date, in the same form.
std::string nextDay(std::string_view iso);

// The one character the exports write in place of a character that their format cannot hold
// where it stands (a ";" in a journal's description, a ":" inside an account name): U+FFFD,
// which no text of the books can hold itself (every CP437 byte has a character of its own).
inline constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";
// The text with every character of `cut` written as the replacement character.
std::string replaceEach(std::string_view text, std::string_view cut);
// Byte 255 of code page 437, the no-break space, which hledger takes for a blank.
inline constexpr std::string_view noBreakSpace = "\xC2\xA0";
// The text with each run of blanks (no-break spaces among them) made one blank and no blank at
// either end.
std::string singleBlanks(std::string_view text);
// Appends a posting's line: indent and account, padded to column `amountColumn` (counted in
// characters, so that amounts line up), at least two blanks, the amount, a line end.
void appendPosting(std::string& out, std::string_view indent, std::string_view account,
                   std::string_view amount, std::size_t amountColumn = 48);

// The account a format names for an entry's other posting, made by `make` (from the entry) once
// for each named ledger account and side and kept, since a book names a few accounts many times.
class AccountNames {
public:
    template <class Make>
    const std::string& of(const ExportEntry& e, Make make) {
        if (e.account != AccountKind::Named || e.ledgerNumber < 1 || e.ledgerNumber > ledgerCapacity)
            return other_ = make(e);
        std::string& kept = named_[2 * static_cast<std::size_t>(e.ledgerNumber) + (e.income ? 1 : 0)];
        if (kept.empty()) kept = make(e);
        return kept;
    }

private:
    std::vector<std::string> named_ = std::vector<std::string>(2 * std::size_t{ledgerCapacity + 1});
    std::string other_;
};

}  // namespace checkbook
