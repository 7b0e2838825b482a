#include "conlib/arguments.h"

#include <iostream>

#ifndef SUITE_VERSION
#error "SUITE_VERSION must be defined by the build (the project's version)"
#endif

namespace conlib {

namespace {

// The part of --help that every program shares: the programs are configured only through
// the environment, the same way.
constexpr std::string_view kCommonHelp =
    "\n"
    "Started without arguments, it takes over the terminal, which must be at least 80\n"
    "columns by 25 rows. The directory it is started in stands for the current drive.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  CONLIB_DRIVE_A ... CONLIB_DRIVE_D\n"
    "                  the directory that stands for drive A ... D (default: the\n"
    "                  directory the program is started in)\n"
    "  CONLIB_PRINTER  where the printer output goes: a file (bytes are appended),\n"
    "                  '|command' (bytes piped to a shell command: '|lp -o raw'),\n"
    "                  or 'none' (default: LPT1.PRN in the start directory)\n"
    "  CONLIB_PRINTER_STATUS\n"
    "                  a file whose first word is the printer's status: ready,\n"
    "                  offline, fault or paper (default: ready)\n"
    "  CONLIB_PRINTER_TIMEOUT\n"
    "                  seconds the printer may take no byte before error 24\n"
    "                  (default: 5)\n"
    "  CONLIB_DATE     the date the program's clock starts at, mm-dd-yyyy\n"
    "                  (default: today)\n"
    "\n"
    "Exit status: 0 when the program is ended from its menu, 1 when it stops on an\n"
    "error or Ctrl-C, 2 for wrong arguments.\n";

// The option that arg names by its long or short form, or as --name=value (the value then given).
const CommandOption* findOption(const std::string& arg, const std::vector<CommandOption>& options,
                                std::string& value, bool& valueGiven) {
    for (const CommandOption& o : options) {
        const std::string longForm = "--" + std::string(o.name);
        if (arg == longForm || (o.shortName != 0 && arg == std::string{'-', o.shortName})) return &o;
        if (arg.rfind(longForm + "=", 0) == 0) {
            value = arg.substr(longForm.size() + 1);
            valueGiven = true;
            return &o;
        }
    }
    return nullptr;
}

}  // namespace

std::string_view suiteVersion() { return SUITE_VERSION; }

std::string usageLine(const ProgramInfo& info) {
    return "Usage: " + std::string(info.name) + " [--help | --version]\n" + std::string(info.commands);
}

std::string helpText(const ProgramInfo& info) {
    std::string text = usageLine(info);
    text += info.description;
    text += kCommonHelp;
    text += "\nThe manual: man " + std::string(info.name) + "\n";
    return text;
}

std::string versionText(const ProgramInfo& info) {
    return std::string(info.name) + " (ledger suite) " + std::string(suiteVersion()) + "\n";
}

std::string CommandArguments::value(std::string_view name, std::string_view fallback) const {
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (it->first == name) return it->second;
    return std::string(fallback);
}

CommandArguments readCommandArguments(const std::vector<std::string>& args,
                                      const std::vector<CommandOption>& options) {
    CommandArguments read;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            read.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help") {
            read.help = true;
            continue;
        }
        std::string value;
        bool valueGiven = false;
        const CommandOption* option = findOption(arg, options, value, valueGiven);
        if (!option) {
            if (read.error.empty()) read.error = "unknown option '" + arg + "'";
            continue;
        }
        if (option->isSwitch) {
            if (valueGiven) {
                if (read.error.empty())
                    read.error = "option '--" + std::string(option->name) + "' takes no value";
                continue;
            }
            value = "yes";
        } else if (!valueGiven) {
            if (i + 1 >= args.size()) {
                if (read.error.empty()) read.error = "option '" + arg + "' needs a value";
                continue;
            }
            value = args[++i];
        }
        read.values.emplace_back(std::string(option->name), value);
    }
    return read;
}

int handleArguments(const std::vector<std::string>& args, const ProgramInfo& info, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) return -1;
    // Every argument must be known before anything is printed, so "--help --bogus" is an
    // error rather than half a success.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "--version") continue;
        err << info.name << ": unknown argument '" << arg << "'\n"
            << usageLine(info) << "Try '" << info.name << " --help' for more information.\n";
        err.flush();
        return 2;
    }
    out << (args.front() == "--help" ? helpText(info) : versionText(info));
    out.flush();
    return out ? 0 : 1;
}

int handleArguments(int argc, char** argv, const ProgramInfo& info) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return handleArguments(args, info, std::cout, std::cerr);
}

int commandUsageError(const CommandName& command, const std::string& what) {
    std::cerr << command.name << ": " << what << "\nUsage: " << command.usage << "\nTry '" << command.name
              << " --help' for more information.\n";
    return 2;
}

int commandFailure(const CommandName& command, const std::string& what) {
    std::cerr << command.name << ": " << what << "\n";
    return 1;
}

}  // namespace conlib
