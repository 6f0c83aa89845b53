#include "core/list/day_entries.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/store/recurrence.h"

#include <set>

namespace vm {
namespace {

constexpr std::int32_t Day = 39480;

ProjectRecord Project(std::int32_t id, const char* title, const char* subject, std::int32_t due,
                      ProjectClass projectClass = ProjectClass::Normal) {
    ProjectRecord project;
    project.ID = id;
    project.Title = title;
    project.Subject = subject;
    project.DueDate = due;
    project.Class = projectClass;
    return project;
}

TEST(ProjectsDueOnTest, TakesTheDaysProjectsInStoredOrderWithTheirSubjectColours) {
    AppState state;
    state.SubjectList = {{"Maths", Colour::FromStored(0x0000FF), false},
                         {"Art", Colour::FromStored(0x00FF00), true}};
    state.ProjectList = {
        Project(7, "Essay", "Maths", Day),
        Project(3, "Other day", "Maths", Day + 1),
        Project(9, "Drawn", "Art", Day),                                // hidden subject
        Project(4, "Handed in", "Maths", Day, ProjectClass::Delivered), // delivered
        Project(5, "Done", "Maths", Day, ProjectClass::Complete),
        Project(2, "Orphan", "Gone", Day),
    };

    const std::vector<DayEntry> expected = {{7, "Essay", "Maths", Rgb(255, 0, 0)},
                                            {5, "Done", "Maths", Rgb(255, 0, 0)},
                                            {2, "Orphan", "Gone", Rgb(128, 128, 128)}};
    EXPECT_EQ(ProjectsDueOn(state, Day, false), expected);

    const auto withDelivered = ProjectsDueOn(state, Day, true);
    ASSERT_EQ(withDelivered.size(), 4u);
    EXPECT_EQ(withDelivered[1].ID, 4);
    EXPECT_TRUE(ProjectsDueOn(state, Day + 2, false).empty());
}

ProjectRecord Recurring(std::int32_t id, std::int32_t due, RecurrenceKind recurrence) {
    ProjectRecord project = Project(id, "Test", "Maths", due);
    project.Recurrence = recurrence;
    return project;
}

// The days of [first, last] on which the entry with this ID is listed.
std::vector<int> ListedDays(const AppState& state, std::int32_t id, std::int32_t first,
                            std::int32_t last) {
    std::vector<int> days;
    for (std::int32_t day = first; day <= last; ++day)
        for (const DayEntry& entry : ProjectsDueOn(state, day, false))
            if (entry.ID == id)
                days.push_back(DateOfDayNumber(day).Day);
    return days;
}

TEST(ProjectsDueOnTest, RecurringProjectsOnEveryDateTheyFallOnInAMonth) {
    struct Case {
        const char* Name;
        std::int32_t Due;
        RecurrenceKind Recurrence;
        int Year, Month;
        std::vector<int> Days;
    };
    const Case cases[] = {
        {"weekly, from its due date on",
         DayNumber(2008, 3, 10),
         RecurrenceKind::Weekly,
         2008,
         3,
         {10, 17, 24, 31}},
        {"weekly, a later month",
         DayNumber(2008, 3, 10),
         RecurrenceKind::Weekly,
         2008,
         4,
         {7, 14, 21, 28}},
        {"weekly, years later",
         DayNumber(2008, 3, 10),
         RecurrenceKind::Weekly,
         2030,
         1,
         {7, 14, 21, 28}},
        {"monthly, clamped in February",
         DayNumber(2009, 1, 31),
         RecurrenceKind::Monthly,
         2009,
         2,
         {28}},
        {"monthly, keeps the clamped day",
         DayNumber(2009, 1, 31),
         RecurrenceKind::Monthly,
         2009,
         3,
         {28}},
        {"monthly, a 30th in a 31-day month",
         DayNumber(2008, 4, 30),
         RecurrenceKind::Monthly,
         2008,
         5,
         {30}},
        {"monthly, decades later", DayNumber(2008, 4, 30), RecurrenceKind::Monthly, 2040, 7, {28}},
        {"monthly, not before its due date",
         DayNumber(2008, 3, 20),
         RecurrenceKind::Monthly,
         2008,
         2,
         {}},
        {"annual, 29 February", DayNumber(2008, 2, 29), RecurrenceKind::Annually, 2009, 2, {28}},
        {"annual, 28 February in a leap year",
         DayNumber(2008, 2, 29),
         RecurrenceKind::Annually,
         2012,
         2,
         {28}},
        {"annual, another month", DayNumber(2008, 2, 29), RecurrenceKind::Annually, 2012, 3, {}},
        {"annual, a late day", DayNumber(2008, 12, 31), RecurrenceKind::Annually, 2050, 12, {31}},
        {"never recurs", DayNumber(2008, 3, 10), RecurrenceKind::Never, 2008, 3, {10}},
        {"an unknown recurrence",
         DayNumber(2008, 3, 10),
         static_cast<RecurrenceKind>(7),
         2008,
         4,
         {}},
    };
    for (const Case& c : cases) {
        AppState state;
        state.SubjectList = {{"Maths", Colour::FromStored(0x0000FF), false}};
        state.ProjectList = {Recurring(1, c.Due, c.Recurrence)};
        const std::int32_t first = DayNumber(c.Year, c.Month, 1);
        const std::int32_t last = DayNumber(c.Year, c.Month, DaysInMonth(c.Year, c.Month));
        EXPECT_EQ(ListedDays(state, 1, first, last), c.Days) << c.Name;
    }
}

TEST(ProjectsDueOnTest, RecurringDatesAreThoseTheListAdvancesTo) {
    // Walk each project's due date on as the list does, one period a step, and compare with
    // the days the calendar lists over the same years.
    const std::int32_t start = DayNumber(2007, 1, 1);
    const std::int32_t end = DayNumber(2013, 12, 31);
    const ProjectRecord projects[] = {
        Recurring(1, DayNumber(2007, 1, 31), RecurrenceKind::Monthly),
        Recurring(2, DayNumber(2007, 3, 29), RecurrenceKind::Monthly),
        Recurring(3, DayNumber(2008, 2, 29), RecurrenceKind::Annually),
        Recurring(4, DayNumber(2007, 5, 31), RecurrenceKind::Annually),
        Recurring(5, DayNumber(2007, 1, 3), RecurrenceKind::Weekly),
    };
    for (const ProjectRecord& project : projects) {
        AppState walked;
        walked.ProjectList = {project};
        std::set<std::int32_t> expected;
        while (walked.ProjectList[0].DueDate <= end) {
            expected.insert(walked.ProjectList[0].DueDate);
            AdvanceRecurringProjects(walked.ProjectList, walked.ProjectList[0].DueDate + 1);
        }
        AppState state;
        state.ProjectList = {project};
        std::set<std::int32_t> listed;
        for (std::int32_t day = start; day <= end; ++day)
            if (!ProjectsDueOn(state, day, false).empty())
                listed.insert(day);
        EXPECT_EQ(listed, expected) << project.ID;
    }
}

TEST(ColourBrightnessTest, AddsTheThreeBytes) {
    struct Case {
        std::int32_t colour;
        std::int32_t brightness;
    };
    for (const Case c : {Case{0x000000, 0}, Case{0xFFFFFF, 765}, Case{0x800000, 128},
                         Case{0x646464, 300}, Case{0x01020304, 9}}) {
        EXPECT_EQ(ColourBrightness(Colour::FromStored(c.colour)), c.brightness)
            << std::hex << c.colour;
    }
}

} // namespace
} // namespace vm
