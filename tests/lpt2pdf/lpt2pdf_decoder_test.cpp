// The printer's command interpreter: bytes in, positioned text runs and bands of dots out. Each
// case is a stream and every run it prints, as "p<page> y<1/216 inch> x<1/120 inch>
// <attributes>'text'"; bands of dots as "p<page> y<1/216 inch> x<1/720 inch> <columns>x<rows>
// @<1/720 inch a column>" and their dots.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lpt2pdf/char_tables.h"
#include "lpt2pdf/stream_decoder.h"

namespace {

using lpt2pdf::Document;
using lpt2pdf::Pitch;
using lpt2pdf::Script;

std::string attributes(const lpt2pdf::Style& s) {
    std::string a;
    if (s.emphasized) a += 'E';
    if (s.doubleStrike) a += 'G';
    if (s.doubleWidth) a += 'W';
    if (s.italic) a += 'I';
    if (s.underline) a += 'U';
    if (s.pitch == Pitch::Compressed) a += 'C';
    if (s.pitch == Pitch::Elite) a += 'M';
    if (s.script == Script::Super) a += '^';
    if (s.script == Script::Sub) a += '_';
    if (s.extraSpace) a += "+" + std::to_string(s.extraSpace / 6);
    return a;
}

// A position across the line in 1/120 inch, the head's step in text.
std::string across(int x) {
    return x % 6 == 0 ? std::to_string(x / 6) : std::to_string(x / 6) + "+" + std::to_string(x % 6) + "/6";
}

std::vector<std::string> describe(const Document& doc) {
    std::vector<std::string> out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        for (const auto& run : doc.pages[p].runs) {
            out.push_back("p" + std::to_string(p + 1) + " y" + std::to_string(run.y) + " x" + across(run.x) +
                          " " + attributes(run.style) + "'" + lpt2pdf::toUtf8(run.text) + "'");
        }
    }
    return out;
}

// The same stream fed one byte at a time: sequences split across reads decode the same.
Document decodeBytewise(const std::string& bytes) {
    Document doc;
    lpt2pdf::StreamDecoder decoder([&](lpt2pdf::Page&& page) { doc.pages.push_back(std::move(page)); });
    for (char c : bytes) decoder.feed(std::string_view(&c, 1));
    doc.tooLong = decoder.finish().tooLong;
    return doc;
}

std::string lines(int count, const std::string& text = "L") {
    std::string s;
    for (int i = 0; i < count; ++i) s += text + "\r\n";
    return s;
}

struct RunCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> runs;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class DecoderRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(DecoderRuns, PrintsTheseRuns) {
    const RunCase& c = GetParam();
    EXPECT_EQ(describe(lpt2pdf::decodeStream(c.bytes)), c.runs);
    EXPECT_EQ(describe(decodeBytewise(c.bytes)), c.runs) << "fed byte by byte";
}

std::string caseName(const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; }

const std::string ESC = "\x1b";
std::string esc(const std::string& rest) { return ESC + rest; }
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Print attributes: each code of the printer switches its attribute on and off.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Attributes, DecoderRuns, ::testing::Values(
    RunCase{"Plain", "AB\r\n", {"p1 y0 x0 'AB'"}},
    RunCase{"EmphasizedOnOff", esc("E") + "A" + esc("F") + "B", {"p1 y0 x0 E'A'", "p1 y0 x12 'B'"}},
    RunCase{"DoubleStrikeOnOff", esc("G") + "A" + esc("H") + "B",
            {"p1 y0 x0 G'A'", "p1 y0 x12 'B'"}},
    RunCase{"DoubleWidthByteParameter", esc("W") + bytes({1}) + "AB" + esc("W") + bytes({0}) + "C",
            {"p1 y0 x0 W'AB'", "p1 y0 x48 'C'"}},
    RunCase{"DoubleWidthDigitParameter", esc("W1") + "A" + esc("W0") + "B",
            {"p1 y0 x0 W'A'", "p1 y0 x24 'B'"}},
    RunCase{"DoubleWidthBadParameterIgnored", esc("W") + bytes({7}) + "A", {"p1 y0 x0 'A'"}},
    RunCase{"DoubleWidthOneLineEndsAtLineFeed", "\x0e" "A\r\nB",
            {"p1 y0 x0 W'A'", "p1 y36 x0 'B'"}},
    RunCase{"DoubleWidthOneLineCancelled", "\x0e" "A\x14" "B", {"p1 y0 x0 W'A'", "p1 y0 x24 'B'"}},
    RunCase{"Compressed15And18", "\x0f" "AB\x12" "C", {"p1 y0 x0 C'AB'", "p1 y0 x14 'C'"}},
    RunCase{"CompressedByEscape", esc("\x0f") + "AB", {"p1 y0 x0 C'AB'"}},
    RunCase{"CompressedDoubleWidth", "\x0f" + esc("W1") + "AB" + esc("W0") + "C",
            {"p1 y0 x0 WC'AB'", "p1 y0 x28 C'C'"}},
    RunCase{"Elite", esc("M") + "AB" + esc("P") + "C", {"p1 y0 x0 M'AB'", "p1 y0 x20 'C'"}},
    RunCase{"ItalicsOnOff", esc("4") + "A" + esc("5") + "B", {"p1 y0 x0 I'A'", "p1 y0 x12 'B'"}},
    RunCase{"UnderlineOnOff", esc("-") + bytes({1}) + "A B" + esc("-") + bytes({0}) + "C",
            {"p1 y0 x0 U'A B'", "p1 y0 x36 'C'"}},
    RunCase{"UnderlineDigitParameter", esc("-1") + "A" + esc("-0") + "B",
            {"p1 y0 x0 U'A'", "p1 y0 x12 'B'"}},
    RunCase{"UnderlinedBlanksAreKept", esc("-1") + "  A  " + esc("-0"), {"p1 y0 x0 U'  A  '"}},
    RunCase{"Superscript", esc("S") + bytes({0}) + "2" + esc("T") + "X",
            {"p1 y0 x0 ^'2'", "p1 y0 x12 'X'"}},
    RunCase{"Subscript", esc("S") + bytes({1}) + "2" + esc("T") + "X",
            {"p1 y0 x0 _'2'", "p1 y0 x12 'X'"}},
    RunCase{"LaterScriptReplacesEarlier", esc("S0") + esc("S1") + "2", {"p1 y0 x0 _'2'"}},
    RunCase{"MasterSelect", esc("!") + bytes({8 + 32 + 128}) + "A" + esc("!") + bytes({0}) + "B",
            {"p1 y0 x0 EWU'A'", "p1 y0 x24 'B'"}},
    RunCase{"ResetEndsEveryAttribute",
            esc("E") + esc("G") + esc("W1") + esc("4") + esc("-1") + esc("S0") + "\x0f" + "A" +
                esc("@") + "B",
            {"p1 y0 x0 EGWIUC^'A'", "p1 y0 x14 'B'"}},
    RunCase{"AcceptedWithoutEffect",
            "A" + esc("U") + bytes({1}) + "B" + esc("U") + bytes({0}) + "C" + esc("8") + "D" +
                esc("9") + "E" + esc("<") + "F",
            {"p1 y0 x0 'ABCDEF'"}},
    RunCase{"HighBytesPrintItalic", "\xc1\xe2", {"p1 y0 x0 I'Ab'"}},
    RunCase{"HighBlankMovesTheHead", "A\xa0" "B", {"p1 y0 x0 'A'", "p1 y0 x24 'B'"}},
    RunCase{"ItalicRunsSplitFromPlain", "A\xc2" "C",
            {"p1 y0 x0 'A'", "p1 y0 x12 I'B'", "p1 y0 x24 'C'"}},
    RunCase{"DeleteAndItsHighFormPrintNothing", "A\x7f\xff" "B", {"p1 y0 x0 'AB'"}},
    RunCase{"HighControlsActAsControls", "A\x8d\x8a" "B\x9b" "EC\x8f" "D",
            {"p1 y0 x0 'A'", "p1 y36 x0 'B'", "p1 y36 x12 E'C'", "p1 y36 x24 EC'D'"}},
    RunCase{"HighControlAfterEscape", esc("\x8f") + "A", {"p1 y0 x0 C'A'"}}
), caseName);
// clang-format on

// Sequences the printer does not know, and sequences cut short, never eat the text around them.
// clang-format off
INSTANTIATE_TEST_SUITE_P(BadSequences, DecoderRuns, ::testing::Values(
    RunCase{"UnknownCommandDropped", "A" + esc("z") + "B", {"p1 y0 x0 'AB'"}},
    RunCase{"UnknownHighCommandDropped", "A" + esc("\xe0") + "B", {"p1 y0 x0 'AB'"}},
    RunCase{"EscapeBeforeLineEndKeepsTheLineEnd", "A" + esc("\r\n") + "B",
            {"p1 y0 x0 'A'", "p1 y36 x0 'B'"}},
    RunCase{"DoubleEscape", esc(esc("E")) + "A", {"p1 y0 x0 E'A'"}},
    RunCase{"ParametersAreNotText", esc("3") + "A" + "B\r\n" "C",
            {"p1 y0 x0 'B'", "p1 y65 x0 'C'"}},
    RunCase{"UnusedOneParameterCommands",
            esc("R") + "X" + esc("t") + "X" + esc("p") + "X" + esc("x") + "X" + esc("k") + "X" + "A",
            {"p1 y0 x0 'A'"}},
    RunCase{"GraphicsDataIsNotText", "A" + esc("K") + bytes({3, 0}) + "XYZ" + "B",
            {"p1 y0 x0 'A'", "p1 y0 x18 'B'"}},
    RunCase{"StarGraphicsDataIsNotText", esc("*") + bytes({1, 2, 0}) + "XY" + "B", {"p1 y0 x2 'B'"}},
    RunCase{"TwentyFourPinGraphicsPassedOver", esc("*") + bytes({39, 2, 0}) + "XYZXYZ" + "B",
            {"p1 y0 x0 'B'"}},
    RunCase{"TabListSkipped", esc("D") + bytes({8, 16, 0}) + "A", {"p1 y0 x0 'A'"}},
    RunCase{"UserCharactersSkipped", esc("&") + bytes({0, 'A', 'A'}) + std::string(12, 'x') + "B",
            {"p1 y0 x0 'B'"}},
    RunCase{"TruncatedAfterEscape", "AB" + ESC, {"p1 y0 x0 'AB'"}},
    RunCase{"TruncatedParameter", "AB" + esc("W"), {"p1 y0 x0 'AB'"}},
    RunCase{"TruncatedFormLengthInInches", "AB" + esc("C") + bytes({0}), {"p1 y0 x0 'AB'"}},
    RunCase{"TruncatedGraphics", "AB" + esc("K") + bytes({9, 0}) + "xy", {"p1 y0 x0 'AB'"}}
), caseName);
// clang-format on

// Where the head and the paper go.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, DecoderRuns, ::testing::Values(
    RunCase{"CarriageReturnLineFeed", "A\r\nB", {"p1 y0 x0 'A'", "p1 y36 x0 'B'"}},
    RunCase{"LineFeedReturnsToTheLeftMargin", "A\nB", {"p1 y0 x0 'A'", "p1 y36 x0 'B'"}},
    RunCase{"LineFeedReturnsToASetMargin", esc("l") + bytes({4}) + "\rA\nB",
            {"p1 y0 x48 'A'", "p1 y36 x48 'B'"}},
    RunCase{"CarriageReturnAloneOverprints", "AB\rC", {"p1 y0 x0 'AB'", "p1 y0 x0 'C'"}},
    RunCase{"Backspace", "A\bB", {"p1 y0 x0 'A'", "p1 y0 x0 'B'"}},
    RunCase{"Tab", "A\tB", {"p1 y0 x0 'A'", "p1 y0 x96 'B'"}},
    RunCase{"VerticalTabWithoutStopsFeedsALine", "A\x0b" "B", {"p1 y0 x0 'A'", "p1 y36 x0 'B'"}},
    RunCase{"VerticalTabToItsStops", esc("B") + bytes({3, 10, 0}) + "A\x0b" "B\x0b" "C\x0b" "D",
            {"p1 y0 x0 'A'", "p1 y108 x0 'B'", "p1 y360 x0 'C'", "p2 y0 x0 'D'"}},
    RunCase{"VerticalTabsClearedReturnOnly", esc("B") + bytes({0}) + "AB\x0b" "C",
            {"p1 y0 x0 'AB'", "p1 y0 x0 'C'"}},
    RunCase{"TabStopsSet", esc("D") + bytes({5, 20, 0}) + "\tA\tB\tC",
            {"p1 y0 x60 'A'", "p1 y0 x240 'BC'"}},
    RunCase{"TabStopsFromTheLeftMargin", esc("l") + bytes({2}) + esc("D") + bytes({5, 0}) + "\r\tA",
            {"p1 y0 x84 'A'"}},
    RunCase{"TabStopsEndAtOneNotFurther", esc("D") + bytes({10, 4}) + "\tA",
            {"p1 y0 x120 'A'"}},
    RunCase{"TabStopsClearedTabDoesNothing", esc("D") + bytes({0}) + "A\tB", {"p1 y0 x0 'AB'"}},
    RunCase{"TabStopsInTheirPitch", esc("M") + esc("D") + bytes({6, 0}) + esc("P") + "\tA",
            {"p1 y0 x60 'A'"}},
    RunCase{"DefaultTabsFollowThePitch", "\x0f\tA", {"p1 y0 x56 C'A'"}},
    RunCase{"ResetRestoresTheDefaultTabs", esc("D") + bytes({0}) + esc("@") + "\tA", {"p1 y0 x96 'A'"}},
    RunCase{"CharacterSpacing", esc(" ") + bytes({6}) + "AB" + esc(" ") + bytes({0}) + "C",
            {"p1 y0 x0 +6'AB'", "p1 y0 x36 'C'"}},
    RunCase{"CharacterSpacingDoublesInDoubleWidth", esc("W1") + esc(" ") + bytes({3}) + "AB" + esc("W0") + "C",
            {"p1 y0 x0 W+3'AB'", "p1 y0 x60 +3'C'"}},
    RunCase{"ReverseFeed", "\r\n\r\nA" + esc("j") + bytes({36}) + "B" + esc("j") + bytes({200}) + "C",
            {"p1 y72 x0 'A'", "p1 y36 x12 'B'", "p1 y0 x24 'C'"}},
    RunCase{"LineSpacingInPinSteps", esc("A") + bytes({8}) + "\nA\nB", {"p1 y24 x0 'A'", "p1 y48 x0 'B'"}},
    RunCase{"RelativePositionOutsideMarginsIgnored", "A" + esc("\\") + bytes({0xe8, 0xff}) + "B",
            {"p1 y0 x0 'AB'"}},
    RunCase{"AbsolutePositionPastTheMarginIgnored", "A" + esc("$") + bytes({0xe0, 0x01}) + "B",
            {"p1 y0 x0 'AB'"}},
    RunCase{"BlanksBeforeTextMoveTheHead", "     X   Y  ", {"p1 y0 x60 'X   Y'"}},
    RunCase{"LineSpacingEighth", esc("0") + "\r\nA", {"p1 y27 x0 'A'"}},
    RunCase{"LineSpacingSevenSeventySecond", esc("1") + "\r\nA", {"p1 y21 x0 'A'"}},
    RunCase{"LineSpacingSixthAgain", esc("0") + esc("2") + "\r\nA", {"p1 y36 x0 'A'"}},
    RunCase{"LineSpacingInUnits", esc("3") + bytes({50}) + "\r\nA", {"p1 y50 x0 'A'"}},
    RunCase{"LineSpacingInSeventySecondths", esc("A") + bytes({10}) + "\r\nA", {"p1 y30 x0 'A'"}},
    RunCase{"ImmediateFeedKeepsTheColumn", "A" + esc("J") + bytes({20}) + "B",
            {"p1 y0 x0 'A'", "p1 y20 x12 'B'"}},
    RunCase{"EightyColumnsFit", std::string(80, 'A'), {"p1 y0 x0 '" + std::string(80, 'A') + "'"}},
    RunCase{"EightyFirstWraps", std::string(81, 'A'),
            {"p1 y0 x0 '" + std::string(80, 'A') + "'", "p1 y36 x0 'A'"}},
    RunCase{"CompressedFits137", "\x0f" + std::string(138, 'A'),
            {"p1 y0 x0 C'" + std::string(137, 'A') + "'", "p1 y36 x0 C'A'"}},
    RunCase{"DoubleWidthFits40", esc("W1") + std::string(41, 'A'),
            {"p1 y0 x0 W'" + std::string(40, 'A') + "'", "p1 y36 x0 W'A'"}},
    RunCase{"AbsolutePosition", "A" + esc("$") + bytes({30, 0}) + "B",
            {"p1 y0 x0 'A'", "p1 y0 x60 'B'"}},
    RunCase{"RelativePositionBack", "AB" + esc("\\") + bytes({0xf4, 0xff}) + "C",
            {"p1 y0 x0 'AB'", "p1 y0 x12 'C'"}},
    RunCase{"Margins", esc("l") + bytes({5}) + esc("Q") + bytes({10}) + "\rABCDEFG",
            {"p1 y0 x60 'ABCDE'", "p1 y36 x60 'FG'"}}
), caseName);
// clang-format on

// Forms: form feeds, 66 lines of 1/6 inch, the form length and the skip over the perforation.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Paging, DecoderRuns, ::testing::Values(
    RunCase{"FormFeed12", "A\x0c" "B", {"p1 y0 x0 'A'", "p2 y0 x0 'B'"}},
    RunCase{"FormFeed140", "A\r\n\x8c" "B", {"p1 y0 x0 'A'", "p2 y0 x0 'B'"}},
    RunCase{"FormFeedWithoutLineEndStartsAtColumnOne", "AB\x8c" "C",
            {"p1 y0 x0 'AB'", "p2 y0 x0 'C'"}},
    RunCase{"SixtySixLinesFillAForm", lines(65) + "X", [] {
        std::vector<std::string> r(65);
        for (int i = 0; i < 65; ++i) r[i] = "p1 y" + std::to_string(36 * i) + " x0 'L'";
        r.push_back("p1 y2340 x0 'X'");
        return r;
    }()},
    RunCase{"LineSixtySevenIsOnTheNextForm", lines(66, "") + "X", {"p2 y0 x0 'X'"}},
    RunCase{"FormLengthInLines", esc("C") + bytes({22}) + lines(22, "") + "X", {"p2 y0 x0 'X'"}},
    RunCase{"FormLengthInLinesShort", esc("C") + bytes({22}) + lines(21, "") + "X",
            {"p1 y756 x0 'X'"}},
    RunCase{"FormLengthInInches", esc("C") + bytes({0, 2}) + lines(12, "") + "X", {"p2 y0 x0 'X'"}},
    RunCase{"FormLengthCountsTheLineSpacing", esc("0") + esc("C") + bytes({8}) + lines(8, "") + "X",
            {"p2 y0 x0 'X'"}},
    RunCase{"FormLengthOutOfRangeIgnored", esc("C") + bytes({0, 23}) + lines(23, "") + "X",
            {"p1 y828 x0 'X'"}},
    // The paper does not move: the form in hand goes on to a form length below the line.
    RunCase{"FormLengthMakesTheLineTopOfForm",
            "A\r\n" + esc("C") + bytes({10}) + "B" + lines(10, "") + "C" + lines(10, "") + "D",
            {"p1 y0 x0 'A'", "p1 y36 x0 'B'", "p2 y0 x0 'C'", "p3 y0 x0 'D'"}},
    RunCase{"SkipOverPerforation", esc("N") + bytes({6}) + lines(60, "") + "X", {"p2 y0 x0 'X'"}},
    RunCase{"SkipOverPerforationLastLine", esc("N") + bytes({6}) + lines(59, "") + "X",
            {"p1 y2124 x0 'X'"}},
    RunCase{"SkipOverPerforationOff", esc("N") + bytes({6}) + esc("O") + lines(60, "") + "X",
            {"p1 y2160 x0 'X'"}},
    RunCase{"FormLengthEndsTheSkip",
            esc("N") + bytes({6}) + esc("C") + bytes({66}) + lines(60, "") + "X",
            {"p1 y2160 x0 'X'"}},
    RunCase{"SkipAsLongAsTheFormIgnored", esc("N") + bytes({70}) + lines(3, "") + "X",
            {"p1 y108 x0 'X'"}},
    RunCase{"ResetRestoresTheFormLength", esc("C") + bytes({10}) + esc("@") + lines(10, "") + "X",
            {"p1 y360 x0 'X'"}},
    RunCase{"ResetAfterPrintKeepsThePaper", "A\r\n" + esc("@") + "B" + lines(66, "") + "C",
            {"p1 y0 x0 'A'", "p1 y36 x0 'B'", "p2 y0 x0 'C'"}},
    RunCase{"ResetBeforePrintKeepsTheForm", esc("@") + "\r\n" + esc("E") + "\r\n" + esc("@") + "B",
            {"p1 y0 x0 'B'"}},
    RunCase{"BlankFormsBetweenAreKept", "A\x0c\x0c" "B", {"p1 y0 x0 'A'", "p3 y0 x0 'B'"}}
), caseName);
// clang-format on

struct PageCase {
    const char* name;
    std::string bytes;
    std::vector<int> lengths;  // of each form, 1/216 inch
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class DecoderPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(DecoderPages, GivesTheseForms) {
    const PageCase& c = GetParam();
    Document doc = lpt2pdf::decodeStream(c.bytes);
    std::vector<int> lengths;
    for (const auto& page : doc.pages) lengths.push_back(page.length);
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_FALSE(doc.tooLong);
}

std::string pageCaseName(const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, DecoderPages, ::testing::Values(
    PageCase{"EmptyStreamOneBlankForm", "", {2376}},
    PageCase{"OnlyLineEndsOneBlankForm", lines(100, ""), {2376}},
    PageCase{"TrailingFormFeedsAddNothing", "A\x8c\x8c\x0c", {2376}},
    PageCase{"OneFormPerFormFeed", "A\x8c" "B\x8c" "C\x8c", {2376, 2376, 2376}},
    PageCase{"SixtySixLinesPerForm", lines(133), {2376, 2376, 2376}},
    PageCase{"FormLengthInLines", esc("C") + bytes({22}) + lines(44), {792, 792}},
    PageCase{"FormLengthInInches", esc("C") + bytes({0, 3}) + "A\x0c" "B", {648, 648}},
    PageCase{"FormLengthChangedOnABlankForm", "\r\n\r\n" + esc("C") + bytes({17}) + "A", {612}},
    PageCase{"PrnsetupStartAndFormLength", esc("@") + "\r\n" + esc("C") + bytes({72}) + "A",
             {2592}},
    PageCase{"ZeroLinesReadsTheNextByteAsInches", esc("C") + bytes({0}) + bytes({2}) + "A", {432}},
    // A reset or a form length where print stands: that form ends a form length below the line.
    PageCase{"ResetWherePrintStands", "A\r\n\r\n" + esc("@") + lines(66) + "B", {72 + 2376, 2376}},
    PageCase{"FormLengthWherePrintStands", "A\r\n" + esc("C") + bytes({17}) + lines(17) + "B",
             {36 + 612, 612}},
    // Fed back above its print, a form still ends below that print, never through it.
    PageCase{"FormLengthAbovePrintKeepsThePrint",
             "\r\n\r\nA" + esc("j") + bytes({72}) + esc("C") + bytes({1}), {72 + 1}}
), pageCaseName);
// clang-format on

// Character tables: the PC graphics table after escape "t" 1, its upper controls printable
// after escape "6", the international sets of escape "R".
// clang-format off
INSTANTIATE_TEST_SUITE_P(CharacterTables, DecoderRuns, ::testing::Values(
    RunCase{"GraphicsTableLetters", esc("t") + bytes({1}) + "PE\xa5" "A G\xa2MEZ", {"p1 y0 x0 'PEÑA GóMEZ'"}},
    RunCase{"GraphicsTableDigitParameter", esc("t1") + "\xa4", {"p1 y0 x0 'ñ'"}},
    RunCase{"GraphicsTableBoxCharacters", esc("t") + bytes({1}) + "\xc9\xcd\xbb\r\n\xba\xb0\xdb\xba",
            {"p1 y0 x0 '╔═╗'", "p1 y36 x0 '║░█║'"}},
    RunCase{"GraphicsTableGreekAndSigns", esc("t") + bytes({1}) + "\xe0\xe1\xe3\xf1\xf8\xfd",
            {"p1 y0 x0 'αßπ±°²'"}},
    RunCase{"GraphicsTableUpperControlsAct", esc("t") + bytes({1}) + "A\x8a" "B\x82" "C",
            {"p1 y0 x0 'A'", "p1 y36 x0 'BC'"}},
    RunCase{"UpperControlsPrintAfterEscapeSix", esc("t") + bytes({1}) + esc("6") + "JOS\x90 \x8a" + esc("7") + "\x8a" "X",
            {"p1 y0 x0 'JOSÉ è'", "p1 y36 x0 'X'"}},
    RunCase{"EscapeSixLeavesTheItalicTable", esc("6") + "A\x8a" "B", {"p1 y0 x0 'A'", "p1 y36 x0 'B'"}},
    RunCase{"GraphicsTableLastByteIsABlank", esc("t") + bytes({1}) + "A\xff" "B", {"p1 y0 x0 'A B'"}},
    RunCase{"ItalicTableAgain", esc("t") + bytes({1}) + "\xa5" + esc("t") + bytes({0}) + "\xc1",
            {"p1 y0 x0 'Ñ'", "p1 y0 x12 I'A'"}},
    RunCase{"ResetRestoresTheItalicTable", esc("t") + bytes({1}) + esc("@") + "\xc1", {"p1 y0 x0 I'A'"}},
    RunCase{"GermanSet", esc("R") + bytes({2}) + "[\\]{|}~@", {"p1 y0 x0 'ÄÖÜäöüß§'"}},
    RunCase{"UnitedKingdomSet", esc("R") + bytes({3}) + "#12", {"p1 y0 x0 '£12'"}},
    RunCase{"SpanishSetInItalics", esc("R") + bytes({7}) + "\xdc", {"p1 y0 x0 I'Ñ'"}},
    RunCase{"UnknownSetIgnored", esc("R") + bytes({2}) + esc("R") + bytes({99}) + "[", {"p1 y0 x0 'Ä'"}},
    RunCase{"GraphicsTableKeepsTheSetBelow", esc("R") + bytes({2}) + esc("t") + bytes({1}) + "[\x8e",
            {"p1 y0 x0 'Ä'"}}
), caseName);
// clang-format on

// Bit images: every band is kept with its place, its density and its dots, as "#" and ".".
struct ImageCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> images;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> describeImages(const Document& doc) {
    std::vector<std::string> out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        for (const auto& image : doc.pages[p].images) {
            std::string d = "p" + std::to_string(p + 1) + " y" + std::to_string(image.y) + " x" +
                            across(image.x) + " @" + std::to_string(image.dotWidth) + " ";
            for (int row = 0; row < image.rows; ++row) {
                if (row) d += '|';
                for (int column = 0; column < image.columns; ++column)
                    d += image.dot(row, column) ? '#' : '.';
            }
            out.push_back(d);
        }
    }
    return out;
}

class DecoderImages : public ::testing::TestWithParam<ImageCase> {};

TEST_P(DecoderImages, KeepsTheseBands) {
    const ImageCase& c = GetParam();
    EXPECT_EQ(describeImages(lpt2pdf::decodeStream(c.bytes)), c.images);
    EXPECT_EQ(describeImages(decodeBytewise(c.bytes)), c.images) << "fed byte by byte";
}

std::string imageCaseName(const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bands, DecoderImages, ::testing::Values(
    // The top pin is a column's high bit.
    ImageCase{"SingleDensity", esc("K") + bytes({3, 0, 0x80, 0x01, 0xff}),
              {"p1 y0 x0 @12 #.#|..#|..#|..#|..#|..#|..#|.##"}},
    ImageCase{"DoubleDensityPrintsNeighbours", esc("L") + bytes({2, 0, 0xc0, 0xc0}),
              {"p1 y0 x0 @6 ##|##|..|..|..|..|..|.."}},
    // The high-speed modes cannot fire a pin in two neighbouring columns.
    ImageCase{"HighSpeedDoubleDensityDropsNeighbours", esc("Y") + bytes({3, 0, 0x80, 0x80, 0x80}),
              {"p1 y0 x0 @6 #.#|...|...|...|...|...|...|..."}},
    ImageCase{"QuadrupleDensity", esc("Z") + bytes({4, 0, 0x80, 0x80, 0x00, 0x80}),
              {"p1 y0 x0 @3 #..#|....|....|....|....|....|....|...."}},
    ImageCase{"EveryStarDensity",
              esc("*") + bytes({0, 1, 0, 1}) + esc("*") + bytes({1, 1, 0, 1}) + esc("*") + bytes({2, 1, 0, 1}) +
                  esc("*") + bytes({3, 1, 0, 1}) + esc("*") + bytes({4, 1, 0, 1}) + esc("*") + bytes({5, 1, 0, 1}) +
                  esc("*") + bytes({6, 1, 0, 1}) + esc("*") + bytes({7, 1, 0, 1}),
              {"p1 y0 x0 @12 .|.|.|.|.|.|.|#", "p1 y0 x2 @6 .|.|.|.|.|.|.|#", "p1 y0 x3 @6 .|.|.|.|.|.|.|#",
               "p1 y0 x4 @3 .|.|.|.|.|.|.|#", "p1 y0 x4+3/6 @9 .|.|.|.|.|.|.|#", "p1 y0 x6 @10 .|.|.|.|.|.|.|#",
               "p1 y0 x7+4/6 @8 .|.|.|.|.|.|.|#", "p1 y0 x9 @5 .|.|.|.|.|.|.|#"}},
    ImageCase{"NinePins", esc("^") + bytes({0, 2, 0, 0x00, 0x80, 0x80, 0x00}),
              {"p1 y0 x0 @12 .#|..|..|..|..|..|..|..|#."}},
    ImageCase{"NinePinsDoubleDensity", esc("^") + bytes({1, 1, 0, 0xff, 0x80}),
              {"p1 y0 x0 @6 #|#|#|#|#|#|#|#|#"}},
    ImageCase{"ReassignedMode", esc("?") + "K" + bytes({3}) + esc("K") + bytes({2, 0, 0x80, 0x80}),
              {"p1 y0 x0 @3 #.|..|..|..|..|..|..|.."}},
    ImageCase{"ResetRestoresTheModes", esc("?") + "K" + bytes({3}) + esc("@") + esc("K") + bytes({1, 0, 0x80}),
              {"p1 y0 x0 @12 #|.|.|.|.|.|.|."}},
    ImageCase{"AtTheHeadAndTheLine", "AB\r\n" + esc("J") + bytes({5}) + esc("$") + bytes({10, 0}) + esc("K") + bytes({1, 0, 0x80}),
              {"p1 y41 x20 @12 #|.|.|.|.|.|.|."}},
    ImageCase{"BandsSideBySide", esc("K") + bytes({1, 0, 0x80}) + esc("K") + bytes({1, 0, 0x01}),
              {"p1 y0 x0 @12 #|.|.|.|.|.|.|.", "p1 y0 x2 @12 .|.|.|.|.|.|.|#"}},
    ImageCase{"BlankBandLeavesNothing", esc("K") + bytes({2, 0, 0, 0}), {}},
    ImageCase{"ColumnsPastTheRightMarginAreNotPrinted", esc("Q") + bytes({1}) + esc("K") + bytes({8, 0}) + std::string(8, '\xff'),
              {"p1 y0 x0 @12 ######|######|######|######|######|######|######|######"}},
    ImageCase{"TruncatedBandIsDropped", esc("K") + bytes({5, 0, 0xff, 0xff}), {}},
    ImageCase{"TwentyFourPinModeIsNotDrawn", esc("*") + bytes({39, 1, 0, 0xff, 0xff, 0xff}), {}}
), imageCaseName);
// clang-format on

TEST(Decoder, HugeBandKeepsTheCarriageAndTheTextAfterIt) {
    // 65,535 columns at 60 dots per inch: only the 480 of the carriage are kept, every data byte
    // is passed over, and the text after it goes on at the next line, as the head is at the margin.
    std::string stream = esc("*") + bytes({0, 0xff, 0xff}) + std::string(65535, '\x10') + "AFTER";
    Document doc = lpt2pdf::decodeStream(stream);
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_EQ(doc.pages[0].images.size(), 1u);
    EXPECT_EQ(doc.pages[0].images[0].columns, 480);
    EXPECT_EQ(describe(doc), std::vector<std::string>{"p1 y36 x0 'AFTER'"});
}

TEST(Decoder, ControlCodesBelowThirtyTwoPrintNothing) {
    // Every code that is not a command of the printer leaves the paper blank and the head still.
    for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 19, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31}) {
        std::string stream = "A" + bytes({c}) + "B";
        EXPECT_EQ(describe(lpt2pdf::decodeStream(stream)), std::vector<std::string>{"p1 y0 x0 'AB'"})
            << "code " << c;
        EXPECT_EQ(describe(lpt2pdf::decodeStream("A" + bytes({c + 128}) + "B")),
                  std::vector<std::string>{"p1 y0 x0 'AB'"})
            << "code " << c + 128;
    }
}

TEST(Decoder, EveryPrintableByteIsItsCharacter) {
    std::string all;
    for (int c = 32; c < 127; ++c) all.push_back(static_cast<char>(c));
    Document doc = lpt2pdf::decodeStream(all.substr(1, 79) + "\r\n" + all.substr(80));
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_EQ(doc.pages[0].runs.size(), 2u);
    EXPECT_EQ(lpt2pdf::toUtf8(doc.pages[0].runs[0].text + doc.pages[0].runs[1].text), all.substr(1));

    std::string high;
    for (int c = 161; c < 255; ++c) high.push_back(static_cast<char>(c));
    doc = lpt2pdf::decodeStream(high.substr(0, 80) + "\r\n" + high.substr(80));
    ASSERT_EQ(doc.pages[0].runs.size(), 2u);
    EXPECT_EQ(lpt2pdf::toUtf8(doc.pages[0].runs[0].text + doc.pages[0].runs[1].text), all.substr(1));
    EXPECT_TRUE(doc.pages[0].runs[0].style.italic);
}

TEST(Decoder, RandomBytesStayOnThePaper) {
    std::mt19937 gen(8);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20; ++round) {
        std::string stream(50000, '\0');
        for (char& c : stream) c = static_cast<char>(byte(gen));
        Document doc = lpt2pdf::decodeStream(stream);
        ASSERT_FALSE(doc.pages.empty());
        for (const auto& page : doc.pages) {
            ASSERT_GT(page.length, 0);
            // A form length set where print stands reaches a whole form below it.
            ASSERT_LE(page.length, 2 * 22 * lpt2pdf::kUnitsPerInchY);
            for (const auto& run : page.runs) {
                ASSERT_FALSE(run.text.empty());
                ASSERT_GE(run.x, 0);
                ASSERT_LT(run.x, lpt2pdf::kCarriageWidth);
                ASSERT_GE(run.y, 0);
                ASSERT_LT(run.y, page.length);
                for (char32_t c : run.text) ASSERT_TRUE(c >= 32 && c != 127 && (c < 128 || c >= 160));
            }
        }
        EXPECT_EQ(describe(decodeBytewise(stream)), describe(doc));
    }
}

TEST(Decoder, RunawayFeedStopsAndSaysSo) {
    // The shortest form and the longest line feed: every line feed passes 255 forms. Nothing
    // is drawn over another form: the stream is not read past the limit.
    std::string stream = esc("3") + bytes({1}) + esc("C") + bytes({1}) + esc("3") + bytes({255}) + "A" +
                         std::string(4000, '\n') + "X";
    Document doc = lpt2pdf::decodeStream(stream);
    EXPECT_TRUE(doc.tooLong);
    EXPECT_EQ(describe(doc), std::vector<std::string>{"p1 y0 x0 'A'"});
    // Just under the limit, every form is there.
    stream = esc("3") + bytes({1}) + esc("C") + bytes({1}) + esc("3") + bytes({255}) + "A" +
             std::string(3000, '\n') + "X";
    doc = lpt2pdf::decodeStream(stream);
    EXPECT_FALSE(doc.tooLong);
    EXPECT_EQ(doc.pages.size(), 3000u * 255 + 1);
    EXPECT_EQ(describe(doc).back(), "p765001 y0 x0 'X'");
}

TEST(Decoder, FormsAreHandedOnAsThePaperLeavesThem) {
    // Blank forms wait for print to follow them; a form is complete when the paper has left it.
    std::vector<std::string> seen;
    lpt2pdf::StreamDecoder decoder([&](lpt2pdf::Page&& page) {
        seen.push_back(std::to_string(page.length) + (page.blank() ? " blank" : " printed"));
    });
    decoder.feed("A\x0c\x0c");
    EXPECT_EQ(seen, std::vector<std::string>{"2376 printed"});
    decoder.feed(esc("C") + bytes({2}) + "B");
    EXPECT_EQ(seen, std::vector<std::string>{"2376 printed"});
    decoder.feed("\x0c\x0c");
    EXPECT_EQ(seen, (std::vector<std::string>{"2376 printed", "2376 blank", "72 printed"}));
    lpt2pdf::StreamEnd end = decoder.finish();
    EXPECT_EQ(seen, (std::vector<std::string>{"2376 printed", "2376 blank", "72 printed"}));
    EXPECT_EQ(end.pages, 3u);
    EXPECT_FALSE(end.tooLong);
}

TEST(Decoder, FinishStartsOver) {
    Document doc;
    lpt2pdf::StreamDecoder decoder([&](lpt2pdf::Page&& page) { doc.pages.push_back(std::move(page)); });
    decoder.feed(esc("E") +
                 "A\x0c"
                 "B" +
                 ESC);
    EXPECT_EQ(decoder.finish().pages, 2u);
    doc = {};
    decoder.feed("E");  // the escape before finish is gone; this is text
    decoder.finish();
    EXPECT_EQ(describe(doc), std::vector<std::string>{"p1 y0 x0 'E'"});
}

}  // namespace
