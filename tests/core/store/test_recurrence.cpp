/*
 * Tests AdvanceRecurringProjects, which moves the due date of a recurring project forward by its
 * recurrence period once that date is earlier than the given day. Each case builds a fresh
 * one-project state, makes one call, and reads the new date back. The cases show that one call
 * moves the date by exactly one period, and that month ends are clamped. Projects that never recur
 * keep their date, and so do projects whose recurrence value is unknown.
 */
#include "core/store/recurrence.h"

#include <gtest/gtest.h>

#include "core/dates/day_number.h"
#include "core/store/store_state.h"

namespace vm {
namespace {

// Builds a store holding a single project with the given recurrence, due date and class. The tests
// read the result back at ProjectList[0].
StoreState StateWith(RecurrenceKind recurrence, std::int32_t dueDate,
                     ProjectClass projectClass = ProjectClass::Normal) {
    StoreState state;
    ProjectRecord project;
    project.Title = "Test";
    project.Recurrence = recurrence;
    project.DueDate = dueDate;
    project.Class = projectClass;
    state.ProjectList.push_back(project);
    return state;
}

// One table row. Expected is the due date after a single call with Today as the current day.
struct AdvanceCase {
    const char* Name;
    RecurrenceKind Recurrence;
    std::int32_t DueDate;
    std::int32_t Today;
    std::int32_t Expected;
};

// One call moves a past date by exactly one period, even when the date stays overdue. For example,
// a weekly project three weeks overdue goes from today-21 only to today-14. A date equal to today
// or later is left alone. Monthly dates clamp to the last day of a shorter month, so 31 January
// 2009 becomes 28 February 2009 and 30 January 2008 becomes 29 February 2008. December rolls into
// January of the next year. Never, and a value outside the enumeration, leave the date as it was.
TEST(RecurrenceTest, OnePeriodPerCall) {
    const std::int32_t today = DayNumber(2009, 3, 10);
    const AdvanceCase cases[] = {
        {"weekly due yesterday", RecurrenceKind::Weekly, today - 1, today, today + 6},
        {"weekly due today", RecurrenceKind::Weekly, today, today, today},
        {"weekly in the future", RecurrenceKind::Weekly, today + 3, today, today + 3},
        {"weekly three weeks overdue", RecurrenceKind::Weekly, today - 21, today, today - 14},
        {"monthly 31 January", RecurrenceKind::Monthly, DayNumber(2009, 1, 31), today,
         DayNumber(2009, 2, 28)},
        {"monthly 30 January leap year", RecurrenceKind::Monthly, DayNumber(2008, 1, 30),
         DayNumber(2008, 3, 1), DayNumber(2008, 2, 29)},
        {"monthly December", RecurrenceKind::Monthly, DayNumber(2008, 12, 31), today,
         DayNumber(2009, 1, 31)},
        {"annual 29 February", RecurrenceKind::Annually, DayNumber(2008, 2, 29), today,
         DayNumber(2009, 2, 28)},
        {"annual ordinary", RecurrenceKind::Annually, DayNumber(2008, 5, 17), today,
         DayNumber(2009, 5, 17)},
        {"never", RecurrenceKind::Never, today - 30, today, today - 30},
        {"unknown value", static_cast<RecurrenceKind>(7), today - 30, today, today - 30},
    };
    for (const auto& c : cases) {
        StoreState state = StateWith(c.Recurrence, c.DueDate);
        AdvanceRecurringProjects(state.ProjectList, c.Today);
        EXPECT_EQ(state.ProjectList[0].DueDate, c.Expected) << c.Name;
    }
}

// After a clamp, the next advance starts from the clamped day 28 and does not return to 31. So 28
// February becomes 28 March.
TEST(RecurrenceTest, ClampedMonthEndKeepsTheClampedDay) {
    StoreState state = StateWith(RecurrenceKind::Monthly, DayNumber(2009, 1, 31));
    AdvanceRecurringProjects(state.ProjectList, DayNumber(2009, 2, 1));
    EXPECT_EQ(state.ProjectList[0].DueDate, DayNumber(2009, 2, 28));
    AdvanceRecurringProjects(state.ProjectList, DayNumber(2009, 3, 1));
    EXPECT_EQ(state.ProjectList[0].DueDate, DayNumber(2009, 3, 28));
}

// Class does not matter. A Delivered weekly project due today-2 moves to today+5, and a Complete
// monthly project moves from 9 March to 9 April.
TEST(RecurrenceTest, EveryProjectAdvancesWhateverItsClass) {
    const std::int32_t today = DayNumber(2009, 3, 10);
    StoreState state = StateWith(RecurrenceKind::Weekly, today - 2, ProjectClass::Delivered);
    ProjectRecord second = state.ProjectList[0];
    second.Class = ProjectClass::Complete;
    second.Recurrence = RecurrenceKind::Monthly;
    second.DueDate = DayNumber(2009, 3, 9);
    state.ProjectList.push_back(second);

    AdvanceRecurringProjects(state.ProjectList, today);
    EXPECT_EQ(state.ProjectList[0].DueDate, today + 5);
    EXPECT_EQ(state.ProjectList[1].DueDate, DayNumber(2009, 4, 9));
}

} // namespace
} // namespace vm
