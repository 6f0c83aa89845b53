/*
 * Checks the due-date map as the list display shows it. AddDue gives projects due dates as day
 * offsets from Today, ShowDueDateMap lays their bars out as separate windows, and each bar's pixel
 * position is compared with its twip place divided by 15 and shifted by the screen origin. The
 * tests also check which widgets hide, the message a refusal sends, and that switching between the
 * column and the map closes the previous build's bars.
 */
#include "display/due_date_map.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "column_fixture.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "display/project_bar.h"

namespace vm::test {
namespace {

// Every test passes this same day to ShowDueDateMap, so due dates differ from it only by the
// offsets handed to AddDue.
constexpr std::int32_t Today = 40000;

class DueDateMapTest : public ColumnTest {
protected:
    DueDateMapTest() {
        // The fixture starts in the due-date view; tests that need the ordinary column switch to
        // ViewMode::Normal before Build.
        State().ViewMode = ViewMode::DueDates;
        Display().ShowMessageHandler = [this](const QString& message, InfoLevel level) {
            messages.emplace_back(message, level);
        };
    }
    // Projects due on these days after Today, in this list order.
    void AddDue(const std::vector<std::int32_t>& days) {
        // Dates go to indices 0 to n-1, so the list must be empty beforehand for the new projects
        // to be the ones that get them; the refusal test clears it first.
        AddProjects(static_cast<int>(days.size()));
        for (std::size_t i = 0; i < days.size(); ++i)
            State().ProjectList[i].DueDate = Today + days[i];
    }
    // The bar's place on the screen in pixels, as the map must put it (twips given).
    QPoint Expected(std::int32_t left, std::int32_t top) {
        // Integer division drops any remainder: a left of W - BarWidth twips becomes (W -
        // BarWidth) / 15 pixels past OriginX.
        return {State().Screen.OriginX + left / 15, State().Screen.OriginY + top / 15};
    }

    std::vector<std::pair<QString, InfoLevel>> messages;
};

TEST_F(DueDateMapTest, BarsStandAsWindowsDownTheRightEdgeOfTheWorkArea) {
    // A top panel of 30 pixels and a dock of 40 at the left: the work area starts there.
    State().Screen.OriginX = 40;
    State().Screen.OriginY = 30;
    // Offsets 14, 0 and 7 give an earliest day of 0 and a latest of 14, and the bars are ordered
    // by date, so the display order is projects 1, 2, 0.
    AddDue({14, 0, 7});
    EXPECT_TRUE(ShowDueDateMap(Display(), Today));

    // The height left after the 90, 315 and 405 twip allowances is split over the 14 days from
    // earliest to latest; tops start at 315 and step by this much per day.
    const std::int32_t scale = (H - 90 - 315 - 405) / 14;
    const std::int32_t left = W - BarWidth;
    const std::vector<std::pair<std::int32_t, std::int32_t>> projectsAndTops = {
        {1, 315}, {2, 315 + 7 * scale}, {0, 315 + 14 * scale}};
    ASSERT_EQ(State().DisplayOrder, (std::vector<std::int32_t>{1, 2, 0}));
    for (const auto& [project, top] : projectsAndTops) {
        ProjectBar* bar = Display().BarOf(project);
        ASSERT_NE(bar, nullptr) << project;
        EXPECT_TRUE(bar->isWindow()) << project;
        EXPECT_TRUE(bar->isVisible()) << project;
        EXPECT_EQ(bar->pos(), Expected(left, top)) << project;
        EXPECT_EQ(bar->AllowsClick(), true);
        EXPECT_EQ(bar->windowTitle(), QString::fromStdString(State().ProjectList[project].Title));
    }
    EXPECT_EQ(Display().BarCount, 3);
    EXPECT_FALSE(Display().Panel().isVisible());
    EXPECT_FALSE(Display().Handle().isVisible());
    EXPECT_TRUE(MenuBar().isVisible());
    EXPECT_EQ(MenuBar().pos(), QPoint(40 + 1024 - 276, 30));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Display().DisplayDate.isValid());
}

TEST_F(DueDateMapTest, TwoOnOneDayStandSideBySide) {
    // Projects 0 and 1 share day 3: the first takes the right column and the second sits exactly
    // one bar width, BarWidth / 15 pixels, to its left.
    AddDue({3, 3, 10});
    ShowDueDateMap(Display(), Today);
    ProjectBar* first = Display().BarOf(0);
    ProjectBar* second = Display().BarOf(1);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(second->y(), first->y());
    EXPECT_EQ(second->x(), first->x() - BarWidth / 15);
}

TEST_F(DueDateMapTest, NoSpreadOfDatesLeavesTheColumnAndSaysWhy) {
    // An empty list and two projects on one day both lack the three different days the message
    // asks for.
    for (const auto& days : std::vector<std::vector<std::int32_t>>{{}, {0, 0}}) {
        State().ProjectList.clear();
        AddDue(days);
        State().ViewMode = ViewMode::Normal;
        Build();
        const std::vector<ProjectBar*> before = LiveBars();
        State().ViewMode = ViewMode::DueDates;
        messages.clear();
        EXPECT_FALSE(ShowDueDateMap(Display(), Today));
        // Deletions are flushed before LiveBars is compared, so any bar the refused call had
        // closed would be missing from the list.
        FlushDeletes();

        ASSERT_EQ(messages.size(), 1u) << days.size();
        EXPECT_EQ(messages[0].first,
                  QStringLiteral("There are not enough days to perform this function on. Try "
                                 "again when you have projects due on three different days."));
        EXPECT_EQ(messages[0].second, InfoLevel::Normal);
        EXPECT_EQ(LiveBars(), before) << days.size();
        EXPECT_TRUE(Display().Panel().isVisible()) << days.size();
    }
}

TEST_F(DueDateMapTest, RebuildsCloseTheBarsOfTheLastBuildInBothDirections) {
    AddDue({0, 5, 9});
    State().ViewMode = ViewMode::Normal;
    Build();
    // QPointer turns null once its widget is destroyed, so these pointers show whether the
    // column's bars survived the switch to the map.
    std::vector<QPointer<ProjectBar>> column;
    for (ProjectBar* bar : LiveBars())
        column.emplace_back(bar);

    State().ViewMode = ViewMode::DueDates;
    ShowDueDateMap(Display(), Today);
    FlushDeletes();
    for (const auto& bar : column)
        EXPECT_TRUE(bar.isNull());
    std::vector<QPointer<ProjectBar>> map;
    for (ProjectBar* bar : LiveBars())
        map.emplace_back(bar);
    ASSERT_EQ(map.size(), 3u);

    State().ViewMode = ViewMode::Normal;
    Build();
    FlushDeletes();
    for (const auto& bar : map)
        EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(Display().Panel().isVisible());
    EXPECT_TRUE(Display().Handle().isVisible());
    for (ProjectBar* bar : LiveBars())
        EXPECT_EQ(bar->parentWidget(), &Display().Panel());
}

TEST_F(DueDateMapTest, DeliveredAndHiddenProjectsAreLeftOut) {
    // Project 1 is delivered, and the hidden subject covers projects 1 and 3, which leaves bars
    // only for projects 0 and 2.
    AddDue({0, 2, 4, 6});
    State().ProjectList[1].Class = ProjectClass::Delivered;
    State().SubjectList[1].Hidden = true; // "Art": projects 1 and 3
    ShowDueDateMap(Display(), Today);
    EXPECT_NE(Display().BarOf(0), nullptr);
    EXPECT_NE(Display().BarOf(2), nullptr);
    EXPECT_EQ(Display().BarOf(1), nullptr);
    EXPECT_EQ(Display().BarOf(3), nullptr);
    EXPECT_EQ(Display().BarCount, 2);
}

} // namespace
} // namespace vm::test
