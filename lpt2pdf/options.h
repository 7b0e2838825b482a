// The command line of lpt2pdf.
#pragma once

#include <string>
#include <vector>

#include "lpt2pdf/sheet.h"

namespace lpt2pdf {

struct Options {
    std::string input;      // the printer stream; empty or "-" for standard input
    std::string output;     // the PDF; empty for the default, "-" for standard output
    std::string pngPrefix;  // PNG pages go to PREFIX-1.png, PREFIX-2.png ...; empty for none
    Paper paper = Paper::Letter;
    int dotsPerInch = 100;  // resolution of the PNG pages
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // what is wrong with the arguments; empty when they are right
};

// Reads the arguments that follow the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// The PDF written for an input file without -o: its name with the extension replaced by
// ".pdf", in the same directory ("LPT1.PRN" gives "LPT1.pdf").
std::string defaultOutputPath(const std::string& input);

// The text of --help.
std::string usageText();
// The text of --version: the suite's version, as every program of it and the manual page show.
std::string versionText();

}  // namespace lpt2pdf
