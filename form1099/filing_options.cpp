/*
 * Checks the values of options that filing commands take: the drive, the tax year and the payer's
 * telephone number. A refusal comes back in the result, as an empty drive, a filled refused text
 * or a message. Nothing is printed here, so the caller decides how to report it.
 */
#include "form1099/filing_options.h"

#include <charconv>

#include "conlib/export_text.h"

namespace form1099 {

std::string driveOption(const conlib::CommandArguments& read) {
    std::string drive = read.value("drive", "A");
    // A small letter is raised first, so "c" and "C" give the same file name.
    if (drive.size() == 1 && drive[0] >= 'a' && drive[0] <= 'd')
        drive[0] = static_cast<char>(drive[0] - 'a' + 'A');
    if (drive.size() != 1 || drive[0] < 'A' || drive[0] > 'D') return "";
    return drive;
}

YearChoice taxYearOf(std::string_view given, const BusinessData& payer) {
    // A year given as an option wins over the one in BUSI.DAT; only the stored one is trimmed.
    const std::string_view text = given.empty() ? conlib::trimBlanks(payer.year) : given;
    const std::string from = given.empty() ? " (the year in BUSI.DAT; give another with --year)" : "";
    int year = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
    YearChoice choice;
    // from_chars stops at the first character that is no digit, so "2025x" still yields 2025; the
    // test of end refuses it.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        choice.refused =
            "'" + std::string(text) + "' is no tax year" + from + "; this version knows " + knownTaxYears();
        return choice;
    }
    choice.year = taxYear(year);
    if (!choice.year)
        choice.refused = "no rules for tax year " + std::to_string(year) + from + ": this version knows " +
                         knownTaxYears();
    return choice;
}

std::string phoneRefusal(std::string_view phone) {
    // Only digits count towards the length: "+1 (555) 010-0123" has 11.
    int digits = 0;
    for (const char c : phone) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != ' ' && c != '+' && c != '-' && c != '.' && c != '(' && c != ')')
            return "'" + std::string(phone) +
                   "' is no telephone number (digits, with blanks, +, -, . or ( ) between)";
    }
    if (digits < 10 || digits > 15)
        return "'" + std::string(phone) +
               "' is no telephone number: it needs 10 to 15 digits, area code included";
    return "";
}

}  // namespace form1099
