#include "tests/support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>

#include "conlib/error_trap.h"
#include "conlib/keys.h"
#include "conlib/scripted.h"

namespace testing_support {

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string judgeFields(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "\x1f" : "") + fields[i];
    return out;
}

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("suite-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path, ec);
}

conlib::Settings settingsIn(const TempDir& dir) {
    conlib::Settings s;
    for (auto& d : s.driveDirs) d = dir.path.string();
    s.startDir = dir.path.string();
    s.printer = dir.file("LPT1.PRN");
    s.date = "03-15-1991";
    return s;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (::pclose(pipe) != 0) out.clear();
    return out;
}

ShellRun shellRun(const std::string& command) {
    ShellRun r;
    char errName[] = "/tmp/suite-stderr-XXXXXX";
    const int errFd = ::mkstemp(errName);
    if (errFd < 0) return r;
    ::close(errFd);
    FILE* pipe = ::popen(("(" + command + ") 2>" + shellQuoted(errName)).c_str(), "r");
    if (pipe) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
        const int status = ::pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    r.err = readFile(errName);
    ::unlink(errName);
    return r;
}

std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

namespace {
struct KeyQueue {
    std::vector<std::string> keys;
    std::size_t next = 0;
    int beeps = 0;
};
KeyQueue queue;
}  // namespace

void LibraryTest::SetUp() {
    settings = settingsIn(dir);
    queue = KeyQueue{};
    conlib::Backend b;
    b.present = [](const conlib::Screen&) {};
    b.readKey = [](int waitMs) -> std::string {
        if (queue.next < queue.keys.size()) return queue.keys[queue.next++];
        if (waitMs != 0) throw conlib::ProgramEnd{conlib::EndReason::ScriptEnd, ""};
        return "";
    };
    b.beep = [] { ++queue.beeps; };
    conlib::startRuntime(b, settings);
}

void LibraryTest::TearDown() { conlib::stopRuntime(); }

void LibraryTest::typeKeys(const std::string& script) {
    for (auto& k : conlib::parseKeyScript(script)) queue.keys.push_back(k);
}

int LibraryTest::beeps() const { return queue.beeps; }

}  // namespace testing_support

namespace testing_support {
void expectGolden(const std::string& name, const std::string& text) {
    std::string path = std::string(SUITE_SOURCE_DIR) + "/tests/golden/" + name + ".txt";
    const char* generate = std::getenv("GENERATE");
    if (generate && std::string(generate) == "1") {
        writeFile(path, text + "\n");
        return;
    }
    std::string expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << "no golden file " << path << " (run with GENERATE=1)";
    EXPECT_EQ(text + "\n", expected) << "screen differs from " << path;
}
}  // namespace testing_support
