// Runs of the printer set-up utility on the scripted back end, and its printer stream.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "conlib/console.h"
#include "conlib/keys.h"
#include "conlib/runtime.h"
#include "conlib/scripted.h"
#include "prnsetup/main_screen.h"
#include "tests/support.h"

namespace prnsetup_test {

// Bytes given by their codes.
inline std::string bytes(std::initializer_list<int> codes) {
    std::string out;
    for (int c : codes) out += static_cast<char>(static_cast<unsigned char>(c));
    return out;
}

// Escape "@" and its line end: what every start and every reset sends.
inline const std::string resetBytes = bytes({27, 64, 13, 10});

struct Prnsetup {
    testing_support::TempDir dir;
    conlib::Settings settings = testing_support::settingsIn(dir);

    // Past the title screen (ENTER), then keys.
    conlib::ScriptRun run(const std::string& keys) {
        return conlib::runScripted("{Enter}" + keys, settings, prnsetup::run);
    }
    // keys from the title screen on.
    conlib::ScriptRun runFromTitle(const std::string& keys) {
        return conlib::runScripted(keys, settings, prnsetup::run);
    }
    // Everything the printer received.
    std::string printed() const { return testing_support::readFile(dir.file("LPT1.PRN")); }
    // What the printer received after the start-up reset.
    std::string printedAfterStart() const {
        std::string all = printed();
        if (all.rfind(resetBytes, 0) != 0) return "<no start-up reset> " + all;
        return all.substr(resetBytes.size());
    }
    std::string statusFile() const { return dir.file("STATUS"); }
    void setStatus(const std::string& word) { testing_support::writeFile(statusFile(), word + "\n"); }

    // Like run, but before the key at index k of the script (counted after the title's ENTER)
    // is delivered, actions[k] runs: how a test switches the printer off or on between keys.
    conlib::ScriptRun runWithActions(const std::string& keys,
                                     std::map<std::size_t, std::function<void()>> actions) {
        struct Keys {
            std::vector<std::string> list;
            std::size_t next = 0;
        };
        auto k = std::make_shared<Keys>();
        k->list = conlib::parseKeyScript("{Enter}" + keys);
        conlib::Backend b;
        b.present = [](const conlib::Screen&) {};
        b.readKey = [k, actions](int waitMs) -> std::string {
            if (k->next < k->list.size()) {
                if (k->next > 0) {
                    auto a = actions.find(k->next - 1);
                    if (a != actions.end()) a->second();
                }
                return k->list[k->next++];
            }
            if (waitMs != 0) throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
            return "";
        };
        b.beep = [] {};
        conlib::startRuntime(b, settings);
        conlib::ScriptRun r{};
        r.reason = conlib::EndReason::Exit;
        try {
            prnsetup::run();
        } catch (const conlib::ProgramEnd& end) {
            r.reason = end.reason;
            r.message = end.message;
        }
        r.screen = conlib::screen();
        r.keysLeft = k->list.size() - k->next;
        conlib::stopRuntime();
        return r;
    }
};

inline std::string row(const conlib::ScriptRun& r, int n) { return r.screen.rowText(n); }
inline std::string colours(const conlib::ScriptRun& r, int n) { return conlib::rowColours(r.screen, n); }
inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The main screen right after start-up, as the user sees it.
inline std::string startScreen() {
    Prnsetup p;
    return conlib::screenText(p.run("").screen);
}

}  // namespace prnsetup_test
