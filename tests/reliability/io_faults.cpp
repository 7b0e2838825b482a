// Preloaded into a real program (LD_PRELOAD) by the fault tests: makes the system refuse the
// writes, flushes or reads of one file, as a failing disk does. Set by the environment:
//   IO_FAULT_FILE    the last part of the file's name (as the directory holds it)
//   IO_FAULT_AT      the number (from 1) of its first call that fails, or several numbers
//                    ("7,14"): writes (write, pwrite) and flushes (fsync, fdatasync) are
//                    counted together
//   IO_FAULT_ONWARD  "1": every call after that one fails too; else that call alone
//   IO_FAULT_READS   "1": its reads (read, pread) are counted and fail instead
//   IO_FAULT_ERRNO   the error they fail with (a number; EIO when unset)
// Calls on other files, and everything while IO_FAULT_FILE is unset, go through untouched.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// Whether fd is the file named by IO_FAULT_FILE.
bool isFaultFile(int fd) {
    const char* wanted = std::getenv("IO_FAULT_FILE");
    if (!wanted || !*wanted) return false;
    char link[64];
    char target[4096];
    if (std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd) <= 0) return false;
    const ssize_t got = ::readlink(link, target, sizeof target - 1);
    if (got <= 0) return false;
    target[got] = '\0';
    const char* base = std::strrchr(target, '/');
    return std::strcmp(base ? base + 1 : target, wanted) == 0;
}

long numberFrom(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

// Whether call n is one that IO_FAULT_AT names, or comes after its first with IO_FAULT_ONWARD.
bool named(long n) {
    const char* text = std::getenv("IO_FAULT_AT");
    if (!text || !*text) text = "1";
    const bool onward = numberFrom("IO_FAULT_ONWARD", 0) == 1;
    bool first = true;
    for (char* end = nullptr;; text = end + 1) {
        const long at = std::strtol(text, &end, 10);
        if (end == text) return false;
        if (n == at || (first && onward && n > at)) return true;
        first = false;
        if (*end != ',') return false;
    }
}

// Whether this call, of the kind being counted, on fd is to fail; errno is set when it is.
bool fails(int fd, bool read) {
    static long calls = 0;
    const bool reads = numberFrom("IO_FAULT_READS", 0) == 1;
    if (read != reads || !isFaultFile(fd)) return false;
    if (!named(++calls)) return false;
    errno = static_cast<int>(numberFrom("IO_FAULT_ERRNO", EIO));
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, std::size_t count) {
    static auto fn = next<ssize_t (*)(int, const void*, std::size_t)>("write");
    return fails(fd, false) ? -1 : fn(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, std::size_t count, off_t offset) {
    static auto fn = next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite");
    return fails(fd, false) ? -1 : fn(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, std::size_t count, off_t offset) {
    static auto fn = next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite64");
    return fails(fd, false) ? -1 : fn(fd, buf, count, offset);
}

int fsync(int fd) {
    static auto fn = next<int (*)(int)>("fsync");
    return fails(fd, false) ? -1 : fn(fd);
}

int fdatasync(int fd) {
    static auto fn = next<int (*)(int)>("fdatasync");
    return fails(fd, false) ? -1 : fn(fd);
}

ssize_t read(int fd, void* buf, std::size_t count) {
    static auto fn = next<ssize_t (*)(int, void*, std::size_t)>("read");
    return fails(fd, true) ? -1 : fn(fd, buf, count);
}

ssize_t pread(int fd, void* buf, std::size_t count, off_t offset) {
    static auto fn = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return fails(fd, true) ? -1 : fn(fd, buf, count, offset);
}

ssize_t pread64(int fd, void* buf, std::size_t count, off_t offset) {
    static auto fn = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread64");
    return fails(fd, true) ? -1 : fn(fd, buf, count, offset);
}

}  // extern "C"
