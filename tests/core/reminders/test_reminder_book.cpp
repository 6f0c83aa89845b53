/*
 * Checks that reminders are decided and remembered through restarts. CheckAndRecord runs a check
 * for the projects at a local moment, updates the ReminderBook and saves it in the data folder,
 * and LoadReminderBook reads it back. MinutesToWait turns the next reminder moment into the
 * timer's wait.
 */
#include "core/dates/day_number.h"
#include "core/reminders/reminder_book.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

const std::int32_t D = DayNumber(2026, 12, 14);

TEST(ReminderBook, AReminderIsShownOnceWhateverRestartsFollow) {
    test::TempStore store;
    ProjectRecord essay;
    essay.ID = 4;
    essay.Title = "Essay";
    essay.DueDate = D + 1;
    const std::vector<ProjectRecord> projects = {essay};

    ReminderBook book = LoadReminderBook(store.Folder());
    // The essay is due tomorrow, so at 7:00 the one-day-before reminder is not due yet and the
    // next moment is 8:00, the reminder time.
    RecordedCheck first = CheckAndRecord(book, projects, {D, 7 * 60}, store.Folder());
    EXPECT_TRUE(first.Check.Singles.empty());
    EXPECT_EQ(first.Check.Next, (LocalMoment{D, 8 * 60}));

    const RecordedCheck due = CheckAndRecord(book, projects, {D, 8 * 60}, store.Folder());
    ASSERT_FALSE(due.SaveError);
    ASSERT_EQ(due.Check.Singles.size(), 1U);

    // A restart a minute later, and one with the clock set back an hour: nothing again.
    for (const LocalMoment now : {LocalMoment{D, 8 * 60 + 1}, LocalMoment{D, 7 * 60}}) {
        ReminderBook restarted = LoadReminderBook(store.Folder());
        EXPECT_EQ(restarted.Record, book.Record);
        const RecordedCheck again = CheckAndRecord(restarted, projects, now, store.Folder());
        EXPECT_TRUE(again.Check.Singles.empty());
        EXPECT_TRUE(again.Check.Summary.empty());
    }
    // The last check on disk follows the clock back to 7:00.
    EXPECT_EQ(LoadReminderBook(store.Folder()).LastCheck, (LocalMoment{D, 7 * 60}));
}

// The checks after each edit write nothing while nothing was decided within the hour; the
// next hour's check, or a reminder shown, moves the last check on disk.
TEST(ReminderBook, ChecksWithinAnHourWriteTheLastCheckOnce) {
    test::TempStore store;
    ProjectRecord essay;
    essay.ID = 4;
    essay.Title = "Essay";
    // Due in twenty days, so no check in this test shows a reminder.
    essay.DueDate = D + 20;
    const std::vector<ProjectRecord> projects = {essay};
    const auto onDisk = [&] {
        return LoadReminderBook(store.Folder()).LastCheck;
    };

    ReminderBook book = LoadReminderBook(store.Folder());
    ASSERT_FALSE(CheckAndRecord(book, projects, {D, 9 * 60 + 5}, store.Folder()).SaveError);
    EXPECT_EQ(onDisk(), (LocalMoment{D, 9 * 60 + 5}));
    // At 9:40 the book in memory moves on, but the file keeps 9:05.
    CheckAndRecord(book, projects, {D, 9 * 60 + 40}, store.Folder());
    EXPECT_EQ(onDisk(), (LocalMoment{D, 9 * 60 + 5}));
    EXPECT_EQ(book.LastCheck, (LocalMoment{D, 9 * 60 + 40}));
    // 10:01 is more than an hour after 9:05, so this check is written.
    CheckAndRecord(book, projects, {D, 10 * 60 + 1}, store.Folder());
    EXPECT_EQ(onDisk(), (LocalMoment{D, 10 * 60 + 1}));
}

TEST(ReminderBook, TheTimerWaitsUntilTheNextButNeverLongerThanAnHour) {
    const LocalMoment now{D, 23 * 60 + 50};
    // 23:50 to midnight is 10 minutes, even across the day change.
    EXPECT_EQ(MinutesToWait(now, LocalMoment{D + 1, 0}), 10);
    EXPECT_EQ(MinutesToWait(now, LocalMoment{D + 3, 8 * 60}), MaxWaitMinutes);
    EXPECT_EQ(MinutesToWait(now, std::nullopt), MaxWaitMinutes);
    // A moment now or already past waits 1 minute, not zero.
    EXPECT_EQ(MinutesToWait(now, now), 1);
    EXPECT_EQ(MinutesToWait(now, LocalMoment{D, 0}), 1);
}

} // namespace
} // namespace vm
