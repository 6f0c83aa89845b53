/*
 * Tests the calendar's pure layout functions without drawing. DayBars is checked for how it stacks
 * a day's entries into bars, when titles give way to separator lines, and each bar's colours.
 * TitleColourOn is checked for where white titles switch to black. ShortenToWidth is checked with
 * a measuring function the test supplies. MonthDays is checked for how many grid rows a month
 * needs.
 */
#include "dialogs/calendar_layout.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "dialogs/month_grid.h"

namespace vm {
namespace {

// Each entry is the same, so only the count and the colour vary between cases.
std::vector<DayEntry> Entries(std::size_t count, Colour colour = Rgb(0, 0, 128)) {
    return std::vector<DayEntry>(count, DayEntry{1, "Essay", "Maths", colour});
}

TEST(DayBarsTest, HeightsTitlesAndSeparatorsForOneToFourProjects) {
    struct Case {
        std::size_t Count;
        std::int32_t Height;
        bool Titled;
    };
    // The heights are 630 twips split evenly with the remainder dropped: 630 / 4 = 157.5 becomes
    // 157, and 630 / 7 = 90. Titles are shown for up to three bars only.
    const Case cases[] = {
        {1, 630, true}, {2, 315, true}, {3, 210, true}, {4, 157, false}, {7, 90, false}};
    for (const Case& c : cases) {
        const auto bars = DayBars(Entries(c.Count));
        ASSERT_EQ(bars.size(), c.Count);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            EXPECT_EQ(bars[i].Height, c.Height) << c.Count;
            // The stack starts 345 twips below the cell's top, and each bar starts where the one
            // above it ends.
            EXPECT_EQ(bars[i].Top, 345 + index * c.Height) << c.Count << " bar " << i;
            EXPECT_EQ(bars[i].TitleShown, c.Titled) << c.Count;
            if (c.Titled) {
                EXPECT_FALSE(bars[i].SeparatorY.has_value()) << c.Count;
            } else {
                ASSERT_TRUE(bars[i].SeparatorY.has_value()) << c.Count;
                // The bar's own lowest pixel row, before the next bar starts.
                EXPECT_EQ(*bars[i].SeparatorY, 330 + (index + 1) * c.Height) << c.Count;
                EXPECT_LT(*bars[i].SeparatorY, bars[i].Top + bars[i].Height);
            }
        }
        // The stack stays inside the cell.
        EXPECT_LE(bars.back().Top + bars.back().Height, 975) << c.Count;
    }
    // No entries gives no bars.
    EXPECT_TRUE(DayBars({}).empty());
}

TEST(DayBarsTest, EachBarTakesItsEntrysColour) {
    const std::vector<DayEntry> entries = {{1, "a", "x", Rgb(0, 0, 128)},
                                           {2, "b", "y", Rgb(255, 255, 0)}};
    const auto bars = DayBars(entries);
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_EQ(bars[0].Colour, Rgb(0, 0, 128));
    EXPECT_EQ(bars[0].TitleColour, WhiteText);
    EXPECT_EQ(bars[1].Colour, Rgb(255, 255, 0));
    EXPECT_EQ(bars[1].TitleColour, BlackText);
}

TEST(TitleColourTest, WhiteOnDarkBlackOnLight) {
    struct Case {
        vm::Colour Colour;
        vm::Colour Expected;
    };
    // The commented sums of red, green and blue show the switch point: a sum below 300 gets white
    // text, and 300 or more gets black.
    const Case cases[] = {
        {Rgb(0, 0, 128), WhiteText},     // navy: 128
        {Rgb(0, 0, 0), WhiteText},       // black
        {Rgb(100, 100, 99), WhiteText},  // 299
        {Rgb(100, 100, 100), BlackText}, // 300
        {Rgb(128, 128, 128), BlackText}, // grey of a missing subject: 384
        {Rgb(255, 255, 255), BlackText}, // white
        {Rgb(255, 40, 0), WhiteText},    // a bright red still sums to 295
        {Rgb(0, 0, 255), WhiteText},     // blue: 255
        {Rgb(0, 255, 255), BlackText},   // cyan: 510
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleColourOn(c.Colour), c.Expected) << c.Colour.Stored();
}

TEST(ShortenToWidthTest, TakesWholeCharactersOffTheEndWithoutAnEllipsis) {
    // Ten twips a character, counting characters rather than bytes.
    const auto width = [](std::string_view text) {
        std::int32_t characters = 0;
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U)
                ++characters;
        return characters * 10;
    };
    struct Case {
        const char* Title;
        std::int32_t Limit;
        const char* Expected;
    };
    // A limit of 99 holds nine characters at 10 each. A limit of 5 holds none, so "abc" becomes
    // empty. "Éléph" is five characters, not seven bytes.
    const Case cases[] = {
        {"Essay", 960, "Essay"},
        {"abcdefghij", 100, "abcdefghij"},
        {"abcdefghij", 99, "abcdefghi"},
        {"abcdefghij", 60, "abcdef"},
        {"Éléphants à Zürich", 50, "Éléph"},
        {"abc", 5, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenToWidth(c.Title, c.Limit, width), c.Expected) << c.Title << c.Limit;
}

TEST(CalendarMonthTest, SixRowAndFourRowMonths) {
    struct Case {
        const char* Name;
        std::int32_t Month;
        int Rows;
    };
    const Case cases[] = {
        {"31 days from a Saturday", DayNumber(2008, 3, 1), 6},
        {"28 days from a Sunday", DayNumber(2015, 2, 1), 4},
        {"30 days from a Saturday", DayNumber(2008, 11, 1), 6},
        {"31 days from a Thursday", DayNumber(2008, 5, 1), 5},
        {"29 days from a Friday", DayNumber(2008, 2, 1), 5},
    };
    for (const Case& c : cases) {
        const auto days = MonthDays(c.Month);
        // Row is zero-based, so the last day's row plus one is the number of rows.
        EXPECT_EQ(days.back().Row + 1, c.Rows) << c.Name;
    }
    // The sixth row's top lies 975 twips above the bottom of the calendar's area.
    EXPECT_EQ(450 + 5 * CalendarCellSize, 5400);
    EXPECT_EQ(CalendarAreaHeight - 5400, 975);
}

} // namespace
} // namespace vm
