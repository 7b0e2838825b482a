// Runs a full-screen program on a pseudo-terminal of 80x25 (TERM=xterm-256color) and measures
// what it sends: bench_ptyrun [options] -- COMMAND ARGS...
//   --cwd DIR      the program's working directory
//   --quiet MS     a burst of output ends after this long without a byte (300)
//   --runs N       start the program N times; times are given as the median of the runs
//   --key KEYS     after the previous burst, send KEYS and measure the burst it causes
//                  (escapes: \e \r \n \t \\ \xHH); may be given many times
//   --expect TEXT  the burst of the last --key goes on at least until TEXT has been sent
//   --end KEYS     finally send KEYS and wait for the program to end (else SIGTERM)
//   --save PREFIX  write the bytes of each burst of the first run to PREFIX.0, PREFIX.1, ...
// Prints "first_ms" (from the start to the last byte of the first screen, the quiet wait not
// counted), "first_bytes", "key<i>_bytes" for each key, "maxrss_kb" (the child's peak resident
// memory, the largest of the runs) and "exit" (the last run's exit status).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Key {
    std::string bytes;
    std::string expect;
};

struct Options {
    std::string cwd;
    int quietMs = 300;
    int runs = 1;
    std::vector<Key> keys;
    std::string end;
    bool haveEnd = false;
    std::string save;
    std::vector<std::string> command;
};

struct RunResult {
    double firstMs = 0;
    std::vector<std::size_t> bursts;  // first screen, then one per key
    long maxrssKb = 0;
    int exitStatus = -1;
    bool ok = true;
};

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
        case 'e':
            out += '\x1b';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x':
            if (i + 2 < s.size()) {
                out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            }
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

double msSince(Clock::time_point t0, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - t0).count();
}

struct Pty {
    int fd = -1;
    bool closed = false;  // the child's side is gone (it ended)
    std::string saved;    // bytes of the burst being read
    Clock::time_point lastByte;

    // Reads one burst: waits up to firstWaitMs for its first byte, then until quietMs pass
    // without a byte (and, when expect is given, until it has been seen). Returns its size.
    std::size_t burst(int firstWaitMs, int quietMs, const std::string& expect) {
        saved.clear();
        bool any = false;
        const auto start = Clock::now();
        for (;;) {
            const bool seen = expect.empty() || saved.find(expect) != std::string::npos;
            int timeout;
            if (!any || !seen) {
                const double left = firstWaitMs - msSince(start, Clock::now());
                if (left <= 0) break;
                timeout = static_cast<int>(left);
                if (any) timeout = std::min(timeout, quietMs);
            } else {
                const double left = quietMs - msSince(lastByte, Clock::now());
                if (left <= 0) break;
                timeout = static_cast<int>(left) + 1;
            }
            if (closed) break;
            pollfd p{fd, POLLIN, 0};
            int r = poll(&p, 1, timeout);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                if (any && seen) break;
                continue;
            }
            char buf[65536];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                closed = true;
                break;
            }
            lastByte = Clock::now();
            saved.append(buf, static_cast<std::size_t>(n));
            any = true;
        }
        return saved.size();
    }

    void drain() {
        while (!closed) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) return;
            char buf[65536];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) closed = true;
        }
    }
};

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void saveBurst(const Options& o, std::size_t index, const std::string& bytes) {
    if (o.save.empty()) return;
    std::string path = o.save + "." + std::to_string(index);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

RunResult runOnce(const Options& o, bool saving) {
    RunResult res;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    Pty pty;
    const auto t0 = Clock::now();
    pid_t pid = forkpty(&pty.fd, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : o.command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    res.bursts.push_back(pty.burst(10000, o.quietMs, ""));
    res.firstMs = msSince(t0, pty.lastByte);
    if (res.bursts[0] == 0) res.ok = false;
    if (saving) saveBurst(o, 0, pty.saved);
    for (std::size_t k = 0; k < o.keys.size(); ++k) {
        writeAll(pty.fd, o.keys[k].bytes);
        res.bursts.push_back(
            pty.burst(o.keys[k].expect.empty() ? o.quietMs : 20000, o.quietMs, o.keys[k].expect));
        if (!o.keys[k].expect.empty() && pty.saved.find(o.keys[k].expect) == std::string::npos) {
            std::fprintf(stderr, "bench_ptyrun: key %zu: \"%s\" never came\n", k + 1,
                         o.keys[k].expect.c_str());
            res.ok = false;
        }
        if (saving) saveBurst(o, k + 1, pty.saved);
    }
    if (o.haveEnd) {
        writeAll(pty.fd, o.end);
    } else {
        kill(pid, SIGTERM);
    }
    int status = 0;
    rusage ru{};
    const auto endStart = Clock::now();
    for (;;) {
        pid_t w = wait4(pid, &status, WNOHANG, &ru);
        if (w == pid) break;
        pty.drain();
        if (msSince(endStart, Clock::now()) > 10000) {
            std::fprintf(stderr, "bench_ptyrun: the program did not end; killed\n");
            kill(pid, SIGKILL);
            res.ok = false;
        }
    }
    close(pty.fd);
    res.maxrssKb = ru.ru_maxrss;
    res.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return res;
}

int usage() {
    std::fprintf(stderr,
                 "usage: bench_ptyrun [--cwd DIR] [--quiet MS] [--runs N] [--key KEYS [--expect TEXT]]..."
                 " [--end KEYS] [--save PREFIX] -- COMMAND ARGS...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--cwd")
            o.cwd = value();
        else if (a == "--quiet")
            o.quietMs = std::atoi(value().c_str());
        else if (a == "--runs")
            o.runs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--key")
            o.keys.push_back({unescape(value()), ""});
        else if (a == "--expect" && !o.keys.empty())
            o.keys.back().expect = value();
        else if (a == "--end") {
            o.end = unescape(value());
            o.haveEnd = true;
        } else if (a == "--save")
            o.save = value();
        else
            return usage();
    }
    for (; i < argc; ++i) o.command.emplace_back(argv[i]);
    if (o.command.empty()) return usage();

    std::vector<RunResult> runs;
    bool ok = true;
    for (int r = 0; r < o.runs; ++r) {
        runs.push_back(runOnce(o, r == 0));
        ok = ok && runs.back().ok;
    }
    std::vector<double> firsts;
    long maxrss = 0;
    for (const RunResult& r : runs) {
        firsts.push_back(r.firstMs);
        maxrss = std::max(maxrss, r.maxrssKb);
    }
    std::sort(firsts.begin(), firsts.end());
    const double median = firsts.size() % 2 ? firsts[firsts.size() / 2]
                                            : (firsts[firsts.size() / 2 - 1] + firsts[firsts.size() / 2]) / 2;
    if (ok) {
        std::printf("first_ms %.3f\n", median);
        std::printf("first_ms_min %.3f\n", firsts.front());
    } else {
        std::printf("first_ms n/a\n");  // a run showed nothing, or did not go as asked
    }
    std::printf("first_bytes %zu\n", runs[0].bursts[0]);
    for (std::size_t k = 1; k < runs[0].bursts.size(); ++k)
        std::printf("key%zu_bytes %zu\n", k, runs[0].bursts[k]);
    // Byte counts must not depend on the run; say so when they did.
    bool varied = false;
    for (const RunResult& r : runs) varied = varied || r.bursts != runs[0].bursts;
    if (varied) std::printf("bytes_varied 1\n");
    std::printf("maxrss_kb %ld\n", maxrss);
    std::printf("exit %d\n", runs.back().exitStatus);
    return ok ? 0 : 1;
}
