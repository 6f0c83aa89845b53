#include "display/bar_clock.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "column_fixture.h"
#include "core/store/records.h"
#include "display/project_bar.h"
#include "platform/colour_conversion.h"

namespace vm::test {
namespace {

class BarClockTest : public ColumnTest {
protected:
    static QTimer* Timer(QObject& owner, const char* name) {
        return owner.findChild<QTimer*>(QString::fromLatin1(name));
    }
    QTimer* ClockTimer(const char* name) { return Timer(Display().Clock(), name); }
};

// The column's bars run no timers of their own: the shared clock counts each bar's pause,
// fades it in 41 steps and goes back to the wait, as a bar's own timers do.
TEST_F(BarClockTest, TheSharedClockFlashesAColumnBarLikeItsOwnTimers) {
    AddProjects(2);
    State().ProjectList[0].DaysToGo = 0;
    State().ProjectList[0].Class =
        ProjectClass::Urgent; // pause 1: the second wait tick starts the fade
    Build();
    ASSERT_EQ(LiveBars().size(), 2U);
    ProjectBar* flashing = Display().BarOf(0);
    ProjectBar* quiet = Display().BarOf(1);
    for (ProjectBar* bar : {flashing, quiet})
        for (const char* name : {"Flash", "FlashWait", "ProjMonitor"})
            EXPECT_FALSE(Timer(*bar, name)->isActive()) << name;
    EXPECT_TRUE(flashing->WaitingToFlash());
    EXPECT_FALSE(quiet->WaitingToFlash());
    EXPECT_TRUE(ClockTimer("ColumnFlashWait")->isActive());
    EXPECT_FALSE(ClockTimer("ColumnFlash")->isActive());

    Display().Clock().WaitTimerTicked();
    EXPECT_FALSE(flashing->Fading());
    Display().Clock().WaitTimerTicked();
    ASSERT_TRUE(flashing->Fading());
    EXPECT_TRUE(ClockTimer("ColumnFlash")->isActive());
    EXPECT_FALSE(ClockTimer("ColumnFlashWait")->isActive()); // no other bar waits

    const Settings& s = State().Settings;
    const QColor alert(s.AlertRed, s.AlertGreen, s.AlertBlue);
    for (int tick = 1; tick <= 41; ++tick) {
        ASSERT_TRUE(flashing->Fading()) << tick;
        Display().Clock().FadeTimerTicked();
        if (tick == 21) {
            EXPECT_EQ(flashing->CurrentColour(), alert);
        }
    }
    EXPECT_EQ(flashing->CurrentColour(), ToQColor(Navy));
    EXPECT_EQ(quiet->CurrentColour(), ToQColor(Yellow));
    EXPECT_FALSE(flashing->Fading());
    EXPECT_TRUE(flashing->WaitingToFlash());
    Display().Clock().FadeTimerTicked();
    EXPECT_FALSE(ClockTimer("ColumnFlash")->isActive());
    EXPECT_TRUE(ClockTimer("ColumnFlashWait")->isActive());
}

// A completed project waits ten seconds between flashes: ten ticks of the shared second.
TEST_F(BarClockTest, ACompletedProjectCountsTenSharedSecondsPerWaitTick) {
    AddProjects(1);
    State().ProjectList[0].DaysToGo = 5;
    State().ProjectList[0].Class = ProjectClass::Complete; // pause 0: its first wait tick fades
    Build();
    ProjectBar* bar = Display().BarOf(0);
    for (int second = 1; second <= 9; ++second) {
        Display().Clock().WaitTimerTicked();
        EXPECT_FALSE(bar->Fading()) << second;
    }
    Display().Clock().WaitTimerTicked();
    EXPECT_TRUE(bar->Fading());
}

TEST_F(BarClockTest, TheSharedSelfCheckClosesStaleBarsAndStopsAfterTenChecks) {
    AddProjects(3);
    Build();
    QTimer* monitor = ClockTimer("ColumnMonitor");
    ASSERT_TRUE(monitor->isActive());
    EXPECT_EQ(monitor->interval(), 5000);
    State().ProjectList[1].Class = ProjectClass::Delivered;
    Display().Clock().MonitorTimerTicked();
    FlushDeletes();
    EXPECT_EQ(LiveBars().size(), 2U);
    EXPECT_EQ(Display().BarOf(1), nullptr);
    EXPECT_EQ(monitor->interval(), 10000);
    for (int check = 2; check <= 9; ++check)
        Display().Clock().MonitorTimerTicked();
    EXPECT_TRUE(monitor->isActive());
    EXPECT_TRUE(Display().BarOf(0)->SelfCheckDue());
    Display().Clock().MonitorTimerTicked();
    EXPECT_FALSE(monitor->isActive());
    EXPECT_FALSE(Display().BarOf(0)->SelfCheckDue());

    // A new column checks itself again.
    Build();
    EXPECT_TRUE(monitor->isActive());
    EXPECT_EQ(monitor->interval(), 5000);
}

} // namespace
} // namespace vm::test
