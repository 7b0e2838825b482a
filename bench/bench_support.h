// What the in-process benchmarks share: a temporary directory for the generated files, the
// library started on a back end that types only when a program waits for a key, the raw
// block read every pass is measured against, and the timing of a pass beside that floor.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "conlib/bsf.h"
#include "conlib/runtime.h"

namespace bench {

// A temporary directory removed with everything in it at the end (kept, and named on standard
// error, when BENCH_KEEP=1).
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// The library started on a back end for measuring: every drive and the start directory are
// dir, the printer is dir/LPT1.PRN, the clock 03-15-1991. Keys go only to reads that wait: a
// user who answers the prompts and does not touch the keyboard while a pass runs, so the
// polls a pass makes between records see no key (and use none up). A waiting read with no key
// left ends the program (conlib::ProgramEnd, ScriptEnd). One at a time. With
// BENCH_TERMINAL_POLLS=n in the environment each poll also makes n poll(2) calls, the cost of
// a poll on the terminal back end (n = 2 there).
class Library {
public:
    explicit Library(const TempDir& dir);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Replaces the keys still queued by these (a key script, see conlib::parseKeyScript).
    void setKeys(std::string_view script);
    std::size_t keysLeft() const;

    // What the pass asked of the back end since the last resetCounts.
    struct Counts {
        long long polls = 0;     // reads that do not wait (a pass checking for Esc)
        long long waits = 0;     // reads that wait for a key
        long long presents = 0;  // screen hand-overs (on a terminal: a compare, maybe a redraw)
    };
    Counts counts() const;
    void resetCounts();

    const conlib::Settings& settings() const { return settings_; }
    // The printer file (truncate it between passes so the disk does not fill).
    std::string printerFile() const { return settings_.printer; }
    void truncatePrinter() const;
    // Bytes in the printer file now.
    double printedBytes() const;
    // The polls and screen hand-overs per record of every iteration so far, as counters.
    void countPerRecord(benchmark::State& state, int records) const;

private:
    conlib::Settings settings_;
};

// How a pass run by runPass ended.
struct PassEnd {
    int error = 0;        // the error number that ended it (through the handler), else 0
    bool jumped = false;  // it left by a jump to a program place (ESC, "back to the menu")
    bool ended = false;   // the program ended (keys ran out, or an error with no handler)
    std::string message;  // the program's last words when it ended
};

// Runs a program's pass with a handler that ends it at the first error (as the program's own
// handler would leave it for an error screen), and catches the jumps a pass ends with.
PassEnd runPass(const std::function<void()>& pass);

// ---- The floor: a raw block read of the same file ------------------------------------------

inline constexpr std::size_t blockSize = 64 * 1024;

// Reads the file from its start in 64 KB blocks with read(2) and hands visit(record, n) each
// record of recordLength bytes (n from 1), while visit returns true and n <= maxRecords. As
// in a pass, the bytes past the end read as zeros: the first slot after the file is handed
// too. Returns the number of records handed.
template <class Visit>
int scanBlocks(const std::string& path, int recordLength, int maxRecords, Visit&& visit);

// A file written in 64 KB blocks with write(2) (the floor of a printed report).
class BlockWriter {
public:
    explicit BlockWriter(const std::string& path);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    void append(std::string_view bytes);
    void append(const char* bytes, std::size_t n) { append(std::string_view(bytes, n)); }
    void flush();
    std::size_t written() const { return total_; }

private:
    int fd_ = -1;
    std::vector<char> buf_;
    std::size_t used_ = 0;
    std::size_t total_ = 0;
};

// Whether all n bytes of p are value.
// The single stored at offset at of a record.
inline float money(const char* rec, int at) { return conlib::decodeSingleRaw(rec + at); }

inline bool allBytes(const char* p, int n, unsigned char value) {
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) != value) return false;
    return true;
}

// An amount as the reports show it: value rounded to cents, digits grouped by three with
// commas, right-aligned in width characters (the floor's stand-in for "##,###.##").
// Returns the number of characters written (width, or more when it does not fit).
int formatMoney(char* out, float value, int width);

// ---- A pass measured beside its floor --------------------------------------------------------

struct Timing {
    double passNs = 0;   // median time of one pass
    double floorNs = 0;  // median time of one floor run
};

// One iteration: reset (not timed), the floor (timed on its own), the pass (its time is the
// iteration's time: register the benchmark with UseManualTime). Medians of both are set as
// counters: ns_per_rec and floor_ns_per_rec over `records` (what the pass reads), x_floor =
// pass / floor, allocs_per_rec (operator new calls of the pass); items_processed counts records. A pass that does not return normally stops
// the benchmark with an error unless acceptEnd says the way it ended is its normal end.
Timing measureBesideFloor(benchmark::State& state, int records, const std::function<void()>& reset,
                          const std::function<PassEnd()>& pass, const std::function<void()>& floor,
                          const std::function<bool(const PassEnd&)>& acceptEnd);

// The number of allocations made with operator new in this process so far (the benchmarks
// replace the global operator new to count them).
long long allocationCount();

// The median of the values (0 for none).
double median(std::vector<double> values);

// ---- scanBlocks ----------------------------------------------------------------------------

namespace detail {
// An open file read from its start; closes on destruction.
struct RawFile {
    int fd = -1;
    explicit RawFile(const std::string& path);
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    // read(2) into p up to n bytes, again on EINTR; 0 at the end (or on an error).
    std::size_t read(char* p, std::size_t n);
};
}  // namespace detail

template <class Visit>
int scanBlocks(const std::string& path, int recordLength, int maxRecords, Visit&& visit) {
    const auto len = static_cast<std::size_t>(recordLength);
    detail::RawFile file(path);
    // A record can straddle two blocks: the tail of one is moved to the front before the next.
    thread_local std::vector<char> buf;
    if (buf.size() < blockSize + len) buf.resize(blockSize + len);
    std::size_t have = 0;
    bool atEnd = false;
    int n = 0;
    while (n < maxRecords) {
        if (have < len && !atEnd) {
            const std::size_t got = file.read(buf.data() + have, blockSize);
            if (got == 0) atEnd = true;
            have += got;
            if (have < len && !atEnd) continue;
        }
        if (have < len) {
            // Past the end: the rest of a partial record and every record after it are zeros.
            std::fill(buf.begin() + static_cast<std::ptrdiff_t>(have),
                      buf.begin() + static_cast<std::ptrdiff_t>(len), '\0');
            ++n;
            if (!visit(static_cast<const char*>(buf.data()), n)) return n;
            have = 0;
            continue;
        }
        std::size_t at = 0;
        bool go = true;
        while (go && have - at >= len && n < maxRecords) {
            ++n;
            go = visit(static_cast<const char*>(buf.data() + at), n);
            at += len;
        }
        if (!go) return n;
        std::copy(buf.begin() + static_cast<std::ptrdiff_t>(at),
                  buf.begin() + static_cast<std::ptrdiff_t>(have), buf.begin());
        have -= at;
    }
    return n;
}

}  // namespace bench
