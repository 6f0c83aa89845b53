/*
 * Checks the reminder files in the data folder: settings, the record of reminders shown and
 * snoozed, the projects switched off, and the last check. Each is written with CRLF line ends,
 * read back to an equal value, and parsed so that lines or values it cannot read are skipped or
 * fall back to a default. Each save returns true on failure.
 */
#include "core/reminders/reminder_files.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(ReminderFiles, SettingsRoundTripAndDefaultForWhatCannotBeRead) {
    test::TempStore store;
    const auto& folder = store.Folder();
    // With no settings file on disk, the defaults are loaded.
    EXPECT_EQ(LoadReminderSettings(folder), ReminderSettings{});

    ReminderSettings chosen;
    chosen.OnTheDay = false;
    chosen.OneWeekBefore = true;
    chosen.MinuteOfDay = 19 * 60 + 5;
    ASSERT_FALSE(SaveReminderSettings(folder, chosen));
    // Each setting is written as key=value on its own line, with 0 or 1 for the days and the time
    // as HH:MM.
    EXPECT_EQ(store.Read("Reminder Settings.txt"),
              "OnTheDay=0\r\nOneDayBefore=1\r\nThreeDaysBefore=0\r\nOneWeekBefore=1\r\n"
              "Time=19:05\r\n");
    EXPECT_EQ(LoadReminderSettings(folder), chosen);

    const ReminderSettings damaged =
        ParseReminderSettings("OnTheDay=yes\nOneWeekBefore=1\nTime=24:00\nnonsense\n");
    EXPECT_TRUE(damaged.OnTheDay);
    EXPECT_TRUE(damaged.OneWeekBefore);
    EXPECT_EQ(damaged.MinuteOfDay, 8 * 60);
}

TEST(ReminderFiles, ShownRecordRoundTripsAndSkipsLinesItCannotRead) {
    test::TempStore store;
    ShownRecord record;
    record.Shown = {{12, 46000, ReminderLead::OneDayBefore}, {3, 46001, ReminderLead::Overdue}};
    record.Snoozed = {{{12, 46000, ReminderLead::OneDayBefore}, Snooze{{45999, 485}, true}}};
    ASSERT_FALSE(SaveShownRecord(store.Folder(), record));
    // Keys are written in sorted order, 3 before 12; the leads are coded 1 for one day before and
    // -1 for overdue, and a snoozed line adds the snooze's day, minute and flag.
    EXPECT_EQ(store.Read("Reminders Shown.txt"),
              "3,46001,-1\r\n12,46000,1\r\n12,46000,1,45999,485,1\r\n");
    EXPECT_EQ(LoadShownRecord(store.Folder()), record);

    // Lead 5, a non-numeric ID, too few fields and a quoted ID are all skipped, and the six-field
    // line with minute 1440 is dropped too; the last line shows a trailing CR is accepted and 7 is
    // one week before.
    const ShownRecord read = ParseShownRecord("1,2,0\n1,2,5\nx,2,0\n1,2\n1,2,3,4,1440,0\n"
                                              "\"7\",2,0\n4,5,7\r\n");
    EXPECT_EQ(read.Shown, (std::set<ReminderKey>{{1, 2, ReminderLead::OnTheDay},
                                                 {4, 5, ReminderLead::OneWeekBefore}}));
    EXPECT_TRUE(read.Snoozed.empty());
}

TEST(ReminderFiles, SwitchAndLastCheckRoundTrip) {
    test::TempStore store;
    EXPECT_TRUE(LoadSwitchedOff(store.Folder()).empty());
    EXPECT_FALSE(LoadLastCheck(store.Folder()));
    ASSERT_FALSE(SaveSwitchedOff(store.Folder(), {9, 2}));
    ASSERT_FALSE(SaveLastCheck(store.Folder(), {46000, 1439}));
    // Switched-off IDs are written in ascending order, one a line.
    EXPECT_EQ(store.Read("No Reminders.txt"), "2\r\n9\r\n");
    EXPECT_EQ(LoadSwitchedOff(store.Folder()), (std::set<std::int32_t>{2, 9}));
    EXPECT_EQ(LoadLastCheck(store.Folder()), (LocalMoment{46000, 1439}));

    // Switched on again: the file stays, empty, so that the backup drive's copy does not
    // bring the switch back.
    ASSERT_FALSE(SaveSwitchedOff(store.Folder(), {}));
    EXPECT_TRUE(store.Exists("No Reminders.txt"));
    EXPECT_TRUE(LoadSwitchedOff(store.Folder()).empty());
    // 1439 is the last minute of a day, so 1440 is refused.
    EXPECT_FALSE(ParseLastCheck("46000,1440\r\n"));
}

TEST(ReminderFiles, ARelativeDataFolderIsRefused) {
    // A relative folder makes the save fail, and nothing is created under that name.
    EXPECT_TRUE(SaveShownRecord("relative", ShownRecord{}));
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

} // namespace
} // namespace vm
