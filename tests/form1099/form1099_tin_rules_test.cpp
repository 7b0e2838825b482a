// The kinds of identification number and what the rules find wrong with one, in the words
// `form1099 check` gives; tests/judges/tin_judge.py sets them beside python-stdnum on many
// thousands of numbers.
#include <gtest/gtest.h>

#include "form1099/tin_rules.h"

namespace {

using form1099::TinKind;

TEST(TinRules, EachShapeAndEachRuleOnItsEdge) {
    const std::string itinGroups = "is neither an ITIN's (50-65, 70-88, 90-92, 94-99) nor an ATIN's (93)";
    const struct {
        const char* tin;
        TinKind kind;
        std::string problem;
    } cases[] = {
        {"123-45-6789", TinKind::Ssn, ""},
        {" 123-45-6789  ", TinKind::Ssn, ""},  // as a stored field pads it
        {"364-82-7719", TinKind::Ssn, ""},     // an EIN disguised as an SSN is an SSN's shape
        {"001-01-0001", TinKind::Ssn, ""},
        {"899-99-9999", TinKind::Ssn, ""},
        {"000-12-3456", TinKind::Ssn, "no SSN has area 000"},
        {"666-12-3456", TinKind::Ssn, "no SSN has area 666"},
        {"665-12-3456", TinKind::Ssn, ""},
        {"667-12-3456", TinKind::Ssn, ""},
        {"123-00-4567", TinKind::Ssn, "no SSN has group 00"},
        {"123-45-0000", TinKind::Ssn, "no SSN has serial 0000"},
        {"000-00-0000", TinKind::Ssn, "no SSN has area 000, group 00 or serial 0000"},
        {"666-45-0000", TinKind::Ssn, "no SSN has area 666 or serial 0000"},
        {"078-05-1120", TinKind::Ssn, "078-05-1120 is an SSN known never to be valid"},
        {"219-09-9999", TinKind::Ssn, "219-09-9999 is an SSN known never to be valid"},
        {"457-55-5462", TinKind::Ssn, "457-55-5462 is an SSN known never to be valid"},
        {"457-55-5463", TinKind::Ssn, ""},
        {"900-50-0000", TinKind::Itin, ""},
        {"912-65-1234", TinKind::Itin, ""},
        {"912-66-1234", TinKind::Itin, "a number beginning with 9 is no SSN, and group 66 " + itinGroups},
        {"912-69-1234", TinKind::Itin, "a number beginning with 9 is no SSN, and group 69 " + itinGroups},
        {"912-70-1234", TinKind::Itin, ""},
        {"912-88-1234", TinKind::Itin, ""},
        {"912-89-1234", TinKind::Itin, "a number beginning with 9 is no SSN, and group 89 " + itinGroups},
        {"999-92-9999", TinKind::Itin, ""},
        {"912-93-1234", TinKind::Atin, ""},
        {"912-94-1234", TinKind::Itin, ""},
        {"912-45-1234", TinKind::Itin, "a number beginning with 9 is no SSN, and group 45 " + itinGroups},
        {"912-00-1234", TinKind::Itin, "a number beginning with 9 is no SSN, and group 00 " + itinGroups},
        {"36-4827719", TinKind::Ein, ""},
        {"12-3456789 ", TinKind::Ein, ""},
        {"01-0000000", TinKind::Ein, ""},
        {"99-9999999", TinKind::Ein, ""},
        {"00-1234567", TinKind::Ein, "no EIN has the prefix 00 (the IRS issues none)"},
        {"07-1234567", TinKind::Ein, "no EIN has the prefix 07 (the IRS issues none)"},
        {"49-1234567", TinKind::Ein, "no EIN has the prefix 49 (the IRS issues none)"},
        {"97-1234567", TinKind::Ein, "no EIN has the prefix 97 (the IRS issues none)"},
        {"98-1234567", TinKind::Ein, ""},
        {"", TinKind::Unknown, "no identification number"},
        {"           ", TinKind::Unknown, "no identification number"},
        {"123456789", TinKind::Unknown,
         "'123456789' is neither an SSN, ITIN or ATIN (NNN-NN-NNNN) nor an EIN (NN-NNNNNNN)"},
        {"ABC-DE-FGHI", TinKind::Unknown,
         "'ABC-DE-FGHI' is neither an SSN, ITIN or ATIN (NNN-NN-NNNN) nor an EIN (NN-NNNNNNN)"},
        {"123-456-789", TinKind::Unknown,
         "'123-456-789' is neither an SSN, ITIN or ATIN (NNN-NN-NNNN) nor an EIN (NN-NNNNNNN)"},
        {"12-345678", TinKind::Unknown,
         "'12-345678' is neither an SSN, ITIN or ATIN (NNN-NN-NNNN) nor an EIN (NN-NNNNNNN)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tin);
        EXPECT_EQ(form1099::tinKind(c.tin), c.kind);
        EXPECT_EQ(form1099::tinProblem(c.tin), c.problem);
    }
}

TEST(TinRules, TheKindsAsTheIrsNamesThem) {
    const struct {
        TinKind kind;
        const char* name;
        bool individual;
    } kinds[] = {
        {TinKind::Ssn, "SSN", true},  {TinKind::Itin, "ITIN", true}, {TinKind::Atin, "ATIN", true},
        {TinKind::Ein, "EIN", false}, {TinKind::Unknown, "", false},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(form1099::tinKindName(k.kind), k.name);
        EXPECT_EQ(form1099::isIndividualTin(k.kind), k.individual) << k.name;
    }
}

}  // namespace
