// The start of a named file, read without opening it as a record or text file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "conlib/files.h"

namespace conlib {

FileStart readFileStart(std::string_view name, std::size_t count) {
    FileStart start;
    const std::string path = hostPathOf(name);
    if (path.empty()) return start;
    // Without waiting: a name that leads to a FIFO must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return start;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return start;
    }
    start.length = static_cast<std::uintmax_t>(st.st_size);
    start.bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, start.bytes.data() + got, count - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return FileStart{};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    start.bytes.resize(got);
    start.plainFile = true;
    return start;
}

}  // namespace conlib
