#pragma once

#include <cstdint>
#include <string>

namespace vm {

// Values of ProjectRecord::Class. The first five are the entries of the project dialog's
// class list in that order; Removed marks the projects of a deleted subject.
enum ProjectClass : std::int32_t {
    ClassNormal = 0,
    ClassImportant = 1,
    ClassUrgent = 2,
    ClassComplete = 3,
    ClassDelivered = 4,
    ClassRemoved = 255,
};

// Values of ProjectRecord::Recurrence.
enum RecurrenceKind : std::int32_t {
    RecurNever = 0,
    RecurWeekly = 1,
    RecurMonthly = 2,
    RecurAnnually = 3,
};

// Weighting values that are not a percentage.
inline constexpr std::int32_t WeightingUnknown = -1; // shown as "?"
inline constexpr std::int32_t WeightingBlank = -2;   // shown as nothing

// One assignment. Texts are UTF-8 in their stored form (notes keep line breaks as "|").
// The bar window that shows a project belongs to the list panel, not to the record.
struct ProjectRecord {
    std::int32_t ID = 0;
    std::string Title;
    std::int32_t Weighting = WeightingBlank;
    std::int32_t DueDate = 0; // a DayNumber
    std::string Subject;
    std::int32_t Class = ClassNormal;
    std::int32_t DaysToGo = 0; // not stored
    std::string Notes;
    std::int32_t Recurrence = RecurNever;
    bool Archived = false; // appended to the history during this run; not stored
    // Shown by a tutorial only: never written to any file, so a tutorial that is cut short
    // (a crash, a kill) leaves nothing of it in the store.
    bool Demonstration = false;
};

struct SubjectRecord {
    std::string Name;
    std::int32_t Colour = 0;    // 0x00BBGGRR
    bool Hidden = false;        // not stored
    bool Demonstration = false; // a tutorial's subject: never written to any file
};

} // namespace vm
