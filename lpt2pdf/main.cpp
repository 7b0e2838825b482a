#include <unistd.h>

#include <iostream>

#include "lpt2pdf/command.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return lpt2pdf::runCommand(args, {std::cin, std::cout, std::cerr, ::isatty(1) != 0});
}
