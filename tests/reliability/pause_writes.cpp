// Preloaded into a real program (LD_PRELOAD) by the output tests: each write to a temporary
// output (a file whose name starts with ".~") first waits PAUSE_WRITES_MS milliseconds, so that
// a signal sent at a random moment of the run often finds the temporary file there.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFn = ssize_t (*)(int, const void*, std::size_t);

bool isTemporaryOutput(int fd) {
    char link[64];
    char target[4096];
    if (std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd) <= 0) return false;
    const ssize_t got = ::readlink(link, target, sizeof target - 1);
    if (got <= 0) return false;
    target[got] = '\0';
    const char* base = std::strrchr(target, '/');
    return std::strncmp(base ? base + 1 : target, ".~", 2) == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, std::size_t count) {
    static auto real = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
    const char* pause = std::getenv("PAUSE_WRITES_MS");
    if (pause && fd > STDERR_FILENO) {
        const int saved = errno;
        if (isTemporaryOutput(fd)) ::usleep(static_cast<useconds_t>(std::atoi(pause)) * 1000);
        errno = saved;
    }
    return real(fd, buf, count);
}
