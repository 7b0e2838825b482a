#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/keys.h"
#include "conlib/screen.h"
#include "conlib/scripted.h"
#include "conlib/terminal_map.h"

namespace fuzz {

namespace {

// Polls in a row with no key left after which a program counts as waiting for a key.
constexpr int maxIdlePolls = 100000;

std::filesystem::path scratch;

void removeScratch() {
    std::error_code ec;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
}

// Scratch directories of runs that ended without cleaning up (a crash, a time-out, a fork-mode
// worker stopped by its parent): their process is gone.
void removeAbandoned(const std::filesystem::path& base) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view prefix = "suite-fuzz-";
        if (!name.starts_with(prefix)) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

// A glyph the terminal can draw as it is: no C0 or C1 control, no DEL.
bool printable(char32_t glyph) { return glyph >= 32 && !(glyph >= 0x7F && glyph < 0xA0); }

void checkScreen(const conlib::Screen& s) {
    // The glyph of each byte, looked up once: screens are checked at every key poll.
    static const std::array<bool, 256> drawable = [] {
        std::array<bool, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = printable(conlib::term::glyphOf(static_cast<std::uint8_t>(b)));
        return table;
    }();
    for (const auto& row : s.cells)
        for (const conlib::Cell& cell : row) {
            require(drawable[cell.ch], "a cell is drawn as a control character");
            require(cell.fg <= 31 && cell.bg <= 7, "a cell has colours the terminal does not know");
        }
    require(s.row >= 1 && s.row <= conlib::screenRows && s.col >= 1 && s.col <= conlib::screenCols,
            "the cursor is off the screen");
}

}  // namespace

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

const std::string& freshDir() {
    static const std::string dir = [] {
        // In memory where there is room: the library syncs what it writes, which on a disk
        // costs more than the rest of a run.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        removeAbandoned(base);
        std::string pattern = (base / ("suite-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        require(::mkdtemp(pattern.data()) != nullptr, "no scratch directory");
        scratch = pattern;
        std::atexit(removeScratch);
        return pattern;
    }();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return dir;
}

void putFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(scratch / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

conlib::Settings scratchSettings() {
    conlib::Settings s;
    for (auto& d : s.driveDirs) d = scratch.string();
    s.startDir = scratch.string();
    s.printer = (scratch / "LPT1.PRN").string();
    s.date = "03-15-1991";
    return s;
}

std::vector<std::string_view> split(std::string_view data, std::string_view separator, std::size_t parts) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < parts) {
        std::size_t at = data.find(separator);
        if (at == std::string_view::npos) break;
        out.push_back(data.substr(0, at));
        data.remove_prefix(at + separator.size());
    }
    out.push_back(data);
    return out;
}

std::string fileOf(std::string_view part, std::size_t maxBytes) {
    constexpr std::string_view marker = "REP:";
    if (!part.starts_with(marker) || part.size() < marker.size() + 2)
        return std::string(part.substr(0, maxBytes));
    const std::size_t count = static_cast<unsigned char>(part[4]) |
                              static_cast<std::size_t>(static_cast<unsigned char>(part[5])) << 8;
    const std::string_view body = part.substr(marker.size() + 2);
    std::string out;
    for (std::size_t k = 0; k < count && !body.empty() && out.size() < maxBytes; ++k) out += body;
    if (out.size() > maxBytes) out.resize(maxBytes);
    return out;
}

std::vector<std::string> keysOf(std::string_view bytes, std::size_t maxKeys) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < bytes.size() && keys.size() < maxKeys) {
        if (bytes[i] == '{') {
            const std::size_t close = bytes.find('}', i);
            if (close != std::string_view::npos && close - i <= 12) {
                if (auto key = conlib::keyByName(bytes.substr(i + 1, close - i - 1))) {
                    keys.push_back(*key);
                    i = close + 1;
                    continue;
                }
            }
        }
        // A lone zero byte is the start of an extended key, never a key of its own.
        if (bytes[i] != '\0') keys.emplace_back(1, bytes[i]);
        ++i;
    }
    return keys;
}

namespace {
struct Keys {
    std::vector<std::string> keys;
    std::size_t next = 0;
    int idlePolls = 0;
    std::uint64_t checkedVersion = ~std::uint64_t{0};
};

conlib::Backend checkedBackend(const std::shared_ptr<Keys>& state) {
    conlib::Backend b;
    b.present = [state](const conlib::Screen& s) {
        if (s.version == state->checkedVersion) return;
        checkScreen(s);
        state->checkedVersion = s.version;
    };
    b.readKey = [state](int waitMs) -> std::string {
        if (state->next < state->keys.size()) {
            state->idlePolls = 0;
            return state->keys[state->next++];
        }
        if (waitMs != 0 || ++state->idlePolls > maxIdlePolls)
            throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
        return "";
    };
    b.beep = [] {};
    return b;
}
}  // namespace

Run runProgram(std::vector<std::string> keys, const std::function<void()>& program) {
    auto state = std::make_shared<Keys>();
    state->keys = std::move(keys);
    conlib::startRuntime(checkedBackend(state), scratchSettings());
    Run run;
    try {
        program();
    } catch (const conlib::ProgramEnd& end) {
        run.reason = end.reason;
        run.message = end.message;
    }
    checkScreen(conlib::screen());
    // FUZZ_SHOW=1 prints the last screen: to see where a seed's keys lead.
    if (const char* show = std::getenv("FUZZ_SHOW"); show && *show == '1')
        std::fprintf(stderr, "%s\n", conlib::screenText(conlib::screen()).c_str());
    conlib::stopRuntime();
    if (run.reason == conlib::EndReason::Fatal) std::fprintf(stderr, "ended: %s\n", run.message.c_str());
    require(run.reason == conlib::EndReason::Exit || run.reason == conlib::EndReason::ScriptEnd ||
                run.reason == conlib::EndReason::Break,
            "the program ended by an error it did not handle");
    return run;
}

void startLibrary() { conlib::startRuntime(checkedBackend(std::make_shared<Keys>()), scratchSettings()); }

void stopLibrary() { conlib::stopRuntime(); }

}  // namespace fuzz
