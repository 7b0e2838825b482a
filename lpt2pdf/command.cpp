#include "lpt2pdf/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>

#include "lpt2pdf/options.h"
#include "lpt2pdf/render_cairo.h"
#include "lpt2pdf/render_pdf.h"
#include "lpt2pdf/stream_decoder.h"

namespace lpt2pdf {

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Writes all of bytes to fd; false with the reason on failure.
bool writeAll(int fd, std::string_view bytes, std::string& error) {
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

// A failure to report: the whole message, and the exit status.
struct Failure {
    std::string message;
};

// Output files are written as they are made, each under a temporary name beside its place, and
// renamed into it only when every one is complete, so a failure never leaves a half-written
// file behind. A device, a pipe (/dev/null, a FIFO) or standard output gets its bytes at the
// end instead, from an unnamed temporary file: renaming over a device would replace it, and a
// reader of a pipe must not be given half a PDF.
class StagedFiles {
public:
    struct Output {
        std::string path;    // the name the user gave; "-" for standard output
        std::string target;  // the file it replaces; empty when copied at the end
        std::string temp;    // the temporary file beside target
        int fd = -1;
    };

    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles() { discard(); }

    // A place for path's bytes; a Failure when there is none.
    Output& open(const std::string& path) {
        auto output = std::make_unique<Output>();
        output->path = path;
        struct stat st {};
        bool copied =
            path == "-" || (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
        std::string temp;
        if (copied) {
            const char* dir = std::getenv("TMPDIR");
            temp = std::string(dir && *dir ? dir : "/tmp") + "/lpt2pdf.XXXXXX";
        } else {
            // A symbolic link keeps pointing where it did; the file it names is replaced.
            output->target = path;
            if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
                if (char* real = ::realpath(path.c_str(), nullptr)) {
                    output->target = real;
                    std::free(real);
                }
            }
            temp = output->target + ".XXXXXX";
        }
        output->fd = ::mkstemp(temp.data());
        if (output->fd < 0) throw Failure{"cannot write " + quoted(path) + ": " + std::strerror(errno)};
        ::fcntl(output->fd, F_SETFD, FD_CLOEXEC);
        if (copied) {
            ::unlink(temp.c_str());
        } else {
            output->temp = temp;
            mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(output->fd, 0666 & ~mask);
        }
        outputs_.push_back(std::move(output));
        return *outputs_.back();
    }

    // Adds bytes to an output; a Failure when they cannot be written.
    static void write(Output& output, std::string_view bytes) {
        if (std::string error; !writeAll(output.fd, bytes, error))
            throw Failure{"cannot write " + quoted(output.path) + ": " + error};
    }

    // A whole file at once.
    void writeFile(const std::string& path, std::string_view bytes) {
        Output& output = open(path);
        write(output, bytes);
        close(output);
    }

    // Puts every output in its place; a Failure naming the first that cannot be.
    void commit(std::ostream& out) {
        for (auto& o : outputs_) close(*o);
        for (auto& o : outputs_) {
            if (o->target.empty()) continue;
            if (::rename(o->temp.c_str(), o->target.c_str()) != 0)
                throw Failure{"cannot write " + quoted(o->path) + ": " + std::strerror(errno)};
            o->temp.clear();
        }
        for (auto& o : outputs_) {
            if (!o->target.empty()) continue;
            copyOut(*o, out);
        }
        discard();
    }

    void discard() {
        for (auto& o : outputs_) {
            if (o->fd >= 0) ::close(o->fd);
            if (!o->temp.empty()) ::unlink(o->temp.c_str());
        }
        outputs_.clear();
    }

private:
    // Closing is where some file systems report a failed write.
    static void close(Output& output) {
        if (output.fd < 0 || output.target.empty()) return;
        int fd = std::exchange(output.fd, -1);
        if (::close(fd) != 0)
            throw Failure{"cannot write " + quoted(output.path) + ": " + std::strerror(errno)};
    }

    // Sends an unnamed output's bytes to its device, pipe or standard output.
    static void copyOut(Output& o, std::ostream& out) {
        int device = -1;
        if (o.path != "-") {
            device = ::open(o.path.c_str(), O_WRONLY | O_CLOEXEC);
            if (device < 0) throw Failure{"cannot write " + quoted(o.path) + ": " + std::strerror(errno)};
        }
        std::string error;
        bool ok = ::lseek(o.fd, 0, SEEK_SET) == 0;
        char buffer[1 << 16];
        while (ok) {
            ssize_t n = ::read(o.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            if (device >= 0) {
                ok = writeAll(device, std::string_view(buffer, static_cast<size_t>(n)), error);
            } else {
                out.write(buffer, n);
                ok = static_cast<bool>(out);
            }
        }
        if (device >= 0) ::close(device);
        if (device < 0) out.flush();
        if (!ok || (device < 0 && !out))
            throw Failure{device < 0 ? "cannot write standard output"
                                     : "cannot write " + quoted(o.path) + ": " + error};
    }

    std::vector<std::unique_ptr<Output>> outputs_;
};

// The stream in pieces: a file, or standard input.
class Input {
public:
    Input(const std::string& path, std::istream& in) : in_(in) {
        if (path.empty() || path == "-") return;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw Failure{"cannot read " + quoted(path) + ": " + std::strerror(errno)};
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode))
            throw Failure{"cannot read " + quoted(path) + ": " + std::strerror(EISDIR)};
        path_ = path;
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() {
        if (fd_ >= 0) ::close(fd_);
    }

    // The next piece; empty at the end.
    std::string_view next() {
        if (fd_ < 0) {
            in_.read(buffer_, sizeof buffer_);
            if (in_.bad()) throw Failure{"cannot read standard input"};
            return {buffer_, static_cast<size_t>(in_.gcount())};
        }
        for (;;) {
            ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Failure{"cannot read " + quoted(path_) + ": " + std::strerror(errno)};
            return {buffer_, static_cast<size_t>(n)};
        }
    }

private:
    std::istream& in_;
    int fd_ = -1;
    std::string path_;
    char buffer_[1 << 16];
};

// Draws the stream as it is read, each form into the PDF (and its PNG) as the paper leaves it.
void convert(const Options& o, bool fromStdin, const std::string& output, std::istream& in,
             std::ostream& out) {
    auto input = std::make_unique<Input>(fromStdin ? "" : o.input, in);
    StagedFiles staged;
    StagedFiles::Output& pdf = staged.open(output);
    std::string writeFailure;
    PdfRenderer renderer(o.paper, [&](std::string_view bytes) {
        try {
            StagedFiles::write(pdf, bytes);
            return true;
        } catch (const Failure& f) {
            writeFailure = f.message;
            return false;
        }
    });
    try {
        // The PNG pages' fonts are read only when they are asked for.
        std::unique_ptr<CairoRenderer> pictures;
        if (!o.pngPrefix.empty()) pictures = std::make_unique<CairoRenderer>(o.paper);
        size_t number = 0;
        StreamDecoder decoder([&](Page&& page) {
            renderer.addPage(page);
            if (!writeFailure.empty()) throw Failure{writeFailure};
            if (pictures)
                staged.writeFile(o.pngPrefix + "-" + std::to_string(++number) + ".png",
                                 pictures->png(page, o.dotsPerInch));
        });
        for (std::string_view piece = input->next(); !piece.empty(); piece = input->next())
            decoder.feed(piece);
        if (decoder.finish().tooLong)
            throw Failure{"the stream feeds more than " + std::to_string(kMaxPages) +
                          " forms, as no print job does: nothing written"};
    } catch (const RenderError& e) {
        throw Failure{std::string("cannot draw the pages: ") + e.what()};
    }
    if (!renderer.finish(fromStdin ? "standard input" : o.input)) throw Failure{writeFailure};
    input.reset();
    staged.commit(out);
}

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
        io.out << versionText();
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
    try {
        convert(o, fromStdin, output, io.in, io.out);
    } catch (const Failure& f) {
        io.err << "lpt2pdf: " << f.message << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace lpt2pdf
