#include "lpt2pdf/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

#include "lpt2pdf/options.h"
#include "lpt2pdf/render_cairo.h"
#include "lpt2pdf/stream_decoder.h"

namespace lpt2pdf {

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Reads a whole file; false with the reason when it cannot be read.
bool readFile(const std::string& path, std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = std::strerror(EISDIR);
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Writes all of bytes to fd; false with the reason on failure.
bool writeAll(int fd, const std::string& bytes, std::string& error) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Output files are written under a temporary name beside their place and renamed into it only
// when every one is complete, so a failure never leaves a half-written file behind. A device or
// a pipe (/dev/null, a FIFO) is written straight through at the end instead: renaming over it
// would replace the device.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles() { discard(); }

    // Prepares bytes for path; false with the reason on failure.
    bool stage(const std::string& path, const std::string& bytes, std::string& error) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            devices_.emplace_back(path, bytes);
            return true;
        }
        // A symbolic link keeps pointing where it did; the file it names is replaced.
        std::string target = path;
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                target = real;
                std::free(real);
            }
        }
        std::string temp = target + ".XXXXXX";
        int fd = ::mkstemp(temp.data());
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        files_.push_back({temp, target, path});
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        bool written = writeAll(fd, bytes, error);
        if (::close(fd) != 0 && written) {
            error = std::strerror(errno);
            written = false;
        }
        return written;
    }

    // Puts every prepared file in its place; on failure names the file and the reason.
    bool commit(std::string& failedPath, std::string& error) {
        while (!files_.empty()) {
            const Staged& f = files_.front();
            if (::rename(f.temp.c_str(), f.target.c_str()) != 0) {
                failedPath = f.path;
                error = std::strerror(errno);
                return false;
            }
            files_.erase(files_.begin());
        }
        for (const auto& [path, bytes] : devices_) {
            int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            bool written = fd >= 0 ? writeAll(fd, bytes, error) : false;
            if (fd < 0) error = std::strerror(errno);
            if (fd >= 0) ::close(fd);
            if (!written) {
                failedPath = path;
                return false;
            }
        }
        devices_.clear();
        return true;
    }

    void discard() {
        for (const Staged& f : files_) ::unlink(f.temp.c_str());
        files_.clear();
        devices_.clear();
    }

private:
    struct Staged {
        std::string temp;    // where the bytes are now
        std::string target;  // the file they replace
        std::string path;    // the name the user gave
    };
    std::vector<Staged> files_;
    std::vector<std::pair<std::string, std::string>> devices_;  // path, bytes
};

}  // namespace

int runCommand(const std::vector<std::string>& args, const CommandIo& io) {
    ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        io.err << "lpt2pdf: " << parsed.error << "\nTry 'lpt2pdf --help' for more information.\n";
        return kExitUsage;
    }
    const Options& o = parsed.options;
    if (o.help) {
        io.out << usageText();
        return kExitOk;
    }
    if (o.version) {
        io.out << kVersion << '\n';
        return kExitOk;
    }

    bool fromStdin = o.input.empty() || o.input == "-";
    std::string output = !o.output.empty() ? o.output : fromStdin ? "-" : defaultOutputPath(o.input);
    bool toStdout = output == "-";
    if (toStdout && io.outIsTerminal) {
        io.err << "lpt2pdf: standard output is a terminal; name the PDF with -o FILE\n";
        return kExitUsage;
    }
    if (!fromStdin && !toStdout && sameFile(o.input, output)) {
        io.err << "lpt2pdf: the PDF " << quoted(output) << " would overwrite the input\n";
        return kExitUsage;
    }

    std::string bytes;
    if (fromStdin) {
        std::string chunk(1 << 16, '\0');
        while (io.in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || io.in.gcount() > 0)
            bytes.append(chunk.data(), static_cast<size_t>(io.in.gcount()));
        if (io.in.bad()) {
            io.err << "lpt2pdf: cannot read standard input\n";
            return kExitFailed;
        }
    } else if (std::string error; !readFile(o.input, bytes, error)) {
        io.err << "lpt2pdf: cannot read " << quoted(o.input) << ": " << error << '\n';
        return kExitFailed;
    }

    Document doc = decodeStream(bytes);
    if (doc.truncated) {
        io.err << "lpt2pdf: warning: the stream feeds more than " << kMaxPages
               << " forms; what follows is drawn on the last one\n";
    }

    StagedFiles staged;
    std::string pdf;
    std::string error;
    try {
        CairoRenderer renderer(o.paper);
        pdf = renderer.pdf(doc, fromStdin ? "standard input" : o.input);
        if (!toStdout && !staged.stage(output, pdf, error)) {
            io.err << "lpt2pdf: cannot write " << quoted(output) << ": " << error << '\n';
            return kExitFailed;
        }
        for (size_t i = 0; !o.pngPrefix.empty() && i < doc.pages.size(); ++i) {
            std::string path = o.pngPrefix + "-" + std::to_string(i + 1) + ".png";
            if (!staged.stage(path, renderer.png(doc.pages[i], o.dotsPerInch), error)) {
                io.err << "lpt2pdf: cannot write " << quoted(path) << ": " << error << '\n';
                return kExitFailed;
            }
        }
    } catch (const RenderError& e) {
        io.err << "lpt2pdf: cannot draw the pages: " << e.what() << '\n';
        return kExitFailed;
    }
    if (std::string failed; !staged.commit(failed, error)) {
        io.err << "lpt2pdf: cannot write " << quoted(failed) << ": " << error << '\n';
        return kExitFailed;
    }
    if (toStdout) {
        io.out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
        io.out.flush();
        if (!io.out) {
            io.err << "lpt2pdf: cannot write standard output\n";
            return kExitFailed;
        }
    }
    return kExitOk;
}

}  // namespace lpt2pdf
