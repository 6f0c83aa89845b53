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

TEST(DueDateMapRulesTest, ManyBarsOnOneDayNeverLeaveTheScreen) {
    // 1280 pixels hold four bars side by side: the map remembers three and so fills at most
    // four columns; the fifth bar of the day starts a new round at the right.
    EXPECT_EQ(RememberedMapBars(Screen.FullScreenWorkWidth), 3);
    const std::vector<std::int32_t> days = {0, 0, 0, 0, 0, 0, 9};
    const DueDateMapLayout layout = LayOutDueDateMap(days, 0, 9, Screen);
    ASSERT_EQ(layout.Places.size(), days.size());
    const std::vector<std::int32_t> lefts = {Right,
                                             Right - BarWidth,
                                             Right - 2 * BarWidth,
                                             Right - 3 * BarWidth,
                                             Right,
                                             Right - BarWidth,
                                             Right};
    for (std::size_t k = 0; k < days.size(); ++k) {
        EXPECT_EQ(layout.Places[k].Left, lefts[k]) << k;
        EXPECT_GE(layout.Places[k].Left, 0) << k;
    }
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
