#include <gtest/gtest.h>

#include "conlib/cp437.h"
#include "conlib/screen.h"

using namespace conlib;
using namespace conlib;

TEST(Screen, LineEndOnRow25ScrollsRows1To24AndKeepsRow25) {
    Screen s;
    s.clear();
    s.row = 1;
    s.writeChar('A');
    s.row = 25;
    s.col = 1;
    s.writeChar('Z');
    s.lineEnd();
    EXPECT_EQ(s.row, 24);
    EXPECT_EQ(s.col, 1);
    EXPECT_EQ(s.rowText(25), "Z");
    EXPECT_EQ(s.rowText(1), "");  // row 1 scrolled away
}

TEST(Screen, WritingColumn80OfRow24ScrollsAtOnce) {
    Screen s;
    s.clear();
    s.row = 2;
    s.writeChar('B');
    s.row = 24;
    s.col = 80;
    s.writeChar('X');
    EXPECT_EQ(s.row, 24);
    EXPECT_EQ(s.col, 1);
    EXPECT_EQ(s.rowText(1), "B");
    EXPECT_EQ(s.rowText(23).size(), 80u);
    EXPECT_EQ(s.rowText(24), "");
}

TEST(Screen, ControlBytesActAsOnTheTextScreen) {
    Screen s;
    s.clear();
    s.col = 5;
    s.writeChar(8);
    EXPECT_EQ(s.col, 4);
    s.writeChar(28);
    EXPECT_EQ(s.col, 5);
    s.writeChar(9);
    EXPECT_EQ(s.col, 9);
    EXPECT_TRUE(s.writeChar(7));
    s.put(3, 3, 15);
    EXPECT_EQ(s.rowText(3), "  \u263C");  // byte 15 drawn as its glyph
}

TEST(Screen, BlankRowFillsTheRowInTheCurrentColoursAndLeavesTheCursor) {
    Screen s;
    s.clear();
    s.row = 25;
    s.col = 80;
    s.writeChar('Q');  // row 25's last cell; row 25 never scrolls
    s.fg = 15;
    s.bg = 2;
    s.row = 4;
    s.col = 9;
    s.blankRow(25);
    EXPECT_EQ(s.at(25, 80), (Cell{' ', 15, 2}));
    EXPECT_EQ(s.at(25, 1), (Cell{' ', 15, 2}));
    EXPECT_EQ(s.at(24, 80), (Cell{' ', 7, 0}));
    EXPECT_EQ(s.row, 4);
    EXPECT_EQ(s.col, 9);
}

TEST(Screen, ScrollFillsWithTheCurrentBackground) {
    Screen s;
    s.clear();
    s.bg = 4;
    s.scrollUp();
    EXPECT_EQ(s.at(24, 1).bg, 4);
    EXPECT_EQ(s.at(25, 1).bg, 0);
}

TEST(Cp437, LiteralsAreConvertedAtCompileTime) {
    constexpr std::string_view box = "╔═╗│─"_cp;
    EXPECT_EQ(box, "\xC9\xCD\xBB\xB3\xC4");
    EXPECT_EQ(cp437ToUtf8("\xC9\x0F"), "╔\u263C");
    EXPECT_EQ(utf8ToCp437("é€"), "\x82?");
}
