// Runs of the Form 1099 generator in which the keys a test types reach the program only when it
// waits for one: a poll between records finds a key only where the test typed one for that
// very poll. Actions can run before a given typed key or at a given poll (a printer that goes
// off line, a file that changes), and the screen can be kept as it was at a poll.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "conlib/console.h"
#include "conlib/keys.h"
#include "conlib/runtime.h"
#include "conlib/screen.h"
#include "form1099/main_menu.h"

namespace form1099_test {

struct Typing {
    std::vector<std::string> keys;                                        // for the waits, in order
    std::map<std::size_t, std::vector<std::function<void()>>> beforeKey;  // by index in keys
    std::map<int, std::string> pollKeys;                                  // by poll number, from 1
    std::map<int, std::function<void()>> pollActions;

    // Keys (a key script) the program reads when it waits.
    Typing& type(const std::string& script) {
        for (std::string& k : conlib::parseKeyScript(script)) keys.push_back(std::move(k));
        return *this;
    }
    // An action run just before the next typed key is read.
    Typing& then(std::function<void()> action) {
        beforeKey[keys.size()].push_back(std::move(action));
        return *this;
    }
    // The one key (a key script) that poll number n finds.
    Typing& atPoll(int n, const std::string& key) {
        pollKeys[n] = conlib::parseKeyScript(key).at(0);
        return *this;
    }
    // An action run when poll number n happens, before it looks for a key.
    Typing& onPoll(int n, std::function<void()> action) {
        pollActions[n] = std::move(action);
        return *this;
    }
};

struct TypedRun {
    conlib::Screen screen;  // when the run ended
    conlib::EndReason reason = conlib::EndReason::Exit;
    int polls = 0;  // polls between records made
    std::size_t keysLeft = 0;
    int beeps = 0;
    std::map<int, conlib::Screen> atPoll;  // the screen as each poll found it
};

inline std::string row(const TypedRun& r, int n) { return r.screen.rowText(n); }
inline std::string row(const conlib::Screen& s, int n) { return s.rowText(n); }

inline TypedRun runTyped(const Typing& t, const conlib::Settings& settings) {
    TypedRun run;
    std::size_t next = 0;
    conlib::Backend b;
    b.present = [](const conlib::Screen&) {};
    b.readKey = [&](int waitMs) -> std::string {
        if (waitMs == 0) {
            // A program that polls on and on without waiting is stuck.
            if (run.polls > 1000000) throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
            const int n = ++run.polls;
            run.atPoll[n] = conlib::screen();
            if (auto a = t.pollActions.find(n); a != t.pollActions.end()) a->second();
            auto k = t.pollKeys.find(n);
            return k == t.pollKeys.end() ? "" : k->second;
        }
        if (next >= t.keys.size()) {
            if (auto a = t.beforeKey.find(next); a != t.beforeKey.end())
                for (const auto& action : a->second) action();
            throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
        }
        if (auto a = t.beforeKey.find(next); a != t.beforeKey.end())
            for (const auto& action : a->second) action();
        return t.keys[next++];
    };
    b.beep = [&run] { ++run.beeps; };
    conlib::startRuntime(b, settings);
    try {
        form1099::run();
    } catch (const conlib::ProgramEnd& end) {
        run.reason = end.reason;
    }
    run.screen = conlib::screen();
    run.keysLeft = t.keys.size() - next;
    conlib::stopRuntime();
    return run;
}

}  // namespace form1099_test
