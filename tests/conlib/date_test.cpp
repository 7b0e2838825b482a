// The calendar: which days exist, days counted from 1970, and the "mm-dd-yyyy" text of a day.
#include "conlib/date.h"

#include <gtest/gtest.h>

namespace {

using conlib::Day;

// The valid years run from 1 to 9999, and February follows the Gregorian century rule: 2000
// divides by 400 and has a 29th, 1900 divides only by 100 and has none.
TEST(Calendar, DaysThatExist) {
    struct Case {
        Day day;
        bool valid;
    };
    const Case cases[] = {
        {{2000, 2, 29}, true},
        {{1900, 2, 29}, false},
        {{2024, 2, 29}, true},
        {{2023, 2, 29}, false},
        {{1, 1, 1}, true},
        {{9999, 12, 31}, true},
        {{10000, 1, 1}, false},
        {{0, 12, 31}, false},
        {{2009, 4, 31}, false},
        {{2009, 4, 30}, true},
        {{2009, 0, 1}, false},
        {{2009, 13, 1}, false},
        {{2009, 1, 0}, false},
        {{2009, 1, 32}, false},
        // Numbers a calendar type of one byte would take for others (257 for 1, 256 + 5 for 5).
        {{2009, 257, 1}, false},
        {{2009, 1, 261}, false},
        {{2009, -11, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conlib::isValidDay(c.day), c.valid) << c.day.year << "-" << c.day.month << "-" << c.day.day;
}

TEST(Calendar, DaysSince1970) {
    struct Case {
        Day day;
        std::int64_t days;
    };
    // Days before 1970 are negative. From 1900-01-01 to 1970-01-01 there are 70 * 365 + 17 = 25567
    // days; less the 59 of January and February 1900 that makes -25508 for 1 March. A leap day
    // wrongly given to 1900 would make it -25507.
    const Case cases[] = {
        {{1970, 1, 1}, 0},    {{1969, 12, 31}, -1},      {{2000, 3, 1}, 11017},  {{2009, 4, 13}, 14347},
        {{1, 1, 1}, -719162}, {{9999, 12, 31}, 2932896}, {{2024, 2, 29}, 19782}, {{1900, 3, 1}, -25508},
    };
    for (const Case& c : cases) EXPECT_EQ(conlib::daysSinceEpoch(c.day), c.days) << c.day.year;
}

TEST(Calendar, DateTextBothWays) {
    EXPECT_EQ(conlib::dateText({2009, 4, 13}), "04-13-2009");
    EXPECT_EQ(conlib::dateText({33, 5, 7}), "05-07-0033");
    EXPECT_EQ(conlib::dayOfDateText("04-13-2009"), (Day{2009, 4, 13}));
    EXPECT_EQ(conlib::dayOfDateText("02-29-2024"), (Day{2024, 2, 29}));
    // The text must have two digits, two digits and four digits with dashes between, and nothing
    // after them. A day that does not exist, such as 02-30, gives an empty result just as a wrong
    // form does.
    for (const char* text : {"02-30-2024", "4-13-2009", "04/13/2009", "04-13-09", "0a-13-2009", "04-13-2009 ",
                             "13-04-2009", "00-01-2009", "          "})
        EXPECT_FALSE(conlib::dayOfDateText(text).has_value()) << text;
}

}  // namespace
