// The terminal back end's tables: key decoding, colours and glyphs. No terminal is opened.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "conlib/keys.h"
#include "conlib/terminal_map.h"

namespace conlib::term {
namespace {

namespace ck = curses_key;

std::string ext(int scanCode) { return extendedKey(scanCode); }

struct CodeCase {
    int code;
    std::string value;
};

// Keys that decode the same on every terminal.
TEST(TerminalKeys, CommonCursesCodes) {
    const CodeCase cases[] = {
        {ck::function(1), ext(59)},
        {ck::function(2), ext(60)},
        {ck::function(10), ext(68)},
        {ck::Up, ext(72)},
        {ck::Down, ext(80)},
        {ck::Left, ext(75)},
        {ck::Right, ext(77)},
        {ck::Home, ext(71)},
        {ck::End, ext(79)},
        {ck::PPage, ext(73)},
        {ck::NPage, ext(81)},
        {ck::Ic, ext(82)},
        {ck::Dc, ext(83)},
        {ck::A1, ext(71)},
        {ck::A3, ext(73)},
        {ck::C1, ext(79)},
        {ck::C3, ext(81)},
        {ck::Find, ext(71)},
        {ck::Select, ext(79)},
        {ck::BTab, ext(15)},
        {ck::Enter, "\r"},
        {ck::Backspace, "\b"},
        // Keys without a value are ignored by the reader.
        {ck::B2, ""},
        {ck::Resize, ""},
        {ck::F0, ""},
        {ck::Max + 7, ""},
        {0, ""},
    };
    for (KeyProfile profile : {KeyProfile::Xterm, KeyProfile::LinuxConsole})
        for (const CodeCase& c : cases)
            EXPECT_EQ(keyValueOfCode(c.code, profile), c.value)
                << "code " << c.code << " profile " << static_cast<int>(profile);
}

TEST(TerminalKeys, XtermShiftedFunctionKeysAreF13ToF20) {
    const CodeCase cases[] = {
        {ck::function(13), ext(84)},  {ck::function(14), ext(85)},  {ck::function(15), ext(86)},
        {ck::function(16), ext(87)},  {ck::function(17), ext(88)},  {ck::function(18), ext(89)},
        {ck::function(19), ext(90)},  {ck::function(20), ext(91)},  {ck::function(11), ext(133)},
        {ck::function(12), ext(134)},                                // real F11, F12
        {ck::function(21), ext(92)},  {ck::function(22), ext(93)},   // Shift-F9, Shift-F10
        {ck::function(25), ext(94)},  {ck::function(34), ext(103)},  // Ctrl-F1, Ctrl-F10
        {ck::function(49), ext(104)},                                // Alt-F1
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(keyValueOfCode(c.code, KeyProfile::Xterm), c.value) << "F" << c.code - ck::F0;
}

TEST(TerminalKeys, LinuxConsoleShiftedFunctionKeysAreF11ToF18) {
    const CodeCase cases[] = {
        {ck::function(11), ext(84)}, {ck::function(12), ext(85)}, {ck::function(13), ext(86)},
        {ck::function(14), ext(87)}, {ck::function(15), ext(88)}, {ck::function(16), ext(89)},
        {ck::function(17), ext(90)}, {ck::function(18), ext(91)}, {ck::function(19), ext(92)},
        {ck::function(20), ext(93)}, {ck::function(1), ext(59)},  {ck::function(10), ext(68)},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(keyValueOfCode(c.code, KeyProfile::LinuxConsole), c.value) << "F" << c.code - ck::F0;
}

TEST(TerminalKeys, ProfileFollowsTerminalName) {
    EXPECT_EQ(keyProfileFor("linux"), KeyProfile::LinuxConsole);
    EXPECT_EQ(keyProfileFor("linux-16color"), KeyProfile::LinuxConsole);
    for (const char* name :
         {"xterm-256color", "tmux-256color", "screen", "screen-256color", "xterm", "vt100", ""})
        EXPECT_EQ(keyProfileFor(name), KeyProfile::Xterm) << name;
}

// tmux and xterm send these; screen's and linux's terminfo entries lack some of them.
TEST(TerminalKeys, RegisteredSequencesDecodeToTheirKeys) {
    struct Case {
        std::string_view sequence;
        int scan;
    };
    const Case expected[] = {
        {"\033[1;2P", 84},  {"\033[1;2Q", 85},  {"\033[1;2R", 86},  {"\033[1;2S", 87},  {"\033[15;2~", 88},
        {"\033[17;2~", 89}, {"\033[18;2~", 90}, {"\033[19;2~", 91}, {"\033[1;5F", 117}, {"\033[1;5H", 119},
        {"\033OP", 59},     {"\033OS", 62},     {"\033[15~", 63},   {"\033[21~", 68},   {"\033[A", 72},
        {"\033OB", 80},     {"\033[H", 71},     {"\033[F", 79},     {"\033[2~", 82},    {"\033[3~", 83},
        {"\033[5~", 73},    {"\033[6~", 81},    {"\033[Z", 15},
    };
    struct CharCase {
        std::string_view sequence;
        std::string value;
    };
    const CharCase keypad[] = {
        {"\033OM", "\r"}, {"\033Op", "0"}, {"\033Oy", "9"}, {"\033On", "."}, {"\033Om", "-"},
    };
    auto registered = registeredSequences();
    auto decode = [&](std::string_view sequence, KeyProfile profile) -> std::string {
        for (const KeySequence& k : registered)
            if (k.sequence == sequence) return keyValueOfCode(ownKeyCode(k), profile);
        return "(not registered)";
    };
    // Their own key codes give the key value, whatever the terminal.
    for (KeyProfile profile : {KeyProfile::Xterm, KeyProfile::LinuxConsole}) {
        for (const Case& c : expected)
            EXPECT_EQ(decode(c.sequence, profile), ext(c.scan)) << c.sequence.substr(1);
        for (const CharCase& c : keypad)
            EXPECT_EQ(decode(c.sequence, profile), c.value) << c.sequence.substr(1);
    }
    // Every registered sequence gives a key.
    for (const KeySequence& k : registered)
        EXPECT_FALSE(keyValueOfCode(ownKeyCode(k), KeyProfile::Xterm).empty()) << k.sequence.substr(1);
}

// curses cannot decode a sequence that is the beginning of another one.
TEST(TerminalKeys, RegisteredSequencesAreDistinctEscapeSequences) {
    auto registered = registeredSequences();
    for (std::size_t a = 0; a < registered.size(); ++a) {
        std::string_view s = registered[a].sequence;
        EXPECT_GE(s.size(), 3u) << s.substr(1);
        EXPECT_EQ(s.front(), '\033') << s.substr(1);
        for (std::size_t b = 0; b < registered.size(); ++b)
            if (a != b) {
                EXPECT_FALSE(registered[b].sequence.starts_with(s))
                    << s.substr(1) << " / " << registered[b].sequence.substr(1);
            }
    }
}

// What follows an Esc that curses did not decode: a whole unknown sequence is dropped, an Esc
// followed by typed keys is kept.
TEST(TerminalKeys, UnknownEscapeSequences) {
    struct Case {
        std::u32string_view afterEsc;
        SequenceState state;
    };
    const Case cases[] = {
        {U"", SequenceState::Partial},
        {U"[", SequenceState::Partial},
        {U"[1;6", SequenceState::Partial},
        {U"O", SequenceState::Partial},
        {U"[1;6A", SequenceState::Complete},
        {U"[99~", SequenceState::Complete},
        {U"[Z", SequenceState::Complete},
        {U"OP", SequenceState::Complete},
        {U"O2P", SequenceState::Complete},
        {U"[?1;2c", SequenceState::Complete},
        {U"[1 q", SequenceState::Complete},
        {U"a", SequenceState::NotASequence},
        {U"Y", SequenceState::NotASequence},
        {U"\x1b", SequenceState::NotASequence},
        {U"[1\x01", SequenceState::NotASequence},
        {U"[Ax", SequenceState::NotASequence},
        {U"O\r", SequenceState::NotASequence},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sequenceState(c.afterEsc), c.state) << std::string(c.afterEsc.begin(), c.afterEsc.end());
}

TEST(TerminalKeys, TypedCharactersBecomeCp437) {
    struct Case {
        char32_t ch;
        std::string value;
    };
    const Case cases[] = {
        {U'a', "a"},    {U'Z', "Z"},    {U' ', " "},    {13, "\r"},     {27, "\x1b"},
        {9, "\t"},      {3, "\x03"},    {8, "\b"},      {127, "\b"},    {10, "\n"},
        {U'é', "\x82"}, {U'═', "\xCD"}, {U'ü', "\x81"}, {U'½', "\xAB"}, {0x00A0, "\xFF"},
        {U'☺', "\x01"}, {U'€', "?"},    {0x0080, "?"},  {0x1F600, "?"}, {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyValueOfChar(c.ch), c.value) << "U+" << std::hex << static_cast<int>(c.ch);
}

TEST(TerminalColours, TextModeColoursToTerminalColours) {
    // 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 white, then the bright ones;
    // the terminal counts 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(terminalColour(dos), expected[dos]) << dos;
}

TEST(TerminalColours, ModeFromColoursAndPairs) {
    struct Case {
        int colors, pairs;
        ColourMode mode;
    };
    const Case cases[] = {
        {256, 65536, ColourMode::Sixteen}, {16, 256, ColourMode::Sixteen}, {16, 128, ColourMode::Eight},
        {8, 64, ColourMode::Eight},        {256, 64, ColourMode::Eight},   {8, 63, ColourMode::Mono},
        {0, 0, ColourMode::Mono},          {2, 4, ColourMode::Mono},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourModeFor(c.colors, c.pairs), c.mode) << c.colors << " " << c.pairs;
}

// With 8 colours (screen, linux: 64 pairs) every combination must get its own pair, and the
// pair must hold the colours of the cell; bright foregrounds become bold.
TEST(TerminalColours, EightColoursFitSixtyFourPairs) {
    std::set<int> pairs;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 32; ++fg) {
            CellLook look = lookOf(fg, bg, ColourMode::Eight);
            SCOPED_TRACE(testing::Message() << "fg " << fg << " bg " << bg);
            EXPECT_GE(look.pair, 0);
            EXPECT_LT(look.pair, 64);
            EXPECT_LT(look.pair, pairsUsed(ColourMode::Eight));
            EXPECT_EQ(pairColours(look.pair, ColourMode::Eight),
                      std::make_pair(terminalColour(fg & 7), terminalColour(bg)));
            EXPECT_EQ(look.bold, (fg & 8) != 0);
            EXPECT_EQ(look.blink, fg >= 16);
            EXPECT_FALSE(look.reverse);
            EXPECT_FALSE(look.blank);
            if (fg < 8) pairs.insert(look.pair);
        }
    }
    EXPECT_EQ(pairs.size(), 64u);
    EXPECT_EQ(lookOf(7, 0, ColourMode::Eight).pair, 0);  // normal text needs no pair set up
    EXPECT_EQ(pairColours(lookOf(0, 0, ColourMode::Eight).pair, ColourMode::Eight),
              std::make_pair(0, 0));  // black on black stays invisible
}

TEST(TerminalColours, SixteenColoursUseBrightColours) {
    std::set<int> pairs;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 32; ++fg) {
            CellLook look = lookOf(fg, bg, ColourMode::Sixteen);
            SCOPED_TRACE(testing::Message() << "fg " << fg << " bg " << bg);
            EXPECT_GE(look.pair, 1);
            EXPECT_LT(look.pair, pairsUsed(ColourMode::Sixteen));
            EXPECT_EQ(pairColours(look.pair, ColourMode::Sixteen),
                      std::make_pair(terminalColour(fg & 15), terminalColour(bg)));
            EXPECT_FALSE(look.bold);
            EXPECT_EQ(look.blink, fg >= 16);
            pairs.insert(look.pair);
        }
    }
    EXPECT_EQ(pairs.size(), 128u);
    EXPECT_EQ(pairColours(lookOf(15, 0, ColourMode::Sixteen).pair, ColourMode::Sixteen),
              std::make_pair(15, 0));
    EXPECT_EQ(pairColours(lookOf(0, 0, ColourMode::Sixteen).pair, ColourMode::Sixteen), std::make_pair(0, 0));
}

TEST(TerminalColours, MonoTerminalKeepsTheDifferences) {
    struct Case {
        int fg, bg;
        CellLook look;
    };
    const Case cases[] = {
        {7, 0, {0, false, false, false, false}},
        {15, 0, {0, true, false, false, false}},
        {23, 0, {0, false, true, false, false}},
        {0, 0, {0, false, false, false, true}},  // black on black: nothing to see
        {8, 0, {0, true, false, false, false}},  // dark grey on black can be seen
        {0, 7, {0, false, false, true, false}},
        {7, 7, {0, false, false, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookOf(c.fg, c.bg, ColourMode::Mono), c.look) << c.fg << " on " << c.bg;
}

TEST(TerminalGlyphs, NoByteIsDrawnAsAControlCharacter) {
    for (int b = 0; b < 256; ++b) {
        char32_t g = glyphOf(static_cast<std::uint8_t>(b));
        EXPECT_GE(g, U' ') << b;
        EXPECT_FALSE(g >= 0x7F && g < 0xA0) << b;
        if (b >= 32 && b < 127) {
            EXPECT_EQ(g, static_cast<char32_t>(b)) << b;
        }
    }
    struct Case {
        int byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0, U' '},   {1, U'☺'},   {7, U'•'},   {8, U'◘'},   {9, U'○'},   {10, U'◙'},
        {12, U'♀'},  {13, U'♪'},  {27, U'←'},  {31, U'▼'},  {127, U'⌂'}, {205, U'═'},
        {201, U'╔'}, {187, U'╗'}, {186, U'║'}, {196, U'─'}, {219, U'█'}, {255, 0x00A0},
    };
    for (const Case& c : cases) EXPECT_EQ(glyphOf(static_cast<std::uint8_t>(c.byte)), c.glyph) << c.byte;
}

// A glyph two columns wide would push the rest of its row off by one.
TEST(TerminalGlyphs, EveryGlyphIsOneColumnWide) {
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyphOf(static_cast<std::uint8_t>(b)))), 1) << b;
    std::setlocale(LC_CTYPE, before.c_str());
}

TEST(TerminalSize, TooSmallMessage) {
    EXPECT_EQ(tooSmallMessage(79, 24), "Please enlarge the terminal to 80x25 (now 79x24)");
    EXPECT_EQ(tooSmallMessage(120, 20), "Please enlarge the terminal to 80x25 (now 120x20)");
    EXPECT_EQ(tooSmallMessage(20, 10), "Please enlarge the t");  // cut to the width
    EXPECT_EQ(tooSmallMessage(0, 0), "");
}

TEST(TerminalSize, BigEnough) {
    EXPECT_TRUE(bigEnough(80, 25));
    EXPECT_TRUE(bigEnough(200, 60));
    EXPECT_FALSE(bigEnough(79, 25));
    EXPECT_FALSE(bigEnough(80, 24));
    EXPECT_FALSE(bigEnough(79, 24));
}

// Keys typed while the enlarge message shows reach no program: the gate as the back end uses
// it, with keys typed (waiting in the terminal, unread), keys read, and resizes, in order.
TEST(TerminalSize, KeysTypedWhileTooSmallAreDropped) {
    struct Step {
        enum { Type, Read, Resize } what;
        std::string keys;
        int cols = 0, rows = 0;
    };
    const auto type = [](std::string k) { return Step{Step::Type, std::move(k)}; };
    const Step read{Step::Read, ""};
    const auto resize = [](int c, int r) { return Step{Step::Resize, "", c, r}; };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::string delivered;
    } cases[] = {
        {"big enough throughout", {type("ab"), read, resize(100, 40), type("c"), read}, "abc"},
        {"typed and read while small",
         {resize(60, 20), type("xy"), read, resize(80, 25), type("c"), read},
         "c"},
        {"typed while small, read after the enlarging",
         {resize(60, 20), type("xy"), resize(80, 25), read},
         ""},
        {"typed after the enlarging", {resize(60, 20), resize(80, 25), type("c"), read}, "c"},
        {"small in one direction", {resize(80, 24), type("x"), read, resize(79, 25), type("y"), read}, ""},
        {"still small after a resize",
         {resize(60, 20), type("x"), resize(70, 24), read, type("y"), read},
         ""},
        {"typed before shrinking, read before", {type("ab"), read, resize(60, 20), read}, "ab"},
        {"a resize that stays big keeps what waits", {type("ab"), resize(90, 30), read}, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SizeGate gate;
        std::string waiting, delivered;
        for (const Step& step : c.steps) {
            switch (step.what) {
            case Step::Type:
                waiting += step.keys;
                break;
            case Step::Read:
                for (char k : waiting)
                    if (gate.passes()) delivered += k;
                waiting.clear();
                break;
            case Step::Resize:
                if (gate.resized(step.cols, step.rows)) waiting.clear();
                break;
            }
        }
        EXPECT_EQ(delivered, c.delivered);
    }
}

TEST(TerminalDrawing, OnlyChangedCellsAreDrawn) {
    Cells shown{};
    Cells now = shown;
    EXPECT_TRUE(cellsToDraw(&shown, now).empty());

    auto all = cellsToDraw(nullptr, now);
    ASSERT_EQ(all.size(), 2000u);
    EXPECT_EQ(all.front(), std::make_pair(0, 0));
    EXPECT_EQ(all.back(), std::make_pair(24, 79));

    now[24][79].fg = 15;  // only the colour changes
    now[0][5].ch = 'X';
    now[12][40].bg = 1;
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(cellsToDraw(&shown, now), (P{{0, 5}, {12, 40}, {24, 79}}));
}

}  // namespace
}  // namespace conlib::term
