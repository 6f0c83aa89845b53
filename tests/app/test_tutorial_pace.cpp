/*
 * Checks that TutorialPaceOf takes a factor from 0.05 to 20 as written, and returns 1 for zero,
 * negatives, out-of-range values, empty text, words, nan, inf or padded text.
 */
#include "app/tutorial_pace.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vm {
namespace {

TEST(TutorialPace, TakesAFactorInRangeAndOtherwiseTheNormalPace) {
    const struct {
        std::string_view text;
        double pace;
    } cases[] = {
        {"0.25", 0.25}, {"2", 2.0},    {"0.05", 0.05}, {"20", 20.0},  {"0", 1.0},
        {"-1", 1.0},    {"0.01", 1.0}, {"21", 1.0},    {"", 1.0},     {"fast", 1.0},
        {"0.5x", 1.0},  {"nan", 1.0},  {"inf", 1.0},   {" 0.5", 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TutorialPaceOf(c.text), c.pace) << c.text;
}

} // namespace
} // namespace vm
