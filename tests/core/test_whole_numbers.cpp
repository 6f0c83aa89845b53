/*
 * Tests rounding a double to whole numbers, with halves going to the even neighbour and values out
 * of range clamped.
 */
#include "core/whole_numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vm {
namespace {

// Overflow clamps the 64-bit result to ±9e18 rather than the type's limits, and NaN gives 0. 3e9
// fits the 64-bit result but clamps in the 32-bit one.
TEST(WholeNumbers, RoundsHalvesToEvenAndClampsWhatDoesNotFit) {
    struct Case {
        double Value;
        std::int64_t Whole;
        std::int32_t Int32;
    };
    const std::vector<Case> cases = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {2.4999, 2, 2},
        {1e300, 9'000'000'000'000'000'000, std::numeric_limits<std::int32_t>::max()},
        {-1e300, -9'000'000'000'000'000'000, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), 9'000'000'000'000'000'000,
         std::numeric_limits<std::int32_t>::max()},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {3e9, 3'000'000'000, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToWhole(c.Value), c.Whole) << c.Value;
        EXPECT_EQ(RoundToInt32(c.Value), c.Int32) << c.Value;
    }
}

} // namespace
} // namespace vm
