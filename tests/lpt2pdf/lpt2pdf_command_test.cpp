// The lpt2pdf command as a user runs it: arguments, files written or refused, messages and exit
// status. Each test works in a fresh temporary directory.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lpt2pdf/command.h"
#include "lpt2pdf/options.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

Result lpt2pdf(const std::vector<std::string>& args, const std::string& input = "", bool terminal = false) {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = lpt2pdf::runCommand(args, {in, out, err, terminal});
    return {status, out.str(), err.str()};
}

std::string usageError(const std::string& message) {
    return "lpt2pdf: " + message + "\nTry 'lpt2pdf --help' for more information.\n";
}

// A check of 17 lines as checkbook prints it.
std::string checkStream() {
    auto pad = [](int n) { return std::string(static_cast<size_t>(n), ' '); };
    return "\r\n\r\n" + pad(38) + "DECEMBER 25, 1986\r\n\r\n\r\n\r\n" + pad(10) +
           "ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND 56 CENTS\r\n" + pad(49) + "****1234.56\r\n\r\n" +
           pad(14) + "CITY WATER\r\n" + pad(14) + "\r\n" + "\r\n\r\n\r\n\r\n\r\n\r\n";
}

bool isPdf(const std::string& bytes) {
    return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
}

bool isPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// Width of a PNG from its header.
unsigned pngWidth(const std::string& bytes) {
    unsigned w = 0;
    for (int i = 16; i < 20; ++i) w = (w << 8) | static_cast<unsigned char>(bytes[i]);
    return w;
}

// Names in a directory, sorted.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the rest of a scope in another working directory.
struct InDirectory {
    fs::path previous = fs::current_path();
    explicit InDirectory(const fs::path& dir) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(previous); }
};

class Command : public ::testing::Test {
protected:
    void SetUp() override {
        oldMask_ = ::umask(022);
        input_ = dir_.file("LPT1.PRN");
        writeFile(input_, checkStream());
    }
    void TearDown() override { ::umask(oldMask_); }

    TempDir dir_;
    std::string input_;
    mode_t oldMask_ = 0;
};

TEST_F(Command, WritesThePdfNextToTheInput) {
    Result r = lpt2pdf({input_});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(isPdf(readFile(dir_.file("LPT1.pdf"))));
    // Nothing else is left beside it.
    EXPECT_EQ(listing(dir_.path), (std::vector<std::string>{"LPT1.PRN", "LPT1.pdf"}));
    struct stat st {};
    ASSERT_EQ(::stat(dir_.file("LPT1.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(Command, RelativeInputGivesARelativeOutput) {
    fs::create_directory(dir_.path / "out");
    writeFile(dir_.file("out/REPORT.PRN"), checkStream());
    InDirectory here(dir_.path);
    EXPECT_EQ(lpt2pdf({"out/REPORT.PRN"}).status, 0);
    EXPECT_TRUE(isPdf(readFile(dir_.file("out/REPORT.pdf"))));
}

TEST_F(Command, ReplacesAnEarlierPdf) {
    writeFile(dir_.file("LPT1.pdf"), "old");
    EXPECT_EQ(lpt2pdf({input_}).status, 0);
    EXPECT_TRUE(isPdf(readFile(dir_.file("LPT1.pdf"))));
}

TEST(DefaultOutputPath, ReplacesTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"LPT1.PRN", "LPT1.pdf"},
        {"dir/LPT1.PRN", "dir/LPT1.pdf"},
        {"LPT1", "LPT1.pdf"},
        {"a.b/LPT1", "a.b/LPT1.pdf"},
        {".prn", ".prn.pdf"},
        {"x.tar.gz", "x.tar.pdf"},
        {"/tmp/checks.out", "/tmp/checks.pdf"},
        {"out.pdf", "out.pdf"},
    };
    for (const auto& [input, output] : cases) EXPECT_EQ(lpt2pdf::defaultOutputPath(input), output);
}

TEST_F(Command, OutputOptionInEveryForm) {
    const std::vector<std::vector<std::string>> forms = {
        {"-o", dir_.file("a.pdf"), input_},       {"-o" + dir_.file("b.pdf"), input_},
        {input_, "--output", dir_.file("c.pdf")}, {"--output=" + dir_.file("d.pdf"), input_},
        {"--", input_, "-o", dir_.file("e.pdf")},
    };
    // After "--" every argument is a file name: the last form names two inputs.
    for (size_t i = 0; i + 1 < forms.size(); ++i) {
        Result r = lpt2pdf(forms[i]);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string name(1, static_cast<char>('a' + i));
        EXPECT_TRUE(isPdf(readFile(dir_.file(name + ".pdf"))));
    }
    EXPECT_EQ(lpt2pdf(forms.back()).status, 2);
}

TEST_F(Command, StandardInputToStandardOutput) {
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"-"}, {"-o", "-", "-"}}) {
        Result r = lpt2pdf(args, checkStream());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(isPdf(r.out));
        EXPECT_EQ(r.err, "");
    }
    Result r = lpt2pdf({"-o", "-", input_});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(isPdf(r.out));
    EXPECT_FALSE(fs::exists(dir_.file("LPT1.pdf")));
}

TEST_F(Command, NoPdfToATerminal) {
    Result r = lpt2pdf({}, checkStream(), true);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lpt2pdf: standard output is a terminal; name the PDF with -o FILE\n");
    EXPECT_EQ(lpt2pdf({"-o", dir_.file("t.pdf")}, checkStream(), true).status, 0);
}

struct ArgumentCase {
    std::vector<std::string> args;
    std::string message;
};

TEST_F(Command, WrongArgumentsAreRefusedWithExitStatusTwo) {
    const ArgumentCase cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x", "LPT1.PRN"}, "unknown option '-x'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"LPT1.PRN", "-o"}, "option '-o' needs a value"},
        {{"--output="}, "option '--output' needs a value"},
        {{"--png"}, "option '--png' needs a value"},
        {{"--paper", "b5"}, "unknown paper 'b5': use letter, a4 or continuous"},
        {{"--paper=Letter"}, "unknown paper 'Letter': use letter, a4 or continuous"},
        {{"--paper"}, "option '--paper' needs a value"},
        {{"--dpi", "10"}, "resolution '10' is not a whole number from 36 to 300"},
        {{"--dpi=301"}, "resolution '301' is not a whole number from 36 to 300"},
        {{"--dpi", "72x"}, "resolution '72x' is not a whole number from 36 to 300"},
        {{"a.prn", "b.prn"}, "more than one input file: 'a.prn' and 'b.prn'"},
    };
    InDirectory here(dir_.path);
    for (const auto& c : cases) {
        Result r = lpt2pdf(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, usageError(c.message));
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(listing(dir_.path), std::vector<std::string>{"LPT1.PRN"});
}

TEST_F(Command, HelpAndVersion) {
    for (const char* help : {"--help", "-h"}) {
        Result r = lpt2pdf({help});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, lpt2pdf::usageText());
        EXPECT_EQ(r.err, "");
    }
    // Every option in the usage, and each explained below it.
    std::string help = lpt2pdf::usageText();
    std::string usage = help.substr(0, help.find("\nDraws"));
    for (const char* option : {"-o", "--output", "--png", "--dpi", "--paper", "--help", "--version"}) {
        EXPECT_NE(help.find(std::string(option) + " "), std::string::npos) << option;
        if (std::string(option) != "--output" && std::string(option) != "--help" &&
            std::string(option) != "--version") {
            EXPECT_NE(usage.find(option), std::string::npos) << option;
        }
    }
    EXPECT_EQ(help.rfind("Usage: lpt2pdf ", 0), 0u);
    // What is drawn and what is ignored, and lines that fit a terminal.
    for (const char* part : {"Drawn as the printer prints them", "ESC K L Y Z", "ESC ^", "ESC t", "ESC R",
                             "ESC D", "ESC B", "Read and ignored", "24-pin bit images", "1/4 inch"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    // The version is the suite's, as on the manual page.
    Result r = lpt2pdf({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "lpt2pdf (ledger suite) " SUITE_VERSION "\n");
    // Help wins over a file that is not there: nothing is read.
    EXPECT_EQ(lpt2pdf({dir_.file("missing"), "--help"}).status, 0);
}

TEST_F(Command, UnreadableInputIsExitStatusOne) {
    std::string missing = dir_.file("NOPE.PRN");
    Result r = lpt2pdf({missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lpt2pdf: cannot read '" + missing + "': No such file or directory\n");
    EXPECT_EQ(r.out, "");

    fs::create_directory(dir_.path / "DIR.PRN");
    r = lpt2pdf({dir_.file("DIR.PRN")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lpt2pdf: cannot read '" + dir_.file("DIR.PRN") + "': Is a directory\n");

    fs::permissions(input_, fs::perms::none);
    {
        testing_support::Unprivileged user(dir_.path);
        ASSERT_FALSE(user.failed());
        r = lpt2pdf({input_, "-o", dir_.file("x.pdf")});
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lpt2pdf: cannot read '" + input_ + "': Permission denied\n");
    EXPECT_EQ(listing(dir_.path), (std::vector<std::string>{"DIR.PRN", "LPT1.PRN"}));
}

TEST_F(Command, NeverWritesOverItsInput) {
    std::string pdfNamed = dir_.file("stream.pdf");
    writeFile(pdfNamed, checkStream());
    Result r = lpt2pdf({pdfNamed});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lpt2pdf: the PDF '" + pdfNamed + "' would overwrite the input\n");
    r = lpt2pdf({input_, "-o", dir_.path.string() + "/./LPT1.PRN"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(readFile(input_), checkStream());
    EXPECT_EQ(readFile(pdfNamed), checkStream());
}

TEST_F(Command, DevicesAndLinksAreWrittenThrough) {
    // A device is written, never replaced by a file of the same name.
    Result r = lpt2pdf({input_, "-o", "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    for (const auto& entry : fs::directory_iterator("/dev"))
        EXPECT_EQ(entry.path().string().rfind("/dev/null.", 0), std::string::npos) << entry.path();

    // A link keeps pointing at its file, which gets the PDF.
    fs::create_directory(dir_.path / "real");
    fs::create_symlink(dir_.path / "real" / "target.pdf", dir_.path / "link.pdf");
    writeFile(dir_.file("real/target.pdf"), "old");
    EXPECT_EQ(lpt2pdf({input_, "-o", dir_.file("link.pdf")}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir_.path / "link.pdf"));
    EXPECT_TRUE(isPdf(readFile(dir_.file("real/target.pdf"))));
    EXPECT_EQ(listing(dir_.path / "real"), std::vector<std::string>{"target.pdf"});
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

TEST_F(Command, APdfIsNoMoreReadableThanItsInputAndAReplacedOneKeepsItsModeWithinIt) {
    // Under umask 022, made anew from a file (the PNG pages as well) or from standard input.
    for (const mode_t input : {0600, 0640, 0644}) {
        SCOPED_TRACE(input);
        ::chmod(input_.c_str(), input);
        for (const char* made : {"LPT1.pdf", "page-1.png"}) fs::remove(dir_.file(made));
        ASSERT_EQ(lpt2pdf({input_, "--png", dir_.file("page")}).status, 0);
        EXPECT_EQ(modeOf(dir_.file("LPT1.pdf")), input);
        EXPECT_EQ(modeOf(dir_.file("page-1.png")), input);
    }
    ASSERT_EQ(lpt2pdf({"-o", dir_.file("piped.pdf")}, checkStream()).status, 0);
    EXPECT_EQ(modeOf(dir_.file("piped.pdf")), 0644u);
    // Replaced, a PDF keeps its own mode within its input's (from standard input, its own).
    for (const mode_t kept : {0600, 0664}) {
        SCOPED_TRACE(kept);
        ::chmod(dir_.file("piped.pdf").c_str(), kept);
        ::chmod(input_.c_str(), 0644);
        ASSERT_EQ(lpt2pdf({input_, "-o", dir_.file("piped.pdf")}).status, 0);
        EXPECT_EQ(modeOf(dir_.file("piped.pdf")), kept & 0644);
        ::chmod(dir_.file("piped.pdf").c_str(), kept);
        ASSERT_EQ(lpt2pdf({"-o", dir_.file("piped.pdf")}, checkStream()).status, 0);
        EXPECT_EQ(modeOf(dir_.file("piped.pdf")), kept);
    }
}

TEST_F(Command, ALinkToAPdfNotThereYetMakesItAndStaysALink) {
    fs::create_directory(dir_.path / "real");
    fs::create_symlink("real/new.pdf", dir_.path / "link.pdf");
    Result r = lpt2pdf({input_, "-o", dir_.file("link.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir_.path / "link.pdf"));
    EXPECT_TRUE(isPdf(readFile(dir_.file("real/new.pdf"))));
    EXPECT_EQ(listing(dir_.path / "real"), std::vector<std::string>{"new.pdf"});
    EXPECT_EQ(listing(dir_.path), (std::vector<std::string>{"LPT1.PRN", "link.pdf", "real"}));
}

TEST_F(Command, AReaderOfStandardOutputThatGoesEndsTheRunQuietly) {
    // A PDF far longer than a pipe holds, read by a reader that stops at its first bytes: the
    // run ends by SIGPIPE (141 under pipefail) without a word, whether the shell left SIGPIPE
    // as it is or had it ignored.
    std::string checks;
    for (int i = 0; i < 2000; ++i) checks += "CHECK " + std::to_string(i) + "\r\n" + checkStream() + "\x0c";
    writeFile(input_, checks);
    for (const char* ignore : {"", "trap '' PIPE; "}) {
        SCOPED_TRACE(ignore);
        const testing_support::ShellRun r = testing_support::shellRun(
            "bash -c " + testing_support::shellQuoted(std::string(ignore) + "set -o pipefail; " +
                                                      testing_support::shellQuoted(LPT2PDF_BINARY) + " " +
                                                      testing_support::shellQuoted(input_) +
                                                      " -o - | head -c 5; echo \" $?\""));
        EXPECT_EQ(r.out, "%PDF- 141\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Command, WriteFailureLeavesNothingBehind) {
    std::string nowhere = dir_.file("no/such/dir/out.pdf");
    Result r = lpt2pdf({input_, "-o", nowhere});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lpt2pdf: cannot write '" + nowhere + "': No such file or directory\n");

    // A directory in the way: the PDF is written beside it first, and taken away again.
    fs::create_directory(dir_.path / "taken.pdf");
    r = lpt2pdf({input_, "-o", dir_.file("taken.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lpt2pdf: cannot write '" + dir_.file("taken.pdf") + "': Is a directory\n");
    EXPECT_EQ(listing(dir_.path), (std::vector<std::string>{"LPT1.PRN", "taken.pdf"}));

    // A PNG that cannot be written keeps the PDF from being written too.
    r = lpt2pdf({input_, "--png", dir_.file("no/page")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "lpt2pdf: cannot write '" + dir_.file("no/page-1.png") + "': No such file or directory\n");
    EXPECT_EQ(listing(dir_.path), (std::vector<std::string>{"LPT1.PRN", "taken.pdf"}));
}

TEST_F(Command, ReadOnlyDirectoryIsAWriteFailure) {
    fs::create_directory(dir_.path / "locked");
    fs::permissions(dir_.path / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::others_read |
                                              fs::perms::group_exec | fs::perms::others_exec);
    Result r;
    {
        testing_support::Unprivileged user(dir_.path);
        ASSERT_FALSE(user.failed());
        r = lpt2pdf({input_, "-o", dir_.file("locked/out.pdf")});
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lpt2pdf: cannot write '" + dir_.file("locked/out.pdf") + "': Permission denied\n");
    EXPECT_TRUE(listing(dir_.path / "locked").empty());
}

TEST_F(Command, FullDiskMidWayLeavesNoHalfWrittenFile) {
    // The PDF of 40 checks is about 12 KB; the file size limit lets only 4 KB reach the disk, as a
    // full disk would. The real command runs in a child with the limit, and with the kernel's
    // signal for a write past it in force, as a user's shell would start it.
    std::string out = dir_.file("out.pdf");
    std::string checks;
    for (int i = 0; i < 40; ++i) checks += checkStream() + "\x0c";
    writeFile(input_, checks);
    int errFds[2];
    ASSERT_EQ(::pipe(errFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(errFds[0]);
        ::dup2(errFds[1], STDERR_FILENO);
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execl(LPT2PDF_BINARY, LPT2PDF_BINARY, input_.c_str(), "-o", out.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(errFds[1]);
    std::string err;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(errFds[0], buffer, sizeof buffer)) > 0) err.append(buffer, static_cast<size_t>(n));
    ::close(errFds[0]);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
    EXPECT_EQ(WEXITSTATUS(wstatus), 1);
    EXPECT_EQ(err, "lpt2pdf: cannot write '" + out + "': File too large\n");
    EXPECT_EQ(listing(dir_.path), std::vector<std::string>{"LPT1.PRN"});
}

TEST_F(Command, PngPagesOnRequest) {
    writeFile(input_, checkStream() + "\x8c" + checkStream());
    Result r = lpt2pdf({input_, "--png", dir_.file("page")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(isPdf(readFile(dir_.file("LPT1.pdf"))));
    EXPECT_EQ(listing(dir_.path),
              (std::vector<std::string>{"LPT1.PRN", "LPT1.pdf", "page-1.png", "page-2.png"}));
    EXPECT_TRUE(isPng(readFile(dir_.file("page-1.png"))));
    EXPECT_EQ(pngWidth(readFile(dir_.file("page-2.png"))), 850u);  // letter at 100 dpi

    EXPECT_EQ(lpt2pdf({input_, "--png", dir_.file("small"), "--dpi", "36", "--paper", "a4"}).status, 0);
    EXPECT_EQ(pngWidth(readFile(dir_.file("small-1.png"))), 298u);  // 210 mm at 36 dpi
}

TEST_F(Command, EmptyAndRandomInputGiveValidPdfs) {
    writeFile(input_, "");
    EXPECT_EQ(lpt2pdf({input_}).status, 0);
    EXPECT_TRUE(isPdf(readFile(dir_.file("LPT1.pdf"))));

    std::mt19937 gen(99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(100000, '\0');
    for (char& c : noise) c = static_cast<char>(byte(gen));
    writeFile(input_, noise);
    Result r = lpt2pdf({input_, "--paper", "continuous"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(isPdf(readFile(dir_.file("LPT1.pdf"))));
}

TEST_F(Command, RunawayStreamFailsAndWritesNothing) {
    // Forms of 1/216 inch and line feeds of 255/216 inch: every line feed passes 255 forms.
    writeFile(input_, "\x1b"
                      "3\x01\x1b"
                      "C\x01\x1b"
                      "3\xff"
                      "A" +
                          std::string(4000, '\n') + "X");
    Result r = lpt2pdf({input_, "--png", dir_.file("page")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lpt2pdf: the stream feeds more than 1000000 forms, as no print job does: "
                     "nothing written\n");
    EXPECT_EQ(listing(dir_.path), std::vector<std::string>{"LPT1.PRN"});
}

TEST_F(Command, LongStreamIsDrawnWhole) {
    // 25,000 forms, more than a conversion once kept: every one is a page of the PDF, with its
    // own text, and nothing is drawn over the last.
    std::string stream;
    for (int i = 1; i <= 25000; ++i) stream += "FORM " + std::to_string(i) + "\x0c";
    writeFile(input_, stream);
    Result r = lpt2pdf({input_});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string text = testing_support::commandOutput("pdftotext -f 24999 -l 25000 '" +
                                                      dir_.file("LPT1.pdf") + "' - 2>/dev/null");
    EXPECT_NE(text.find("FORM 24999\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\fFORM 25000\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
}

// A run of the real binary: how it ended, its peak memory and its messages. The processor time
// it may take is bounded, so a hang ends the run (by SIGXCPU) instead of the test.
struct BinaryRun {
    bool exited = false;
    int status = -1;
    long peakKb = 0;
    std::string err;
};

BinaryRun runBinary(const std::vector<std::string>& args) {
    int errFds[2];
    if (::pipe(errFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(errFds[0]);
        ::dup2(errFds[1], STDERR_FILENO);
        struct rlimit cpu {
            600, 600
        };
        ::setrlimit(RLIMIT_CPU, &cpu);
        std::vector<char*> argv{const_cast<char*>(LPT2PDF_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(LPT2PDF_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(errFds[1]);
    BinaryRun r;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(errFds[0], buffer, sizeof buffer)) > 0) r.err.append(buffer, static_cast<size_t>(n));
    ::close(errFds[0]);
    int wstatus = 0;
    struct rusage usage {};
    ::wait4(pid, &wstatus, 0, &usage);
    r.exited = WIFEXITED(wstatus);
    r.status = r.exited ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    r.peakKb = usage.ru_maxrss;
    return r;
}

// Streams made to hurt: an image count that promises more than comes, a band of 65,535 columns,
// and 10 MB of random bytes. Each ends with a valid PDF, in bounded time and memory.
TEST_F(Command, HostileStreamsEndCleanly) {
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(std::size_t{10} * 1024 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(byte(gen));
    const std::pair<const char*, std::string> streams[] = {
        {"truncated count", "TEXT\r\n\x1bK\xff\xff" + std::string(100, '\x55')},
        {"truncated 9-pin count", "TEXT\r\n\x1b^\x01\xff\xff" + std::string(101, '\x55')},
        {"huge band", "\x1b*\x03\xff\xff" + std::string(65535, '\xff') + "AFTER\r\n"},
        {"random bytes", noise},
    };
    for (const auto& [name, stream] : streams) {
        writeFile(input_, stream);
        std::string out = dir_.file("hostile.pdf");
        BinaryRun r = runBinary({input_, "-o", out});
        EXPECT_TRUE(r.exited) << name << ": ended by signal " << -r.status;
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.err, "") << name;
        EXPECT_LT(r.peakKb, 512 * 1024) << name;
        EXPECT_TRUE(isPdf(readFile(out))) << name;
    }
}

}  // namespace
