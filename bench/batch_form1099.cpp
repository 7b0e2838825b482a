// The Form 1099 generator's own passes over a recipient file, run without a terminal, for
// timing the whole process: bench_form1099_batch [--printer PATH] [--show] DIR PASS...
// Each pass is typed at the reports menu as a user would: totals (F4, then F10 for the
// printer), list (F1, then F10: the whole list on the printer), forms (F3: Form 1099-MISC on
// continuous forms for every recipient; it ends the run at its last prompt, so it comes last).
#include <cstdio>
#include <string>
#include <vector>

#include "bench/batch_backend.h"
#include "conlib/scripted.h"
#include "form1099/main_menu.h"

namespace {

struct Pass {
    const char* name;
    const char* keys;
};

constexpr Pass passes[] = {
    {"totals", "{F4}{F10}{Enter}"},
    {"list", "{F1}{F10}{Enter}"},
    {"forms", "{F3}{Enter}"},
};

int usage() {
    std::fprintf(stderr, "usage: bench_form1099_batch [--printer PATH] [--show] DIR PASS...\n"
                         "passes: totals list forms (forms last)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BatchOptions options;
    if (!bench::parseBatchOptions(argc, argv, options) || options.operands.size() < 2) return usage();
    const std::string& dir = options.operands[0];
    // Past the title, drive A (the directory given), into the reports menu.
    std::string keys = "{Enter}A{F2}";
    bool forms = false;
    for (std::size_t k = 1; k < options.operands.size(); ++k) {
        const Pass* found = nullptr;
        for (const Pass& p : passes)
            if (options.operands[k] == p.name) found = &p;
        if (!found || forms) return usage();
        forms = std::string(found->name) == "forms";
        keys += found->keys;
    }
    // Every pass ends at a key wait (the reports menu, or the forms' last prompt).
    bench::BatchRun run;
    if (!bench::runPasses(keys, options, dir, form1099::run, "ERROR..........", run)) return 1;
    std::printf("%s\n", bench::rowTextFrom(run.screen, 1, 1).c_str());
    return 0;
}
