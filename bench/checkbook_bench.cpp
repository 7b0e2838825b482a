// The checkbook manager's passes over generated checkbooks of 1,500, 5,000 and 32,767 records,
// each beside its floor: the same file read in 64 KB blocks with read(2), the same fields
// decoded and summed, stopping where the pass stops.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/datagen.h"
#include "checkbook/book/records.h"
#include "checkbook/book/state.h"
#include "checkbook/screens/account_reports.h"
#include "checkbook/screens/balance.h"
#include "checkbook/screens/listings.h"
#include "checkbook/screens/reconciliation.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/bsf.h"
#include "conlib/errors.h"
#include "conlib/values.h"

namespace {

using bench::allBytes;
using bench::money;
using bench::PassEnd;

// The checkbook record: where the fields a pass looks at lie.
constexpr int recordLength = 128;
constexpr int numberAt = 0, payeeAt = 5, checkAt = 75, depositAt = 81, outCodeAt = 87, ledgerAt = 88,
              dateAt = 90;
// Where passes stop by rule.
constexpr int markingLimit = 5000;
constexpr int highestRecord = 32767;
constexpr int statementItems = 300;

// A generated checkbook "BENCH" of n records in a temporary directory, the library started
// there, and the program's state with the book chosen.
struct Book {
    bench::TempDir dir;
    std::string path;
    int records;
    std::unique_ptr<bench::Library> lib;
    std::unique_ptr<checkbook::CheckbookState> st;

    explicit Book(int n) : path(dir.file("BENCH")), records(n) {
        bench::writeCheckbook(dir.path.string(), "BENCH", n);
        lib = std::make_unique<bench::Library>(dir);
        st = std::make_unique<checkbook::CheckbookState>();
        st->dataDrive = "A";
        st->chosenName = "BENCH";
        st->checkbookFileName = "A:BENCH";
        st->fileChosen = true;
    }
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!::pwrite(fd, bytes.data(), bytes.size(), 0);
    (void)!::ftruncate(fd, static_cast<off_t>(bytes.size()));
    ::close(fd);
}

bool returnedNormally(const PassEnd& e) { return !e.error && !e.jumped && !e.ended; }

// A book of 32,767 records fills every record number: reading on after the last one asks for
// record 32,768, which is error 6 (Overflow). A pass that reads "until the empty slot" ends so.
bool normalOrOverflowAtTheEnd(const PassEnd& e, int records) {
    return returnedNormally(e) || (records == highestRecord && e.error == conlib::err::Overflow);
}

// ---- Balance ---------------------------------------------------------------------------------

int balanceFloor(const std::string& path) {
    std::int64_t balance = 0;  // cents, as the program sums
    const int read = bench::scanBlocks(path, recordLength, highestRecord, [&](const char* r, int) {
        if (allBytes(r + payeeAt, 45, 0) || allBytes(r + payeeAt, 45, 15)) return false;
        balance +=
            conlib::nearestCent(money(r, depositAt)).count - conlib::nearestCent(money(r, checkAt)).count;
        return true;
    });
    benchmark::DoNotOptimize(balance);
    return read;
}

void BM_computeBalance(benchmark::State& state) {
    Book b(static_cast<int>(state.range(0)));
    const int read = balanceFloor(b.path);
    b.lib->resetCounts();
    bench::measureBesideFloor(
        state, read, [] {}, [&] { return bench::runPass([&] { checkbook::computeBalance(*b.st); }); },
        [&] { balanceFloor(b.path); }, returnedNormally);
    b.lib->countPerRecord(state, read);
    state.SetLabel("records 1.." + std::to_string(read));
}

// ---- Reconciliation: the marking pass of F5 --------------------------------------------------

struct Item {
    std::string number;  // as typed
    float amount;
    std::string typed;  // the amount as typed
};

// A statement of 300 checks spread over the records the marking reads: 280 match a check of
// the book, 20 have an amount a dollar off and match nothing.
std::vector<Item> statementOf(int records) {
    const int scanned = std::min(records, markingLimit);
    std::vector<int> eligible;
    for (int n = 1; n <= scanned; ++n) {
        const bench::Transaction t = bench::transaction(n);
        if (!t.deleted && !t.returned && t.check > 0) eligible.push_back(n);
    }
    std::vector<Item> items;
    const std::size_t step = std::max<std::size_t>(1, eligible.size() / statementItems);
    for (std::size_t k = 0; k < eligible.size() && items.size() < statementItems; k += step) {
        const int n = eligible[k];
        float amount = bench::transaction(n).check;
        if (items.size() % 14 == 13) amount += 1.0f;
        char typed[32];
        std::snprintf(typed, sizeof typed, "%.2f", static_cast<double>(amount));
        items.push_back({std::to_string(n % 100000), amount, typed});
    }
    return items;
}

// The keys of a statement pass: every item (number, amount), "*", and ENTER at the prompt under
// the report of what matched nothing. With zeroAmounts every amount is typed 0 except those
// that match nothing: the same typing and the same report, but nothing to mark.
std::string statementKeys(const std::vector<Item>& items, bool zeroAmounts) {
    std::string keys;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const bool unmatched = k % 14 == 13;
        keys += items[k].number + "{Enter}" + (zeroAmounts && !unmatched ? "0" : items[k].typed) + "{Enter}";
    }
    return keys + "*{Enter}{Enter}";
}

struct FloorItem {
    char number[5];
    float amount;
};

// Reads what the marking reads, matches each record against the statement as it does, and
// writes each matched record with out code "1" to scratch (so the floor writes what the pass
// writes, on a copy, and the book it reads stays as it was).
int markingFloor(const std::string& path, const std::vector<Item>& items, int scratchFd) {
    std::vector<FloorItem> list;
    for (const Item& it : items) {
        FloorItem f{};
        std::memset(f.number, ' ', 5);
        std::memcpy(f.number, it.number.data(), std::min<std::size_t>(5, it.number.size()));
        f.amount = it.amount;
        list.push_back(f);
    }
    int marked = 0;
    const int read = bench::scanBlocks(path, recordLength, markingLimit, [&](const char* r, int n) {
        if (allBytes(r + numberAt, 5, 0)) return false;
        if (r[outCodeAt] == '1' || allBytes(r + numberAt, 5, 15)) return true;
        if (allBytes(r + checkAt, 6, 0) || allBytes(r + checkAt, 6, 15)) return true;
        const float a = money(r, checkAt);
        const float low = a - 0.005f;
        const float high = a + 0.005f;
        for (FloorItem& it : list) {
            if (!(it.amount > low && it.amount < high) || std::memcmp(it.number, r + numberAt, 5) != 0)
                continue;
            char rec[recordLength];
            std::memcpy(rec, r, recordLength);
            rec[outCodeAt] = '1';
            (void)!::pwrite(scratchFd, rec, recordLength, static_cast<off_t>(n - 1) * recordLength);
            ++marked;
            it = FloorItem{};
            break;
        }
        return true;
    });
    benchmark::DoNotOptimize(marked);
    return read;
}

void BM_statementMarking(benchmark::State& state) {
    Book b(static_cast<int>(state.range(0)));
    const std::string pristine = readAll(b.path);
    const std::string scratch = b.dir.file("SCRATCH");
    writeAll(scratch, pristine);
    const int scratchFd = ::open(scratch.c_str(), O_WRONLY | O_CLOEXEC);
    const std::vector<Item> items = statementOf(b.records);
    const std::string keys = statementKeys(items, false);
    const int read = markingFloor(b.path, items, scratchFd);

    // The typing of the statement and the report after the marking, alone: the same pass over
    // an empty book, with amounts that mark nothing.
    std::vector<double> entry;
    {
        writeAll(b.dir.file("EMPTY"), "");
        const std::string saved = b.st->checkbookFileName;
        b.st->checkbookFileName = "A:EMPTY";
        const std::string entryKeys = statementKeys(items, true);
        for (int k = 0; k < 7; ++k) {
            b.lib->setKeys(entryKeys);
            auto t0 = std::chrono::steady_clock::now();
            bench::runPass([&] { checkbook::statementPass(*b.st, checkbook::StatementKind::Checks); });
            entry.push_back(
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
        }
        b.st->checkbookFileName = saved;
    }
    const double entryNs = bench::median(entry);

    b.lib->resetCounts();
    const bench::Timing t = bench::measureBesideFloor(
        state, read,
        [&] {
            writeAll(b.path, pristine);
            b.lib->setKeys(keys);
        },
        [&] {
            return bench::runPass([&] { checkbook::statementPass(*b.st, checkbook::StatementKind::Checks); });
        },
        [&] { markingFloor(b.path, items, scratchFd); },
        [&](const PassEnd& e) { return returnedNormally(e) && b.lib->keysLeft() == 0; });
    ::close(scratchFd);
    // What the last pass marked: the records whose out code it changed.
    const std::string after = readAll(b.path);
    int marked = 0;
    for (std::size_t at = outCodeAt; at < std::min(after.size(), pristine.size()); at += recordLength)
        marked += after[at] != pristine[at];
    state.counters["marked"] = marked;
    b.lib->countPerRecord(state, read);
    state.counters["entry_us"] = entryNs / 1000;
    state.counters["x_floor_marking"] = t.floorNs > 0 ? (t.passNs - entryNs) / t.floorNs : 0;
    state.SetLabel("records 1.." + std::to_string(read) + " (marking reads at most 5,000); " +
                   std::to_string(items.size()) + " statement items typed; the floor matches and writes too");
}

// ---- Outstanding list (F6) -------------------------------------------------------------------

int outstandingFloor(const std::string& path) {
    float balance = 0, checks = 0, deposits = 0;
    int listed = 0;
    const int read = bench::scanBlocks(path, recordLength, highestRecord, [&](const char* r, int) {
        if (allBytes(r + numberAt, 5, 15) && allBytes(r + payeeAt, 45, 15)) return true;
        if (allBytes(r + numberAt, 5, 0) && allBytes(r + payeeAt, 45, 0)) return false;
        const float check = money(r, checkAt);
        const float deposit = money(r, depositAt);
        balance = balance - check + deposit;
        if (check < 1 && deposit < 1) return true;
        if (static_cast<unsigned char>(r[outCodeAt]) >= '1') return true;
        checks += check;
        deposits += deposit;
        ++listed;
        return true;
    });
    benchmark::DoNotOptimize(balance + checks + deposits);
    benchmark::DoNotOptimize(listed);
    return read;
}

void BM_listOutstanding(benchmark::State& state) {
    Book b(static_cast<int>(state.range(0)));
    const int read = outstandingFloor(b.path);
    b.lib->resetCounts();
    bench::measureBesideFloor(
        state, read,
        [&] {
            b.lib->truncatePrinter();
            // F10 at the first screen page: the list on the printer; ENTER at the prompt under
            // the totals; 0 as the statement's balance; ENTER at the prompt after it.
            b.lib->setKeys("{F10}{Enter}0{Enter}{Enter}");
        },
        [&] { return bench::runPass([&] { checkbook::listOutstanding(*b.st); }); },
        [&] { outstandingFloor(b.path); },
        [&](const PassEnd& e) { return normalOrOverflowAtTheEnd(e, b.records); });
    b.lib->countPerRecord(state, read);
    state.counters["printed_bytes"] = b.lib->printedBytes();
    state.SetLabel(b.records == highestRecord
                       ? "ends at record 32,768 with error 6 before the list is printed"
                       : "scan, sort of the first 500 entries, list on the printer after one screen page");
}

// The sort alone, on the entries the outstanding scan collects from a book of 1,500 records
// (500, in record order), beside a stable sort of the same entries.
void BM_sortListEntries(benchmark::State& state) {
    const Book b(1500);  // the library started, as the scan leaves it
    checkbook::TransactionList list;
    for (int n = 1; n <= 1500 && list.entryCount < checkbook::listCapacity; ++n) {
        const bench::Transaction t = bench::transaction(n);
        if (t.deleted || t.returned) continue;
        std::string key = std::to_string(n);
        key.resize(5, ' ');
        checkbook::appendListEntry(list, key, n);
    }
    const std::vector<checkbook::ListEntry> unsorted(list.entries.begin() + 1,
                                                     list.entries.begin() + 1 + list.entryCount);
    const int count = list.entryCount;
    bench::measureBesideFloor(
        state, count, [&] { std::copy(unsorted.begin(), unsorted.end(), list.entries.begin() + 1); },
        [&] { return bench::runPass([&] { checkbook::sortListEntries(list); }); },
        [&] {
            std::vector<checkbook::ListEntry> v = unsorted;
            std::stable_sort(v.begin(), v.end(),
                             [](const checkbook::ListEntry& x, const checkbook::ListEntry& y) {
                                 return checkbook::sortsBelow(x.key, y.key);
                             });
            benchmark::DoNotOptimize(v.data());
        },
        returnedNormally);
    state.SetLabel(std::to_string(count) + " entries; floor: std::stable_sort with the same order");
}

// ---- Reports by account (F9's scan, F8) ------------------------------------------------------

// What scanAccount reads and sums for the account whose key is code ("1".."12").
int accountFloor(const std::string& path, const std::string& code) {
    float all = 0, account = 0;
    int listed = 0;
    const int read = bench::scanBlocks(path, recordLength, highestRecord, [&](const char* r, int) {
        if (allBytes(r + numberAt, 5, 15)) return true;
        if (allBytes(r + numberAt, 5, 0)) return false;
        const float check = money(r, checkAt);
        const float deposit = money(r, depositAt);
        all += check + deposit;
        const std::size_t keyLength = static_cast<unsigned char>(r[ledgerAt + 1]) > ' ' ? 2 : 1;
        if (code.size() != keyLength || std::memcmp(code.data(), r + ledgerAt, keyLength) != 0) return true;
        account += check + deposit;
        if (check < 1 && deposit < 1) return true;
        ++listed;
        return true;
    });
    benchmark::DoNotOptimize(all + account);
    benchmark::DoNotOptimize(listed);
    return read;
}

void BM_scanAccount(benchmark::State& state) {
    Book b(static_cast<int>(state.range(0)));
    const int read = accountFloor(b.path, "1");
    b.lib->resetCounts();
    checkbook::TransactionList list;
    bench::measureBesideFloor(
        state, read, [] {}, [&] { return bench::runPass([&] { checkbook::scanAccount(*b.st, "1", list); }); },
        [&] { accountFloor(b.path, "1"); },
        [&](const PassEnd& e) { return normalOrOverflowAtTheEnd(e, b.records); });
    b.lib->countPerRecord(state, read);
    state.SetLabel(b.records == highestRecord ? "account 1; ends at record 32,768 with error 6"
                                              : "account 1");
}

void BM_allAccountsReport(benchmark::State& state) {
    Book b(static_cast<int>(state.range(0)));
    checkbook::loadTables(*b.st);
    const int accounts = b.st->ledgers.highest;
    auto floor = [&] {
        int read = 0;
        for (int a = 1; a <= accounts; ++a) {
            read += accountFloor(b.path, checkbook::accountCodeText(a));
            // The report stops at the first scan in a full book (see the label).
            if (b.records == highestRecord) break;
        }
        return read;
    };
    const int read = floor();
    b.lib->resetCounts();
    bench::measureBesideFloor(
        state, read,
        [&] {
            b.lib->truncatePrinter();
            // Print All at the first page prompt: every account on the printer.
            b.lib->setKeys("A");
        },
        [&] { return bench::runPass([&] { checkbook::allAccountsReport(*b.st); }); }, [&] { floor(); },
        [&](const PassEnd& e) { return normalOrOverflowAtTheEnd(e, b.records); });
    b.lib->countPerRecord(state, read);
    state.counters["printed_bytes"] = b.lib->printedBytes();
    state.SetLabel(b.records == highestRecord
                       ? "ends at record 32,768 of the first account's scan with error 6"
                       : std::to_string(accounts) +
                             " accounts, one scan each (the floor reads the book as often); "
                             "sorted lists on the printer (Print All)");
}

// F8's scans alone: scanAccount for every account in turn, as the report makes them, without
// the sorting and printing in between.
void BM_allAccountsScans(benchmark::State& state) {
    Book b(static_cast<int>(state.range(0)));
    checkbook::loadTables(*b.st);
    const int accounts = b.st->ledgers.highest;
    const bool full = b.records == highestRecord;
    auto floor = [&] {
        int read = 0;
        for (int a = 1; a <= accounts; ++a) read += accountFloor(b.path, checkbook::accountCodeText(a));
        return read;
    };
    const int read = floor();
    checkbook::TransactionList list;
    bench::measureBesideFloor(
        state, read, [] {},
        [&] {
            PassEnd last;
            for (int a = 1; a <= accounts; ++a) {
                last = bench::runPass(
                    [&] { checkbook::scanAccount(*b.st, checkbook::accountCodeText(a), list); });
                if (!(last.error == 0 || (full && last.error == conlib::err::Overflow))) break;
            }
            return last;
        },
        [&] { floor(); }, [&](const PassEnd& e) { return normalOrOverflowAtTheEnd(e, b.records); });
    state.SetLabel(std::to_string(accounts) + " scans" +
                   (full ? ", each ending with error 6 at record 32,768" : ""));
}

// ---- Listing by record range (F7) ------------------------------------------------------------

struct RangeFloor {
    int read = 0;
    int lines = 0;
};

// The records F7 reads for the range 1..32767; with out, every line it prints formatted and
// written in blocks, pages as on the printer (three empty lines at the top, six after every
// 51 lines).
RangeFloor rangeFloor(const std::string& path, bench::BlockWriter* out) {
    RangeFloor f;
    float sum = 0;
    int onPage = 0;
    if (out) out->append("\r\n\r\n\r\n");
    f.read = bench::scanBlocks(path, recordLength, highestRecord, [&](const char* r, int n) {
        if (allBytes(r + numberAt, 5, 15)) return true;
        if (allBytes(r + numberAt, 5, 0)) return false;
        const float check = money(r, checkAt);
        const float deposit = money(r, depositAt);
        if (check < 1 && deposit < 1) return true;
        sum += check + deposit;
        ++f.lines;
        if (!out) return true;
        char line[160];
        // A record number wider than "###" is printed whole after a "%", as the template does.
        int at = std::snprintf(line, sizeof line, "%s%3d  %.5s   %.33s  %.10s ", n > 999 ? "%" : "", n,
                               r + numberAt, r + payeeAt, r + dateAt);
        at += bench::formatMoney(line + at, check, 9);
        line[at++] = ' ';
        line[at++] = ' ';
        at += bench::formatMoney(line + at, deposit, 9);
        // The printer's 80 columns: a longer line goes on under a line end.
        if (at > 80) {
            out->append(line, 80);
            out->append("\r\n");
            out->append(line + 80, static_cast<std::size_t>(at - 80));
        } else {
            out->append(line, static_cast<std::size_t>(at));
        }
        out->append("\r\n");
        if (++onPage > 50) {
            out->append("\r\n\r\n\r\n\r\n\r\n\r\n");
            onPage = 0;
        }
        return true;
    });
    benchmark::DoNotOptimize(sum);
    return f;
}

void BM_listByRecordRange(benchmark::State& state) {
    Book b(static_cast<int>(state.range(0)));
    const std::string floorPrinter = b.dir.file("FLOOR.PRN");
    const int read = rangeFloor(b.path, nullptr).read;
    // The same records read with the lines formatted and written: what printing itself costs.
    std::vector<double> printFloor;
    b.lib->resetCounts();
    const bench::Timing t = bench::measureBesideFloor(
        state, read,
        [&] {
            b.lib->truncatePrinter();
            {
                bench::BlockWriter out(floorPrinter);
                auto t0 = std::chrono::steady_clock::now();
                rangeFloor(b.path, &out);
                out.flush();
                printFloor.push_back(
                    std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
            }
            // Records 1 to 32767; F10 at the first screen page: all of it on the printer; ENTER
            // at the prompt at the end.
            b.lib->setKeys("1{Enter}32767{Enter}{F10}{Enter}");
        },
        [&] { return bench::runPass([&] { checkbook::listByRecordRange(*b.st); }); },
        [&] { rangeFloor(b.path, nullptr); },
        [&](const PassEnd& e) { return returnedNormally(e) && b.lib->keysLeft() == 0; });
    const double pf = bench::median(printFloor);
    b.lib->countPerRecord(state, read);
    state.counters["print_floor_ns_per_rec"] = pf / read;
    state.counters["x_print_floor"] = pf > 0 ? t.passNs / pf : 0;
    state.counters["printed_bytes"] = b.lib->printedBytes();
    state.SetLabel("records 1..32767 to the printer file after one screen page");
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1500)->Arg(5000)->Arg(32767)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);
}

}  // namespace

BENCHMARK(BM_computeBalance)->Apply(sizes);
BENCHMARK(BM_statementMarking)->Apply(sizes);
BENCHMARK(BM_listOutstanding)->Apply(sizes);
BENCHMARK(BM_sortListEntries)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_scanAccount)->Apply(sizes);
BENCHMARK(BM_allAccountsScans)->Apply(sizes);
BENCHMARK(BM_allAccountsReport)->Apply(sizes);
BENCHMARK(BM_listByRecordRange)->Apply(sizes);

BENCHMARK_MAIN();
