// Prints, for each identification number read on standard input (a line each), the number, the
// kind the rules give it and what they find wrong with it ("" when nothing), separated by tabs:
// the form the judge of tests/judges/tin_judge.py compares with python-stdnum.
#include <iostream>
#include <string>

#include "form1099/tin_rules.h"

int main() {
    std::string tin;
    while (std::getline(std::cin, tin))
        std::cout << tin << '\t' << form1099::tinKindName(form1099::tinKind(tin)) << '\t'
                  << form1099::tinProblem(tin) << '\n';
    std::cout << std::flush;
    return std::cout ? 0 : 1;
}
