/*
 * Puts together the text for the back of a statement from fixed wording and the form's own list of
 * boxes. Two tables, one per form, pair a box's caption with its explanation. instructionsOf opens
 * with paragraphs common to both forms, adds one that depends on the form, then walks the form's
 * boxes and looks each caption up through boxExplanation, and ends with general advice. The boxes
 * and their order thus come from the FormYear, and the tables supply only the words.
 */
#include "form1099/statement_instructions.h"

namespace form1099 {

namespace {

// A table row. The caption is the lookup key and must equal the box's caption character for
// character; a caption reworded in the form's boxes has to be reworded here too, or its
// explanation comes back empty. Both views point at string literals, so they stay valid for the
// whole run.
struct Explanation {
    std::string_view caption;
    std::string_view text;
};

// Said of federal income tax withheld on either form.
constexpr std::string_view withheldText =
    "The federal income tax the payer withheld from these payments. It is generally backup "
    "withholding, taken when the payer did not have your correct identification number (see Form "
    "W-9). Claim it on your income tax return as federal income tax withheld.";

// Shared by both tables, whose direct sales rows carry the same caption, so a change here alters
// both forms.
constexpr std::string_view directSalesText =
    "When checked, the payer sold you consumer products for resale totaling $5,000 or more, on a "
    "buy-sell, deposit-commission or other basis. No amount is reported for it. What you earn from "
    "reselling the products is generally reported on Schedule C (Form 1040).";

// This text and the two after it serve the three state rows that close each table.
constexpr std::string_view stateWithheldText = "The state income tax the payer withheld from these payments.";
constexpr std::string_view stateNumberText =
    "The state the payments were reported to and the payer's identification number in that state.";
constexpr std::string_view stateIncomeText = "The part of the payments reported to that state as income.";

// The order of the rows doesn't affect the page, since they are found by caption and printed in
// the order of the form's boxes. Some texts name other boxes outright, such as 1a and 1b; those
// numbers are plain words and don't follow the form's numbering, so a renumbered form needs them
// checked by hand.
constexpr Explanation necBoxes[] = {
    {"Nonemployee compensation",
     "What the payer paid you for your work as someone who is not its employee: fees, commissions, "
     "prizes and awards for services and the like. If you are in business for yourself (a sole "
     "proprietor or an independent contractor), report it on Schedule C or F (Form 1040) and work "
     "out the self-employment tax on Schedule SE. If it is not self-employment income, for example "
     "income from a hobby or from something done once, report it as other income on Schedule 1 "
     "(Form 1040)."},
    {"Cash tips (included in box 1a)",
     "The part of box 1a you received as cash tips, as the payer reports it. It is already counted "
     "in box 1a; do not add it again."},
    {"Treasury tipped occupation code",
     "The code of the occupation, in the Treasury's list of occupations that customarily receive "
     "tips, in which you received the tips of box 1b (up to two codes)."},
    {"Overtime compensation (included in box 1a)",
     "The part of box 1a paid to you as overtime, as the payer reports it. It is already counted in "
     "box 1a; do not add it again."},
    {"Payer made direct sales totaling $5,000 or more of consumer products to recipient for resale",
     directSalesText},
    {"Excess golden parachute payments",
     "Payments above the limit for golden parachute payments. You owe a 20% excise tax on them; see "
     "the instructions for Schedule 2 (Form 1040)."},
    {"Federal income tax withheld", withheldText},
    {"State tax withheld", stateWithheldText},
    {"State/Payer's state no.", stateNumberText},
    {"State income", stateIncomeText},
};

// Kept apart from the other table because a caption can occur on both forms with different words:
// "Treasury tipped occupation code" points to box 1b there and to box 13a here. The references to
// boxes 3, 13a and 15 are fixed text as well.
constexpr Explanation miscBoxes[] = {
    {"Rents", "Rents the payer paid you. Rents from real estate are generally reported on Schedule E (Form "
              "1040); if you are in the business of renting property, or give your tenants substantial "
              "services, report them on Schedule C."},
    {"Royalties",
     "Royalties the payer paid you. Royalties from oil, gas or mineral properties, copyrights and "
     "patents are reported on Schedule E (Form 1040); those you earn in your business as a "
     "self-employed writer, inventor or artist, on Schedule C."},
    {"Other income",
     "Prizes, awards and other income this form reports in no other box. Report it as other income "
     "on Schedule 1 (Form 1040), or on Schedule C or F when it is income of your trade or business."},
    {"Federal income tax withheld", withheldText},
    {"Fishing boat proceeds",
     "Your share, as a member of a fishing boat's crew, of the proceeds from the sale of a catch, or "
     "the fair market value of your share of the catch when it was paid in kind. Report it on "
     "Schedule C (Form 1040); it is subject to self-employment tax."},
    {"Medical and health care payments",
     "What the payer paid you, in the course of its trade or business, for medical or health care "
     "services you gave. Report it on Schedule C (Form 1040)."},
    {"Payer made direct sales totaling $5,000 or more of consumer products to recipient for resale",
     directSalesText},
    {"Substitute payments in lieu of dividends or interest",
     "Payments your broker received for you in place of dividends or tax-exempt interest while your "
     "securities were on loan. Report them as other income on Schedule 1 (Form 1040)."},
    {"Crop insurance proceeds",
     "Crop insurance proceeds paid to you as a farmer. Report them on Schedule F (Form 1040)."},
    {"Gross proceeds paid to an attorney",
     "Gross proceeds paid to you as an attorney in connection with legal services, such as the "
     "settlement of a claim. The part that is your fee is income of your practice; report it on "
     "Schedule C (Form 1040)."},
    {"Fish purchased for resale",
     "The cash the payer, in the business of buying fish for resale, paid you for fish. Report it on "
     "Schedule C (Form 1040)."},
    {"Section 409A deferrals",
     "Amounts deferred this year under a nonqualified deferred compensation plan that is subject to "
     "section 409A. They are shown for your information; the part that is taxable now is also in "
     "box 15."},
    {"Cash tips (included in box 3)",
     "The part of box 3 you received as cash tips, as the payer reports it. It is already counted in "
     "box 3; do not add it again."},
    {"Treasury tipped occupation code",
     "The code of the occupation, in the Treasury's list of occupations that customarily receive "
     "tips, in which you received the tips of box 13a."},
    {"Overtime compensation (included in box 3)",
     "The part of box 3 paid to you as overtime, as the payer reports it. It is already counted in "
     "box 3; do not add it again."},
    {"FATCA filing requirement",
     "When checked, the payer files this form to meet its reporting of accounts under chapter 4 of "
     "the Internal Revenue Code (FATCA). You may have to file Form 8938 as well; see its "
     "instructions."},
    {"Reserved", "Not used on the forms of this year."},
    {"Nonqualified deferred compensation",
     "Income from a nonqualified deferred compensation plan that does not meet the requirements of "
     "section 409A. Report it as income on your return; it is also subject to an additional tax and "
     "interest, which the instructions of Form 1040 explain."},
    {"State tax withheld", stateWithheldText},
    {"State/Payer's state no.", stateNumberText},
    {"State income", stateIncomeText},
};

std::string boxHeading(const Box& box) {
    // A box without a number is headed by its caption, so "FATCA filing requirement" becomes
    // "FATCA filing requirement check box."; a box numbered 1a takes the other path and becomes
    // "Box 1a."
    if (box.number.empty()) return std::string(box.caption) + " check box.";
    return "Box " + std::string(box.number) + ".";
}

}  // namespace

// Searches the form's table from the top and returns the first row whose caption matches exactly,
// so a second row with the same caption would never be reached. The result views static text and
// may be kept after the call. Any form other than Nec is looked up in the miscellaneous table.
std::string_view boxExplanation(Form form, std::string_view caption) {
    // A generic lambda, because the two tables differ in length and so are arrays of different
    // types.
    const auto find = [&](const auto& table) -> std::string_view {
        for (const Explanation& e : table)
            if (e.caption == caption) return e.text;
        return {};
    };
    return form == Form::Nec ? find(necBoxes) : find(miscBoxes);
}

// The order of the pushes is the order on the page. Texts are copied into the paragraphs as
// strings, so the result doesn't depend on the FormYear once it is returned.
std::vector<InstructionParagraph> instructionsOf(const FormYear& form) {
    const std::string number(form.number);
    std::string webName = number;
    // Only the first hyphen goes, and the number must have one: without it find gives npos, and
    // erase throws std::out_of_range.
    webName.erase(webName.find('-'), 1);  // www.irs.gov/Form1099NEC
    std::vector<InstructionParagraph> out = {
        {"Recipient's taxpayer identification number (TIN).",
         "To protect you, this statement may show only the last four digits of your identification "
         "number (social security number, individual taxpayer identification number, adoption "
         "taxpayer identification number or employer identification number). The payer has given "
         "the whole number to the IRS."},
        {"Account number.",
         "When filled, the number the payer gave your account to tell it apart from your other "
         "accounts with the payer."},
    };
    if (form.form == Form::Nec) {
        // The paragraph below names the box by the number this form gives it, so a first box
        // numbered 1a yields "box 1a". The compensation box must therefore come first in the list,
        // and the list must not be empty, as front() on an empty one is undefined.
        const std::string first = "box " + std::string(form.boxes.front().number);
        out.push_back(
            {"If you are an employee.",
             "You received this form and not a Form W-2 because the payer did not treat you as its "
             "employee and did not withhold income tax, social security tax or Medicare tax from your "
             "pay. If you believe you are an employee and the payer will not correct this form, report "
             "the amount of " +
                 first +
                 " as wages on your Form 1040 and attach Form 8919. Pub. 1779 explains who is an employee "
                 "and who is an independent contractor."});
    } else {
        // Stands in the same place as the employee paragraph of the other form, between the common
        // opening and the boxes; a statement gets one or the other.
        out.push_back({"Self-employment income.",
                       "Amounts on this form may be income from self-employment. If your net earnings "
                       "from self-employment are $400 or more, you must file a return and work out the "
                       "self-employment tax on Schedule SE (Form 1040)."});
    }
    // One paragraph per box, in the form's order. A box whose caption has no row still gets its
    // heading, with empty text under it, while a row whose caption the form doesn't list is left
    // out; a table can therefore hold captions that a given year's form lacks.
    for (const Box& box : form.boxes)
        out.push_back({boxHeading(box), std::string(boxExplanation(form.form, box.caption))});
    // Has to follow the boxes, since its text sends the reader to what each box says above.
    out.push_back({"Where the amounts are reported.",
                   "The payer files the same information with the IRS. Report each amount on your income "
                   "tax return as its box says above; if an amount is taxable and you leave it off, the IRS "
                   "may impose a negligence penalty or other sanction."});
    // The sentence uses the number with its hyphen, as the form is called, and webName without it
    // only at the end of the address.
    out.push_back({"Future developments.", "For the latest on Form " + number +
                                               " and its instructions, such as legislation enacted after "
                                               "they were published, see www.irs.gov/Form" +
                                               webName + "."});
    return out;
}

}  // namespace form1099
