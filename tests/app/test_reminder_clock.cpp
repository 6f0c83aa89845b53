#include "app/reminder_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QStringList>

#include "core/dates/day_number.h"
#include "core/reminders/reminder_files.h"
#include "core/store/data_files.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

const std::int32_t Monday = DayNumber(2026, 12, 14);

// The clock without a notification service: a bus connection that was never made.
class ReminderClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& state = m_store.State();
        state.ListsLoaded = true;
        ProjectRecord essay;
        essay.ID = 3;
        essay.Title = "Essay";
        essay.Subject = "History";
        essay.DueDate = Monday + 1;
        ProjectRecord quiz = essay;
        quiz.ID = 4;
        quiz.Title = "Quiz";
        quiz.DueDate = Monday + 20;
        state.ProjectList = {essay, quiz};
    }

    std::unique_ptr<ReminderClock> MakeClock() {
        ReminderServices services(m_store.State());
        services.ShowInfo = [this](const QString& message) {
            m_info.push_back(message);
        };
        services.OpenProject = [this](std::int32_t index) {
            m_opened.push_back(index);
        };
        services.RefreshDisplay = [this] {
            ++m_refreshes;
        };
        services.ShowError = [this](const FileError&) {
            ++m_errors;
        };
        services.Now = [this] {
            return m_now;
        };
        auto clock = std::make_unique<ReminderClock>(
            std::move(services), QDBusConnection(QStringLiteral("vm-test-no-bus")));
        clock->StoreLoaded();
        return clock;
    }

    test::TempStore m_store;
    LocalMoment m_now{Monday, 8 * 60 + 2};
    QStringList m_info;
    std::vector<std::int32_t> m_opened;
    int m_refreshes = 0;
    int m_errors = 0;
};

// Without a service the reminder goes to the information window, once: neither another
// check nor a restart on the same store shows it again. The timer waits for the next one.
TEST_F(ReminderClockTest, WithoutAServiceTheInformationWindowShowsTheReminderOnce) {
    auto clock = MakeClock();
    EXPECT_FALSE(clock->Notifications().ServiceAvailable());
    clock->CheckNow();
    ASSERT_EQ(m_info.size(), 1);
    EXPECT_TRUE(m_info[0].startsWith(QStringLiteral("Essay is due tomorrow")))
        << m_info[0].toStdString();
    EXPECT_EQ(clock->ArmedMinutes(), MaxWaitMinutes); // the quiz is weeks away
    EXPECT_NE(m_store.Read(RemindersShownFileName), "");

    m_now.Minute += 30;
    clock->CheckNow();
    clock = MakeClock();
    clock->CheckNow();
    EXPECT_EQ(m_info.size(), 1) << m_info.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_errors, 0);
}

// A change to the projects is checked from the event loop, once for a burst of changes: a
// project switched off meanwhile does not count, and a due date moved nearer re-arms the
// timer for its reminder.
TEST_F(ReminderClockTest, ChangedProjectsAreCheckedFromTheEventLoop) {
    m_now = {Monday, 7 * 60 + 30};
    auto clock = MakeClock();
    ASSERT_EQ(SaveSwitchedOff(m_store.Folder(), {3}), std::nullopt); // the essay
    clock->ProjectsChanged();
    EXPECT_EQ(clock->ArmedMinutes(), std::nullopt) << "not checked before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(clock->ArmedMinutes(), MaxWaitMinutes) << "nothing due within the hour";

    m_store.State().ProjectList[1].DueDate = Monday + 1; // the quiz, now due tomorrow
    for (int i = 0; i < 3; ++i)
        clock->ProjectsChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(clock->ArmedMinutes(), 30); // its reminder at 08:00

    m_now.Minute = 8 * 60 + 1;
    clock->CheckNow();
    ASSERT_EQ(m_info.size(), 1);
    EXPECT_TRUE(m_info[0].startsWith(QStringLiteral("Quiz is due tomorrow")))
        << m_info[0].toStdString();
}

// The notification's actions: "Open" opens the project by its ID wherever it now stands,
// "Mark Complete" stores class Complete, "Tomorrow" asks again a day later.
TEST_F(ReminderClockTest, ActionsOpenCompleteAndPutOffTheProject) {
    auto clock = MakeClock();
    clock->CheckNow();
    const ReminderKey essay{3, Monday + 1, ReminderLead::OneDayBefore};

    auto& projects = m_store.State().ProjectList;
    std::swap(projects[0], projects[1]);
    clock->TakeAction(essay, NotificationAction::Open);
    EXPECT_TRUE(m_opened.empty()) << "opened from the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(m_opened, std::vector<std::int32_t>{1});

    clock->TakeAction(essay, NotificationAction::Tomorrow);
    const auto snoozed = LoadShownRecord(m_store.Folder()).Snoozed;
    ASSERT_EQ(snoozed.count(essay), 1u);
    EXPECT_EQ(snoozed.at(essay).Again, (LocalMoment{Monday + 1, m_now.Minute}));

    clock->TakeAction(essay, NotificationAction::MarkComplete);
    EXPECT_EQ(projects[1].Class, ProjectClass::Complete);
    EXPECT_EQ(m_refreshes, 1);
    StoreState stored;
    stored.DataFolder = m_store.Folder();
    LoadProjects(stored);
    ASSERT_EQ(stored.ProjectList.size(), 2u);
    for (const ProjectRecord& project : stored.ProjectList)
        EXPECT_EQ(project.Class, project.ID == 3 ? ProjectClass::Complete : ProjectClass::Normal)
            << project.ID;

    // A project that is gone takes no action.
    clock->TakeAction({99, Monday, ReminderLead::OnTheDay}, NotificationAction::MarkComplete);
    clock->TakeAction({99, Monday, ReminderLead::OnTheDay}, NotificationAction::Open);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_refreshes, 1);
    EXPECT_EQ(m_errors, 0);
}

// New settings from the options are kept in the file and arm the timer; a time moved to a
// moment already passed shows nothing for it.
TEST_F(ReminderClockTest, NewSettingsAreSavedAndArmTheTimer) {
    m_now = {Monday, 9 * 60};
    auto clock = MakeClock();
    ReminderSettings evening;
    evening.MinuteOfDay = 9 * 60 + 20;
    ASSERT_EQ(clock->UseSettings(evening), std::nullopt);
    EXPECT_EQ(LoadReminderSettings(m_store.Folder()), evening);
    EXPECT_EQ(clock->ArmedMinutes(), 20);
    EXPECT_TRUE(m_info.isEmpty());

    ReminderSettings early;
    early.MinuteOfDay = 7 * 60;
    ASSERT_EQ(clock->UseSettings(early), std::nullopt);
    m_now.Minute += 1;
    clock->CheckNow();
    EXPECT_TRUE(m_info.isEmpty()) << m_info.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(clock->Book().Settings, early);
}

} // namespace
} // namespace vm
