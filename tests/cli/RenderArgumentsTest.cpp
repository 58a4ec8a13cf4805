// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli/CommandSet.h"
#include "cli/RenderArguments.h"

namespace tharn::cli {
namespace {

// Checks how the texts given to --pointer and --scale become numbers or a UsageError. Rows of the
// table drive ParsePointer, and a row marked as not good leaves its x and y unread. The message
// wording is tested apart, by catching the error and comparing its text.
struct PointerCase {
    const char* text;
    bool good;
    std::int32_t x;
    std::int32_t y;
};

class ParsePointerTest : public testing::TestWithParam<PointerCase> {};

TEST_P(ParsePointerTest, TakesTwo32BitIntegers) {
    const PointerCase& c = GetParam();
    if (!c.good) {
        EXPECT_THROW(ParsePointer(c.text), UsageError);
        return;
    }
    const Pointer pointer = ParsePointer(c.text);
    EXPECT_EQ(pointer.x, c.x);
    EXPECT_EQ(pointer.y, c.y);
}

// Both ends of the 32-bit range pass, and 2147483648, one above the top, is refused instead of
// wrapping. A plus sign, a space, a missing number or a third number is refused too.
INSTANTIATE_TEST_SUITE_P(Texts, ParsePointerTest,
                         testing::Values(PointerCase{"13,11", true, 13, 11}, PointerCase{"-5,-2147483648", true, -5, INT32_MIN},
                                         PointerCase{"2147483647,0", true, INT32_MAX, 0},
                                         PointerCase{"2147483648,0", false, 0, 0}, PointerCase{"+1,2", false, 0, 0},
                                         PointerCase{"1, 2", false, 0, 0}, PointerCase{"1,", false, 0, 0},
                                         PointerCase{",1", false, 0, 0}, PointerCase{"1;2", false, 0, 0},
                                         PointerCase{"1,2,3", false, 0, 0}, PointerCase{"", false, 0, 0},
                                         PointerCase{"-,1", false, 0, 0}));

TEST(ParsePointerTest, TheMessageQuotesTheText) {
    try {
        ParsePointer("1;2");
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL();
    } catch (const UsageError& error) {
        EXPECT_EQ(error.message, "--pointer takes X,Y, two 32-bit integers, not '1;2'");
    }
}

TEST(ParseScaleTest, TakesOneToEight) {
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(ParseScale(std::to_string(n)), n);
    // The whole text must be one plain number in range: "2x" fails for what follows the digit, and
    // the last value is too big for 32 bits.
    for (const char* bad : {"0", "9", "-1", "+2", "2x", "", " 2", "08.0", "0x2", "99999999999"})
        EXPECT_THROW(ParseScale(bad), UsageError) << bad;
    try {
        ParseScale("9");
        FAIL();
    } catch (const UsageError& error) {
        EXPECT_EQ(error.message, "--scale takes N, a whole number from 1 to 8, not '9'");
    }
}

}  // namespace
}  // namespace tharn::cli
