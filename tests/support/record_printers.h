#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <ostream>

namespace vm {

// A project's class and recurrence in a failed expectation's message by name and stored
// number, and a number no name has as itself.
inline void PrintTo(ProjectClass projectClass, std::ostream* out) {
    const char* name = nullptr;
    switch (projectClass) {
    case ProjectClass::Normal:
        name = "Normal";
        break;
    case ProjectClass::Important:
        name = "Important";
        break;
    case ProjectClass::Urgent:
        name = "Urgent";
        break;
    case ProjectClass::Complete:
        name = "Complete";
        break;
    case ProjectClass::Delivered:
        name = "Delivered";
        break;
    case ProjectClass::Removed:
        name = "Removed";
        break;
    }
    if (name != nullptr)
        *out << name << ' ';
    *out << '(' << static_cast<std::int32_t>(projectClass) << ')';
}

inline void PrintTo(RecurrenceKind recurrence, std::ostream* out) {
    const char* name = nullptr;
    switch (recurrence) {
    case RecurrenceKind::Never:
        name = "Never";
        break;
    case RecurrenceKind::Weekly:
        name = "Weekly";
        break;
    case RecurrenceKind::Monthly:
        name = "Monthly";
        break;
    case RecurrenceKind::Annually:
        name = "Annually";
        break;
    }
    if (name != nullptr)
        *out << name << ' ';
    *out << '(' << static_cast<std::int32_t>(recurrence) << ')';
}

// A colour by its three bytes, and a stored top byte when there is one.
inline void PrintTo(Colour colour, std::ostream* out) {
    *out << "Rgb(" << int{colour.Red} << ", " << int{colour.Green} << ", " << int{colour.Blue}
         << ')';
    if (colour.StoredHighByte != 0)
        *out << " with top byte " << int{colour.StoredHighByte};
}

} // namespace vm
