// The command line shared by the suite's programs: --help, --version, and nothing else.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace conlib {

// What a program says about itself on its command line.
struct ProgramInfo {
    std::string_view name;         // the command, "checkbook"
    std::string_view description;  // a few lines, each ending in "\n", on what it does
    // The usage of its commands, a line each ending in "\n", set under the usage line
    // ("       checkbook export NAME\n"); none when it has no commands.
    std::string_view commands = {};
};

// The suite's version ("1.0.0"), the same for every program.
std::string_view suiteVersion();

// The usage: "Usage: checkbook [--help | --version]\n", then the commands' lines.
std::string usageLine(const ProgramInfo& info);
// The whole text of --help.
std::string helpText(const ProgramInfo& info);
// The text of --version.
std::string versionText(const ProgramInfo& info);

// An option of a program's command that takes a value: "--format csv", "--format=csv" or, when it
// has a short name, "-o FILE"; or a switch that takes none ("--dry-run"), whose value is "yes"
// when it is given.
struct CommandOption {
    std::string_view name;  // "format" for --format
    char shortName = 0;     // 'o' for -o; 0 for none
    bool isSwitch = false;  // given alone, with no value
};

// A command's arguments read: the value of each option given (the last one counts), the
// operands in order, whether --help was asked, or what is wrong with them.
struct CommandArguments {
    std::vector<std::pair<std::string, std::string>> values;  // option name, value
    std::vector<std::string> operands;
    bool help = false;
    std::string error;  // "" or "unknown option '--bogus'", "option '--format' needs a value"
    // The value given for the option, or fallback when it was not given.
    std::string value(std::string_view name, std::string_view fallback) const;
};

// How a command names itself in its messages: "checkbook export" and its usage line.
struct CommandName {
    std::string_view name;
    std::string_view usage;
};
// A wrong argument: what is wrong, the usage line and where to read more, on standard error;
// the exit status 2.
int commandUsageError(const CommandName& command, const std::string& what);
// A command that could not do its work: what went wrong, on standard error; the exit status 1.
int commandFailure(const CommandName& command, const std::string& what);

// Reads the arguments after a command's name. "--" ends the options: what follows is operands
// (a name that begins with "-"); a lone "-" is an operand too.
CommandArguments readCommandArguments(const std::vector<std::string>& args,
                                      const std::vector<CommandOption>& options);

// Reads the arguments that follow the program name. No argument: -1, the program starts.
// --help or --version: the text on out, 0 (1 when out cannot be written). Anything else: what
// is wrong and the usage on err, 2.
int handleArguments(const std::vector<std::string>& args, const ProgramInfo& info, std::ostream& out,
                    std::ostream& err);
// The same on main's arguments, standard output and standard error.
int handleArguments(int argc, char** argv, const ProgramInfo& info);

}  // namespace conlib
