// The library's per-value operations: output templates, the printed form of numbers, the
// 4-byte singles on disk and the parsing of a typed answer. Each runs a batch of values beside
// a plain reference doing the same job (snprintf, std::to_chars, std::from_chars, a bit copy)
// in the same iteration; x_ref is the ratio of the two.
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "conlib/bsf.h"
#include "conlib/console.h"
#include "conlib/items.h"
#include "conlib/template.h"

namespace {

constexpr int batch = 256;

// Amounts as the programs hold them: cents, whole numbers, large and negative ones.
std::vector<float> amounts() {
    std::vector<float> v;
    for (int i = 0; i < batch; ++i) {
        const int cents = 1000 + (i * 7919) % 5000000;
        float a = static_cast<float>(cents) / 100.0f;
        if (i % 7 == 3) a = -a;
        if (i % 11 == 5) a = static_cast<float>(i);
        v.push_back(a);
    }
    return v;
}

// One iteration: the reference over the batch, then the operation (its time is the
// iteration's time).
template <class Op, class Ref>
void perValue(benchmark::State& state, Op&& op, Ref&& ref) {
    using Clock = std::chrono::steady_clock;
    auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
    bench::TempDir dir;
    bench::Library lib(dir);
    std::vector<double> opTimes, refTimes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) ref(i);
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) op(i);
        const auto t2 = Clock::now();
        refTimes.push_back(ns(t1 - t0));
        opTimes.push_back(ns(t2 - t1));
        state.SetIterationTime(ns(t2 - t1) / 1e9);
    }
    const double o = bench::median(opTimes), r = bench::median(refTimes);
    state.counters["ns_per_value"] = o / batch;
    state.counters["ref_ns_per_value"] = r / batch;
    state.counters["x_ref"] = r > 0 ? o / r : 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * batch);
}

// ---- Templates -------------------------------------------------------------------------------

struct TemplateCase {
    const char* name;
    const char* tpl;
    std::function<conlib::Values(int)> values;
    std::function<std::string(int)> ref;  // the same text made plainly
};

const std::vector<float>& amountTable() {
    static const std::vector<float> v = amounts();
    return v;
}

std::string refMoney(float v, int width) {
    char buf[48];
    const int n = bench::formatMoney(buf, v, width);
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string refFixed(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::vector<TemplateCase> templateCases() {
    const auto& a = amountTable();
    auto at = [&a](int i) { return a[static_cast<std::size_t>(i)]; };
    return {
        {"money_dollar", "$########,.##", [at](int i) { return conlib::Values{at(i)}; },
         [at](int i) { return "$" + refMoney(at(i), 12); }},
        {"money_forms", "########,.##", [at](int i) { return conlib::Values{at(i)}; },
         [at](int i) { return refMoney(at(i), 12); }},
        {"decimal", "##.##", [at](int i) { return conlib::Values{at(i) / 1000.0f}; },
         [at](int i) {
             char buf[32];
             std::snprintf(buf, sizeof buf, "%5.2f", static_cast<double>(at(i) / 1000.0f));
             return std::string(buf);
         }},
        {"text_field", "\\   \\",
         [](int i) { return conlib::Values{std::string(i % 2 ? "CITY WATER" : "ABC")}; },
         [](int i) { return refFixed(i % 2 ? "CITY WATER" : "ABC", 5); }},
        {"transaction_line",
         "###  \\   \\   \\                               \\  \\        \\ ##,###.##  ##,###.##",
         [at](int i) {
             return conlib::Values{static_cast<float>(i + 1),
                                   std::string("101  "),
                                   std::string("GROCERY MART                                 "),
                                   std::string("03-15-1991"),
                                   at(i),
                                   0.0f};
         },
         [at](int i) {
             char buf[128];
             int n = std::snprintf(buf, sizeof buf, "%3d  %.5s   %.33s  %.10s ", i + 1, "101  ",
                                   "GROCERY MART                                 ", "03-15-1991");
             n += bench::formatMoney(buf + n, at(i), 9);
             buf[n++] = ' ';
             buf[n++] = ' ';
             n += bench::formatMoney(buf + n, 0.0f, 9);
             return std::string(buf, static_cast<std::size_t>(n));
         }},
    };
}

void registerTemplates() {
    for (const TemplateCase& c : templateCases()) {
        benchmark::RegisterBenchmark(("BM_formatTemplate/" + std::string(c.name)).c_str(),
                                     [c](benchmark::State& state) {
                                         std::vector<conlib::Values> values;
                                         for (int i = 0; i < batch; ++i) values.push_back(c.values(i));
                                         perValue(
                                             state,
                                             [&](int i) {
                                                 benchmark::DoNotOptimize(conlib::formatTemplate(
                                                     c.tpl, values[static_cast<std::size_t>(i)]));
                                             },
                                             [&](int i) { benchmark::DoNotOptimize(c.ref(i)); });
                                     })
            ->UseManualTime()
            ->MinTime(0.1);
    }
}

// ---- Numbers as printed ----------------------------------------------------------------------

void BM_numberText(benchmark::State& state) {
    const auto& a = amountTable();
    perValue(
        state, [&](int i) { benchmark::DoNotOptimize(conlib::numberText(a[static_cast<std::size_t>(i)])); },
        [&](int i) {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, a[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(std::string(buf, r.ptr));
        });
}

// ---- Singles on disk -------------------------------------------------------------------------

std::vector<std::string> encodedTable() {
    std::vector<std::string> v;
    for (float f : amountTable()) {
        char b[4];
        conlib::encodeSingleRaw(f, b);
        v.emplace_back(b, 4);
    }
    return v;
}

float ieeeCopy(const char* p) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, p, 4);
    return std::bit_cast<float>(bits);
}

void BM_encodeSingle(benchmark::State& state) {
    const auto& a = amountTable();
    perValue(
        state, [&](int i) { benchmark::DoNotOptimize(conlib::encodeSingle(a[static_cast<std::size_t>(i)])); },
        [&](int i) {
            std::string out(4, '\0');
            conlib::encodeSingleRaw(a[static_cast<std::size_t>(i)], out.data());
            benchmark::DoNotOptimize(out);
        });
}

void BM_decodeSingle(benchmark::State& state) {
    const auto e = encodedTable();
    perValue(
        state, [&](int i) { benchmark::DoNotOptimize(conlib::decodeSingle(e[static_cast<std::size_t>(i)])); },
        [&](int i) {
            benchmark::DoNotOptimize(conlib::decodeSingleRaw(e[static_cast<std::size_t>(i)].data()));
        });
}

void BM_encodeSingleRaw(benchmark::State& state) {
    const auto& a = amountTable();
    perValue(
        state,
        [&](int i) {
            char b[4];
            benchmark::DoNotOptimize(conlib::encodeSingleRaw(a[static_cast<std::size_t>(i)], b));
            benchmark::DoNotOptimize(b);
        },
        [&](int i) {
            char b[4];
            const auto bits = std::bit_cast<std::uint32_t>(a[static_cast<std::size_t>(i)]);
            std::memcpy(b, &bits, 4);
            benchmark::DoNotOptimize(b);
        });
}

void BM_decodeSingleRaw(benchmark::State& state) {
    const auto e = encodedTable();
    perValue(
        state,
        [&](int i) {
            benchmark::DoNotOptimize(conlib::decodeSingleRaw(e[static_cast<std::size_t>(i)].data()));
        },
        [&](int i) { benchmark::DoNotOptimize(ieeeCopy(e[static_cast<std::size_t>(i)].data())); });
}

// ---- A poll for a key with none typed --------------------------------------------------------

// What a terminal's "is a key waiting?" costs at the least: one poll(2) with no wait on an
// input that has nothing (here an empty pipe). The passes that check for Esc between records
// make one such check per record on a terminal; the benchmark back end makes none.
void BM_pollSyscall(benchmark::State& state) {
    int fds[2];
    if (::pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    perValue(
        state,
        [&](int) {
            pollfd p{fds[0], POLLIN, 0};
            benchmark::DoNotOptimize(::poll(&p, 1, 0));
        },
        [](int) {});
    ::close(fds[0]);
    ::close(fds[1]);
}

// ---- Typed answers ---------------------------------------------------------------------------

// A plain reader of the same answers: split at commas outside quotes, numbers by from_chars.
bool refAssign(std::string_view line, const conlib::Targets& targets) {
    std::size_t k = 0;
    std::size_t at = 0;
    while (k < targets.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        std::size_t end;
        std::string_view item;
        if (at < line.size() && line[at] == '"') {
            end = line.find('"', at + 1);
            if (end == std::string_view::npos) end = line.size();
            item = line.substr(at + 1, end - at - 1);
            end = line.find(',', end);
        } else {
            end = line.find(',', at);
            item = line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        }
        if (auto* s = std::get_if<std::string*>(&targets[k])) {
            (*s)->assign(item);
        } else {
            float f = 0;
            if (std::from_chars(item.data(), item.data() + item.size(), f).ec != std::errc{}) return false;
            *std::get<float*>(targets[k]) = f;
        }
        ++k;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return k == targets.size();
}

struct AnswerCase {
    const char* name;
    const char* line;
    int texts;    // text targets first,
    int numbers;  // then number targets
};

const AnswerCase answerCases[] = {
    {"amount", "1234.56", 0, 1},
    {"signed_exponent", "-1.5E3", 0, 1},
    {"text", "CITY WATER", 1, 0},
    {"items_3", "ACME CO,12 MAIN ST,62701", 2, 1},
    {"quoted_comma", "\"SMITH, JOHN\",7", 1, 1},
};

void registerAnswers() {
    for (const AnswerCase& c : answerCases) {
        benchmark::RegisterBenchmark(
            ("BM_assignAnswer/" + std::string(c.name)).c_str(),
            [c](benchmark::State& state) {
                std::string texts[4];
                float numbers[4] = {};
                conlib::Targets targets;
                for (int t = 0; t < c.texts; ++t) targets.push_back(&texts[t]);
                for (int t = 0; t < c.numbers; ++t) targets.push_back(&numbers[t]);
                const std::string line = c.line;
                perValue(
                    state,
                    [&](int) { benchmark::DoNotOptimize(conlib::detail::assignAnswer(line, targets)); },
                    [&](int) { benchmark::DoNotOptimize(refAssign(line, targets)); });
            })
            ->UseManualTime()
            ->MinTime(0.1);
    }
}

}  // namespace

BENCHMARK(BM_numberText)->UseManualTime()->MinTime(0.1);
BENCHMARK(BM_encodeSingle)->UseManualTime()->MinTime(0.1);
BENCHMARK(BM_decodeSingle)->UseManualTime()->MinTime(0.1);
BENCHMARK(BM_encodeSingleRaw)->UseManualTime()->MinTime(0.1);
BENCHMARK(BM_decodeSingleRaw)->UseManualTime()->MinTime(0.1);
BENCHMARK(BM_pollSyscall)->UseManualTime()->MinTime(0.1);

int main(int argc, char** argv) {
    registerTemplates();
    registerAnswers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
