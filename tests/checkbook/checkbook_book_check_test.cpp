// Which files the checkbook takes for a checkbook: every book the program writes, whatever was
// typed into it, and none of the files a data drive may hold beside the books.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkbook/book/book_check.h"
#include "conlib/scripted.h"
#include "tests/checkbook/checkbook_records.h"
#include "tests/support.h"

using namespace checkbook_records;
using checkbook::mayBeCheckbook;

namespace {

bool takes(const std::string& file) {
    return mayBeCheckbook(file.size(), std::string_view(file).substr(0, 128));
}

// The records of a book one by one.
std::vector<std::string> recordsOf(const std::string& book) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at + 128 <= book.size(); at += 128) records.push_back(book.substr(at, 128));
    return records;
}

// Text padded with its last line repeated to a whole number of records, so that its first
// record and not its length is what is judged.
std::string toWholeRecords(std::string text, const std::string& line) {
    while (text.size() % 128 != 0)
        text += text.size() % 128 + line.size() <= 128 ? line : std::string(1, '#');
    return text;
}

const std::string script = "#!/usr/bin/env bash\n"
                           "# Builds the programs and runs one of them in the data directory.\n"
                           "set -euo pipefail\n"
                           "case \"${1:-}\" in\n"
                           "    run)   shift; exec \"$build/checkbook\" \"$@\" ;;\n"
                           "    test)  ctest --test-dir \"$build\" -j8 ;;\n"
                           "esac\n";

const std::string letter = "Dear Sir,\n\n"
                           "Enclosed please find the statement of my account for the month of March,\n"
                           "with the checks numbered 101 to 104 as returned by the bank.\n";

const std::string pdf = std::string("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n") +
                        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n";

}  // namespace

TEST(CheckbookFileCheck, EveryRecordTheProgramWritesIsTakenForABook) {
    // Written by the program itself: a check and a deposit added, the check changed with odd
    // answers (a number cut short, amounts not rounded, a payee number that names no payee, an
    // out code of two letters, a long purpose), the deposit deleted and the deleted record
    // changed afterwards.
    Checkbook cb;
    cb.inHome("{F1}112-25-86{Enter}CITY WATER{Enter}{Enter}MARCH BILL{Enter}7{Enter}12.344{Enter}{Enter}Y"
              "PAYROLL{Enter}D100{Enter}{Enter}{Enter}{Enter}100{Enter}1{Enter}Y");
    const std::string added = cb.home();
    ASSERT_EQ(added.size(), 2u * 128);
    cb.inHome("{F1}21{Enter}4#~!@$%^&*(){Enter}5-99999999{Enter}6.001{Enter}7ZZ{Enter}"
              "3" +
              std::string(40, 'P') + "{Enter}277{Enter}8ZZ{Enter}");
    const std::string changed = cb.home();
    cb.inHome("{F1}3{F9}2{Enter}{F9}");
    const std::string deleted = cb.home();
    cb.inHome("{F1}22{Enter}112-3-87{Enter}53.5{Enter}7{Enter}");
    const std::string deletedChanged = cb.home();

    // The odd answers reached the record: number cut to 5, payee emptied, out and ledger codes.
    ASSERT_EQ(changed.substr(0, 50), "#~!@$" + blanks(45));
    ASSERT_EQ(changed.substr(87, 3), "ZZZ");
    ASSERT_NE(deleted, changed);
    ASSERT_NE(deletedChanged, deleted);
    EXPECT_EQ(deleted.substr(128), deletedTxn());
    EXPECT_EQ(deletedChanged.substr(128 + 90, 10), "12-03-1987");
    for (const std::string& book : {added, changed, deleted, deletedChanged}) {
        EXPECT_TRUE(takes(book));
        for (const std::string& record : recordsOf(book)) {
            EXPECT_TRUE(mayBeCheckbook(128, record)) << testing::PrintToString(record);
            EXPECT_TRUE(takes(record + book)) << testing::PrintToString(record);
        }
    }
}

TEST(CheckbookFileCheck, EmptyBooksAndTheFormsABookMayHoldAreTaken) {
    std::string zeroAmounts = txn("55", "ZEROS", "", 0, 9);
    zeroAmounts.replace(75, 6, std::string(6, '\0'));
    std::string fifteenAmounts = txn("55", "FIFTEENS", "", 0, 9);
    fifteenAmounts.replace(81, 6, fifteens(6));
    std::string markedEnd(128, ' ');
    markedEnd.replace(5, 45, fifteens(45));
    const std::string passedOver = fifteens(5) + std::string(123, 'x');
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"a new, empty book", ""},
        {"a slot never written", std::string(128, '\0')},
        {"slots never written", std::string(std::size_t{3} * 128, '\0')},
        {"the end marked with bytes of 15", markedEnd + txn("1", "A", "", 1, 0)},
        {"a number of bytes of 15", passedOver},
        {"the deleted form", deletedTxn()},
        {"an amount field of zero bytes", zeroAmounts},
        {"an amount field of bytes of 15", fifteenAmounts},
        {"a returned check", txn("101", "GROCER", "FOOD", 40, 0, "1", "1", "01-16-1987")},
        {"filler of its own",
         Txn{"102", "X", "", 1, 0, " ", "", "01-16-1987", " ", std::string(27, '\x01')}.bytes()},
    };
    for (const auto& c : cases) EXPECT_TRUE(takes(c.file)) << c.what;
}

TEST(CheckbookFileCheck, FilesThatHoldNoCheckbookAreRefused) {
    const std::string book = txn("101", "CITY WATER", "MARCH BILL", 12.5f, 0, "0", "2", "01-15-1987");
    auto with = [&book](std::size_t at, const std::string& bytes) {
        std::string r = book;
        r.replace(at, bytes.size(), bytes);
        return r;
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"a shell script", script},
        {"a shell script of whole records", toWholeRecords(script, "# padding\n")},
        {"a letter of whole records", toWholeRecords(letter, "\n")},
        {"a PDF", pdf},
        {"a PDF of whole records", toWholeRecords(pdf, "\n")},
        {"127 bytes of a book", book.substr(0, 127)},
        {"129 bytes of a book", book + "\n"},
        {"a book with a byte more", book + book + " "},
        {"128 blanks", std::string(128, ' ')},
        {"a zero slot with a byte", std::string(127, '\0') + "x"},
        {"the check amount not followed by blanks", with(79, "xx")},
        {"the deposit amount not followed by blanks", with(86, "x")},
        {"a date of letters", with(90, "March 1987")},
        {"a date without dashes", with(92, "/")},
        {"the reserved byte a letter", with(100, "x")},
    };
    for (const auto& c : cases) EXPECT_FALSE(takes(c.file)) << c.what;
    EXPECT_TRUE(takes(book));  // the book the refused ones were made from
}
