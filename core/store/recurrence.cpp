/*
 * Moves overdue recurring projects on by one period, in place: weekly adds seven days, monthly and
 * annually use AddOneMonth and AddOneYear. Projects due today or later, or not recurring, keep
 * their date, and each call moves a date by one period only.
 */
#include "core/store/recurrence.h"

#include "core/dates/day_number.h"

namespace vm {

void AdvanceRecurringProjects(std::vector<ProjectRecord>& projects, std::int32_t today) {
    for (ProjectRecord& project : projects) {
        if (project.DueDate >= today)
            continue;
        switch (project.Recurrence) {
        case RecurrenceKind::Weekly:
            project.DueDate += 7; // cannot overflow: the date lies before today
            break;
        case RecurrenceKind::Monthly:
            project.DueDate = AddOneMonth(project.DueDate);
            break;
        case RecurrenceKind::Annually:
            project.DueDate = AddOneYear(project.DueDate);
            break;
        default:
            break;
        }
    }
}

} // namespace vm
