#include "conlib/scripted.h"

#include <memory>

#include "conlib/console.h"
#include "conlib/keys.h"

namespace conlib {

namespace {
// A program that polls this often in a row with no key left is stuck in a loop.
constexpr int maxIdlePolls = 100000;

struct ScriptState {
    std::vector<std::string> keys;
    std::size_t next = 0;
    int beeps = 0;
    int idlePolls = 0;
};
}  // namespace

ScriptRun runScripted(std::string_view keys, const Settings& settings, const std::function<void()>& program) {
    auto state = std::make_shared<ScriptState>();
    state->keys = parseKeyScript(keys);
    Backend b;
    b.present = [](const Screen&) {};
    b.readKey = [state](int waitMs) -> std::string {
        if (state->next < state->keys.size()) {
            state->idlePolls = 0;
            return state->keys[state->next++];
        }
        if (waitMs != 0 || ++state->idlePolls > maxIdlePolls) throw ProgramEnd{EndReason::ScriptEnd, ""};
        return "";
    };
    b.beep = [state] { ++state->beeps; };
    startRuntime(b, settings);
    ScriptRun run{};
    run.reason = EndReason::Exit;
    try {
        program();
    } catch (const ProgramEnd& end) {
        run.reason = end.reason;
        run.message = end.message;
    }
    run.screen = screen();
    run.beeps = state->beeps;
    run.keysLeft = state->keys.size() - state->next;
    stopRuntime();
    return run;
}

std::string screenText(const Screen& s) {
    std::string out;
    for (int r = 1; r <= screenRows; ++r) {
        out += s.rowText(r);
        if (r < screenRows) out += '\n';
    }
    return out;
}

std::string rowColours(const Screen& s, int row) {
    std::string out;
    int c = 1;
    while (c <= screenCols) {
        const Cell& first = s.at(row, c);
        int n = 0;
        while (c <= screenCols && s.at(row, c).fg == first.fg && s.at(row, c).bg == first.bg) {
            ++c;
            ++n;
        }
        if (!out.empty()) out += ' ';
        out += std::to_string(first.fg) + "/" + std::to_string(first.bg) + "*" + std::to_string(n);
    }
    return out;
}

}  // namespace conlib
