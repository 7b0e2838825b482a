#include "bench/batch_backend.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "conlib/console.h"
#include "conlib/keys.h"
#include "conlib/scripted.h"

namespace bench {

BatchRun runBatch(std::string_view keys, const conlib::Settings& settings,
                  const std::function<void()>& program, std::string_view errorText) {
    struct Script {
        std::vector<std::string> keys;
        std::size_t next = 0;
    };
    auto script = std::make_shared<Script>();
    script->keys = conlib::parseKeyScript(keys);
    conlib::Backend b;
    b.present = [](const conlib::Screen&) {};
    const std::string error(errorText);
    b.readKey = [script, error](int waitMs) -> std::string {
        // A poll between records finds no key: the user is waiting for the next prompt.
        if (waitMs == 0) return "";
        const conlib::Screen& s = conlib::screen();
        for (int r = 1; !error.empty() && r <= conlib::screenRows; ++r)
            if (s.rowText(r).find(error) != std::string::npos)
                throw conlib::ProgramEnd{conlib::EndReason::Fatal, "the program reported an error"};
        if (script->next < script->keys.size()) return script->keys[script->next++];
        throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
    };
    b.beep = [] {};
    conlib::startRuntime(b, settings);
    BatchRun run;
    try {
        program();
    } catch (const conlib::ProgramEnd& end) {
        run.reason = end.reason;
        run.message = end.message;
    }
    run.screen = conlib::screen();
    run.keysLeft = script->keys.size() - script->next;
    conlib::stopRuntime();
    return run;
}

conlib::Settings batchSettings(const std::string& dir, const std::string& printer) {
    conlib::Settings s;
    for (auto& d : s.driveDirs) d = dir;
    s.startDir = dir;
    s.printer = printer.empty() ? dir + "/LPT1.PRN" : printer;
    s.date = "03-15-1991";
    return s;
}

std::string rowTextFrom(const conlib::Screen& screen, int row, int col) {
    std::string text = screen.rowText(row);
    text = col - 1 < static_cast<int>(text.size()) ? text.substr(static_cast<std::size_t>(col - 1)) : "";
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool parseBatchOptions(int argc, char** argv, BatchOptions& options) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        if (args[i] == "--printer" && i + 1 < args.size())
            options.printer = args[++i];
        else if (args[i] == "--show")
            options.show = true;
        else
            return false;
    }
    options.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return true;
}

bool runPasses(std::string_view keys, const BatchOptions& options, const std::string& dir,
               const std::function<void()>& program, std::string_view errorText, BatchRun& run) {
    run = runBatch(keys, batchSettings(dir, options.printer), program, errorText);
    if (options.show) std::fprintf(stderr, "%s\n", conlib::screenText(run.screen).c_str());
    if (run.reason == conlib::EndReason::ScriptEnd && run.keysLeft == 0) return true;
    std::fprintf(stderr, "run ended early (%zu keys left): %s\n%s\n", run.keysLeft, run.message.c_str(),
                 conlib::screenText(run.screen).c_str());
    return false;
}

}  // namespace bench
