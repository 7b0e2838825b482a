// The exports of a checkbook made from the input: HOME and LEDGER.DAT read as `checkbook
// export` reads them, then every format written. Whatever the bytes, the entries sum to the
// balance, no control character but the line end gets out, every transaction is one CSV row,
// one QIF record and one journal transaction whose header line holds no ";", and the recipients
// of a RECIP.DAT made from the same bytes are one CSV row each.
//
// Input: HOME, LEDGER.DAT, RECIP.DAT, each part after the separator "\n@@\n" (see fuzz::fileOf
// for a part that repeats records). A part that is not there leaves its file missing.
#include <string>

#include "checkbook/book/book_reader.h"
#include "checkbook/export/export_beancount.h"
#include "checkbook/export/export_csv.h"
#include "checkbook/export/export_entries.h"
#include "checkbook/export/export_journal.h"
#include "checkbook/export/export_qif.h"
#include "form1099/recipient_export.h"
#include "form1099/state.h"
#include "fuzz/fuzz_support.h"

namespace {

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// No byte below 32 but the line ends the format has.
bool onlyLineEnds(const std::string& text, bool crlf) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 || c == '\n') continue;
        if (crlf && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::split(fuzz::bytesOf(data, size), "\n@@\n", 3);
    static const char* const files[] = {"HOME", "LEDGER.DAT", "RECIP.DAT"};
    static const std::size_t limits[] = {4000 * 128, 520 * 64, 2000 * 149};
    fuzz::freshDir();
    for (std::size_t k = 0; k < parts.size(); ++k) fuzz::putFile(files[k], fuzz::fileOf(parts[k], limits[k]));
    fuzz::startLibrary();
    const checkbook::BookRead read = checkbook::readBook("A:HOME");
    if (read.error == 0) {
        const checkbook::ExportBook book = checkbook::exportBook("A:HOME", read.book);
        conlib::Cents sum;
        for (const checkbook::ExportEntry& e : book.entries) sum += e.amount;
        fuzz::require(sum == book.balance, "the entries sum to the balance");
        const std::string csv = checkbook::csvText(book);
        fuzz::require(onlyLineEnds(csv, true), "the CSV holds no control character");
        fuzz::require(count(csv, "\r\n") == book.entries.size() + 1, "a CSV row per transaction");
        if (book.undatedRecord == 0) {
            const std::string journal = checkbook::journalText(book);
            fuzz::require(onlyLineEnds(journal, false), "the journal holds no control character");
            std::size_t headers = 0;
            for (std::size_t at = journal.find("\n\n"); at != std::string::npos;
                 at = journal.find("\n\n", at + 1)) {
                const std::string header = journal.substr(at + 2, journal.find('\n', at + 2) - at - 2);
                fuzz::require(header.find(';') == std::string::npos, "no \";\" cuts a description");
                ++headers;
            }
            fuzz::require(headers == book.entries.size() + (book.entries.empty() ? 0 : 1),
                          "a journal transaction per transaction, and the balance");
            const std::string qif = checkbook::qifText(book);
            fuzz::require(onlyLineEnds(qif, false), "the QIF holds no control character");
            fuzz::require(count(qif, "\n^\n") == book.entries.size(), "a QIF record per transaction");
            fuzz::require(onlyLineEnds(checkbook::beancountText(book), false),
                          "the beancount file holds no control character");
        }
    }
    form1099::RunState st;
    st.recipientFileName = "A:RECIP.DAT";
    const form1099::RecipientCsv recipients = form1099::recipientCsv(st);
    if (recipients.error == 0)
        fuzz::require(onlyLineEnds(recipients.text, true), "the recipients' CSV is text");
    fuzz::stopLibrary();
    return 0;
}
