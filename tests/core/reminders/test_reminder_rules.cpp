/*
 * Checks CheckReminders against a table of cases over one fixed project list. Each case gives
 * settings, the record of what was already shown, the moment of the last check and the moment now.
 * It expects the reminders shown singly, those gathered into a summary, those settled without
 * showing, and the moment to check next. After each case the result is stored with RecordCheck and
 * the check runs again from the same moment, which must show nothing more. Further tests cover how
 * many on-time reminders make a summary, a moved due date, a snooze, merging two shown records and
 * pruning old keys.
 */
#include "core/dates/day_number.h"
#include "core/reminders/reminder_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vm {
namespace {

// Monday 14 December 2026.
const std::int32_t RulesDay = DayNumber(2026, 12, 14);

// Minutes count from midnight, so At(d, 8, 30) is minute 510 of day d, and the default minutes
// make At(d, 8) the full hour.
LocalMoment At(std::int32_t day, int hours, int minutes = 0) {
    return LocalMoment{day, hours * 60 + minutes};
}

// Only ID, title, due day and class are set; every other field keeps its default.
ProjectRecord Project(std::int32_t id, const char* title, std::int32_t due,
                      ProjectClass cls = ProjectClass::Normal) {
    ProjectRecord project;
    project.ID = id;
    project.Title = title;
    project.DueDate = due;
    project.Class = cls;
    return project;
}

// Names reads DueReminder::Project as an index into this vector, so the order here is part of
// every expected string. The Complete, Delivered and Removed projects and the switched-off one
// appear in no expected string of the table.
const std::vector<ProjectRecord> Projects = {
    Project(1, "Essay", RulesDay + 1),
    Project(2, "Lab", RulesDay + 3, ProjectClass::Important),
    Project(3, "Done", RulesDay + 1, ProjectClass::Complete),
    Project(4, "Handed", RulesDay, ProjectClass::Delivered),
    Project(5, "Quiet", RulesDay + 1),
    Project(6, "Late", RulesDay - 1, ProjectClass::Urgent),
    Project(7, "Gone", RulesDay, ProjectClass::Removed),
};
// IDs whose reminders are switched off: Quiet is due the same day as Essay, yet only Essay shows
// up in the cases.
const std::set<std::int32_t> SwitchedOff = {5};

// The key carries the project's current due day, so a record built from it matches what
// CheckReminders makes for that project; an unknown ID gives a value-initialised key.
ReminderKey Key(std::int32_t id, ReminderLead lead) {
    for (const ProjectRecord& project : Projects)
        if (project.ID == id)
            return ReminderKey{id, project.DueDate, lead};
    return {};
}

// ReminderKey holds a project ID rather than an index, so names for keys are looked up by ID; an
// unknown ID prints as "?".
std::string Title(std::int32_t id) {
    for (const ProjectRecord& project : Projects)
        if (project.ID == id)
            return project.Title;
    return "?";
}

// "Essay@1" for Essay's reminder one day before, "Late@-1" for an overdue one, "+again" for
// a snoozed one asked again.
std::string Names(const std::vector<DueReminder>& reminders) {
    std::string text;
    // Entries are joined by single spaces in the order the check returned them, so the expected
    // strings also pin down that order.
    for (const DueReminder& reminder : reminders)
        text += (text.empty() ? "" : " ") + Projects[reminder.Project].Title + "@" +
                std::to_string(LeadDays(reminder.Key.Lead)) + (reminder.Again ? "+again" : "");
    return text;
}

// The same format for lists of keys, such as the settled ones, which carry no snooze mark.
std::string Names(const std::vector<ReminderKey>& keys) {
    std::string text;
    for (const ReminderKey& key : keys)
        text += (text.empty() ? "" : " ") + Title(key.ProjectID) + "@" +
                std::to_string(LeadDays(key.Lead));
    return text;
}

// In the expected strings LeadDays prints these three as -1, 0 and 1.
constexpr auto Over = ReminderLead::Overdue;
constexpr auto Day0 = ReminderLead::OnTheDay;
constexpr auto Day1 = ReminderLead::OneDayBefore;

// One row of the table: the inputs up to Now, then the expected Singles, Summary and Settled lists
// in Names form, then the expected next check moment.
struct ReminderCase {
    const char* Name;
    ReminderSettings Settings;
    ShownRecord Record;
    // std::nullopt stands for a first check with no earlier one; the case using it shows today's
    // reminders and settles older ones.
    std::optional<LocalMoment> LastCheck;
    LocalMoment Now;
    const char* Singles;
    const char* Summary;
    const char* Settled;
    std::optional<LocalMoment> Next;
};

// Lets googletest print a failing case by its name instead of dumping its bytes.
void PrintTo(const ReminderCase& c, std::ostream* out) {
    *out << c.Name;
}

// Starts with every lead in ChosenLeads switched off, then switches on the given ones, so a case
// states exactly which leads fire. The default of 480 minutes is 8:00, the same hour at which the
// cases with default settings fire.
ReminderSettings Only(std::initializer_list<ReminderLead> leads, int minuteOfDay = 8 * 60) {
    ReminderSettings settings;
    for (const ReminderLead lead : ChosenLeads)
        settings.Set(lead, false);
    for (const ReminderLead lead : leads)
        settings.Set(lead, true);
    settings.MinuteOfDay = minuteOfDay;
    return settings;
}

// What the on-time check at 8:00 on RulesDay shows, as in the second case: Essay's one-day-before
// key and Late's overdue key, with no snoozes.
const ShownRecord MondayShown{{Key(1, Day1), Key(6, Over)}, {}};

// Trace of the weekend case with one missed reminder: the gap from RulesDay - 3 at 18:00 to
// RulesDay at 7:30 passes Late's one-day-before time (RulesDay - 2, 8:00) and its on-the-day time
// (RulesDay - 1, 8:00). Only the later one, Late@0, is shown and Late@1 is settled. Essay@1 and
// Late@-1, both due at 8:00 on RulesDay, are not reached yet, so Next is that 8:00. When the last
// check was already past 8:00, everything due before it is settled and nothing shows.
const ReminderCase ReminderCases[] = {
    {"BeforeTheTimeNothingComes",
     {},
     {},
     At(RulesDay, 7),
     At(RulesDay, 7, 30),
     "",
     "",
     "Late@1 Late@0",
     At(RulesDay, 8)},
    {"OnTimeEachComesAlone",
     {},
     {},
     At(RulesDay, 7, 59),
     At(RulesDay, 8),
     "Essay@1 Late@-1",
     "",
     "Late@1 Late@0",
     At(RulesDay + 1, 8)},
    {"ShownOnesDoNotComeAgain",
     {},
     MondayShown,
     At(RulesDay, 7, 59),
     At(RulesDay, 8, 5),
     "",
     "",
     "Late@1 Late@0",
     At(RulesDay + 1, 8)},
    {"ClockMovedBackRepeatsNothing",
     {},
     MondayShown,
     At(RulesDay, 9),
     At(RulesDay, 7),
     "",
     "",
     "Late@1 Late@0",
     At(RulesDay + 1, 8)},
    {"ClockMovedForwardShowsWhatItPassedAsOne",
     {},
     MondayShown,
     At(RulesDay, 9),
     At(RulesDay + 2, 9),
     "",
     "Essay@-1 Lab@1",
     "Essay@0 Late@1 Late@0",
     At(RulesDay + 3, 8)},
    {"ClockMovedForwardTwoDaysFromBefore",
     {},
     {},
     At(RulesDay, 7, 59),
     At(RulesDay + 2, 9),
     "",
     "Late@-1 Essay@-1 Lab@1",
     "Essay@1 Essay@0 Late@1 Late@0",
     At(RulesDay + 3, 8)},
    {"AWeekendAsleepWithOneMissedShowsIt",
     {},
     {},
     At(RulesDay - 3, 18),
     At(RulesDay, 7, 30),
     "Late@0",
     "",
     "Late@1",
     At(RulesDay, 8)},
    {"AWeekendAsleepWithSeveralMissedShowsOneSummary",
     {},
     {},
     At(RulesDay - 3, 18),
     At(RulesDay, 9),
     "",
     "Essay@1 Late@-1",
     "Late@1 Late@0",
     At(RulesDay + 1, 8)},
    {"TheFirstCheckShowsTodaysButSettlesOlderOnes",
     {},
     {},
     std::nullopt,
     At(RulesDay, 9),
     "",
     "Essay@1 Late@-1",
     "Late@1 Late@0",
     At(RulesDay + 1, 8)},
    {"AReminderWhoseTimePassedBeforeTheLastCheckIsSettled",
     {},
     {},
     At(RulesDay, 8, 30),
     At(RulesDay, 9),
     "",
     "",
     "Essay@1 Late@1 Late@0 Late@-1",
     At(RulesDay + 1, 8)},
    {"OnlyChosenLeadsCome",
     Only({Day0}),
     {},
     At(RulesDay, 7, 59),
     At(RulesDay, 8),
     "Late@-1",
     "",
     "Late@0",
     At(RulesDay + 1, 8)},
    {"AWeekAndThreeDaysBefore", Only({ReminderLead::OneWeekBefore, ReminderLead::ThreeDaysBefore}),
     MondayShown, At(RulesDay - 1, 12), At(RulesDay, 8), "Lab@3", "",
     "Essay@7 Essay@3 Lab@7 Late@7 Late@3", At(RulesDay + 2, 8)},
    {"TheTimeOfDayIsTheChosenOne",
     Only({Day0, Day1}, 18 * 60),
     {},
     At(RulesDay, 7, 59),
     At(RulesDay, 8),
     "",
     "",
     "Late@1 Late@0",
     At(RulesDay, 18)},
    {"ASnoozedReminderComesAgainOnce",
     {},
     ShownRecord{{Key(1, Day1), Key(6, Over)},
                 {{Key(1, Day1), Snooze{At(RulesDay + 1, 7), false}}}},
     At(RulesDay + 1, 6, 59),
     At(RulesDay + 1, 7),
     "Essay@1+again",
     "",
     "Late@1 Late@0",
     At(RulesDay + 1, 8)},
    {"ADoneSnoozeStaysQuiet",
     {},
     ShownRecord{{Key(1, Day1), Key(6, Over)}, {{Key(1, Day1), Snooze{At(RulesDay + 1, 7), true}}}},
     At(RulesDay + 1, 6, 59),
     At(RulesDay + 1, 7),
     "",
     "",
     "Late@1 Late@0",
     At(RulesDay + 1, 8)},
    {"AFreshReminderSaysWhatTheSnoozeWould",
     {},
     ShownRecord{{Key(1, Day1), Key(6, Over)},
                 {{Key(1, Day1), Snooze{At(RulesDay + 1, 8), false}}}},
     At(RulesDay + 1, 7, 59),
     At(RulesDay + 1, 8),
     "Essay@0",
     "",
     "Late@1 Late@0",
     At(RulesDay + 2, 8)},
};

// Each instantiation runs DecidesWhatToShowAndWhen once per row of ReminderCases.
class ReminderRulesTable : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(ReminderRulesTable, DecidesWhatToShowAndWhen) {
    const ReminderCase& c = GetParam();
    // The braces follow the member order of ReminderInputs: projects, settings, switched-off IDs,
    // shown record, last check, now.
    const ReminderInputs inputs{Projects, c.Settings, SwitchedOff, c.Record, c.LastCheck, c.Now};
    const ReminderCheck check = CheckReminders(inputs);
    EXPECT_EQ(Names(check.Singles), c.Singles);
    EXPECT_EQ(Names(check.Summary), c.Summary);
    EXPECT_EQ(Names(check.Settled), c.Settled);
    EXPECT_EQ(check.Next, c.Next);

    // Exactly once: with the check recorded, the same moment (a restart, a sync that brings
    // the same record, a clock set back to it) shows nothing more.
    ShownRecord record = c.Record;
    // RecordCheck works on a copy, so the table's own record stays as it is for the expectations.
    RecordCheck(record, check);
    // Both Now itself and the case's own last check serve as the last check here. With the earlier
    // one the window still covers every due time, so only the recorded keys can keep the reminders
    // from coming back. In both runs Next must stay what the first check gave.
    for (const auto last : {std::optional<LocalMoment>(c.Now), c.LastCheck}) {
        const ReminderCheck again =
            CheckReminders({Projects, c.Settings, SwitchedOff, record, last, c.Now});
        EXPECT_TRUE(again.Singles.empty()) << Names(again.Singles);
        EXPECT_TRUE(again.Summary.empty()) << Names(again.Summary);
        EXPECT_EQ(again.Next, c.Next);
    }
}

// Names each instance after its case, so a failure reads as
// ReminderCases/ReminderRulesTable.DecidesWhatToShowAndWhen/CaseName; googletest requires such
// names to use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ReminderCases, ReminderRulesTable, ::testing::ValuesIn(ReminderCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// Four projects due the next day fire together at 8:00 and are expected as one summary of four.
// With one removed, the other three come as three singles, so for reminders arriving on time the
// gathering starts at four.
TEST(ReminderRules, ManyOnTimeAtOnceComeAsOneSummary) {
    std::vector<ProjectRecord> projects;
    for (int id = 1; id <= 4; ++id)
        projects.push_back(Project(id, "Quiz", RulesDay + 1));
    const ReminderCheck check =
        CheckReminders({projects, {}, {}, {}, At(RulesDay, 7, 59), At(RulesDay, 8)});
    EXPECT_TRUE(check.Singles.empty());
    EXPECT_EQ(check.Summary.size(), 4U);

    projects.pop_back();
    EXPECT_EQ(
        CheckReminders({projects, {}, {}, {}, At(RulesDay, 7, 59), At(RulesDay, 8)}).Singles.size(),
        3U);
}

// A reminder key includes the due day, so once the due day moves the shown key no longer matches
// and the one-day-before reminder comes again under the new day.
TEST(ReminderRules, AMovedDueDateRemindsAnew) {
    std::vector<ProjectRecord> projects = {Project(1, "Essay", RulesDay + 1)};
    ShownRecord record;
    RecordCheck(record,
                CheckReminders({projects, {}, {}, record, At(RulesDay, 7, 59), At(RulesDay, 8)}));
    ASSERT_EQ(record.Shown.size(), 1U);
    // At 8:00 on RulesDay + 1 the new due day RulesDay + 2 is one day ahead, which is exactly the
    // one-day-before time.
    projects[0].DueDate = RulesDay + 2;
    const ReminderCheck check =
        CheckReminders({projects, {}, {}, record, At(RulesDay, 8), At(RulesDay + 1, 8)});
    ASSERT_EQ(check.Singles.size(), 1U);
    EXPECT_EQ(check.Singles[0].Key, (ReminderKey{1, RulesDay + 2, Day1}));
}

// A snooze at 8:02 asks again a day later at the same minute. Once that second showing is recorded
// nothing more comes for the key, and the next moment moves on to the overdue reminder.
TEST(ReminderRules, ASnoozeAsksAgainADayLaterAndThenNoMore) {
    const std::vector<ProjectRecord> projects = {Project(1, "Essay", RulesDay + 3)};
    // Only the three-days-before lead, which for a project due on RulesDay + 3 falls at 8:00 on
    // RulesDay.
    const ReminderSettings settings = Only({ReminderLead::ThreeDaysBefore});
    ShownRecord record;
    RecordCheck(record,
                CheckReminders({projects, settings, {}, record, At(RulesDay, 7), At(RulesDay, 8)}));
    SnoozeReminder(record, ReminderKey{1, RulesDay + 3, ReminderLead::ThreeDaysBefore},
                   At(RulesDay, 8, 2));

    ReminderCheck check =
        CheckReminders({projects, settings, {}, record, At(RulesDay, 8, 2), At(RulesDay, 9)});
    EXPECT_TRUE(check.Singles.empty());
    // Snoozed at 8:02 on RulesDay, so the next check is 8:02 a day later rather than the usual
    // 8:00.
    EXPECT_EQ(check.Next, At(RulesDay + 1, 8, 2));

    check =
        CheckReminders({projects, settings, {}, record, At(RulesDay, 9), At(RulesDay + 1, 8, 2)});
    // The record already holds the key as shown; the snooze alone brings it back, marked as asked
    // again.
    ASSERT_EQ(Names(check.Singles), "Essay@3+again");
    RecordCheck(record, check);
    check = CheckReminders(
        {projects, settings, {}, record, At(RulesDay + 1, 8, 2), At(RulesDay + 1, 9)});
    EXPECT_TRUE(check.Singles.empty());
    EXPECT_EQ(check.Next, At(RulesDay + 4, 8)); // overdue, the day after
}

// For key a the right side's snooze is a day later and wins even though the left one has its flag
// set. For key b both snoozes share a moment and the merge keeps the one whose flag is set. The
// swapped call at the end shows that this does not depend on argument order.
TEST(ReminderRules, MergeIsAUnionAndTheLaterSnoozeWins) {
    const ReminderKey a{1, RulesDay, Day0};
    const ReminderKey b{2, RulesDay, Day1};
    const ReminderKey c{3, RulesDay, Over};
    const ShownRecord left{
        {a, b}, {{a, Snooze{At(RulesDay, 9), true}}, {b, Snooze{At(RulesDay, 9), false}}}};
    const ShownRecord right{
        {b, c}, {{a, Snooze{At(RulesDay + 1, 9), false}}, {b, Snooze{At(RulesDay, 9), true}}}};
    const ShownRecord merged = MergeShownRecords(left, right);
    EXPECT_EQ(merged.Shown, (std::set<ReminderKey>{a, b, c}));
    EXPECT_EQ(merged.Snoozed.at(a), (Snooze{At(RulesDay + 1, 9), false}));
    EXPECT_EQ(merged.Snoozed.at(b), (Snooze{At(RulesDay, 9), true}));
    EXPECT_EQ(MergeShownRecords(right, left), merged);
}

// Project 1's key for its current due day stays though it is 100 days old, while its key for an
// older due day goes. For the unlisted project 2 the key 61 days old goes and the one 59 days old
// stays. A snooze goes with its key.
TEST(ReminderRules, PruningDropsOnlyProjectsLongGone) {
    const std::vector<ProjectRecord> projects = {Project(1, "Essay", RulesDay - 100)};
    ShownRecord record;
    record.Shown = {{1, RulesDay - 100, Day0},
                    {1, RulesDay - 200, Day0},
                    {2, RulesDay - 61, Day0},
                    {2, RulesDay - 59, Day0}};
    record.Snoozed = {{{2, RulesDay - 61, Day0}, Snooze{At(RulesDay - 61, 8), true}}};
    // 60 is the age in days that splits project 2's two keys into dropped and kept.
    PruneShownRecord(record, projects, RulesDay, 60);
    EXPECT_EQ(record.Shown,
              (std::set<ReminderKey>{{1, RulesDay - 100, Day0}, {2, RulesDay - 59, Day0}}));
    EXPECT_TRUE(record.Snoozed.empty());
}

} // namespace
} // namespace vm
