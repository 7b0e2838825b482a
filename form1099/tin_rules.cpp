/*
 * Tells what kind of taxpayer number a text is and what, if anything, rules it out. tinKind goes
 * by shape first and then, for numbers beginning with 9, by the group in the middle; tinProblem
 * starts from that kind and applies the ranges that belong to it. An empty answer from tinProblem
 * means that no rule here objects, not that the number was issued to anyone. The helpers take
 * digits at fixed places and so rely on the shape having been checked before.
 */
#include "form1099/tin_rules.h"

#include <algorithm>
#include <vector>

#include "conlib/export_text.h"

namespace form1099 {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether text is digits where the pattern has 'N' and the pattern's own character elsewhere.
bool hasShape(std::string_view text, std::string_view pattern) {
    // Equal lengths are required first, which also keeps the index within the pattern in the loop
    // below.
    if (text.size() != pattern.size()) return false;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (pattern[k] == 'N' ? !isDigit(text[k]) : text[k] != pattern[k]) return false;
    return true;
}

// The characters must be digits, as hasShape has established for the callers. The group of
// "900-70-0000", two characters from place 4, gives 70.
int numberAt(std::string_view text, std::size_t from, std::size_t count) {
    int n = 0;
    for (const char c : text.substr(from, count)) n = n * 10 + (c - '0');
    return n;
}

// This is the wording for messages; the test itself is in isItinGroup, and the two must list the
// same ranges.
constexpr std::string_view itinGroups = "50-65, 70-88, 90-92, 94-99";

bool isItinGroup(int group) {
    return (group >= 50 && group <= 65) || (group >= 70 && group <= 88) || (group >= 90 && group <= 92) ||
           (group >= 94 && group <= 99);
}

// Lies in the gap between the ITIN groups 90-92 and 94-99, so a group cannot belong to both kinds.
constexpr int atinGroup = 93;

// Numbers of the right shape and ranges that the Social Security Administration says were
// never valid (printed on sample cards and in advertising).
constexpr std::string_view voidSsns[] = {"078-05-1120", "219-09-9999", "457-55-5462"};

// The prefixes (the first two digits) of an EIN that the IRS has never assigned to a campus.
bool isIssuedEinPrefix(int prefix) {
    // Prefixes are compared as numbers, so 7 stands for "07" and 0 for "00".
    constexpr int notIssued[] = {0, 7, 8, 9, 17, 18, 19, 28, 29, 49, 69, 70, 78, 79, 89, 96, 97};
    return std::find(std::begin(notIssued), std::end(notIssued), prefix) == std::end(notIssued);
}

// "a", "a or b", "a, b or c".
std::string oneOf(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) text += k + 1 == parts.size() ? " or " : ", ";
        text += parts[k];
    }
    return text;
}

// Expects the shape NNN-NN-NNNN, already trimmed. The faults of the three parts are collected and
// named together: 000-00-1234 gives "no SSN has area 000 or group 00". Areas beginning with 9 need
// no test, since tinKind does not call such numbers SSNs.
std::string ssnProblem(std::string_view tin) {
    const std::string_view area = tin.substr(0, 3), group = tin.substr(4, 2), serial = tin.substr(7, 4);
    std::vector<std::string> never;
    if (area == "000" || area == "666") never.push_back("area " + std::string(area));
    if (group == "00") never.push_back("group 00");
    if (serial == "0000") never.push_back("serial 0000");
    if (!never.empty()) return "no SSN has " + oneOf(never);
    // Compared whole, hyphens included, so the list must be written in the same shape as the
    // numbers.
    if (std::find(std::begin(voidSsns), std::end(voidSsns), tin) != std::end(voidSsns))
        return std::string(tin) + " is an SSN known never to be valid";
    return "";
}

}  // namespace

TinKind tinKind(std::string_view tin) {
    tin = conlib::trimBlanks(tin);
    if (hasShape(tin, "NN-NNNNNNN")) return TinKind::Ein;
    if (!hasShape(tin, "NNN-NN-NNNN")) return TinKind::Unknown;
    if (tin[0] != '9') return TinKind::Ssn;
    // Each group but 93 counts as an ITIN here, even one outside the ITIN ranges; tinProblem is
    // what refuses those.
    return numberAt(tin, 4, 2) == atinGroup ? TinKind::Atin : TinKind::Itin;
}

std::string_view tinKindName(TinKind kind) {
    switch (kind) {
    case TinKind::Ssn:
        return "SSN";
    case TinKind::Itin:
        return "ITIN";
    case TinKind::Atin:
        return "ATIN";
    case TinKind::Ein:
        return "EIN";
    case TinKind::Unknown:
        break;
    }
    return "";
}

// Trims for itself, although tinKind does too, because the places used below and the text quoted
// in messages need the trimmed number.
std::string tinProblem(std::string_view tin) {
    tin = conlib::trimBlanks(tin);
    switch (tinKind(tin)) {
    case TinKind::Unknown:
        if (tin.empty()) return "no identification number";
        return "'" + std::string(tin) +
               "' is neither an SSN, ITIN or ATIN (NNN-NN-NNNN) nor an EIN (NN-NNNNNNN)";
    case TinKind::Ssn:
        return ssnProblem(tin);
    case TinKind::Itin:
        // Group 66, for example, falls between 50-65 and 70-88: the kind is ITIN by its leading 9,
        // but the number is refused with the ranges named.
        if (!isItinGroup(numberAt(tin, 4, 2)))
            return "a number beginning with 9 is no SSN, and group " + std::string(tin.substr(4, 2)) +
                   " is neither an ITIN's (" + std::string(itinGroups) + ") nor an ATIN's (93)";
        return "";
    case TinKind::Atin:
        return "";
    case TinKind::Ein:
        if (!isIssuedEinPrefix(numberAt(tin, 0, 2)))
            return "no EIN has the prefix " + std::string(tin.substr(0, 2)) + " (the IRS issues none)";
        return "";
    }
    return "";
}

}  // namespace form1099
