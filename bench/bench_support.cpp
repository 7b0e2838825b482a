#include "bench/bench_support.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "conlib/error_trap.h"
#include "conlib/keys.h"

// Every allocation through operator new is counted, so that a benchmark can say how many a
// pass makes per record.
namespace {
long long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return ::operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace bench {

long long allocationCount() { return allocations; }

// ---- TempDir ---------------------------------------------------------------------------------

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("suite-bench-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // BENCH_KEEP=1 leaves the files (data, printer output) for a look afterwards.
    if (const char* keep = std::getenv("BENCH_KEEP"); keep && std::string(keep) == "1") {
        std::fprintf(stderr, "kept %s\n", path.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// ---- Library ---------------------------------------------------------------------------------

namespace {

struct KeyQueue {
    std::vector<std::string> keys;
    std::size_t next = 0;
    Library::Counts counts;
};
KeyQueue queue;
bool running = false;

// BENCH_TERMINAL_POLLS=n: every read that does not wait makes n poll(2) calls with no wait on
// an empty pipe, as the terminal back end does (two: the curses read and its check for an
// input that has ended), so that the figures show what a pass costs on a terminal.
struct PollCost {
    int calls = 0;
    int fds[2] = {-1, -1};
    PollCost() {
        if (const char* v = std::getenv("BENCH_TERMINAL_POLLS")) calls = std::atoi(v);
        if (calls > 0 && ::pipe(fds) != 0) calls = 0;
    }
    void spend() const {
        for (int k = 0; k < calls; ++k) {
            pollfd p{fds[0], POLLIN, 0};
            (void)::poll(&p, 1, 0);
        }
    }
};
const PollCost& pollCost() {
    static const PollCost cost;
    return cost;
}

}  // namespace

Library::Library(const TempDir& dir) {
    if (running) throw std::logic_error("one benchmark library at a time");
    for (auto& d : settings_.driveDirs) d = dir.path.string();
    settings_.startDir = dir.path.string();
    settings_.printer = dir.file("LPT1.PRN");
    settings_.date = "03-15-1991";
    queue = KeyQueue{};
    conlib::Backend b;
    b.present = [](const conlib::Screen&) { ++queue.counts.presents; };
    b.readKey = [](int waitMs) -> std::string {
        if (waitMs == 0) {
            ++queue.counts.polls;
            pollCost().spend();
            return "";
        }
        ++queue.counts.waits;
        if (queue.next < queue.keys.size()) return queue.keys[queue.next++];
        throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
    };
    b.beep = [] {};
    conlib::startRuntime(b, settings_);
    running = true;
}

Library::~Library() {
    conlib::setErrorHandler(nullptr);
    conlib::stopRuntime();
    running = false;
}

void Library::setKeys(std::string_view script) {
    queue.keys = conlib::parseKeyScript(script);
    queue.next = 0;
}

std::size_t Library::keysLeft() const { return queue.keys.size() - queue.next; }

Library::Counts Library::counts() const { return queue.counts; }

void Library::resetCounts() { queue.counts = Counts{}; }

void Library::truncatePrinter() const {
    if (::truncate(settings_.printer.c_str(), 0) != 0 && errno != ENOENT)
        throw std::runtime_error("cannot truncate " + settings_.printer);
}

double Library::printedBytes() const {
    struct stat s {};
    return ::stat(settings_.printer.c_str(), &s) == 0 ? static_cast<double>(s.st_size) : 0;
}

void Library::countPerRecord(benchmark::State& state, int records) const {
    const Counts c = counts();
    const double its = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["polls_per_rec"] = static_cast<double>(c.polls) / its / records;
    state.counters["presents_per_rec"] = static_cast<double>(c.presents) / its / records;
}

PassEnd runPass(const std::function<void()>& pass) {
    PassEnd end;
    conlib::setErrorHandler([&end] {
        end.error = conlib::errorNumber();
        conlib::resumeAt(0);
    });
    try {
        pass();
    } catch (const conlib::ResumeAt&) {
        end.jumped = end.error == 0;
    } catch (const conlib::ProgramEnd& e) {
        end.ended = true;
        end.message = e.message;
    }
    conlib::setErrorHandler(nullptr);
    return end;
}

// ---- Raw files -------------------------------------------------------------------------------

namespace detail {

RawFile::RawFile(const std::string& path) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
}

RawFile::~RawFile() {
    if (fd >= 0) ::close(fd);
}

std::size_t RawFile::read(char* p, std::size_t n) {
    for (;;) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        return r > 0 ? static_cast<std::size_t>(r) : 0;
    }
}

}  // namespace detail

BlockWriter::BlockWriter(const std::string& path) : buf_(blockSize) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("cannot write " + path);
}

BlockWriter::~BlockWriter() {
    flush();
    ::close(fd_);
}

void BlockWriter::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), buf_.size() - used_);
        std::memcpy(buf_.data() + used_, bytes.data(), n);
        used_ += n;
        total_ += n;
        bytes.remove_prefix(n);
        if (used_ == buf_.size()) flush();
    }
}

void BlockWriter::flush() {
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t w = ::write(fd_, buf_.data() + done, used_ - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) throw std::runtime_error("floor write failed");
        done += static_cast<std::size_t>(w);
    }
    used_ = 0;
}

int formatMoney(char* out, float value, int width) {
    const long long cents = std::llround(static_cast<double>(value) * 100.0);
    const bool negative = cents < 0;
    unsigned long long v = static_cast<unsigned long long>(negative ? -cents : cents);
    char rev[40];
    int n = 0;
    rev[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
    rev[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
    rev[n++] = '.';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) rev[n++] = ',';
        rev[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
        ++digits;
    } while (v > 0);
    if (negative) rev[n++] = '-';
    int at = 0;
    for (int pad = width - n; pad > 0; --pad) out[at++] = ' ';
    while (n > 0) out[at++] = rev[--n];
    return at;
}

// ---- Timing ----------------------------------------------------------------------------------

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

Timing measureBesideFloor(benchmark::State& state, int records, const std::function<void()>& reset,
                          const std::function<PassEnd()>& pass, const std::function<void()>& floor,
                          const std::function<bool(const PassEnd&)>& acceptEnd) {
    using Clock = std::chrono::steady_clock;
    auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
    std::vector<double> passTimes, floorTimes;
    long long passAllocations = 0;
    for (auto _ : state) {
        reset();
        auto t0 = Clock::now();
        floor();
        auto t1 = Clock::now();
        const long long before = allocationCount();
        const PassEnd end = pass();
        auto t2 = Clock::now();
        passAllocations += allocationCount() - before;
        if (!acceptEnd(end)) {
            std::string why = end.error    ? "error " + std::to_string(end.error)
                              : end.ended  ? "program ended " + end.message
                              : end.jumped ? "left by a jump"
                                           : "returned";
            state.SkipWithError(("the pass ended unexpectedly: " + why).c_str());
            break;
        }
        floorTimes.push_back(ns(t1 - t0));
        passTimes.push_back(ns(t2 - t1));
        state.SetIterationTime(ns(t2 - t1) / 1e9);
    }
    Timing t{median(passTimes), median(floorTimes)};
    const double r = records > 0 ? static_cast<double>(records) : 1.0;
    state.counters["ns_per_rec"] = t.passNs / r;
    state.counters["floor_ns_per_rec"] = t.floorNs / r;
    state.counters["x_floor"] = t.floorNs > 0 ? t.passNs / t.floorNs : 0;
    const double its = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_rec"] = static_cast<double>(passAllocations) / its / r;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * records);
    return t;
}

}  // namespace bench
