#include "core/list/day_entries.h"

#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "core/store/store_state.h"

namespace vm {

namespace {

// The first date of the series due, step(due), step(step(due)), ... that is not before day.
// Stepping one period at a time would take thousands of steps for a far month; but once the
// day of the month cannot be clamped any more (28 or less, or any day outside February for a
// yearly step) every step keeps it, so the series jumps straight to day's month or year.
std::int32_t MonthlyOccurrenceFrom(std::int32_t due, std::int32_t day) {
    std::int32_t date = due;
    while (date < day) {
        const CivilDate current = DateOfDayNumber(date);
        if (current.Day <= 28) {
            const CivilDate target = DateOfDayNumber(day);
            const std::int32_t candidate = DayNumber(target.Year, target.Month, current.Day);
            return candidate >= day ? candidate : AddOneMonth(candidate);
        }
        date = AddOneMonth(date);
    }
    return date;
}

std::int32_t AnnualOccurrenceFrom(std::int32_t due, std::int32_t day) {
    std::int32_t date = due;
    while (date < day) {
        const CivilDate current = DateOfDayNumber(date);
        if (current.Month != 2 || current.Day <= 28) {
            const int year = DateOfDayNumber(day).Year;
            const std::int32_t candidate = DayNumber(year, current.Month, current.Day);
            return candidate >= day ? candidate : AddOneYear(candidate);
        }
        date = AddOneYear(date);
    }
    return date;
}

} // namespace

bool FallsOn(const ProjectRecord& project, std::int32_t day) {
    if (project.DueDate == day)
        return true;
    if (day < project.DueDate)
        return false;
    switch (project.Recurrence) {
    case RecurrenceKind::Weekly:
        return (static_cast<std::int64_t>(day) - project.DueDate) % 7 == 0;
    case RecurrenceKind::Monthly:
        return MonthlyOccurrenceFrom(project.DueDate, day) == day;
    case RecurrenceKind::Annually:
        return AnnualOccurrenceFrom(project.DueDate, day) == day;
    default:
        return false;
    }
}

std::vector<DayEntry> ProjectsDueOn(const StoreState& state, std::int32_t day,
                                    bool includeDelivered) {
    std::vector<DayEntry> entries;
    for (const auto& project : state.ProjectList) {
        if (!FallsOn(project, day))
            continue;
        if (project.Class == ProjectClass::Delivered && !includeDelivered)
            continue;
        const SubjectRecord subject = FindSubject(state, project.Subject);
        if (subject.Hidden)
            continue;
        entries.push_back({project.ID, project.Title, project.Subject, subject.Colour});
    }
    return entries;
}

std::int32_t ColourBrightness(Colour colour) {
    return colour.Red + colour.Green + colour.Blue;
}

} // namespace vm
