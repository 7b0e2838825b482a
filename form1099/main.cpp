// The Form 1099 generator on the terminal.
#include "conlib/arguments.h"
#include "conlib/runtime.h"
#include "form1099/main_menu.h"

namespace {
constexpr conlib::ProgramInfo kInfo{
    "form1099", "Keeps a payer's business data and the recipients of Form 1099-MISC, checks their\n"
                "social security numbers, lists and totals them, and prints the forms on IRS\n"
                "three-to-a-sheet or continuous forms.\n"};
}  // namespace

int main(int argc, char** argv) {
    if (int status = conlib::handleArguments(argc, argv, kInfo); status >= 0) return status;
    return conlib::runOnTerminal(kInfo.name, form1099::run, conlib::Runs::OnePerStartDirectory);
}
