// The taxpayer identification numbers a recipient or a payer may have: which kind a stored
// number is by its shape, and what makes one a number no one can have.
#pragma once

#include <string>
#include <string_view>

namespace form1099 {

enum class TinKind {
    Unknown,  // neither shape: not NNN-NN-NNNN nor NN-NNNNNNN (an empty text too)
    Ssn,      // NNN-NN-NNNN, the area not 9XX: a social security number
    Itin,     // 9NN-NN-NNNN, the group not 93: an individual taxpayer identification number
    Atin,     // 9NN-93-NNNN: an adoption taxpayer identification number
    Ein,      // NN-NNNNNNN: an employer identification number
};

// The kind a stored number is by its shape alone, blanks at either end ignored; a 9XX number is
// an ITIN or an ATIN by its group even when that group is not issued (tinProblem says so).
TinKind tinKind(std::string_view tin);

// The name the IRS gives the kind: "SSN", "ITIN", "ATIN", "EIN"; "" for Unknown.
std::string_view tinKindName(TinKind kind);

// Whether the number is written as an individual's (NNN-NN-NNNN: an SSN, ITIN or ATIN) rather
// than as an employer's.
inline bool isIndividualTin(TinKind kind) {
    return kind == TinKind::Ssn || kind == TinKind::Itin || kind == TinKind::Atin;
}

// Why no one can have the stored number, "" when it may be valid: a shape of neither kind; an
// SSN with area 000 or 666, group 00, serial 0000, or one of the numbers known never to be
// valid; a 9XX number whose group is neither an ITIN's (50-65, 70-88, 90-92, 94-99) nor an
// ATIN's (93); an EIN whose prefix the IRS does not issue.
std::string tinProblem(std::string_view tin);

}  // namespace form1099
