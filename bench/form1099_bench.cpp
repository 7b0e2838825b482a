// The Form 1099 generator's passes over a generated RECIP.DAT of 1,500, 5,000 and 32,767
// recipients, each beside its floor: the same file read in 64 KB blocks with read(2), the same
// fields decoded and summed, stopping where the pass stops.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/datagen.h"
#include "conlib/bsf.h"
#include "form1099/business_file.h"
#include "form1099/form_printing.h"
#include "form1099/recipient_list.h"
#include "form1099/state.h"
#include "form1099/totals.h"

namespace {

using bench::allBytes;
using bench::money;
using bench::PassEnd;

// The recipient record: where the fields lie.
constexpr int recordLength = 149;
constexpr int nameAt = 0, streetAt = 20, cityAt = 40, stateAt = 55, zipAt = 57, rentsAt = 67,
              royaltiesAt = 77, ssnAt = 87, prizesAt = 98, withholdingAt = 108, fishingAt = 118,
              medicalAt = 128, nonemployeeAt = 138, directSalesAt = 148;
constexpr int amountOffsets[7] = {rentsAt,   royaltiesAt, prizesAt,     withholdingAt,
                                  fishingAt, medicalAt,   nonemployeeAt};
constexpr int highestRecord = 32767;

// A generated RECIP.DAT and BUSI.DAT of n recipients in a temporary directory, the library
// started there, and the program's state with drive A chosen.
struct Recipients {
    bench::TempDir dir;
    std::string path;
    int records;
    std::unique_ptr<bench::Library> lib;
    std::unique_ptr<form1099::RunState> st;

    explicit Recipients(int n) : path(dir.file("RECIP.DAT")), records(n) {
        bench::writeRecipients(dir.path.string(), n);
        lib = std::make_unique<bench::Library>(dir);
        st = std::make_unique<form1099::RunState>();
        st->dataDrive = "A";
        st->recipientFileName = "A:RECIP.DAT";
        st->moneyTemplate = "########,.##";
    }
    // A file of 32,767 recipients fills every record number: reading on after the last one
    // asks for record 32,768, which is error 6 (Overflow).
    bool normalOrOverflowAtTheEnd(const PassEnd& e, bool endsByJump) const {
        const bool normal = !e.error && !e.ended && e.jumped == endsByJump;
        return normal || (records == highestRecord && e.error == 6);
    }
};

double nsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// ---- Totals (reports menu F4) ----------------------------------------------------------------

int totalsFloor(const std::string& path) {
    float totals[7] = {};
    const int read = bench::scanBlocks(path, recordLength, highestRecord, [&](const char* r, int) {
        if (allBytes(r + nameAt, 20, 15)) return true;
        if (allBytes(r + nameAt, 20, 0)) return false;
        for (int k = 0; k < 7; ++k) totals[k] += money(r, amountOffsets[k]);
        return true;
    });
    benchmark::DoNotOptimize(totals);
    return read;
}

void BM_computeTotals(benchmark::State& state) {
    Recipients f(static_cast<int>(state.range(0)));
    const int read = totalsFloor(f.path);
    f.lib->resetCounts();
    bench::measureBesideFloor(
        state, read, [] {}, [&] { return bench::runPass([&] { form1099::computeTotals(*f.st); }); },
        [&] { totalsFloor(f.path); }, [&](const PassEnd& e) { return f.normalOrOverflowAtTheEnd(e, false); });
    f.lib->countPerRecord(state, read);
    state.SetLabel(f.records == highestRecord ? "ends at record 32,768 with error 6"
                                              : "seven sums over every recipient");
}

// ---- The recipient list (reports menu F1) ----------------------------------------------------

struct ListFloor {
    int read = 0;
};

// What loadRecipientList reads and keeps (name and social security number of every live
// recipient); with out, the list lines as the printer gets them, a heading at the top and
// after every 50 lines with the page byte before it.
int listFloor(const std::string& path, bench::BlockWriter* out) {
    static const char heading[] = "\r\n\r\n                             LIST RECIPIENT'S ON FILE\r\n\r\n"
                                  "ID NUMBER     RECIPIENT                SOCIAL SECURITY NUMBER  \r\n\r\n";
    struct Entry {
        char name[20];
        char ssn[11];
    };
    std::vector<Entry> list;
    const int read = bench::scanBlocks(path, recordLength, highestRecord, [&](const char* r, int) {
        if (allBytes(r + ssnAt, 11, 15)) return true;
        if (allBytes(r + ssnAt, 11, 0)) return false;
        Entry e;
        std::memcpy(e.name, r + nameAt, 20);
        std::memcpy(e.ssn, r + ssnAt, 11);
        list.push_back(e);
        return true;
    });
    benchmark::DoNotOptimize(list.data());
    if (!out) return read;
    out->append(heading, sizeof heading - 1);
    int onPage = 0;
    int index = 0;
    for (const Entry& e : list) {
        char line[96];
        ++index;
        // A number wider than the template's "###" is printed whole after a "%", as the
        // template does.
        const int n = std::snprintf(line, sizeof line, "     %s%3d      %.20s     %-12.11s \r\n",
                                    index > 999 ? "%" : "", index, e.name, e.ssn);
        out->append(line, static_cast<std::size_t>(n));
        if (++onPage >= 50) {
            out->append("\x8c");
            out->append(heading, sizeof heading - 1);
            onPage = 0;
        }
    }
    out->append("\x8c");
    return read;
}

void BM_listRecipients(benchmark::State& state) {
    Recipients f(static_cast<int>(state.range(0)));
    const std::string floorPrinter = f.dir.file("FLOOR.PRN");
    const int read = listFloor(f.path, nullptr);
    std::vector<double> printFloor;
    f.lib->resetCounts();
    const bench::Timing t = bench::measureBesideFloor(
        state, read,
        [&] {
            f.lib->truncatePrinter();
            {
                bench::BlockWriter out(floorPrinter);
                const auto t0 = std::chrono::steady_clock::now();
                listFloor(f.path, &out);
                out.flush();
                printFloor.push_back(nsSince(t0));
            }
            f.st->recipientListLoaded = false;
            // F10 at the first screen page: the list on the printer; ENTER at the footer after it.
            f.lib->setKeys("{F10}{Enter}");
        },
        [&] { return bench::runPass([&] { form1099::listRecipients(*f.st); }); },
        [&] { listFloor(f.path, nullptr); },
        [&](const PassEnd& e) { return f.normalOrOverflowAtTheEnd(e, false); });
    const double pf = bench::median(printFloor);
    f.lib->countPerRecord(state, read);
    state.counters["print_floor_ns_per_rec"] = pf / read;
    state.counters["x_print_floor"] = pf > 0 ? t.passNs / pf : 0;
    state.counters["printed_bytes"] = f.lib->printedBytes();
    state.SetLabel(f.records == highestRecord
                       ? "ends at record 32,768 with error 6 before the list is shown"
                       : "read into the list, one screen page, the whole list on the printer");
}

// ---- Forms on continuous paper (reports menu F3) ---------------------------------------------

// The 22 printer lines of one form, as printForm lays them out (continuous-form columns).
void formFloorLines(bench::BlockWriter& out, const char* r, const form1099::BusinessData& b) {
    const form1099::FormColumns& c = form1099::continuousFormColumns;
    char line[160];
    int at = 0;
    auto tab = [&](int p) {
        while (at < p) line[at++] = ' ';
    };
    auto text = [&](const char* p, std::size_t n) {
        std::memcpy(line + at, p, n);
        at += static_cast<int>(n);
    };
    auto str = [&](const std::string& s) { text(s.data(), s.size()); };
    auto amount = [&](int p, int offset) {
        tab(p);
        at += bench::formatMoney(line + at, money(r, offset), 12);
    };
    auto end = [&] {
        line[at++] = '\r';
        line[at++] = '\n';
        out.append(line, static_cast<std::size_t>(at));
        at = 0;
    };
    for (int k = 0; k < 5; ++k) end();
    tab(c.left), str(b.businessName), amount(c.amount1, rentsAt), end();
    tab(c.left), str(b.businessStreet), end();
    tab(c.left), str(b.businessCity), text(", ", 2), str(b.businessState), text(" ", 1), str(b.businessZip),
        end();
    amount(c.amount1, royaltiesAt), end();
    end();
    tab(c.left), str(b.employerId), tab(form1099::recipientIdColumn), text(r + ssnAt, 11);
    amount(c.amount1, prizesAt), amount(c.amount2, withholdingAt), end();
    end();
    tab(c.left), text(r + nameAt, 20), amount(c.amount1, fishingAt), amount(c.amount2, medicalAt), end();
    end(), end();
    tab(c.left), text(r + streetAt, 20), amount(c.amount1, nonemployeeAt), end();
    end();
    tab(c.left), text(r + cityAt, 15), text(r + stateAt, 2), text(" ", 1), text(r + zipAt, 10);
    if (r[directSalesAt] == 'Y') tab(c.directSales), text("X", 1);
    end();
    end();
    tab(c.left), str(b.accountNumber), end();
    end(), end();
}

// What the form run reads (the next record until one is not deleted); with out, every form.
int formsFloor(const std::string& path, const form1099::BusinessData& b, bench::BlockWriter* out) {
    float sum = 0;
    const int read = bench::scanBlocks(path, recordLength, highestRecord, [&](const char* r, int) {
        if (allBytes(r + nameAt, 20, 15)) return true;
        if (allBytes(r + nameAt, 20, 0)) return false;
        if (out) {
            formFloorLines(*out, r, b);
        } else {
            for (int k = 0; k < 7; ++k) sum += money(r, amountOffsets[k]);
        }
        return true;
    });
    benchmark::DoNotOptimize(sum);
    return read;
}

void BM_printContinuousForms(benchmark::State& state) {
    Recipients f(static_cast<int>(state.range(0)));
    const std::string floorPrinter = f.dir.file("FLOOR.PRN");
    form1099::readBusinessData(*f.st, form1099::ContinuousFormsRun);
    const form1099::BusinessData business = f.st->business;
    const int read = formsFloor(f.path, business, nullptr);
    std::vector<double> printFloor;
    f.lib->resetCounts();
    const bench::Timing t = bench::measureBesideFloor(
        state, read,
        [&] {
            f.lib->truncatePrinter();
            {
                bench::BlockWriter out(floorPrinter);
                const auto t0 = std::chrono::steady_clock::now();
                formsFloor(f.path, business, &out);
                out.flush();
                printFloor.push_back(nsSince(t0));
            }
            // ENTER at the alignment screen, ENTER after "Last Employee".
            f.lib->setKeys("{Enter}{Enter}");
        },
        [&] { return bench::runPass([&] { form1099::printContinuousForms(*f.st); }); },
        [&] { formsFloor(f.path, business, nullptr); },
        [&](const PassEnd& e) { return f.normalOrOverflowAtTheEnd(e, true); });
    const double pf = bench::median(printFloor);
    f.lib->countPerRecord(state, read);
    state.counters["print_floor_ns_per_rec"] = pf / read;
    state.counters["x_print_floor"] = pf > 0 ? t.passNs / pf : 0;
    state.counters["printed_bytes"] = f.lib->printedBytes();
    state.SetLabel(f.records == highestRecord ? "every form, then error 6 at record 32,768"
                                              : "one 22-line form per recipient to the printer file");
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1500)->Arg(5000)->Arg(32767)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);
}

}  // namespace

BENCHMARK(BM_computeTotals)->Apply(sizes);
BENCHMARK(BM_listRecipients)->Apply(sizes);
BENCHMARK(BM_printContinuousForms)->Apply(sizes);

BENCHMARK_MAIN();
