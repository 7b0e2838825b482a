// The floors of `checkbook reconcile` in bench/compare, on the same statement and book:
//   bench_reconcile_floor raw STATEMENT BOOK      reads both files in 64 KB blocks and decodes the
//       fields matching needs, the least any reconcile must do: each transaction's posted day,
//       amount and check number, each record's number, amounts and date;
//   bench_reconcile_floor readers STATEMENT BOOK  the command's own readers on both files (the
//       statement's reader, the records as F6 takes them), with nothing matched or reported.
// Each prints what it read, so that nothing is left out by the compiler.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "checkbook/book/transaction_record.h"
#include "conlib/bsf.h"
#include "conlib/values.h"
#include "statements/statement.h"

namespace {

std::string bytesOf(const char* path) {
    std::string out;
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char block[1 << 16];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        out.append(block, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

// The digits at s[i...] as a number, and where they end.
std::int64_t digitsAt(std::string_view s, std::size_t& i) {
    std::int64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    return v;
}

// The value after each tag of the statement, decoded: the sums keep every one.
struct Sums {
    std::int64_t items = 0, cents = 0, days = 0, numbers = 0;
};

Sums rawStatement(std::string_view s) {
    Sums sums;
    for (std::size_t at = 0; (at = s.find('<', at)) != std::string_view::npos; ++at) {
        const std::string_view tag = s.substr(at + 1, 9);
        if (tag.starts_with("TRNAMT>")) {
            std::size_t i = at + 8;
            const bool negative = i < s.size() && s[i] == '-';
            if (negative) ++i;
            std::int64_t cents = digitsAt(s, i) * 100;
            if (i < s.size() && s[i] == '.') {
                const std::size_t from = ++i;
                const std::int64_t fraction = digitsAt(s, i);
                cents += i - from == 1 ? fraction * 10 : fraction;
            }
            sums.cents += negative ? -cents : cents;
            ++sums.items;
        } else if (tag.starts_with("DTPOSTED>")) {
            std::size_t i = at + 10;
            sums.days += digitsAt(s, i) / 1000000;
        } else if (tag.starts_with("CHECKNUM>")) {
            std::size_t i = at + 10;
            sums.numbers += digitsAt(s, i);
        }
    }
    return sums;
}

Sums rawBook(std::string_view b) {
    Sums sums;
    for (std::size_t at = 0; at + 128 <= b.size(); at += 128) {
        const std::string_view r = b.substr(at, 128);
        const float check = conlib::decodeSingleRaw(r.data() + 75);
        const float deposit = conlib::decodeSingleRaw(r.data() + 81);
        sums.cents += conlib::nearestCent(deposit).count - conlib::nearestCent(check).count;
        std::size_t i = 0;
        sums.numbers += digitsAt(r.substr(0, 5), i);
        i = 90;
        sums.days += digitsAt(r.substr(0, 92), i) + r[87];
        ++sums.items;
    }
    return sums;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc == 4 ? argv[1] : "";
    if (what != "raw" && what != "readers") {
        std::fprintf(stderr, "usage: bench_reconcile_floor raw|readers STATEMENT BOOK\n");
        return 2;
    }
    const std::string statement = bytesOf(argv[2]), book = bytesOf(argv[3]);
    if (what == "raw") {
        const Sums s = rawStatement(statement), b = rawBook(book);
        std::printf("%lld items %lld, %lld records %lld\n", static_cast<long long>(s.items),
                    static_cast<long long>(s.cents + s.days + s.numbers), static_cast<long long>(b.items),
                    static_cast<long long>(b.cents + b.days + b.numbers));
        return 0;
    }
    const statements::StatementRead read =
        statements::readStatement(statement, statements::DayOrder::FromFile);
    if (!read.ok()) {
        std::fprintf(stderr, "bench_reconcile_floor: %s\n", read.error.c_str());
        return 1;
    }
    std::size_t items = 0;
    for (const auto& a : read.statement.accounts) items += a.items.size();
    const auto records = checkbook::bookRecords(book);
    std::printf("%zu items, %zu records\n", items, records.size());
    return 0;
}
