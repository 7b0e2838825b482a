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
    std::fprintf(stderr,
                 "usage: bench_form1099_batch [--printer PATH] [--show] DIR PASS...\n"
                 "passes: totals list forms (forms last)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string printer = "/dev/null";
    bool show = false;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        if (args[i] == "--printer" && i + 1 < args.size())
            printer = args[++i];
        else if (args[i] == "--show")
            show = true;
        else
            return usage();
    }
    if (args.size() < i + 2) return usage();
    const std::string dir = args[i];
    // Past the title, drive A (the directory given), into the reports menu.
    std::string keys = "{Enter}A{F2}";
    bool forms = false;
    for (std::size_t k = i + 1; k < args.size(); ++k) {
        const Pass* found = nullptr;
        for (const Pass& p : passes)
            if (args[k] == p.name) found = &p;
        if (!found || forms) return usage();
        forms = std::string(found->name) == "forms";
        keys += found->keys;
    }
    const bench::BatchRun run = bench::runBatch(keys, bench::batchSettings(dir, printer),
                                              form1099::run, "ERROR..........");
    if (show) std::fprintf(stderr, "%s\n", conlib::screenText(run.screen).c_str());
    // Every pass ends at a key wait (the reports menu, or the forms' last prompt).
    if (run.reason != conlib::EndReason::ScriptEnd || run.keysLeft != 0) {
        std::fprintf(stderr, "run ended early (%zu keys left): %s\n%s\n", run.keysLeft,
                     run.message.c_str(), conlib::screenText(run.screen).c_str());
        return 1;
    }
    std::printf("%s\n", bench::rowTextFrom(run.screen, 1, 1).c_str());
    return 0;
}
