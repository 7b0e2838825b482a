// The 4-byte binary single format and whole numbers taken from singles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "conlib/bsf.h"
#include "conlib/error_trap.h"
#include "tests/support.h"

namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
}

std::string hex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string encodeRaw(float v) {
    std::string out(4, '\x55');
    EXPECT_TRUE(conlib::encodeSingleRaw(v, out.data())) << v;
    return out;
}

float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Values and their bytes in file order, both ways.
struct Known {
    float value;
    std::string bytes;
};

const Known known[] = {
    {1.0f, bytes({0x00, 0x00, 0x00, 0x81})},      {0.5f, bytes({0x00, 0x00, 0x00, 0x80})},
    {-1.0f, bytes({0x00, 0x00, 0x80, 0x81})},     {10.0f, bytes({0x00, 0x00, 0x20, 0x84})},
    {100.0f, bytes({0x00, 0x00, 0x48, 0x87})},    {12.0f, bytes({0x00, 0x00, 0x40, 0x84})},
    {1234.56f, bytes({0xEC, 0x51, 0x1A, 0x8B})},  {0.0f, bytes({0x00, 0x00, 0x00, 0x00})},
    {-0.5f, bytes({0x00, 0x00, 0x80, 0x80})},     {0.75f, bytes({0x00, 0x00, 0x40, 0x80})},
    {-1234.56f, bytes({0xEC, 0x51, 0x9A, 0x8B})},
};

TEST(Bsf, KnownValuesEncode) {
    for (const Known& k : known) EXPECT_EQ(hex(encodeRaw(k.value)), hex(k.bytes)) << k.value;
}

TEST(Bsf, KnownValuesDecode) {
    for (const Known& k : known) EXPECT_EQ(conlib::decodeSingleRaw(k.bytes.data()), k.value) << hex(k.bytes);
}

TEST(Bsf, ZeroExponentByteIsZeroWhateverTheOtherBytes) {
    for (const std::string& b : {bytes({0xFF, 0xFF, 0xFF, 0x00}), bytes({0x12, 0x34, 0x80, 0x00}),
                                 bytes({0x00, 0x00, 0x80, 0x00})}) {
        const float v = conlib::decodeSingleRaw(b.data());
        EXPECT_EQ(v, 0.0f) << hex(b);
        EXPECT_FALSE(std::signbit(v)) << hex(b);
    }
}

TEST(Bsf, ExponentsOneAndTwoHaveNoIeeeCounterpartAndDecodeAsZero) {
    for (const std::string& b :
         {bytes({0x01, 0x00, 0x00, 0x01}), bytes({0xFF, 0xFF, 0xFF, 0x02}), bytes({0x00, 0x00, 0x80, 0x02})})
        EXPECT_EQ(conlib::decodeSingleRaw(b.data()), 0.0f) << hex(b);
    // Exponent 3 is the smallest normal IEEE single.
    EXPECT_EQ(conlib::decodeSingleRaw(bytes({0, 0, 0, 0x03}).data()), std::numeric_limits<float>::min());
}

TEST(Bsf, TooSmallForTheFormatEncodesAsZero) {
    for (float v : {std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                    fromBits(0x007FFFFF), -0.0f})
        EXPECT_EQ(hex(encodeRaw(v)), "00 00 00 00") << v;
}

TEST(Bsf, LargestEncodableAndTooLarge) {
    // IEEE biased exponent 253 is the last that fits: it becomes exponent byte 255.
    const float largest = fromBits((253u << 23) | 0x7FFFFF);
    EXPECT_EQ(hex(encodeRaw(largest)), "FF FF 7F FF");
    EXPECT_EQ(conlib::decodeSingleRaw(encodeRaw(largest).data()), largest);
    EXPECT_EQ(hex(encodeRaw(-largest)), "FF FF FF FF");
    // Exponent 254, infinities and NaN cannot be encoded.
    char out[4];
    for (float v : {fromBits(254u << 23), -fromBits(254u << 23), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(conlib::encodeSingleRaw(v, out)) << v;
}

TEST(Bsf, RoundTripKeepsEveryBit) {
    for (float v : {1.0f, -1.0f, 3.14159f, 0.01f, -0.01f, 99999.99f, 1e-30f, 1e30f, 8388607.0f,
                    std::numeric_limits<float>::min(), 16777216.0f, -123.456f})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(conlib::decodeSingleRaw(encodeRaw(v).data())),
                  std::bit_cast<std::uint32_t>(v))
            << v;
}

TEST(Bsf, WholeNumbersRoundTowardMinusInfinity) {
    struct Case {
        float value;
        bool ok;
        int whole;
    };
    const Case cases[] = {
        {2.7f, true, 2},
        {-2.3f, true, -3},
        {3.9f, true, 3},
        {0.0f, true, 0},
        {-0.0f, true, 0},
        {-0.5f, true, -1},
        {0.99f, true, 0},
        {32767.0f, true, 32767},
        {32767.9f, true, 32767},
        {-32768.0f, true, -32768},
        {32768.0f, false, 0},
        {-32768.5f, false, 0},
        {-32769.0f, false, 0},
        {1e10f, false, 0},
        {std::numeric_limits<float>::quiet_NaN(), false, 0},
        {std::numeric_limits<float>::infinity(), false, 0},
    };
    for (const Case& c : cases) {
        int out = 12345;
        EXPECT_EQ(conlib::wholeNumberRaw(c.value, out), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(out, c.whole) << c.value;
        }
    }
}

// The trapped forms report their errors to the program's handler.
class BsfErrors : public testing_support::LibraryTest {
protected:
};

TEST_F(BsfErrors, TrappedFormsAndTheirErrors) {
    EXPECT_EQ(testing_support::errorFrom([] { conlib::decodeSingle(bytes({0, 0, 0x80})); }), 5);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::decodeSingle(""); }), 5);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::encodeSingle(fromBits(254u << 23)); }), 6);
    EXPECT_EQ(
        testing_support::errorFrom([] { conlib::encodeSingle(std::numeric_limits<float>::infinity()); }), 6);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::wholeNumber(40000.0f); }), 6);
    EXPECT_EQ(testing_support::errorFrom([] { conlib::wholeNumber(-32769.0f); }), 6);

    EXPECT_EQ(conlib::decodeSingle(bytes({0, 0, 0x80, 0x81})), -1.0f);
    EXPECT_EQ(conlib::decodeSingle(bytes({0, 0, 0x20, 0x84, 0x99})), 10.0f);  // first 4 bytes count
    EXPECT_EQ(conlib::decodeSingle(bytes({0, 0, 0, 0})), 0.0f);
    EXPECT_EQ(hex(conlib::encodeSingle(0.5f)), "00 00 00 80");
    EXPECT_EQ(conlib::wholeNumber(-2.3f), -3);
}

TEST_F(BsfErrors, WithoutAHandlerTheProgramEndsWithTheMessage) {
    try {
        conlib::wholeNumber(1e6f);
        FAIL() << "no error";
    } catch (const conlib::ProgramEnd& end) {
        EXPECT_EQ(end.reason, conlib::EndReason::Fatal);
        EXPECT_EQ(end.message.rfind("Overflow in line ", 0), 0u) << end.message;
    }
}

}  // namespace
