#include "conlib/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace conlib {

namespace {

// The signals whose default action ends the process and that a handler can catch.
constexpr int endingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                                 SIGXFSZ,   SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS,  SIGTRAP,
                                 SIGSTKFLT, SIGABRT, SIGBUS,    SIGFPE,  SIGILL,  SIGSEGV};

// The names to remove, read by the signal handler: a list that only grows, of slots whose
// text is written only while the slot is not live, so the handler never sees half a name. A
// slot is used again by a later name that fits, so the list is as long as the most names
// ever held at once.
struct Slot {
    std::atomic<bool> live{false};
    std::size_t capacity = 0;
    char* path = nullptr;
    std::atomic<Slot*> next{nullptr};
};
std::atomic<Slot*> slots{nullptr};

void removeTemporaries() {
    for (Slot* s = slots.load(); s; s = s->next.load())
        if (s->live.load()) ::unlink(s->path);
}

// Removes the temporary files, then ends the process by the same signal with its default
// action, so that whoever waits for it sees how it ended.
void onEndingSignal(int sig) {
    const int saved = errno;
    removeTemporaries();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, sig);
    ::raise(sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    errno = saved;  // a signal whose default is to go on (none of the above) returns here
}

sigset_t endingSet() {
    sigset_t set;
    ::sigemptyset(&set);
    for (int sig : endingSignals) ::sigaddset(&set, sig);
    return set;
}

// Puts the handler on every ending signal that still has its default action; once.
void installHandler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : endingSignals) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
            old.sa_handler != SIG_DFL)
            continue;
        struct sigaction mine {};
        mine.sa_handler = onEndingSignal;
        mine.sa_mask = endingSet();  // one removal at a time
        ::sigaction(sig, &mine, nullptr);
    }
}

void remember(const std::string& path) {
    const std::size_t size = path.size() + 1;
    Slot* slot = nullptr;
    for (Slot* s = slots.load(); s && !slot; s = s->next.load())
        if (!s->live.load() && s->capacity >= size) slot = s;
    if (!slot) {
        slot = new Slot;
        slot->capacity = size;
        slot->path = new char[size];
        slot->next.store(slots.load());
        slots.store(slot);
    }
    std::memcpy(slot->path, path.c_str(), size);
    slot->live.store(true);
}

}  // namespace

int createTemporary(const std::string& path, mode_t mode) {
    installHandler();
    // No signal may come between the file's making and its name being kept.
    const sigset_t block = endingSet();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &block, &before);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    const int err = errno;
    if (fd >= 0) remember(path);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = err;
    return fd;
}

void forgetTemporary(const std::string& path) {
    for (Slot* s = slots.load(); s; s = s->next.load())
        if (s->live.load() && path == s->path) {
            s->live.store(false);
            return;
        }
}

void endByBrokenPipe() {
    removeTemporaries();
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    ::raise(SIGPIPE);
    ::_exit(128 + SIGPIPE);  // not reached: SIGPIPE's default action ends the process
}

}  // namespace conlib
