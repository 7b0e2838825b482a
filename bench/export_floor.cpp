// The least work that turns a checkbook into the journal `checkbook export` writes, for
// bench/compare to measure the export against: the book and LEDGER.DAT read whole in one read
// each, the fields of each record decoded in place, and the same lines formatted into one
// buffer that is written once. It knows only what the generated books hold (ASCII texts, dates
// that are dates, ledger names without blanks to fold or ":" to replace); it is not an export.
//   bench_export_floor DIR NAME   the journal of DIR/NAME on standard output
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "conlib/bsf.h"

namespace {

// The whole file in one read ("" when it cannot be read).
std::string readWhole(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool allBytes(std::string_view s, char c) { return s.find_first_not_of(c) == std::string_view::npos; }

long long cents(const char* bytes) {
    return std::llround(static_cast<double>(conlib::decodeSingleRaw(bytes)) * 100);
}

void amount(std::string& out, long long c) {
    char buf[32];
    const long long m = c < 0 ? -c : c;
    const int n = std::snprintf(buf, sizeof buf, "$%s%lld.%02lld", c < 0 ? "-" : "", m / 100, m % 100);
    out.append(buf, static_cast<std::size_t>(n));
}

// The account padded to column 48, where the amount goes.
void postingAccount(std::string& out, std::string_view account) {
    const std::size_t start = out.size();
    out += "    ";
    out += account;
    const std::size_t width = out.size() - start;
    out.append(width + 2 < 48 ? 48 - width : 2, ' ');
}

void posting(std::string& out, std::string_view account, long long c) {
    postingAccount(out, account);
    amount(out, c);
    out += '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_export_floor DIR NAME\n");
        return 2;
    }
    const std::string dir = argv[1], name = argv[2];
    const std::string book = readWhole(dir + "/" + name);
    const std::string ledger = readWhole(dir + "/LEDGER.DAT");
    std::vector<std::string> accounts;  // by code, from 1
    for (std::size_t at = 0; at + 64 <= ledger.size(); at += 64)
        accounts.emplace_back(trimmed(std::string_view(ledger).substr(at, 30)));

    std::string out = "; The checkbook A:" + name + ", exported by checkbook.\n";
    out.reserve(book.size() * 2);
    long long balance = 0;
    std::string last;
    for (std::size_t at = 0; at + 128 <= book.size(); at += 128) {
        const std::string_view r = std::string_view(book).substr(at, 128);
        const std::string_view payee = r.substr(5, 45);
        if (allBytes(payee, '\0') || allBytes(payee, '\x0F')) break;
        const long long amountCents = cents(r.data() + 81) - cents(r.data() + 75);
        balance += amountCents;
        if (r[87] == '9' && r[100] == '\x0F' && trimmed(payee) == "DELETED") continue;
        const std::string_view d = r.substr(90, 10);
        char date[11] = {d[6], d[7], d[8], d[9], '-', d[0], d[1], '-', d[3], d[4], '\0'};
        if (last < date) last = date;
        out += '\n';
        out.append(date, 10);
        if (r[87] >= '1') out += " *";
        out += " (";
        out += trimmed(r.substr(0, 5));
        out += ") ";
        out += trimmed(payee);
        out += '\n';
        if (const std::string_view purpose = trimmed(r.substr(50, 25)); !purpose.empty()) {
            out += "    ; purpose: ";
            out += purpose;
            out += '\n';
        }
        const int code = std::atoi(std::string(r.substr(88, 2)).c_str());
        const bool income = r.substr(75, 4) == std::string_view("\0\0\0\0", 4) && amountCents != 0;
        std::string account = income ? "income:" : "expenses:";
        account += code >= 1 && static_cast<std::size_t>(code) <= accounts.size() ? accounts[code - 1]
                                                                                  : "unassigned";
        posting(out, account, -amountCents);
        posting(out, "assets:checking", amountCents);
    }
    out += "\n" + last + " checkbook balance\n";
    postingAccount(out, "assets:checking");
    out += "$0.00 = ";
    amount(out, balance);
    out += '\n';
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t w = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (w <= 0) return 1;
        done += static_cast<std::size_t>(w);
    }
    return 0;
}
