// What the fault tests share: a program run on keys with actions between them (a printer
// switched off, a disk that fills up), a run in a child process whose files may not grow past
// a limit, and what a checkbook or recipient file may hold after any fault.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conlib/bsf.h"
#include "conlib/console.h"
#include "conlib/keys.h"
#include "conlib/runtime.h"
#include "conlib/scripted.h"
#include "tests/support.h"

namespace reliability {

// Keys for a run, and actions taken between them.
struct Keys {
    std::vector<std::string> keys;
    std::map<std::size_t, std::vector<std::function<void()>>> before;  // by index in keys

    // Keys (a key script) read in order, by waits and polls alike.
    Keys& type(const std::string& script) {
        for (std::string& k : conlib::parseKeyScript(script)) keys.push_back(std::move(k));
        return *this;
    }
    // An action taken just before the next key typed is read (or, after the last key, when
    // the program asks for one more).
    Keys& then(std::function<void()> action) {
        before[keys.size()].push_back(std::move(action));
        return *this;
    }
};

// Runs program on the scripted back end with k, as conlib::runScripted does with a script.
inline conlib::ScriptRun runKeys(const Keys& k, const conlib::Settings& settings,
                                 const std::function<void()>& program) {
    struct State {
        std::size_t next = 0;
        std::size_t actionsDone = 0;  // keys whose actions have run
        int idlePolls = 0;
        int beeps = 0;
    };
    auto st = std::make_shared<State>();
    auto runActions = [&k, st](std::size_t index) {
        if (st->actionsDone > index) return;
        st->actionsDone = index + 1;
        if (auto a = k.before.find(index); a != k.before.end())
            for (const auto& action : a->second) action();
    };
    conlib::Backend b;
    b.present = [](const conlib::Screen&) {};
    b.readKey = [&k, st, runActions](int waitMs) -> std::string {
        if (st->next < k.keys.size()) {
            runActions(st->next);
            st->idlePolls = 0;
            return k.keys[st->next++];
        }
        if (waitMs != 0 || ++st->idlePolls > 100000) {
            runActions(st->next);
            throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
        }
        return "";
    };
    b.beep = [st] { ++st->beeps; };
    conlib::startRuntime(b, settings);
    conlib::ScriptRun run{};
    run.reason = conlib::EndReason::Exit;
    try {
        program();
    } catch (const conlib::ProgramEnd& end) {
        run.reason = end.reason;
        run.message = end.message;
    }
    run.screen = conlib::screen();
    run.beeps = st->beeps;
    run.keysLeft = k.keys.size() - st->next;
    conlib::stopRuntime();
    return run;
}

// What a run in a child process saw: how it ended and its screen, as text.
struct ChildRun {
    bool finished = false;  // the child ran to the end of its keys and reported
    conlib::EndReason reason = conlib::EndReason::Exit;
    std::string message;
    std::vector<std::string> rows;  // rows 1..25 (index 0 unused)
    std::string row(int n) const {
        return n >= 1 && n < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(n)] : "";
    }
};

// Runs body in a child process in which no file may grow past limit bytes: the file-size limit
// stands for a disk that fills up (the write that crosses it is cut short, the next refused).
// The kernel's signal for such a write is left to end the process, as it would for a user's
// program; the library is what must keep it from doing so. body's run is reported back.
inline ChildRun withFileSizeLimit(rlim_t limit, const std::function<conlib::ScriptRun()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(2);
        const conlib::ScriptRun run = body();
        std::string out = std::to_string(static_cast<int>(run.reason)) + "\n" + run.message + "\n";
        for (int n = 1; n <= 25; ++n) out += run.screen.rowText(n) + "\n";
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t w = ::write(pipeFds[1], out.data() + done, out.size() - done);
            if (w <= 0) ::_exit(3);
            done += static_cast<std::size_t>(w);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        got.append(chunk, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildRun r;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = got.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(got.substr(start, nl - start));
    if (lines.size() < 27) return r;
    r.finished = true;
    r.reason = static_cast<conlib::EndReason>(std::stoi(lines[0]));
    r.message = lines[1];
    r.rows.assign(lines.begin() + 1, lines.begin() + 27);  // rows[1..25] from lines[2..26]
    return r;
}

inline bool allBytes(const std::string& s, unsigned char value) {
    return std::all_of(s.begin(), s.end(),
                       [value](char c) { return static_cast<unsigned char>(c) == value; });
}

// Whether a text field holds printable text (what a user can type) padded with blanks.
inline bool typedText(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 32 && u != 127;
    });
}

// Whether four bytes are a single the program could have written: zero, or a finite value.
inline bool validSingle(const std::string& bytes) {
    if (bytes.size() < 4) return false;
    if (bytes[3] == '\0') return allBytes(bytes.substr(0, 3), 0);
    const float v = conlib::decodeSingleRaw(bytes.data());
    return v == v && v - v == 0;  // not NaN, not infinite
}

// What is wrong with a checkbook file of 128-byte records as the add command writes them: ""
// when its size is a whole number of records and every record is complete: live (typed texts,
// a date, two amounts, the zero filler of a new slot), deleted, or all zero bytes.
inline std::string checkbookFileProblems(const std::string& file) {
    if (file.size() % 128 != 0)
        return "size " + std::to_string(file.size()) + " is no whole number of records";
    for (std::size_t at = 0; at < file.size(); at += 128) {
        const std::string rec = file.substr(at, 128);
        const std::string where = "record " + std::to_string(at / 128 + 1) + ": ";
        if (allBytes(rec, 0)) continue;
        if (rec.substr(0, 5) == "00000" && rec.substr(5, 7) == "DELETED") continue;
        const std::string date = rec.substr(90, 10);
        if (!typedText(rec.substr(0, 75))) return where + "number, payee or purpose not text";
        if (!validSingle(rec.substr(75, 4)) || !validSingle(rec.substr(81, 4))) return where + "amounts";
        if (!(date.size() == 10 && date[2] == '-' && date[5] == '-')) return where + "date " + date;
        if (!allBytes(rec.substr(101), 0)) return where + "filler";
    }
    return "";
}

// The same for a recipient file of 149-byte records.
inline std::string recipientFileProblems(const std::string& file) {
    if (file.size() % 149 != 0)
        return "size " + std::to_string(file.size()) + " is no whole number of records";
    for (std::size_t at = 0; at < file.size(); at += 149) {
        const std::string rec = file.substr(at, 149);
        const std::string where = "record " + std::to_string(at / 149 + 1) + ": ";
        if (allBytes(rec, 0)) continue;
        if (allBytes(rec.substr(0, 67), 15)) continue;  // deleted
        if (!typedText(rec.substr(0, 67)) || !typedText(rec.substr(87, 11)) || !typedText(rec.substr(148, 1)))
            return where + "text fields";
        for (std::size_t a : {67u, 77u, 98u, 108u, 118u, 128u, 138u})
            if (!validSingle(rec.substr(a, 4))) return where + "amount at " + std::to_string(a);
    }
    return "";
}

}  // namespace reliability
