// Preloaded into a real program (LD_PRELOAD) by the fault tests: logs, in order, each write of
// a record (pwrite), each flush to the disk (fdatasync, fsync) with the name of the file, and
// each write to the terminal ("draw"), one line each, to the file named by SYNC_LOG. The test
// then reads whether what the user confirmed was on the disk before the next screen was drawn.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The last part of the name of the file open on fd, or "?".
void nameOf(int fd, char* out, std::size_t size) {
    char link[64];
    char target[4096];
    std::strcpy(out, "?");
    const int n = std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (n <= 0) return;
    const ssize_t got = ::readlink(link, target, sizeof target - 1);
    if (got <= 0) return;
    target[got] = '\0';
    const char* base = std::strrchr(target, '/');
    base = base ? base + 1 : target;
    std::snprintf(out, size, "%s", base);
}

using WriteFn = ssize_t (*)(int, const void*, std::size_t);

// The real write, found once.
WriteFn realWrite() {
    static WriteFn fn = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
    return fn;
}

void logLine(const char* what, int fd) {
    const char* path = std::getenv("SYNC_LOG");
    if (!path || !realWrite()) return;
    char line[4200];
    char name[4096];
    if (fd >= 0)
        nameOf(fd, name, sizeof name);
    else
        name[0] = '\0';
    const int n = std::snprintf(line, sizeof line, fd >= 0 ? "%s %s\n" : "%s%s\n", what, name);
    if (n <= 0) return;
    const int saved = errno;
    const int log = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (log >= 0) {
        (void)realWrite()(log, line, static_cast<std::size_t>(n));
        ::close(log);
    }
    errno = saved;
}

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite(int fd, const void* buf, std::size_t count, off_t offset) {
    static auto fn = next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite");
    const ssize_t r = fn(fd, buf, count, offset);
    logLine("pwrite", fd);
    return r;
}

ssize_t pwrite64(int fd, const void* buf, std::size_t count, off_t offset) {
    static auto fn = next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite64");
    const ssize_t r = fn(fd, buf, count, offset);
    logLine("pwrite", fd);
    return r;
}

int fdatasync(int fd) {
    static auto fn = next<int (*)(int)>("fdatasync");
    const int r = fn(fd);
    logLine("fdatasync", fd);
    return r;
}

int fsync(int fd) {
    static auto fn = next<int (*)(int)>("fsync");
    const int r = fn(fd);
    logLine("fsync", fd);
    return r;
}

ssize_t write(int fd, const void* buf, std::size_t count) {
    const ssize_t r = realWrite()(fd, buf, count);
    if (fd == STDOUT_FILENO && ::isatty(fd)) logLine("draw", -1);
    return r;
}

}  // extern "C"
