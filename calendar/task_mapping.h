#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// The property that carries a project's weighting: a percentage, "?" for unknown; none for
// a blank weighting.
inline constexpr std::string_view WeightingPropertyName = "X-VELLUMARK-WEIGHTING";

// A to-do of a task list as a project: SUMMARY the title, DUE (else DTSTART) the due date in
// local days, DESCRIPTION the notes, the first CATEGORIES value the subject, PRIORITY 1 to 4
// Urgent and 5 Important, PERCENT-COMPLETE:100 Complete, STATUS:COMPLETED (or a COMPLETED
// time) Delivered, a simple RRULE the recurrence.
struct TaskRead {
    bool Readable = false; // a VCALENDAR holding a VTODO
    std::string Uid;
    ProjectRecord Project; // ID 0; texts in their stored form; Subject empty without category
    bool HasDate = false;  // without DUE and DTSTART the due date is 0
    std::optional<std::int32_t> DueDay;   // DUE's day
    std::optional<std::int32_t> StartDay; // DTSTART's day
    bool Cancelled = false;
};

TaskRead ReadTask(std::string_view text);

// The text of project as a to-do with this UID. Over previous (the task as last seen; empty
// or unreadable: a new to-do), only the properties of fields that differ are rewritten;
// every other line, of this to-do and of the rest of the calendar (alarms, time zones,
// other clients' properties), stays as it was. A field differs when project's value is not
// seen's, or, without seen, not what previous reads as. DTSTAMP and LAST-MODIFIED take now.
std::string WriteTask(const ProjectRecord& project, std::string_view uid, std::string_view previous,
                      std::time_t now, const ProjectRecord* seen = nullptr);

} // namespace vm
