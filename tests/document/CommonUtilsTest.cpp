// The list helpers shared by the document, the core and the painters.
#include "document/CommonUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

// A negative index must be rejected before it is compared with the unsigned size. The largest
// size_t, which is what -1 converts to, is outside as well.
TEST(CommonUtils, InRangeTakesSignedAndUnsignedIndexes)
{
    const std::vector<double> three{1.0, 2.0, 3.0};
    EXPECT_TRUE(torva::InRange(three, 0));
    EXPECT_TRUE(torva::InRange(three, 2));
    EXPECT_FALSE(torva::InRange(three, 3));
    EXPECT_FALSE(torva::InRange(three, -1));
    EXPECT_FALSE(torva::InRange(three, std::numeric_limits<int>::min()));
    EXPECT_TRUE(torva::InRange(three, std::size_t{2}));
    EXPECT_FALSE(torva::InRange(three, std::size_t{3}));
    EXPECT_FALSE(torva::InRange(three, std::numeric_limits<std::size_t>::max()));
}

TEST(CommonUtils, InRangeOfEmptyBitAndFixedLists)
{
    EXPECT_FALSE(torva::InRange(std::vector<int>(), 0));
    const std::vector<bool> flags{true, false};
    EXPECT_TRUE(torva::InRange(flags, 1));
    EXPECT_FALSE(torva::InRange(flags, 2));
    // The array's fixed length of 4 counts here, even though each of the vectors inside it is
    // empty.
    const std::array<std::vector<double>, 4> corners{};
    EXPECT_TRUE(torva::InRange(corners, 3));
    EXPECT_FALSE(torva::InRange(corners, 4));
}

TEST(CommonUtils, LargestOrZero)
{
    EXPECT_EQ(torva::LargestOrZero({}), 0.0);
    EXPECT_EQ(torva::LargestOrZero({7.0}), 7.0);
    // The search starts from the first element and not from zero, otherwise a list of negative
    // numbers would give 0.0 instead of -1.0. Zero is returned only for an empty list or when it
    // is the largest value.
    EXPECT_EQ(torva::LargestOrZero({-3.0, -1.0, -2.0}), -1.0);
    EXPECT_EQ(torva::LargestOrZero({1.0, 5.0, 5.0, 2.0}), 5.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only a strictly greater value replaces: a NaN after a number never wins, a leading one stays.
    EXPECT_EQ(torva::LargestOrZero({1.0, nan, 3.0}), 3.0);
    EXPECT_TRUE(std::isnan(torva::LargestOrZero({nan, 3.0})));
    // Negative infinity is an ordinary starting value, and -5.0 is greater and replaces it.
    EXPECT_EQ(torva::LargestOrZero({-std::numeric_limits<double>::infinity(), -5.0}), -5.0);
}
