#include "lpt2pdf/options.h"

#include <charconv>

#ifndef SUITE_VERSION
#error "SUITE_VERSION must be defined by the build (the project's version)"
#endif

namespace lpt2pdf {

namespace {

constexpr int kMinDotsPerInch = 36;
constexpr int kMaxDotsPerInch = 300;

bool parsePaper(const std::string& name, Paper& paper) {
    if (name == "letter")
        paper = Paper::Letter;
    else if (name == "a4")
        paper = Paper::A4;
    else if (name == "continuous")
        paper = Paper::Continuous;
    else
        return false;
    return true;
}

bool parseDotsPerInch(const std::string& text, int& dpi) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    if (value < kMinDotsPerInch || value > kMaxDotsPerInch) return false;
    dpi = value;
    return true;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    bool haveInput = false;
    bool optionsEnded = false;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (haveInput) return fail("more than one input file: '" + o.input + "' and '" + arg + "'");
            o.input = arg;
            haveInput = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        // Options with a value: "-o FILE", "-oFILE", "--output FILE", "--output=FILE".
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        } else if (arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
            inlineValue = true;
        }
        if (name != "-o" && name != "--output" && name != "--png" && name != "--paper" && name != "--dpi")
            return fail("unknown option '" + name + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option '" + name + "' needs a value");
            value = args[++i];
        }
        if (value.empty()) return fail("option '" + name + "' needs a value");
        if (name == "-o" || name == "--output") {
            o.output = value;
        } else if (name == "--png") {
            o.pngPrefix = value;
        } else if (name == "--paper") {
            if (!parsePaper(value, o.paper))
                return fail("unknown paper '" + value + "': use letter, a4 or continuous");
        } else if (!parseDotsPerInch(value, o.dotsPerInch)) {
            return fail("resolution '" + value + "' is not a whole number from " +
                        std::to_string(kMinDotsPerInch) + " to " + std::to_string(kMaxDotsPerInch));
        }
    }
    return result;
}

std::string defaultOutputPath(const std::string& input) {
    size_t nameStart = input.find_last_of('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = input.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart) return input + ".pdf";
    return input.substr(0, dot) + ".pdf";
}

std::string usageText() {
    return "Usage: lpt2pdf [-o OUT.pdf] [--png PREFIX] [--dpi N]\n"
           "               [--paper letter|a4|continuous] [FILE]\n"
           "Draws what an Epson-compatible 9-pin printer would print from the printer stream\n"
           "FILE (standard input when FILE is missing or -) as PDF pages of searchable text.\n"
           "\n"
           "  -o, --output OUT.pdf  write the PDF to OUT.pdf (- for standard output);\n"
           "                        without it, FILE's name with .pdf (LPT1.PRN gives\n"
           "                        LPT1.pdf), or standard output when reading standard\n"
           "                        input\n"
           "  --png PREFIX          also write each page as PREFIX-1.png, PREFIX-2.png ...\n"
           "  --dpi N               resolution of the PNG pages, 36 to 300 (default 100)\n"
           "  --paper letter        one form per US letter sheet (the default)\n"
           "  --paper a4            one form per A4 sheet\n"
           "  --paper continuous    fanfold stationery: forms as long as the printer's form\n"
           "                        length, with tractor strips and perforations\n"
           "  -h, --help            show this text\n"
           "  --version             show the version\n"
           "\n"
           "On letter and A4 sheets the form keeps a blank margin of 1/4 inch on every side,\n"
           "where an office printer cannot print: the 8-inch line and the form's length are\n"
           "scaled down to fit inside it (an 11-inch form on letter paper to 95%), centred\n"
           "across the sheet. Continuous stationery is drawn at full size.\n"
           "\n"
           "Drawn as the printer prints them: text in pica, elite and compressed pitch,\n"
           "double width (and for one line), emphasized, double strike, italics, underline,\n"
           "superscript and subscript, added character space (ESC SP); CR, LF (to the left\n"
           "margin), FF, BS, HT with tab stops (ESC D), VT with vertical tabs (ESC B);\n"
           "line spacing (ESC 0 1 2 3 A), feeds (ESC J, reverse ESC j), form length\n"
           "(ESC C) and skip over perforation (ESC N O), margins (ESC l Q), positions\n"
           "(ESC $ \\), reset (ESC @); character tables (ESC t: italic, or the PC graphics\n"
           "table with its letters and box-drawing characters), ESC 6 and 7, international\n"
           "sets (ESC R); bit images (ESC K L Y Z, ESC * at 60, 72, 80, 90, 120, 144 and\n"
           "240 dots per inch, ESC ^ for 9 pins, ESC ? to reassign), each band one image.\n"
           "Read and ignored, as they leave the paper as it is: unidirectional printing,\n"
           "the paper-out detector, bell, select and deselect, cancel, the vertical tab\n"
           "channels (ESC b /), 24-pin bit images, user-defined characters (ESC &, which\n"
           "then print as the built-in ones) and unknown escape sequences (dropped, and\n"
           "the text after them kept).\n"
           "\n"
           "Exit status: 0 done, 1 the input could not be read, the output not written, or\n"
           "the stream feeds more than a million forms (a runaway); 2 wrong arguments.\n";
}

std::string versionText() { return std::string("lpt2pdf (ledger suite) ") + SUITE_VERSION + "\n"; }

}  // namespace lpt2pdf
