// The small rules under the program: which function a key stands for, how numbers become
// printer bytes, and the line width the printer channel gets for a paper width.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "conlib/channel.h"
#include "conlib/keys.h"
#include "conlib/printer.h"
#include "prnsetup/layout.h"
#include "prnsetup/printer_codes.h"
#include "tests/support.h"

using namespace conlib;
using namespace prnsetup;
using testing_support::errorFrom;

TEST(KeyFunctionNumber, TheCodeOfTheLastCharacterLess73) {
    struct Case {
        std::string key;
        int n;
    };
    const Case cases[] = {
        {"J", 1},
        {"Q", 8},
        {"R", 9},
        {"S", 10},
        {"T", 11},
        {"[", 18},
        {"\\", 19},
        {"I", 0},
        {"\x1b", -46},
        {"j", 33},
        {"\r", -60},
        {extendedKey(scan::F1), -14},
        {extendedKey(scan::ShiftF1), 11},
        {extendedKey(scan::ShiftF1 + 7), 18},
        {extendedKey(scan::Left), 2},
        {extendedKey(scan::Del), 10},
        {extendedKey(scan::PgDn), 8},
        {"", 0},
        {std::string(1, '\xff'), 182},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keyFunctionNumber(c.key), c.n);
    }
}

TEST(PrinterLineWidth, TheLowEightBitsOfTheWholeNumber) {
    struct Case {
        float paperWidth;
        int width;
    };
    const Case cases[] = {
        {80, 80},  {231, 231}, {0, 0},   {1, 1},    {132.9f, 132}, {-1, 255},   {-0.5f, 255},
        {-256, 0}, {-255, 1},  {256, 0}, {300, 44}, {1e30f, 0},    {-1e30f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paperWidth);
        EXPECT_EQ(printerLineWidth(c.paperWidth), c.width);
    }
}

class PrinterCodes : public testing_support::LibraryTest {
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
};

TEST_F(PrinterCodes, LinesEndWith13And10AndBytesDoNot) {
    sendLine("\x1b"
             "E");
    sendBytes(std::string{'\x1b', 'C', '\0', '\x0c'});
    resetPrinter();
    EXPECT_EQ(sink, std::string("\x1b"
                                "E\r\n\x1b"
                                "C") +
                        std::string(1, '\0') + "\x0c\x1b@\r\n");
}

TEST_F(PrinterCodes, NumbersBecomeBytesRoundedDown) {
    EXPECT_EQ(printerByte(72), "H");
    EXPECT_EQ(printerByte(72.99f), "H");
    EXPECT_EQ(printerByte(0), std::string(1, '\0'));
    EXPECT_EQ(printerByte(255), "\xff");
}

TEST_F(PrinterCodes, ANumberOutsideAByteIsIllegalFunctionCall) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float v : {-1.0f, -0.25f, 256.0f, 1e30f, -1e30f, nan}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(errorFrom([v] { printerByte(v); }), 5);
    }
    EXPECT_EQ(errorFrom([] { printerByte(85); }), 0);
}

TEST_F(PrinterCodes, APaperWidthOfZeroBreaksAfterEveryPrintableByte) {
    setPaperWidth(0);
    sendBytes("AB");
    EXPECT_EQ(sink, "A\r\nB\r\n");
    sink.clear();
    setPaperWidth(-1);
    sendBytes(std::string(300, 'x'));
    EXPECT_EQ(sink, std::string(300, 'x'));
}
