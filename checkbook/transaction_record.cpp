#include "checkbook/transaction_record.h"

#include <algorithm>

#include "checkbook/records.h"
#include "checkbook/shared_prompts.h"
#include "conlib/bsf.h"

namespace checkbook {

namespace {

// Offsets of the fields used here.
constexpr std::size_t numberAt = 0, payeeAt = 5, checkAt = 75, depositAt = 81, dateAt = 90;

}  // namespace

OutstandingRole outstandingRole(std::string_view number, std::string_view payee, float check, float deposit,
                                std::string_view outCode) {
    if (allBytes(number, 15) && allBytes(payee, 15)) return OutstandingRole::PassedOver;
    if (allBytes(number, 0) && allBytes(payee, 0)) return OutstandingRole::EndOfBook;
    // Only a record of no amount at all is left out: a refund or a fee below a dollar is
    // outstanding as much as any check, and the statement will show it.
    if (check == 0 && deposit == 0) return OutstandingRole::BalanceOnly;
    return notReturned(outCode) ? OutstandingRole::Outstanding : OutstandingRole::BalanceOnly;
}

std::vector<BookRecord> bookRecords(std::string_view fileBytes) {
    std::vector<BookRecord> records;
    constexpr auto length = static_cast<std::size_t>(transactionRecordLength);
    records.reserve(std::min(fileBytes.size() / length + 1, static_cast<std::size_t>(highestRecordNumber)));
    std::array<char, transactionRecordLength> last{};  // a record the end of the file cuts short
    for (int n = 1; n <= highestRecordNumber; ++n) {
        const std::size_t at = static_cast<std::size_t>(n - 1) * length;
        std::string_view r;
        if (at + length <= fileBytes.size()) {
            r = fileBytes.substr(at, length);
        } else {
            last.fill('\0');
            if (at < fileBytes.size()) fileBytes.copy(last.data(), length, at);
            r = std::string_view(last.data(), last.size());
        }
        const std::string_view number = r.substr(numberAt, 5), payee = r.substr(payeeAt, 45);
        const float check = conlib::decodeSingleRaw(r.substr(checkAt, 4).data());
        const float deposit = conlib::decodeSingleRaw(r.substr(depositAt, 4).data());
        const std::string_view outCode = r.substr(static_cast<std::size_t>(outCodeOffset), 1);
        const OutstandingRole role = outstandingRole(number, payee, check, deposit, outCode);
        if (role == OutstandingRole::EndOfBook) break;
        if (role == OutstandingRole::PassedOver) continue;
        BookRecord& rec = records.emplace_back();
        rec.record = n;
        number.copy(rec.number.data(), rec.number.size());
        payee.copy(rec.payee.data(), rec.payee.size());
        r.substr(dateAt, 10).copy(rec.date.data(), rec.date.size());
        rec.check = conlib::nearestCent(check);
        rec.deposit = conlib::nearestCent(deposit);
        rec.outCode = outCode.front();
        rec.role = role;
        rec.whole = at + length <= fileBytes.size();
    }
    return records;
}

}  // namespace checkbook
