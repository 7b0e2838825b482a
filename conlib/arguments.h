// The command line shared by the suite's programs: --help, --version, and nothing else.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace conlib {

// What a program says about itself on its command line.
struct ProgramInfo {
    std::string_view name;         // the command, "checkbook"
    std::string_view description;  // a few lines, each ending in "\n", on what it does
};

// The suite's version ("1.0.0"), the same for every program.
std::string_view suiteVersion();

// The one-line usage ("Usage: checkbook [--help | --version]\n").
std::string usageLine(const ProgramInfo& info);
// The whole text of --help.
std::string helpText(const ProgramInfo& info);
// The text of --version.
std::string versionText(const ProgramInfo& info);

// Reads the arguments that follow the program name. No argument: -1, the program starts.
// --help or --version: the text on out, 0 (1 when out cannot be written). Anything else: what
// is wrong and the usage on err, 2.
int handleArguments(const std::vector<std::string>& args, const ProgramInfo& info, std::ostream& out,
                    std::ostream& err);
// The same on main's arguments, standard output and standard error.
int handleArguments(int argc, char** argv, const ProgramInfo& info);

}  // namespace conlib
