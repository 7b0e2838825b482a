// The printer set-up utility on the terminal.
#include "conlib/arguments.h"
#include "conlib/runtime.h"
#include "conlib/standard_descriptors.h"
#include "prnsetup/main_screen.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "prnsetup", "Sets up an Epson-compatible dot-matrix printer: switches its eight print modes\n"
                "and sends its form settings (form length, skip over perforation, line spacing,\n"
                "unidirectional printing, paper width, paper-out switch, form feed).\n"};
}  // namespace

int main(int argc, char** argv) {
    conlib::openStandardDescriptors();
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, prnsetup::run);
}
