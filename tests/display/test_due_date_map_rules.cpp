#include "display/due_date_map_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vm {
namespace {

// A work area of 1280 × 800 pixels: the scale for 14 days is (12000 - 90 - 315 - 405) \ 14.
constexpr ScreenMeasures Screen{1280 * 15, 800 * 15, 1280 * 15, 830 * 15, 0, 0};
constexpr std::int32_t Right = 1280 * 15 - BarWidth;

struct MapCase {
    std::string Name;
    std::vector<std::int32_t> Days;
    std::int32_t Earliest;
    std::int32_t Latest;
    ScreenMeasures Screen;
    std::int32_t Scale;
    std::vector<MapBarPlace> Places;
};

TEST(DueDateMapRulesTest, TopsAndColumns) {
    const std::int32_t s14 = (12000 - 90 - 315 - 405) / 14; // 799
    const std::int32_t s16 = (12000 - 90 - 315 - 405) / 16; // 699
    // A short work area: 20 days on 300 pixels leave less than a bar's height per day.
    constexpr ScreenMeasures Short{1280 * 15, 300 * 15, 1280 * 15, 300 * 15, 0, 0};
    const std::int32_t sShort = (4500 - 90 - 315 - 405) / 20; // 184
    const std::vector<MapCase> cases = {
        {"today, in 7 and in 14 days: top, halfway, bottom",
         {0, 7, 14},
         0,
         14,
         Screen,
         s14,
         {{Right, 315}, {Right, 315 + 7 * s14}, {Right, 315 + 14 * s14}}},
        {"two on one day: the second to the left at the same height",
         {3, 3, 14},
         0,
         14,
         Screen,
         s14,
         {{Right, 315 + 3 * s14}, {Right - BarWidth, 315 + 3 * s14}, {Right, 315 + 14 * s14}}},
        {"three on one day: three columns",
         {5, 5, 5, 14},
         0,
         14,
         Screen,
         s14,
         {{Right, 315 + 5 * s14},
          {Right - BarWidth, 315 + 5 * s14},
          {Right - 2 * BarWidth, 315 + 5 * s14},
          {Right, 315 + 14 * s14}}},
        {"one day apart with a small scale: the left column",
         {0, 1, 20},
         0,
         20,
         Short,
         sShort,
         {{Right, 315}, {Right - BarWidth, 315 + sShort}, {Right, 315 + 20 * sShort}}},
        {"one day apart: a third bar three days on comes back to the right",
         {0, 1, 3, 20},
         0,
         20,
         Short,
         sShort,
         {{Right, 315},
          {Right - BarWidth, 315 + sShort},
          {Right, 315 + 3 * sShort},
          {Right, 315 + 20 * sShort}}},
        {"an overdue one stands at the top",
         {-2, 5, 14},
         -2,
         14,
         Screen,
         s16,
         {{Right, 315}, {Right, 315 + 7 * s16}, {Right, 315 + 16 * s16}}},
    };
    for (const MapCase& c : cases) {
        const DueDateMapLayout layout = LayOutDueDateMap(c.Days, c.Earliest, c.Latest, c.Screen);
        EXPECT_TRUE(layout.EnoughSpread) << c.Name;
        EXPECT_EQ(layout.Scale, c.Scale) << c.Name;
        ASSERT_EQ(layout.Places.size(), c.Places.size()) << c.Name;
        for (std::size_t k = 0; k < c.Places.size(); ++k) {
            EXPECT_EQ(layout.Places[k].Left, c.Places[k].Left) << c.Name << ", bar " << k;
            EXPECT_EQ(layout.Places[k].Top, c.Places[k].Top) << c.Name << ", bar " << k;
        }
    }
}

TEST(DueDateMapRulesTest, TheLastBarEndsAtTheBottomOfTheUsableHeight) {
    const DueDateMapLayout layout = LayOutDueDateMap({0, 7, 14}, 0, 14, Screen);
    const std::int32_t bottom = layout.Places.back().Top + BarHeight;
    EXPECT_LE(bottom, Screen.MaximisedHeight - 90);
    EXPECT_GT(bottom, Screen.MaximisedHeight - 90 - 14); // less than one twip a day lost
}

TEST(DueDateMapRulesTest, NoSpreadOfDatesLaysOutNothing) {
    for (const auto& days : std::vector<std::vector<std::int32_t>>{{}, {0}, {0, 0, 0}}) {
        const DueDateMapLayout layout = LayOutDueDateMap(days, 0, 0, Screen);
        EXPECT_FALSE(layout.EnoughSpread) << days.size();
        EXPECT_TRUE(layout.Places.empty()) << days.size();
    }
}

// A full day keeps to the band of three columns: the fourth bar of the day goes under the
// first, not into a fourth column, and a later day comes back to the right.
TEST(DueDateMapRulesTest, ManyBarsOnOneDayStayInTheBand) {
    const std::vector<std::int32_t> days = {0, 0, 0, 0, 0, 0, 9};
    const DueDateMapLayout layout = LayOutDueDateMap(days, 0, 9, Screen);
    ASSERT_EQ(layout.Places.size(), days.size());
    const std::int32_t under = 315 + BarHeight;
    const std::vector<MapBarPlace> places = {{Right, 315},
                                             {Right - BarWidth, 315},
                                             {Right - 2 * BarWidth, 315},
                                             {Right, under},
                                             {Right - BarWidth, under},
                                             {Right - 2 * BarWidth, under},
                                             {Right, 315 + 9 * layout.Scale}};
    for (std::size_t k = 0; k < days.size(); ++k) {
        EXPECT_EQ(layout.Places[k].Left, places[k].Left) << k;
        EXPECT_EQ(layout.Places[k].Top, places[k].Top) << k;
    }
}

bool Overlap(const MapBarPlace& a, const MapBarPlace& b) {
    return a.Left < b.Left + BarWidth && b.Left < a.Left + BarWidth && a.Top < b.Top + BarHeight &&
           b.Top < a.Top + BarHeight;
}

// A student's term: many projects over a month on a small screen under a panel. The bars
// keep to the band at the right, none covers another, and all stay on the screen.
TEST(DueDateMapRulesTest, ATermOfProjectsStaysReadable) {
    constexpr ScreenMeasures Laptop{1366 * 15, 738 * 15, 1366 * 15, 738 * 15, 0, 30};
    const std::int32_t right = 1366 * 15 - BarWidth;
    for (const int count : {30, 45, 60}) {
        std::vector<std::int32_t> days;
        for (int k = 0; k < count; ++k)
            days.push_back(-3 + (k * 34) / count); // a few days late to a month ahead, in order
        const DueDateMapLayout layout = LayOutDueDateMap(days, days.front(), days.back(), Laptop);
        ASSERT_EQ(layout.Places.size(), days.size()) << count;
        for (std::size_t a = 0; a < days.size(); ++a) {
            const MapBarPlace& place = layout.Places[a];
            EXPECT_GE(place.Left, right - 2 * BarWidth) << count << " bars, bar " << a;
            EXPECT_GE(place.Top, 0) << count << " bars, bar " << a;
            EXPECT_LE(place.Top + BarHeight, Laptop.MaximisedHeight) << count << " bars, bar " << a;
            for (std::size_t b = a + 1; b < days.size(); ++b)
                EXPECT_FALSE(Overlap(place, layout.Places[b]))
                    << count << " bars: " << a << " and " << b;
        }
    }
}

// With more bars than the band holds down to the bottom, further columns to the left take
// the rest, still without covering each other, and never beyond the screen's left edge.
TEST(DueDateMapRulesTest, ABandFullToTheBottomSpillsLeft) {
    const std::vector<std::int32_t> days(200, 0);
    std::vector<std::int32_t> withLater = days;
    withLater.push_back(1);
    const DueDateMapLayout layout = LayOutDueDateMap(withLater, 0, 1, Screen);
    for (const MapBarPlace& place : layout.Places) {
        EXPECT_GE(place.Left, 0);
        EXPECT_LE(place.Top + BarHeight, Screen.MaximisedHeight);
    }
    bool left = false;
    for (const MapBarPlace& place : layout.Places)
        left = left || place.Left < Right - 2 * BarWidth;
    EXPECT_TRUE(left);
}

TEST(DueDateMapRulesTest, DatesFarApartStayInRange) {
    const DueDateMapLayout layout =
        LayOutDueDateMap({-2000000000, 0, 2000000000}, -2000000000, 2000000000, Screen);
    ASSERT_TRUE(layout.EnoughSpread);
    EXPECT_EQ(layout.Scale, 0);
    for (const MapBarPlace& place : layout.Places) {
        EXPECT_EQ(place.Top, 315);
        EXPECT_GE(place.Left, 0);
    }
}

} // namespace
} // namespace vm
