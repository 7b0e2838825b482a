// The back of a recipient statement: what the recipient should know about the form and each of
// its boxes, in this program's own words, per form. It names no recipient, so the same text
// stands behind every statement of a form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form1099/tax_years.h"

namespace form1099 {

struct InstructionParagraph {
    std::string heading;  // "Box 1a.", "Account number."
    std::string text;
};

// The paragraphs of the instructions for a form in a year's revision: the recipient's number
// and the account number, what the form means for the recipient, then each box of the form
// in its order, and where to read more.
std::vector<InstructionParagraph> instructionsOf(const FormYear& form);

// What a box means for the recipient, told by its caption; "" for a caption this program has
// no words for.
std::string_view boxExplanation(Form form, std::string_view caption);

}  // namespace form1099
