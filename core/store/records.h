#pragma once

#include "core/store/colour.h"

#include <cstdint>
#include <string>

namespace vm {

// A project's class, valued as the store's files hold it. The first five are the entries of
// the project dialog's class list in that order; Removed marks the projects of a deleted
// subject. A number read from a file that names none of them is kept as it stands.
enum class ProjectClass : std::int32_t {
    Normal = 0,
    Important = 1,
    Urgent = 2,
    Complete = 3,
    Delivered = 4,
    Removed = 255,
};

// How a project repeats, valued as the recurring projects file holds it.
enum class RecurrenceKind : std::int32_t {
    Never = 0,
    Weekly = 1,
    Monthly = 2,
    Annually = 3,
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
    ProjectClass Class = ProjectClass::Normal;
    std::int32_t DaysToGo = 0; // not stored
    std::string Notes;
    RecurrenceKind Recurrence = RecurrenceKind::Never;
    bool Archived = false; // appended to the history during this run; not stored
    // Shown by a tutorial only: never written to any file, so a tutorial that is cut short
    // (a crash, a kill) leaves nothing of it in the store.
    bool Demonstration = false;
};

struct SubjectRecord {
    std::string Name;
    vm::Colour Colour;
    bool Hidden = false;        // not stored
    bool Demonstration = false; // a tutorial's subject: never written to any file
};

} // namespace vm
