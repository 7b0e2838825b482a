// Print statements on every channel: the screen, the printer and numbered channels on "SCRN:"
// and "LPT1:". Screen cases assert rows and the cursor; printer cases assert exact bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/printer.h"
#include "conlib/template.h"
#include "tests/support.h"

using namespace conlib;
using testing_support::errorFrom;
using testing_support::LibraryTest;

namespace {

// n letters cycling through the alphabet, so a break in the wrong place shows.
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

const std::string crlf = "\r\n";

void cursorTo(int row, int col) {
    mutableScreen().row = row;
    mutableScreen().col = col;
}

// ---------------------------------------------------------------------------------------------
// Screen

struct ScreenCase {
    const char* name;
    int row, col;  // cursor before the statements
    std::function<void(Channel)> statements;
    int endRow, endCol;                             // cursor after them
    std::vector<std::pair<int, std::string>> rows;  // rows as shown afterwards
};

const std::vector<ScreenCase>& screenCases() {
    // clang-format off
    static const std::vector<ScreenCase> cases = {
        {"room check: 10 characters at column 75 start the next row", 5, 75,
         [](Channel c) { printText(c, "0123456789", Sep::RunOn); }, 6, 11,
         {{5, ""}, {6, "0123456789"}}},
        {"room check: 6 characters at column 75 fit and the row ends after column 80", 5, 75,
         [](Channel c) { printText(c, "ABCDEF", Sep::RunOn); }, 6, 1,
         {{5, blanks(74) + "ABCDEF"}, {6, ""}}},
        {"no room check in column 1: a long text breaks across rows", 5, 1,
         [](Channel c) { printText(c, letters(90), Sep::RunOn); }, 6, 11,
         {{5, letters(80)}, {6, letters(90).substr(80)}}},
        {"EndLine writes a line end", 5, 3, [](Channel c) { printText(c, "AB"); }, 6, 1,
         {{5, "  AB"}}},
        {"exactly 80 characters with EndLine leave an empty row", 5, 1,
         [](Channel c) { printText(c, letters(80)); }, 7, 1, {{5, letters(80)}, {6, ""}}},
        {"RunOn leaves the cursor after the text", 5, 1,
         [](Channel c) {
             printText(c, "AB", Sep::RunOn);
             printText(c, "CD", Sep::RunOn);
         },
         5, 5, {{5, "ABCD"}}},
        {"NextZone from column 1 goes to column 15", 5, 1,
         [](Channel c) { printText(c, "A", Sep::NextZone); }, 5, 15, {{5, "A"}}},
        {"NextZone from column 14 goes to column 15", 5, 13,
         [](Channel c) { printText(c, "A", Sep::NextZone); }, 5, 15, {{5, blanks(12) + "A"}}},
        {"NextZone from a zone start moves a whole zone", 5, 15,
         [](Channel c) { printText(c, "", Sep::NextZone); }, 5, 29, {}},
        {"NextZone zones: A, B, C in columns 1, 15, 29", 5, 1,
         [](Channel c) {
             printText(c, "A", Sep::NextZone);
             printText(c, "B", Sep::NextZone);
             printText(c, "C", Sep::RunOn);
         },
         5, 30, {{5, "A" + blanks(13) + "B" + blanks(13) + "C"}}},
        {"NextZone from column 56 goes to column 57", 5, 56,
         [](Channel c) { printText(c, "", Sep::NextZone); }, 5, 57, {}},
        {"NextZone from column 57 ends the line", 5, 57,
         [](Channel c) { printText(c, "", Sep::NextZone); }, 6, 1, {}},
        {"NextZone from column 71 ends the line", 5, 70,
         [](Channel c) { printText(c, "X", Sep::NextZone); }, 6, 1, {{5, blanks(69) + "X"}}},
        {"tabTo 37 from column 1 prints 37 blanks", 5, 1,
         [](Channel c) {
             tabTo(c, 37);
             printText(c, "X", Sep::RunOn);
         },
         5, 39, {{5, blanks(37) + "X"}}},
        {"box side, tabTo 37, box side: the right side is in column 38", 5, 1,
         [](Channel c) {
             printText(c, "|", Sep::RunOn);
             tabTo(c, 37);
             printText(c, "|", Sep::RunOn);
         },
         5, 39, {{5, "|" + blanks(36) + "|"}}},
        {"tabTo 37 from column 40 does nothing", 5, 40, [](Channel c) { tabTo(c, 37); }, 5, 40,
         {{5, ""}}},
        {"tabTo 30 then a text puts it in column 31", 5, 1,
         [](Channel c) {
             tabTo(c, 30);
             printText(c, "X", Sep::RunOn);
         },
         5, 32, {{5, blanks(30) + "X"}}},
        {"tabTo the cursor's own position does nothing", 5, 11, [](Channel c) { tabTo(c, 10); },
         5, 11, {}},
        {"printNumber 0.5 with RunOn prints blank, .5, blank", 5, 1,
         [](Channel c) {
             printNumber(c, 0.5f, Sep::RunOn);
             printText(c, "|", Sep::RunOn);
         },
         5, 6, {{5, " .5 |"}}},
        {"printNumber -3 with EndLine prints -3, blank, line end", 5, 1,
         [](Channel c) { printNumber(c, -3); }, 6, 1, {{5, "-3"}}},
        {"printNumber is room-checked as its text with the blank", 5, 76,
         [](Channel c) { printNumber(c, 12345, Sep::RunOn); }, 6, 8, {{5, ""}, {6, " 12345"}}},
        {"a line end on row 24 scrolls rows 1 to 24 and keeps row 25", 24, 1,
         [](Channel c) { printText(c, "END"); }, 24, 1,
         {{1, ""}, {23, "END"}, {24, ""}, {25, "BOTTOM"}}},
        {"a line end on row 25 scrolls rows 1 to 24 and keeps row 25", 25, 8,
         [](Channel c) { printText(c, ""); }, 24, 1, {{1, ""}, {25, "BOTTOM"}}},
        {"writing column 80 of row 24 scrolls at once", 24, 80,
         [](Channel c) { printText(c, "Z", Sep::RunOn); }, 24, 1,
         {{1, ""}, {23, blanks(79) + "Z"}, {24, ""}, {25, "BOTTOM"}}},
        {"rows above 24 do not scroll", 23, 1, [](Channel c) { printText(c, "MID"); }, 24, 1,
         {{1, "TOP"}, {23, "MID"}}},
    };
    // clang-format on
    return cases;
}

class ScreenPrint : public LibraryTest {
protected:
    void runCases(Channel ch) {
        for (const auto& c : screenCases()) {
            SCOPED_TRACE(c.name);
            Screen& s = mutableScreen();
            s.clear();
            const std::string top = "TOP", bottom = "BOTTOM";
            for (std::size_t i = 0; i < top.size(); ++i)
                s.put(1, 1 + static_cast<int>(i), static_cast<std::uint8_t>(top[i]));
            for (std::size_t i = 0; i < bottom.size(); ++i)
                s.put(25, 1 + static_cast<int>(i), static_cast<std::uint8_t>(bottom[i]));
            cursorTo(c.row, c.col);
            c.statements(ch);
            EXPECT_EQ(screen().row, c.endRow);
            EXPECT_EQ(screen().col, c.endCol);
            for (const auto& [r, text] : c.rows) EXPECT_EQ(screen().rowText(r), text) << "row " << r;
        }
    }
};

TEST_F(ScreenPrint, ScreenChannel) { runCases(screenChannel); }

TEST_F(ScreenPrint, ChannelOpenedOnScrnActsAsTheScreen) {
    openDeviceChannel(3, "SCRN:");
    runCases(channel(3));
}

TEST_F(ScreenPrint, ConsoleStatementsPrintOnTheScreen) {
    cursorTo(5, 75);
    printText("0123456789", Sep::RunOn);
    EXPECT_EQ(screen().row, 6);
    EXPECT_EQ(screen().col, 11);
    tabTo(20);
    printNumber(-3, Sep::NextZone);
    printText("Z");
    EXPECT_EQ(screen().rowText(6), "0123456789" + blanks(10) + "-3" + blanks(6) + "Z");
    EXPECT_EQ(screen().row, 7);
    EXPECT_EQ(screen().col, 1);
}

TEST_F(ScreenPrint, TextTakesTheCurrentColours) {
    setColor(15, 1);
    cursorTo(3, 1);
    printText("A", Sep::RunOn);
    EXPECT_EQ(screen().at(3, 1), (Cell{'A', 15, 1}));
}

TEST_F(ScreenPrint, BellByteBeepsAndStoresNothing) {
    cursorTo(3, 5);
    printText(screenChannel, "\a", Sep::RunOn);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(screen().col, 5);
    EXPECT_EQ(screen().rowText(3), "");
}

TEST_F(ScreenPrint, TabToOutsideZeroTo254IsIllegalFunctionCall) {
    for (int n : {-1, 255, 1000}) {
        SCOPED_TRACE(n);
        cursorTo(3, 5);
        EXPECT_EQ(errorFrom([n] { tabTo(n); }), 5);
        EXPECT_EQ(screen().col, 5);
    }
    cursorTo(3, 5);
    EXPECT_EQ(errorFrom([] { tabTo(254); }), 0);
}

// ---------------------------------------------------------------------------------------------
// Printer line discipline: the same statements on the printer and on an "LPT1:" channel.

struct PrinterCase {
    const char* name;
    int width;
    std::function<void(Channel)> statements;
    std::string bytes;
};

const std::vector<PrinterCase>& printerCases() {
    // clang-format off
    static const std::vector<PrinterCase> cases = {
        {"ESC E without RunOn is followed by 13 10", 80, [](Channel c) { printText(c, "\x1b" "E"); },
         "\x1b" "E\r\n"},
        {"ESC E with RunOn is just the two bytes", 80,
         [](Channel c) { printText(c, "\x1b" "E", Sep::RunOn); }, "\x1b" "E"},
        {"width 40: 50 letters break after the 40th", 40, [](Channel c) { printText(c, letters(50)); },
         letters(40) + crlf + letters(50).substr(40) + crlf},
        {"exactly 80 letters with EndLine leave an empty line", 80,
         [](Channel c) { printText(c, letters(80)); }, letters(80) + crlf + crlf},
        {"79 letters with EndLine: one line end", 80, [](Channel c) { printText(c, letters(79)); },
         letters(79) + crlf},
        {"81 letters break after the 80th", 80, [](Channel c) { printText(c, letters(81)); },
         letters(80) + crlf + "C" + crlf},
        {"room check: an item that does not fit starts a new line", 80,
         [](Channel c) {
             printText(c, "ABCDE", Sep::RunOn);
             printText(c, letters(76));
         },
         "ABCDE" + crlf + letters(76) + crlf},
        {"room check: an item that just fits ends the line by the width", 80,
         [](Channel c) {
             printText(c, letters(75), Sep::RunOn);
             printText(c, "VWXYZ", Sep::RunOn);
         },
         letters(75) + "VWXYZ" + crlf},
        {"room check applies to numbers with their blank", 10,
         [](Channel c) {
             printText(c, "ABCDEFG", Sep::RunOn);
             printNumber(c, 12, Sep::RunOn);
         },
         "ABCDEFG" + crlf + " 12 "},
        {"no room check at the start of a line", 10,
         [](Channel c) { printText(c, letters(15), Sep::RunOn); },
         letters(10) + crlf + letters(15).substr(10)},
        {"printWithoutRoomCheck runs on past the width", 10,
         [](Channel c) {
             printText(c, "ABCDEFGH", Sep::RunOn);
             printWithoutRoomCheck(c, "XYZ", Sep::RunOn);
         },
         "ABCDEFGHXY" + crlf + "Z"},
        {"printWithoutRoomCheck ends the line like printText", 80, [](Channel c) { printWithoutRoomCheck(c, "  12.50"); },
         "  12.50" + crlf},
        {"printNumber -3 with EndLine", 80, [](Channel c) { printNumber(c, -3); }, "-3 " + crlf},
        {"printNumber 0.5 with RunOn", 80, [](Channel c) { printNumber(c, 0.5f, Sep::RunOn); },
         " .5 "},
        {"a carriage return in a text is followed by a line feed and resets the count", 5,
         [](Channel c) { printText(c, "ABC\rDEFG", Sep::RunOn); }, "ABC\r\nDEFG"},
        {"a line feed alone passes and does not count", 3,
         [](Channel c) { printText(c, "AB\nC", Sep::RunOn); }, "AB\nC\r\n"},
        {"control bytes do not count toward the width", 3,
         [](Channel c) { printText(c, "\x1b" "\x0f" "\x12" "AB", Sep::RunOn); },
         "\x1b\x0f\x12" "AB"},
        {"the page byte 140 counts as printable", 3,
         [](Channel c) { printText(c, "\x8c" "AB", Sep::RunOn); }, "\x8c" "AB" + crlf},
        {"the page byte 140 alone, no line end", 80,
         [](Channel c) { printText(c, "\x8c", Sep::RunOn); }, "\x8c"},
        {"tabTo pads until the counter equals n", 80,
         [](Channel c) {
             printText(c, "AB", Sep::RunOn);
             tabTo(c, 10);
             printText(c, "X");
         },
         "AB" + blanks(8) + "X" + crlf},
        {"tabTo at or past n sends nothing", 80,
         [](Channel c) {
             printText(c, "ABCDEFG", Sep::RunOn);
             tabTo(c, 7);
             tabTo(c, 3);
             printText(c, "X", Sep::RunOn);
         },
         "ABCDEFGX"},
        {"tabTo counts from the last carriage return", 80,
         [](Channel c) {
             printText(c, "ABCDEFG");
             tabTo(c, 3);
             printText(c, "X", Sep::RunOn);
         },
         "ABCDEFG" + crlf + blanks(3) + "X"},
        {"tabTo beyond the width wraps around it", 20, [](Channel c) { tabTo(c, 25); }, blanks(5)},
        {"NextZone moves to the next 14-column zone", 80,
         [](Channel c) {
             printText(c, "A", Sep::NextZone);
             printText(c, "B", Sep::NextZone);
             printText(c, "C");
         },
         "A" + blanks(13) + "B" + blanks(13) + "C" + crlf},
        {"NextZone from position 56 ends the line", 80,
         [](Channel c) {
             printText(c, letters(56), Sep::NextZone);
             printText(c, "X", Sep::RunOn);
         },
         letters(56) + crlf + "X"},
        {"NextZone at width 40 from position 13 goes to 14", 40,
         [](Channel c) { printText(c, letters(13), Sep::NextZone); }, letters(13) + " "},
        {"NextZone at width 40 from position 14 ends the line", 40,
         [](Channel c) { printText(c, letters(14), Sep::NextZone); }, letters(14) + crlf},
        {"width 255: no automatic break", 255, [](Channel c) { printText(c, letters(300)); },
         letters(300) + crlf},
        {"width 255: no room check", 255,
         [](Channel c) {
             printText(c, "A", Sep::RunOn);
             printText(c, letters(300), Sep::RunOn);
         },
         "A" + letters(300)},
        {"width 255: zones go on past the end of a short line", 255,
         [](Channel c) {
             printText(c, letters(300), Sep::NextZone);
             printText(c, "X", Sep::RunOn);
         },
         letters(300) + blanks(8) + "X"},
        {"width 1: every printable byte ends a line", 1,
         [](Channel c) { printText(c, "AB", Sep::RunOn); }, "A\r\nB\r\n"},
        {"an empty text with EndLine is just the line end", 80, [](Channel c) { printText(c, ""); },
         crlf},
    };
    // clang-format on
    return cases;
}

class PrinterPrint : public LibraryTest {
protected:
    std::string sink;
    void SetUp() override {
        LibraryTest::SetUp();
        detail::capturePrinter(&sink);
    }
    void TearDown() override {
        detail::capturePrinter(nullptr);
        LibraryTest::TearDown();
    }
    void resetPrinter(int width) {
        detail::printerLine() = detail::PrinterLine{};
        setDeviceWidth("LPT1:", width);
        sink.clear();
    }
};

TEST_F(PrinterPrint, PrinterChannel) {
    for (const auto& c : printerCases()) {
        SCOPED_TRACE(c.name);
        resetPrinter(c.width);
        c.statements(printerChannel);
        EXPECT_EQ(sink, c.bytes);
    }
}

TEST_F(PrinterPrint, ChannelOpenedOnLpt1) {
    for (const auto& c : printerCases()) {
        SCOPED_TRACE(c.name);
        resetPrinter(c.width);
        openDeviceChannel(3, "LPT1:");
        c.statements(channel(3));
        closeFile(3);
        EXPECT_EQ(sink, c.bytes);
    }
}

TEST_F(PrinterPrint, PrinterAndLpt1ChannelShareTheHeadPosition) {
    openDeviceChannel(3, "LPT1:");
    printText(printerChannel, "ABC", Sep::RunOn);
    tabTo(channel(3), 5);
    printText(channel(3), "X", Sep::RunOn);
    tabTo(printerChannel, 8);
    printText(printerChannel, "Y");
    EXPECT_EQ(sink, "ABC  X  Y" + crlf);
    EXPECT_EQ(detail::printerLine().pos, 0);
}

TEST_F(PrinterPrint, WidthAppliesToThePrinterAndToChannelsOpenedAfterwards) {
    openDeviceChannel(3, "LPT1:");  // opened at width 80
    setDeviceWidth("LPT1:", 10);
    openDeviceChannel(4, "lpt1:");  // opened at width 10; device names ignore case
    printText(channel(3), letters(12));
    printText(channel(4), letters(12));
    printText(printerChannel, letters(12));
    const std::string broken = letters(10) + crlf + "KL" + crlf;
    EXPECT_EQ(sink, letters(12) + crlf + broken + broken);
}

TEST_F(PrinterPrint, DeviceWidthOutside1To255IsIllegalFunctionCall) {
    for (int w : {0, -1, 256, 1000}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(errorFrom([w] { setDeviceWidth("LPT1:", w); }), 5);
        EXPECT_EQ(detail::printerLine().width, 80);
    }
    for (int w : {1, 231, 255}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(errorFrom([w] { setDeviceWidth("LPT1:", w); }), 0);
        EXPECT_EQ(detail::printerLine().width, w);
    }
    EXPECT_EQ(errorFrom([] { setDeviceWidth("COM1:", 80); }), 64);
}

// On a printer reset to the PC table, every byte of text is one the table prints: a name
// never acts as a control code. The programs' own codes go as they stand.
struct PcTableCase {
    const char* name;
    int width;
    std::function<void(Channel)> statements;
    std::string bytes;  // after the reset
};

const std::vector<PcTableCase>& pcTableCases() {
    // clang-format off
    static const std::vector<PcTableCase> cases = {
        {"an e grave prints as e, not as a line feed", 80,
         [](Channel c) { printText(c, "CAF\x8a"); }, "CAFe" + crlf},
        {"every upper control code goes as its plain letter", 80,
         [](Channel c) { printText(c, "\x80\x81\x8c\x8d\x8e\x90\x9a\x9b\x9f", Sep::RunOn); }, "CuiiAEUcf"},
        {"letters the table prints go as they are", 80,
         [](Channel c) { printText(c, "MU\xa5OZ \xa4 \xe1", Sep::RunOn); }, "MU\xa5OZ \xa4 \xe1"},
        {"bytes below 32 go as their pictures' plain look-alikes", 80,
         [](Channel c) { printText(c, std::string("\x0f\x1b\x0c\x18\x07\x00", 6), Sep::RunOn); },
         "*<o^* "},
        {"a carriage return in a name ends no line", 80,
         [](Channel c) { printText(c, "A\rB\nC", Sep::RunOn); }, "A*BoC"},
        {"delete and the no-break space", 80,
         [](Channel c) { printText(c, "A\x7f" "B\xff", Sep::RunOn); }, "A^B "},
        {"a byte sent as a letter counts as a column", 80,
         [](Channel c) {
             printText(c, "\x0f\x0f" "AB", Sep::RunOn);
             tabTo(c, 6);
             printText(c, "X", Sep::RunOn);
         },
         "**AB  X"},
        {"and toward the width", 3, [](Channel c) { printText(c, "\x0f" "AB\x12", Sep::RunOn); },
         "*AB" + crlf + "|"},
        {"formatted output is text", 80, [](Channel c) { printWithoutRoomCheck(c, "M\x9aLLER", Sep::RunOn); }, "MULLER"},
        {"a name filled into a template", 80,
         [](Channel c) { printTemplate(c, "& &", {std::string("JOS\x90"), std::string("CAF\x8a")}); },
         "JOSE CAFe" + crlf},
        {"a program's codes go as they stand", 80,
         [](Channel c) { printCodes(c, "\x1b" "E" "\x0f" "AB" "\x12" "\x8c"); }, "\x1b" "E" "\x0f" "AB" "\x12" "\x8c"},
        {"codes count as the printer counts them", 3,
         [](Channel c) {
             printCodes(c, "\x8c");
             printText(c, "AB", Sep::RunOn);
         },
         "\x8c" "AB" + crlf},
    };
    // clang-format on
    return cases;
}

TEST_F(PrinterPrint, OnThePcTableTextIsCharactersOnly) {
    for (const auto& c : pcTableCases()) {
        SCOPED_TRACE(c.name);
        for (const Channel ch : {printerChannel, channel(3)}) {
            resetPrinter(c.width);
            resetPrinterToPcTable();
            openDeviceChannel(3, "LPT1:");
            c.statements(ch);
            closeFile(3);
            EXPECT_EQ(sink, testing_support::pcTableReset + c.bytes) << ch.id;
        }
    }
}

TEST_F(PrinterPrint, OnThePcTableNoByteOfTextIsAControlCode) {
    resetPrinter(255);
    resetPrinterToPcTable();
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    printText(printerChannel, all, Sep::RunOn);
    ASSERT_EQ(sink.size(), testing_support::pcTableReset.size() + 256);
    const std::string text = sink.substr(testing_support::pcTableReset.size());
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto out = static_cast<unsigned char>(text[static_cast<std::size_t>(b)]);
        // Controls below 32, delete, the upper control codes and the upper delete.
        EXPECT_FALSE(out < 32 || out == 127 || (out >= 128 && out < 160) || out == 255);
        // What the table prints is kept; the upper controls go as plain letters.
        if ((b >= 32 && b < 127) || (b >= 160 && b < 255)) {
            EXPECT_EQ(out, b);
        }
        if (b >= 128 && b < 160) {
            EXPECT_TRUE(std::isalpha(out));
        }
    }
    EXPECT_EQ(detail::printerLine().pos, 256);
}

TEST_F(PrinterPrint, OnThePcTableTheScreenKeepsTheLetters) {
    resetPrinterToPcTable();
    openDeviceChannel(3, "SCRN:");
    printText(screenChannel, "CAF\x8a M\x9aLLER", Sep::RunOn);
    printCodes(channel(3), "\x8a");
    EXPECT_EQ(screen().rowBytes(1).substr(0, 12), "CAF\x8a M\x9aLLER\x8a");
    EXPECT_EQ(sink, "");
}

TEST_F(PrinterPrint, ClosingAnLpt1ChannelSendsNothing) {
    openDeviceChannel(3, "LPT1:");
    printText(channel(3), "AB", Sep::RunOn);
    closeFile(3);
    EXPECT_EQ(sink, "AB");
}

// ---------------------------------------------------------------------------------------------
// Numbered channels: opening and the errors of printing to a number.

class ChannelErrors : public LibraryTest {};

TEST_F(ChannelErrors, OpeningAndPrintingToNumbers) {
    struct Case {
        const char* name;
        std::function<void()> statement;
        int error;
    };
    const Case cases[] = {
        {"open number 0", [] { openDeviceChannel(0, "SCRN:"); }, 52},
        {"open number 128", [] { openDeviceChannel(128, "SCRN:"); }, 52},
        {"open number -1", [] { openDeviceChannel(-1, "LPT1:"); }, 52},
        {"open an unknown device", [] { openDeviceChannel(5, "COM1:"); }, 64},
        {"open a device name without its colon", [] { openDeviceChannel(5, "SCRN"); }, 64},
        {"open number 1", [] { openDeviceChannel(1, "SCRN:"); }, 0},
        {"open number 127", [] { openDeviceChannel(127, "LPT1:"); }, 0},
        {"open a number in use", [] { openDeviceChannel(1, "LPT1:"); }, 55},
        {"print to a number not open", [] { printText(channel(9), "X"); }, 52},
        {"print a number to a number not open", [] { printNumber(channel(9), 1); }, 52},
        {"tabTo on a number not open", [] { tabTo(channel(9), 3); }, 52},
        {"printWithoutRoomCheck to a number not open", [] { printWithoutRoomCheck(channel(9), "X"); }, 52},
        {"print to number 128", [] { printText(channel(128), "X"); }, 52},
        {"print to number -7", [] { printText(channel(-7), "X"); }, 52},
        {"print to an open channel", [] { printText(channel(1), "X"); }, 0},
        {"print to a closed channel",
         [] {
             closeFile(1);
             printText(channel(1), "X");
         },
         52},
        {"print to a record file",
         [] {
             openRecordFile(6, "REC.DAT", 32);
             printText(channel(6), "X");
         },
         54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorFrom(c.statement), c.error);
    }
}

TEST_F(ChannelErrors, NoPrinterInstalledIsDeviceUnavailable) {
    Settings s = settings;
    s.printer = "none";
    detail::startPrinter(s);
    EXPECT_EQ(errorFrom([] { openDeviceChannel(3, "LPT1:"); }), 68);
    EXPECT_EQ(errorFrom([] { printText(channel(3), "X"); }), 52);  // it did not open
    EXPECT_EQ(errorFrom([] { printText(printerChannel, "X"); }), 68);
    EXPECT_EQ(errorFrom([] { openDeviceChannel(3, "SCRN:"); }), 0);
}

TEST_F(ChannelErrors, ErrorWithoutHandlerEndsTheProgramWithItsMessage) {
    try {
        printText(channel(9), "X");
        FAIL() << "no error";
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.message.find("Bad file number in line "), std::string::npos) << end.message;
    }
}

}  // namespace
