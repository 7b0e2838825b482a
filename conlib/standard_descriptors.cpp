#include "conlib/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace conlib {

void openStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is taken, and every lower one is open by now: this is fd.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened == fd) continue;
        const int err = opened < 0 ? errno : EBADF;
        if (opened >= 0) ::close(opened);
        if (fd != STDERR_FILENO) {
            const std::string message =
                std::string(program_invocation_short_name) +
                ": cannot open /dev/null in place of a closed standard descriptor: " + std::strerror(err) +
                "\n";
            (void)!::write(STDERR_FILENO, message.data(), message.size());
        }
        ::_exit(1);
    }
}

}  // namespace conlib
