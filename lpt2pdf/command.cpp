#include "lpt2pdf/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "conlib/staged_file.h"
#include "conlib/temporary_files.h"
#include "lpt2pdf/options.h"
#include "lpt2pdf/render_cairo.h"
#include "lpt2pdf/render_pdf.h"
#include "lpt2pdf/stream_decoder.h"

namespace lpt2pdf {

namespace {

std::string quotedName(const std::string& path) { return "'" + path + "'"; }

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A failure to report: the whole message, and the exit status.
struct Failure {
    std::string message;
};

// Output files are written as they are made, each under a temporary name beside its place
// (removed should a signal end the run), and renamed into it only when every one is complete
// and on the disk, so a failure never leaves a half-written file behind. A device, a pipe
// (/dev/null, a FIFO) or standard output gets its bytes at the end instead, from an unnamed
// temporary file: renaming over a device would replace it, and a reader of a pipe must not be
// given half a PDF.
class StagedFiles {
public:
    struct Output {
        std::string path;           // the name the user gave; "-" for standard output
        conlib::StagedFile staged;  // the file it replaces or makes; none when copied at the end
        int copyFd = -1;            // the unnamed temporary file of an output copied at the end
        int fd() const { return copyFd >= 0 ? copyFd : staged.fd; }
    };

    // sourceMode: the input file's permissions, the most a new output may have (none for
    // standard input).
    explicit StagedFiles(std::optional<mode_t> sourceMode) : sourceMode_(sourceMode) {}
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles() { discard(); }

    // A place for path's bytes; a Failure when there is none.
    Output& open(const std::string& path) {
        auto output = std::make_unique<Output>();
        output->path = path;
        struct stat st {};
        const bool copied =
            path == "-" || (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
        if (copied) {
            output->copyFd = unnamedTemporary();
            if (output->copyFd < 0)
                throw Failure{"cannot write " + quotedName(path) + ": " + std::strerror(errno)};
        } else if (int err = conlib::stageFile(path, sourceMode_, output->staged)) {
            // A symbolic link keeps pointing where it did; the file it names is written.
            throw Failure{"cannot write " + quotedName(path) + ": " + std::strerror(err)};
        }
        outputs_.push_back(std::move(output));
        return *outputs_.back();
    }

    // Adds bytes to an output; a Failure when they cannot be written.
    static void write(Output& output, std::string_view bytes) {
        if (int err = conlib::writeAll(output.fd(), bytes))
            throw Failure{"cannot write " + quotedName(output.path) + ": " + std::strerror(err)};
    }

    // A whole file at once.
    void writeFile(const std::string& path, std::string_view bytes) {
        Output& output = open(path);
        write(output, bytes);
        if (int err = conlib::closeStaged(output.staged))
            throw Failure{"cannot write " + quotedName(output.path) + ": " + std::strerror(err)};
    }

    // Puts every output in its place; a Failure naming the first that cannot be. standardOutput
    // is the descriptor of out when out is standard output, or -1.
    void commit(std::ostream& out, int standardOutput) {
        for (auto& o : outputs_)
            if (int err = conlib::closeStaged(o->staged))
                throw Failure{"cannot write " + quotedName(o->path) + ": " + std::strerror(err)};
        for (auto& o : outputs_) {
            if (o->copyFd >= 0) continue;
            if (int err = conlib::renameStaged(o->staged))
                throw Failure{"cannot write " + quotedName(o->path) + ": " + std::strerror(err)};
        }
        // Each directory once, however many pages went into it.
        std::vector<std::string> synced;
        for (auto& o : outputs_) {
            if (o->copyFd >= 0) continue;
            const std::string dir = std::filesystem::path(o->staged.target).parent_path().string();
            if (std::find(synced.begin(), synced.end(), dir) != synced.end()) continue;
            synced.push_back(dir);
            if (int err = conlib::syncDirectoryOf(o->staged.target))
                throw Failure{"cannot write " + quotedName(o->path) + ": " + std::strerror(err)};
        }
        for (auto& o : outputs_)
            if (o->copyFd >= 0) copyOut(*o, out, standardOutput);
        discard();
    }

    void discard() {
        for (auto& o : outputs_) {
            if (o->copyFd >= 0) ::close(std::exchange(o->copyFd, -1));
            conlib::discardStaged(o->staged);
        }
        outputs_.clear();
    }

private:
    // A temporary file of no name in $TMPDIR (or /tmp): fd, or -1 with errno set.
    static int unnamedTemporary() {
        const char* dir = std::getenv("TMPDIR");
        const std::string stem =
            std::string(dir && *dir ? dir : "/tmp") + "/.~lpt2pdf." + std::to_string(::getpid());
        for (int tries = 0;; ++tries) {
            const std::string temp = stem + "." + std::to_string(tries);
            const int fd = conlib::createTemporary(temp, 0600);
            if (fd < 0 && errno == EEXIST && tries < 100) continue;
            if (fd >= 0) {
                ::unlink(temp.c_str());
                conlib::forgetTemporary(temp);
            }
            return fd;
        }
    }

    // Sends an unnamed output's bytes to its device, pipe or standard output. A reader of
    // standard output that has gone ends the run as it ends any writer of a pipe.
    static void copyOut(Output& o, std::ostream& out, int standardOutput) {
        int device = -1;
        if (o.path != "-") {
            device = ::open(o.path.c_str(), O_WRONLY | O_CLOEXEC);
            if (device < 0) throw Failure{"cannot write " + quotedName(o.path) + ": " + std::strerror(errno)};
        } else if (standardOutput >= 0) {
            out.flush();
            device = standardOutput;
        }
        int error = 0;
        bool ok = ::lseek(o.copyFd, 0, SEEK_SET) == 0;
        char buffer[1 << 16];
        while (ok) {
            ssize_t n = ::read(o.copyFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            if (device >= 0) {
                error = conlib::writeAll(device, std::string_view(buffer, static_cast<size_t>(n)));
                if (error == EPIPE && o.path == "-") conlib::endByBrokenPipe();
                ok = error == 0;
            } else {
                out.write(buffer, n);
                ok = static_cast<bool>(out);
            }
        }
        if (device >= 0 && device != standardOutput) ::close(device);
        if (device < 0) out.flush();
        if (!ok || (device < 0 && !out))
            throw Failure{o.path == "-" ? "cannot write standard output"
                                        : "cannot write " + quotedName(o.path) + ": " + std::strerror(error)};
    }

    std::optional<mode_t> sourceMode_;
    std::vector<std::unique_ptr<Output>> outputs_;
};

// The stream in pieces: a file, or standard input.
class Input {
public:
    Input(const std::string& path, std::istream& in) : in_(in) {
        if (path.empty() || path == "-") return;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw Failure{"cannot read " + quotedName(path) + ": " + std::strerror(errno)};
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode))
            throw Failure{"cannot read " + quotedName(path) + ": " + std::strerror(EISDIR)};
        path_ = path;
        mode_ = st.st_mode & 07777;
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() {
        if (fd_ >= 0) ::close(fd_);
    }

    // The input file's permissions; none for standard input.
    std::optional<mode_t> mode() const { return mode_; }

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
            if (n < 0) throw Failure{"cannot read " + quotedName(path_) + ": " + std::strerror(errno)};
            return {buffer_, static_cast<size_t>(n)};
        }
    }

private:
    std::istream& in_;
    int fd_ = -1;
    std::string path_;
    std::optional<mode_t> mode_;
    char buffer_[1 << 16];
};

// Draws the stream as it is read, each form into the PDF (and its PNG) as the paper leaves it.
void convert(const Options& o, bool fromStdin, const std::string& output, const CommandIo& io) {
    auto input = std::make_unique<Input>(fromStdin ? "" : o.input, io.in);
    // What is drawn from a file may be read by no more people than the file itself.
    StagedFiles staged(input->mode());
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
    staged.commit(io.out, io.outFd);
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
        io.err << "lpt2pdf: the PDF " << quotedName(output) << " would overwrite the input\n";
        return kExitUsage;
    }
    try {
        convert(o, fromStdin, output, io);
    } catch (const Failure& f) {
        io.err << "lpt2pdf: " << f.message << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace lpt2pdf
