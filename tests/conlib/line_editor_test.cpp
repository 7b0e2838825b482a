// The pieces of prompted input that need no screen: reading number items, splitting an answer
// into its targets, and the line editor fed key values.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conlib/items.h"
#include "conlib/keys.h"
#include "conlib/line_editor.h"
#include "conlib/number_items.h"

namespace {

using conlib::detail::EditResult;
using conlib::detail::LineEditor;
using conlib::detail::LineRead;
using conlib::detail::NumberRead;
using conlib::detail::readNumber;

// ---- readNumber ------------------------------------------------------------------------------

struct NumberCase {
    const char* item;
    NumberRead result;
    float value;  // checked only when result is Ok
};

const NumberCase numberCases[] = {
    {"12", NumberRead::Ok, 12.0f},
    {"0", NumberRead::Ok, 0.0f},
    {" 1 2 . 5 ", NumberRead::Ok, 12.5f},
    {"-3", NumberRead::Ok, -3.0f},
    {"+4", NumberRead::Ok, 4.0f},
    {" - 7", NumberRead::Ok, -7.0f},
    {".5", NumberRead::Ok, 0.5f},
    {"5.", NumberRead::Ok, 5.0f},
    {"-.25", NumberRead::Ok, -0.25f},
    {"1E3", NumberRead::Ok, 1000.0f},
    {"1e3", NumberRead::Ok, 1000.0f},
    {"1E+2", NumberRead::Ok, 100.0f},
    {"2.5D-2", NumberRead::Ok, 0.025f},
    {"2.5d-2", NumberRead::Ok, 0.025f},
    {"1 E 2", NumberRead::Ok, 100.0f},
    {"123456789", NumberRead::Ok, 123456789.0f},
    {"0000000000000000000000000000000000000000000000001", NumberRead::Ok, 1.0f},
    {"0.0001E+40", NumberRead::Ok, 1e36f},
    {"3.4E38", NumberRead::Ok, 3.4e38f},
    {"-3.4E38", NumberRead::Ok, -3.4e38f},
    {"3.4028235E38", NumberRead::Ok, 3.40282347e38f},  // rounds to the largest single
    {"1E-50", NumberRead::Ok, 0.0f},
    {"&H1F", NumberRead::Ok, 31.0f},
    {"&h1f", NumberRead::Ok, 31.0f},
    {"&HFFFF", NumberRead::Ok, 65535.0f},
    {"&O17", NumberRead::Ok, 15.0f},
    {"&o17", NumberRead::Ok, 15.0f},
    {"&17", NumberRead::Ok, 15.0f},
    {"-&H10", NumberRead::Ok, -16.0f},
    {"& H 1 0", NumberRead::Ok, 16.0f},
    // Not numbers.
    {"", NumberRead::Bad, 0},
    {"   ", NumberRead::Bad, 0},
    {".", NumberRead::Bad, 0},
    {"-", NumberRead::Bad, 0},
    {"--1", NumberRead::Bad, 0},
    {"12A", NumberRead::Bad, 0},
    {"A12", NumberRead::Bad, 0},
    {"1.2.3", NumberRead::Bad, 0},
    {"1E", NumberRead::Bad, 0},
    {"1E-", NumberRead::Bad, 0},
    {"E5", NumberRead::Bad, 0},
    {"1E5X", NumberRead::Bad, 0},
    {"1E2.5", NumberRead::Bad, 0},
    {"1,5", NumberRead::Bad, 0},
    {"\"12\"", NumberRead::Bad, 0},
    {"&", NumberRead::Bad, 0},
    {"&H", NumberRead::Bad, 0},
    {"&HG", NumberRead::Bad, 0},
    {"&O8", NumberRead::Bad, 0},
    {"&18", NumberRead::Bad, 0},
    {"&H1.5", NumberRead::Bad, 0},
    // Too large for a single.
    {"3.4028236E38", NumberRead::Overflow, 0},
    {"3.5E38", NumberRead::Overflow, 0},
    {"1E39", NumberRead::Overflow, 0},
    {"-1E39", NumberRead::Overflow, 0},
    {"1E99999999999", NumberRead::Overflow, 0},
    {"1000000000000000000000000000000000000000", NumberRead::Overflow, 0},
};

TEST(ReadNumber, Table) {
    for (const auto& c : numberCases) {
        SCOPED_TRACE(std::string("item \"") + c.item + "\"");
        float out = -999.0f;
        NumberRead r = readNumber(c.item, out);
        EXPECT_EQ(r, c.result);
        if (c.result == NumberRead::Ok)
            EXPECT_FLOAT_EQ(out, c.value);
        else
            EXPECT_EQ(out, -999.0f) << "a failed read leaves the output alone";
    }
}

TEST(ReadNumber, MinusZeroIsPlainZero) {
    float out = 1.0f;
    ASSERT_EQ(readNumber("-0", out), NumberRead::Ok);
    EXPECT_EQ(out, 0.0f);
    EXPECT_FALSE(std::signbit(out));
}

// ---- assignAnswer ----------------------------------------------------------------------------

struct AnswerCase {
    const char* line;
    const char* kinds;  // one letter per target: T text, N number
    LineRead result;
    std::vector<conlib::Value> after;  // every target's value afterwards
};

// Targets start as "old" (texts) and -1 (numbers), so "nothing assigned" is visible.
const AnswerCase answerCases[] = {
    {"hello", "T", LineRead::Ok, {std::string("hello")}},
    {"  hello world  ", "T", LineRead::Ok, {std::string("hello world")}},
    {"a,b", "TT", LineRead::Ok, {std::string("a"), std::string("b")}},
    {" a , b ", "TT", LineRead::Ok, {std::string("a"), std::string("b")}},
    {"x,", "TT", LineRead::Ok, {std::string("x"), std::string("")}},
    {"\"a, b\"", "T", LineRead::Ok, {std::string("a, b")}},
    {"  \" x \"  ", "T", LineRead::Ok, {std::string(" x ")}},
    {"\"a\" ,b", "TT", LineRead::Ok, {std::string("a"), std::string("b")}},
    {"\"abc", "T", LineRead::Ok, {std::string("abc")}},
    {"12", "N", LineRead::Ok, {12.0f}},
    {" 3 ", "N", LineRead::Ok, {3.0f}},
    {"1,x", "NT", LineRead::Ok, {1.0f, std::string("x")}},
    {"x, 2.5 ,y", "TNT", LineRead::Ok, {std::string("x"), 2.5f, std::string("y")}},
    {"a\"b", "T", LineRead::Ok, {std::string("a\"b")}},
    // One text item is the whole line, commas and all.
    {"a,b", "T", LineRead::Ok, {std::string("a,b")}},
    {",", "T", LineRead::Ok, {std::string(",")}},
    {" SMITH, JONES & CO ", "T", LineRead::Ok, {std::string("SMITH, JONES & CO")}},
    // One number may be an amount as written on a check.
    {"$1,500.00", "N", LineRead::Ok, {1500.0f}},
    {"1,500", "N", LineRead::Ok, {1500.0f}},
    {"-$20", "N", LineRead::Ok, {-20.0f}},
    {"$-20", "N", LineRead::Ok, {-20.0f}},
    {"1,234,567", "N", LineRead::Ok, {1234567.0f}},
    {" $ 12.50 ", "N", LineRead::Ok, {12.5f}},
    {"999,999.99", "N", LineRead::Ok, {999999.99f}},
    // Bad lines assign nothing.
    {"1,5000", "N", LineRead::Redo, {-1.0f}},
    {"12,34.5", "N", LineRead::Redo, {-1.0f}},
    {",500", "N", LineRead::Redo, {-1.0f}},
    {"1,500,", "N", LineRead::Redo, {-1.0f}},
    {"$", "N", LineRead::Redo, {-1.0f}},
    {"$$5", "N", LineRead::Redo, {-1.0f}},
    {"5$", "N", LineRead::Redo, {-1.0f}},
    {"$1,500", "NN", LineRead::Redo, {-1.0f, -1.0f}},
    {"\"a\"b", "T", LineRead::Redo, {std::string("old")}},
    {"\"a\" b,c", "TT", LineRead::Redo, {std::string("old"), std::string("old")}},
    {"12A", "N", LineRead::Redo, {-1.0f}},
    {"1,2", "N", LineRead::Redo, {-1.0f}},
    {"1", "NN", LineRead::Redo, {-1.0f, -1.0f}},
    {"1,", "NN", LineRead::Redo, {-1.0f, -1.0f}},
    {"5,abc", "NN", LineRead::Redo, {-1.0f, -1.0f}},
    {"x", "TT", LineRead::Redo, {std::string("old"), std::string("old")}},
    {"\"12\"", "N", LineRead::Redo, {-1.0f}},
    {"1E39", "N", LineRead::Overflow, {-1.0f}},
    {"5,1E39", "NN", LineRead::Overflow, {-1.0f, -1.0f}},
    {"x,1E39", "TN", LineRead::Overflow, {std::string("old"), -1.0f}},
};

// An amount read to the cent as typed: no single in between.
TEST(ReadCents, KeepsEveryCentTyped) {
    struct Case {
        const char* item;
        NumberRead read;
        std::int64_t cents;
    };
    const Case cases[] = {
        {"912345.67", NumberRead::Ok, 91234567},
        {"858596.68", NumberRead::Ok, 85859668},
        {"-1.55", NumberRead::Ok, -155},
        {"+3", NumberRead::Ok, 300},
        {".5", NumberRead::Ok, 50},
        {"7.", NumberRead::Ok, 700},
        {"0.005", NumberRead::Ok, 1},
        {"-0.005", NumberRead::Ok, -1},
        {"0.0049", NumberRead::Ok, 0},
        {"1 234.5", NumberRead::Ok, 123450},
        {"000000000000001.25", NumberRead::Ok, 125},
        {"1E3", NumberRead::Ok, 100000},
        {"&H10", NumberRead::Ok, 1600},
        {"999999999.99", NumberRead::Ok, 99999999999},
        {"1000000000", NumberRead::Overflow, 0},
        {"1E12", NumberRead::Overflow, 0},
        {"1E39", NumberRead::Overflow, 0},
        {"12A", NumberRead::Bad, 0},
        {".", NumberRead::Bad, 0},
        {"-", NumberRead::Bad, 0},
        {"", NumberRead::Bad, 0},
    };
    for (const Case& c : cases) {
        conlib::Cents out{-7};
        EXPECT_EQ(conlib::detail::readCents(c.item, out), c.read) << c.item;
        if (c.read == NumberRead::Ok) {
            EXPECT_EQ(out.count, c.cents) << c.item;
        }
    }
    // As an answer: thousands separators and the dollar sign, and the empty answer keeps.
    conlib::Cents balance{5};
    EXPECT_EQ(conlib::detail::assignAnswer("$912,345.67", {&balance}), LineRead::Ok);
    EXPECT_EQ(balance.count, 91234567);
    EXPECT_EQ(conlib::detail::assignAnswer("12A", {&balance}), LineRead::Redo);
    EXPECT_EQ(balance.count, 91234567);
}

TEST(AssignAnswer, Table) {
    for (const auto& c : answerCases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\" into " + c.kinds);
        std::string kinds = c.kinds;
        std::vector<std::string> texts(kinds.size(), "old");
        std::vector<float> numbers(kinds.size(), -1.0f);
        conlib::Targets targets;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == 'T')
                targets.emplace_back(&texts[i]);
            else
                targets.emplace_back(&numbers[i]);
        }
        EXPECT_EQ(conlib::detail::assignAnswer(c.line, targets), c.result);
        ASSERT_EQ(c.after.size(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == 'T')
                EXPECT_EQ(texts[i], std::get<std::string>(c.after[i])) << "target " << i;
            else
                EXPECT_FLOAT_EQ(numbers[i], std::get<float>(c.after[i])) << "target " << i;
        }
    }
}

// ---- the line editor -------------------------------------------------------------------------

struct EditCase {
    int startCol;
    std::string script;  // keys, as in the test scripts
    std::string answer;
    std::size_t cursor;
    bool insert;
    int refused;  // how many keys were refused (each one beeps)
};

std::string repeat(std::size_t n, char c) { return std::string(n, c); }

const EditCase editCases[] = {
    {1, "abc", "abc", 3, false, 0},
    {1, "abc{Left}{Left}X", "aXc", 2, false, 0},
    {1, "abc{Left}{Left}{Ins}X", "aXbc", 2, true, 0},
    {1, "abc{Ins}{Left}X", "abX", 3, false, 0},
    {1, "abc{Left}{Left}{Left}{Left}", "abc", 0, false, 0},
    {1, "abc{Right}", "abc", 3, false, 0},
    {1, "abc{Left}{Left}{Right}", "abc", 2, false, 0},
    {1, "ab{Ins}{Right}", "ab", 2, false, 0},
    {1, "abc{Left}{Left}{Backspace}", "bc", 0, false, 0},
    {1, "abc{Backspace}{Backspace}", "a", 1, false, 0},
    {1, "{Backspace}", "", 0, false, 0},
    {1, "abc{Ins}{Backspace}", "ab", 2, true, 0},
    {1, "abc{Left}{Left}{Del}", "ac", 1, false, 0},
    {1, "abc{Del}", "abc", 3, false, 0},
    {1, "abc{Left}{Left}{End}", "abc", 3, false, 0},
    {1, "abc{Ins}{End}", "abc", 3, false, 0},
    {1, "abcd{Left}{Left}{Ctrl-End}", "ab", 2, false, 0},
    {1, "ab{Ins}{Ctrl-End}", "ab", 2, false, 0},
    {1, "abc{Ins}{Esc}x", "x", 1, false, 0},
    {1, "{Ins}{Ins}", "", 0, false, 0},
    {1, "{Ins}", "", 0, true, 0},
    // CP437 letters are typed like any other (é is byte 130).
    {1, "é", "\x82", 1, false, 0},
    // Tab stops fall on screen columns 9, 17, ...
    {1, "{Tab}", repeat(8, ' '), 8, false, 0},
    {1, "ab{Tab}", "ab" + repeat(6, ' '), 8, false, 0},
    {1, "abcdefgh{Tab}", "abcdefgh" + repeat(8, ' '), 16, false, 0},
    {5, "{Tab}", repeat(4, ' '), 4, false, 0},
    {9, "{Tab}", repeat(8, ' '), 8, false, 0},
    {78, "{Tab}", repeat(3, ' '), 3, false, 0},
    {1, "abcdefghij{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Tab}", repeat(8, ' ') + "ij",
     8, false, 0},
    {1, "abc{Left}{Left}{Ins}{Tab}", "a" + repeat(7, ' ') + "bc", 8, true, 0},
    // Refused keys change nothing.
    {1, "ab{Up}{Down}{Home}{Ctrl-Home}{Ctrl-B}{Ctrl-F}{LineFeed}", "ab", 2, false, 7},
    {1, "ab{PgUp}{PgDn}{F1}{F10}{Shift-F1}", "ab", 2, false, 5},
    {1, "a{Ins}{Up}b", "ab", 2, true, 1},
    // At most 255 characters.
    {1, repeat(255, 'x') + "y", repeat(255, 'x'), 255, false, 1},
    {1, repeat(255, 'x') + "{Left}y", repeat(254, 'x') + "y", 255, false, 0},
    {1, repeat(255, 'x') + "{Left}{Ins}y", repeat(255, 'x'), 254, true, 1},
    {1, repeat(255, 'x') + "{Tab}", repeat(255, 'x'), 255, false, 1},
    {1, repeat(248, 'x') + "{Tab}", repeat(248, 'x'), 248, false, 1},
    {1, repeat(247, 'x') + "{Tab}", repeat(247, 'x') + " ", 248, false, 0},
    {1, repeat(255, 'x') + "{Backspace}y", repeat(254, 'x') + "y", 255, false, 0},
};

TEST(LineEditor, KeyTable) {
    for (const auto& c : editCases) {
        SCOPED_TRACE("start column " + std::to_string(c.startCol) + ", keys " + c.script);
        LineEditor ed;
        ed.startCol = c.startCol;
        int refused = 0;
        for (const std::string& key : conlib::parseKeyScript(c.script)) {
            EditResult r = ed.feed(key);
            ASSERT_NE(r, EditResult::Done);
            ASSERT_NE(r, EditResult::Break);
            if (r == EditResult::Refused) ++refused;
        }
        EXPECT_EQ(ed.answer, c.answer);
        EXPECT_EQ(ed.cursor, c.cursor);
        EXPECT_EQ(ed.insertMode, c.insert);
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(LineEditor, EndingKeys) {
    struct Case {
        const char* script;
        EditResult result;
    };
    const Case cases[] = {
        {"{Enter}", EditResult::Done},
        {"{Ctrl-C}", EditResult::Break},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        LineEditor ed;
        ed.feed("a");
        auto keys = conlib::parseKeyScript(c.script);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(ed.feed(keys[0]), c.result);
        EXPECT_EQ(ed.answer, "a") << "the ending key is not part of the answer";
    }
}

TEST(LineEditor, RawControlBytesAreRefused) {
    const std::string keys[] = {std::string(1, '\0'), "\x01", "\x07",
                                "\x1b\x1b",           "\x7f", std::string("\0", 1) + "\x01"};
    for (const auto& key : keys) {
        LineEditor ed;
        ed.feed("a");
        EXPECT_EQ(ed.feed(key), EditResult::Refused) << "key of " << key.size() << " bytes";
        EXPECT_EQ(ed.answer, "a");
    }
}

TEST(LineEditor, NoKeyChangesNothing) {
    LineEditor ed;
    ed.feed("a");
    EXPECT_EQ(ed.feed(""), EditResult::Continue);
    EXPECT_EQ(ed.answer, "a");
    EXPECT_EQ(ed.cursor, 1u);
}

}  // namespace
