// The checkbook manager's own passes over a checkbook file, run without a terminal, for timing
// the whole process: bench_checkbook_batch [--printer PATH] [--show] DIR NAME PASS...
// Each pass is typed at the main menu as a user would: balance (F4, which sums every record to
// the first empty one), list (F7 from record 1 to the end, to the printer), outstanding (F6 to the printer:
// the balance of every record and the outstanding list), accounts (F8, Print All: every ledger
// account's scan, to the printer), add (F1, 50 checks typed and confirmed one after another,
// each put on the disk before the next is asked for). With no pass, only the start-up up to the
// main menu. Prints the balance the main menu shows after the passes.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/batch_backend.h"
#include "checkbook/screens/main_menu.h"
#include "conlib/scripted.h"

namespace {

struct Pass {
    std::string name;
    std::string keys;  // typed at the main menu; the pass ends back at it
};

constexpr int addedChecks = 50;

std::string addKeys() {
    std::string keys = "{F1}1"
                       "1-5-91{Enter}";
    for (int k = 1; k <= addedChecks; ++k) {
        const std::string n = std::to_string(k);
        keys += "PAYEE " + n + "{Enter}{Enter}ITEM " + n + "{Enter}{Enter}" + n + ".25{Enter}{Enter}Y";
    }
    // No payee, then no date: back to the update menu, and from it to the main menu.
    return keys + "{Enter}{Enter}4";
}

const std::vector<Pass>& passes() {
    static const std::vector<Pass> all{
        {"balance", "{F4}"},
        {"list", "{F7}1{Enter}32767{Enter}{F10}{Enter}"},
        {"outstanding", "{F6}{F10}{Enter}0{Enter}{Enter}"},
        {"accounts", "{F8}A"},
        {"add", addKeys()},
    };
    return all;
}

int usage() {
    std::fprintf(stderr, "usage: bench_checkbook_batch [--printer PATH] [--show] DIR NAME PASS...\n"
                         "passes: balance list outstanding accounts add\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BatchOptions options;
    if (!bench::parseBatchOptions(argc, argv, options) || options.operands.size() < 2) return usage();
    const std::string& dir = options.operands[0];
    // The name is typed at the prompt of the first screen; the data drive is the start one.
    std::string keys = options.operands[1] + "{Enter}";
    for (std::size_t k = 2; k < options.operands.size(); ++k) {
        const Pass* found = nullptr;
        for (const Pass& p : passes())
            if (options.operands[k] == p.name) found = &p;
        if (!found) return usage();
        keys += found->keys;
    }
    // The passes end at the main menu's key wait with every key used.
    bench::BatchRun run;
    if (!bench::runPasses(keys, options, dir, checkbook::run, "Error code", run)) return 1;
    std::printf("%s\n", bench::rowTextFrom(run.screen, 18, 50).c_str());
    return 0;
}
