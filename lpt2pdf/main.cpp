#include <unistd.h>

#include <csignal>
#include <iostream>

#include "conlib/standard_descriptors.h"
#include "lpt2pdf/command.h"

int main(int argc, char** argv) {
    conlib::openStandardDescriptors();
    // A file-size limit must fail the write (reported, the half-written file removed), not end
    // the process with the file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return lpt2pdf::runCommand(args, {std::cin, std::cout, std::cerr, ::isatty(1) != 0, STDOUT_FILENO});
}
