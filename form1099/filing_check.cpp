/*
 * Makes two things from one payer and a list of recipients: lines about what looks wrong, and a
 * summary of the statements due, their totals and their dates. checkFiling runs the checks first
 * and then appends the summary's sections one after another. The totals of the two forms have to
 * come before the filing facts, because they count the statements those facts are worked out from.
 * Which forms a recipient gets is asked of formsDue each time, so the sections agree with each
 * other. Amounts are added up in whole cents, and names are turned into UTF-8 as they enter a
 * line.
 */
#include "form1099/filing_check.h"

#include <cstdio>

#include "conlib/export_text.h"
#include "conlib/template.h"
#include "form1099/forms_due.h"
#include "form1099/tin_rules.h"

namespace form1099 {

using conlib::Cents;
using conlib::fieldUtf8;

namespace {

// The amounts of a recipient's record, named as the recipient screen names them.
struct AmountField {
    // The pointer to member lets one loop go through the amounts of a Payments: for the first
    // entry, r.paid.*f.amount is r.paid.rents.
    const char* name;
    Cents Payments::*amount;
};
// The direct sales mark is not here, being a yes or no and no amount. An amount added to Payments
// needs an entry too, or the checks for negative and inexact amounts and the list of recipients
// without a form would pass over it.
constexpr AmountField amountFields[] = {
    {"rents", &Payments::rents},
    {"royalties", &Payments::royalties},
    {"prizes and awards", &Payments::prizes},
    {"federal income tax withheld", &Payments::withholding},
    {"fishing boat proceeds", &Payments::fishingBoat},
    {"medical and health care payments", &Payments::medical},
    {"nonemployee compensation", &Payments::nonemployee},
};

// Characters of the name field: a name that fills them all may have been cut when typed.
constexpr std::size_t nameWidth = 20;

// Lets one comparison with inexactFrom serve for negative amounts as well.
Cents magnitude(Cents c) { return c.count < 0 ? Cents{-c.count} : c; }

// "a", "a and b", "a, b and c" (joiner "and"), or with "or".
std::string listOf(const std::vector<std::string>& parts, const char* joiner) {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // The joiner stands before the last part only. With three parts, k = 1 gives ", " and k =
        // 2 gives " and ", which makes "a, b and c"; a single part gets neither.
        if (k > 0) text += k + 1 == parts.size() ? std::string(" ") + joiner + " " : ", ";
        text += parts[k];
    }
    return text;
}

// An empty result means that the number has no problem. For a number of unknown kind the problem's
// text stands alone; otherwise the number is shown in front of it.
std::string tinLine(const std::string& who, const std::string& tin) {
    const std::string problem = tinProblem(tin);
    if (problem.empty()) return "";
    const TinKind kind = tinKind(tin);
    if (kind == TinKind::Unknown) return who + ": " + fieldUtf8(problem);
    return who + ": identification number " + fieldUtf8(tin) + ": " + problem;
}

// "no street, city or ZIP" for the texts left empty; "" when none is.
std::string missingLine(const std::string& who,
                        const std::vector<std::pair<const char*, std::string>>& texts) {
    std::vector<std::string> missing;
    for (const auto& [what, text] : texts)
        if (text.empty()) missing.emplace_back(what);
    return missing.empty() ? "" : who + ": no " + listOf(missing, "or");
}

// Lets tinLine and missingLine return "" for nothing to report, so their callers need no test of
// their own.
void add(std::vector<std::string>& lines, std::string line) {
    if (!line.empty()) lines.push_back(std::move(line));
}

// Uses the place in the recipient list and not the record number, which differs once a record
// before it is deleted. Without a name the line begins with just "recipient 2".
std::string recipientName(const FiledRecipient& r) {
    return "recipient " + std::to_string(r.listNumber) + (r.name.empty() ? "" : ", " + fieldUtf8(r.name));
}

void checkRecipient(const FiledRecipient& r, const TaxYear& year, std::vector<std::string>& problems) {
    const std::string who = recipientName(r);
    add(problems, tinLine(who, r.tin));
    add(problems,
        missingLine(
            who,
            {{"name", r.name}, {"street", r.street}, {"city", r.city}, {"state", r.state}, {"ZIP", r.zip}}));
    // The stored name has one byte per character and no padding blanks, so its size can be held
    // against the field's width. A name of exactly 20 characters that was never cut gets this line
    // too, hence "may".
    if (r.name.size() >= nameWidth)
        problems.push_back(who + ": the name fills its " + std::to_string(nameWidth) +
                           " characters: it may have been cut");
    const FormsDue due = formsDue(r.paid, year);
    if (due.withholdingSplit)
        problems.push_back(who + ": tax withheld " + dollarsText(r.paid.withholding) +
                           " goes all in box 4 of the 1099-NEC, but a 1099-MISC is due too: check how it "
                           "divides between the two");
    for (const AmountField& f : amountFields) {
        const Cents amount = r.paid.*f.amount;
        // The two tests do not exclude each other: -200,000.00 is reported as below 0 and again as
        // inexact.
        if (amount.count < 0)
            problems.push_back(who + ": " + f.name + ": the amount " + dollarsText(amount) +
                               " is below 0, which no form reports");
        // 131,072 is 2 to the 17th power. A single has 24 significant bits, so from there on its
        // values lie 1/64 of a dollar apart, wider than a cent; just below, the step is 1/128,
        // still finer than a cent.
        if (magnitude(amount) >= inexactFrom)
            problems.push_back(who + ": " + f.name + ": the amount reads as " + dollarsText(amount) +
                               ": from $131,072 up the file cannot hold every cent; check that it is the "
                               "amount paid");
    }
}

// The payer's fields still have their padding, unlike the recipients' texts, which were trimmed
// when read. Each is trimmed here first, or a field of blanks would count as filled in.
void checkPayer(const BusinessData& payer, std::vector<std::string>& problems) {
    const std::string name(conlib::trimBlanks(payer.businessName));
    const std::string who = "payer" + (name.empty() ? "" : " " + fieldUtf8(name)) + " (BUSI.DAT)";
    add(problems, tinLine(who, std::string(conlib::trimBlanks(payer.employerId))));
    auto text = [](const std::string& s) { return std::string(conlib::trimBlanks(s)); };
    add(problems, missingLine(who, {{"name", name},
                                    {"street", text(payer.businessStreet)},
                                    {"city", text(payer.businessCity)},
                                    {"state", text(payer.businessState)},
                                    {"ZIP", text(payer.businessZip)}}));
}

// Only 1 takes the singular, so none reads "0 statements".
std::string counted(std::size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A box's line of the totals: "  box 1a   Nonemployee compensation        20,400.00".
std::string boxLine(std::string_view number, std::string_view caption, const std::string& shown) {
    char line[160];
    // A string_view need not end in a null, so each length goes along as the precision. The 42 is
    // a least width: a longer caption is not cut there but moves its amount to the right. A line
    // that fits has 71 characters with its newline.
    std::snprintf(line, sizeof line, "  box %-4.*s %-42.*s %16s\n", static_cast<int>(number.size()),
                  number.data(), static_cast<int>(caption.size()), caption.data(), shown.c_str());
    return line;
}

// The statements of one form and the totals of its boxes.
std::string formTotals(const FilingData& data, const TaxYear& year, Form form, std::size_t& statements) {
    const FormYear& f = formOf(year, form);
    // Both vectors run parallel to f.boxes: index k means the same box in all three.
    std::vector<Cents> totals(f.boxes.size());
    std::vector<std::size_t> checked(f.boxes.size());
    statements = 0;
    for (const FiledRecipient& r : data.recipients) {
        const FormsDue due = formsDue(r.paid, year);
        // A recipient with both forms due passes this test in the call for each form, and so
        // counts as one statement of each.
        if (!(form == Form::Nec ? due.nec : due.misc)) continue;
        ++statements;
        for (std::size_t k = 0; k < f.boxes.size(); ++k) {
            totals[k] += boxAmount(r.paid, due, form, f.boxes[k]);
            if (boxChecked(r.paid, f.boxes[k])) ++checked[k];
        }
    }
    std::string text = "Form " + std::string(f.number) + " (" + std::string(f.revision) +
                       "): " + counted(statements, "statement", "statements") + " due\n";
    Cents withheld, reported;
    for (std::size_t k = 0; k < f.boxes.size(); ++k) {
        const Box& box = f.boxes[k];
        // A box whose source is None gets no line at all, while any other amount box is shown even
        // when its total is 0.00.
        if (box.source == Source::None) continue;
        // A check box has no sum, so its line tells on how many statements it is checked. The
        // continue keeps it out of the two sums for Form 1096.
        if (box.checkBox) {
            const std::string_view caption =
                box.source == Source::DirectSales ? "Payer made direct sales of $5,000 or more" : box.caption;
            text += boxLine(box.number, caption, "checked on " + std::to_string(checked[k]));
            continue;
        }
        // The total also goes into exactly one of the two sums below. With 500.00 in the
        // withholding box and 20,400.00 in the compensation box, the line for Form 1096 says
        // 500.00 withheld and 20,400.00 reported.
        text += boxLine(box.number, box.caption, dollarsText(totals[k]));
        (box.source == Source::Withholding ? withheld : reported) += totals[k];
    }
    // Form 1096 goes along with paper returns, so without a statement there is nothing to say
    // about it.
    if (statements > 0)
        text += "  for Form 1096: " + counted(statements, "form", "forms") + ", " + dollarsText(withheld) +
                " withheld, " + dollarsText(reported) + " reported (boxes 3, 4, 5)\n";
    return text;
}

// The recipients whose payments make no form due: "  recipient 4, DAN SMALL: nonemployee
// compensation 450.00".
std::string belowThresholds(const FilingData& data, const TaxYear& year) {
    std::string lines;
    std::size_t count = 0;
    for (const FiledRecipient& r : data.recipients) {
        const FormsDue due = formsDue(r.paid, year);
        if (due.nec || due.misc) continue;
        std::vector<std::string> amounts;
        // Tests for not 0 and not for above 0, so a negative amount that makes no form due is
        // listed as well.
        for (const AmountField& f : amountFields)
            if ((r.paid.*f.amount).count != 0)
                amounts.push_back(std::string(f.name) + " " + dollarsText(r.paid.*f.amount));
        // A recipient with nothing but zeros was paid nothing and is neither listed nor counted.
        if (amounts.empty()) continue;
        ++count;
        lines += "  " + recipientName(r) + ": " + listOf(amounts, "and") + "\n";
    }
    return "Recipients with amounts but no form due: " + std::to_string(count) + "\n" + lines;
}

std::string filingFacts(const TaxYear& year, std::size_t nec, std::size_t misc) {
    // Both forms count together towards the limit for electronic filing: 6 of one and 5 of the
    // other are tested as 11.
    const std::size_t returns = nec + misc;
    std::string text = "Returns in all: " + std::to_string(returns) + " (" +
                       counted(nec, "Form 1099-NEC", "Forms 1099-NEC") + ", " +
                       counted(misc, "Form 1099-MISC", "Forms 1099-MISC") + ").\n";
    const std::string from = std::to_string(electronicFilingFrom);
    if (returns >= static_cast<std::size_t>(electronicFilingFrom))
        text += "That is " + from + " or more: they must be filed electronically, through IRIS.\n";
    else
        text += "That is fewer than " + from +
                ": they may be filed on paper, unless the payer's other\n"
                "information returns (W-2s among them) make " +
                from +
                " or more in all: then every one\n"
                "must be filed electronically, through IRIS.\n";
    text += "Copy A for the IRS on paper only on the official red scannable form (a printed\n"
            "copy is not accepted); the statements for recipients (Copy B) may be printed on\n"
            "plain paper.\n";
    // Recipients' statements and the 1099-NEC for the IRS share one date, recipientsDue, so a
    // change to that field moves both lines.
    const std::pair<const char*, std::string_view> dates[] = {
        {"statements of both forms to recipients", year.recipientsDue},
        {"a 1099-MISC with box 8 or 10 to recipients", year.miscLateRecipientsDue},
        {"Forms 1099-NEC to the IRS", year.recipientsDue},
        {"Forms 1099-MISC to the IRS on paper", year.miscPaperDue},
        {"Forms 1099-MISC to the IRS electronically", year.miscElectronicDue},
    };
    text += "Due:\n";
    for (const auto& [what, when] : dates) {
        char line[120];
        // The longest label has 42 characters, so the width of 44 keeps the dates in one column. A
        // longer label would push its own date to the right.
        std::snprintf(line, sizeof line, "  %-44s %.*s\n", what, static_cast<int>(when.size()), when.data());
        text += line;
    }
    return text;
}

// The amounts are taken from the same TaxYear that formsDue is given, so this sentence follows the
// year's figures without being edited.
std::string yearLine(const TaxYear& year) {
    return "Tax year " + std::to_string(year.year) + ": a form is due from $" +
           dollarsText(year.nonemployeeThreshold) + " of nonemployee compensation,\n$" +
           dollarsText(year.miscThreshold) + " of rents, of prizes and awards or of medical payments, $" +
           dollarsText(year.royaltyThreshold) +
           " of\nroyalties, and any fishing boat proceeds or tax withheld.\n";
}

}  // namespace

FilingCheck checkFiling(const FilingData& data, const TaxYear& year) {
    FilingCheck check;
    checkPayer(data.payer, check.problems);
    for (const FiledRecipient& r : data.recipients) checkRecipient(r, year, check.problems);
    std::size_t nec = 0, misc = 0;
    // The summary is made whether or not problems were found; a caller that wants to stop at
    // problems has to look at the list.
    check.summary = yearLine(year);
    check.summary += formTotals(data, year, Form::Nec, nec);
    check.summary += formTotals(data, year, Form::Misc, misc);
    check.summary += belowThresholds(data, year);
    check.summary += filingFacts(year, nec, misc);
    return check;
}

}  // namespace form1099
