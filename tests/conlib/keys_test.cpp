#include <gtest/gtest.h>

#include "conlib/keys.h"

using namespace conlib;

TEST(KeyScript, NamedKeysTextAndBraces) {
    auto keys = parseKeyScript("{F1}Ab{Enter}{{{Shift-F8}{esc}═");
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[0], std::string("\0\x3B", 2));
    EXPECT_EQ(keys[1], "A");
    EXPECT_EQ(keys[2], "b");
    EXPECT_EQ(keys[3], "\r");
    EXPECT_EQ(keys[4], "{");
    EXPECT_EQ(keys[5], std::string("\0\x5B", 2));
    EXPECT_EQ(keys[6], "\x1b");
    EXPECT_EQ(keys[7], "\xCD");  // typed UTF-8 arrives as CP437
}

TEST(KeyScript, UnknownNamesAreRefused) {
    EXPECT_THROW(parseKeyScript("{F13}"), std::invalid_argument);
    EXPECT_THROW(parseKeyScript("{F1"), std::invalid_argument);
}

TEST(KeyNames, ScanCodesOfTheFunctionKeys) {
    const std::pair<const char*, int> cases[] = {
        {"F1", 59},  {"F10", 68},       {"Shift-F1", 84}, {"Shift-F8", 91}, {"Del", 83},
        {"Ins", 82}, {"Ctrl-End", 117}, {"Left", 75},     {"Right", 77},    {"End", 79},
    };
    for (auto [name, code] : cases) {
        auto value = keyByName(name);
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(scanCodeOf(*value), code) << name;
    }
    EXPECT_EQ(scanCodeOf("A"), -1);
}
