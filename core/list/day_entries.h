#pragma once

#include "core/store/colour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vm {

struct StoreState;
struct ProjectRecord;

// One project of a calendar day, as the calendar window and the calendar printout draw it.
struct DayEntry {
    std::int32_t ID = 0;
    std::string Title;
    std::string Subject;
    vm::Colour Colour; // the subject's colour, grey when the subject is gone

    bool operator==(const DayEntry&) const = default;
};

// The projects due on `day`, in the stored order of the project list: those whose due date it
// is and the recurring ones that fall on it later (FallsOn). Projects of a hidden subject are
// left out, and so are Delivered ones unless `includeDelivered`.
std::vector<DayEntry> ProjectsDueOn(const StoreState& state, std::int32_t day,
                                    bool includeDelivered);

// Whether the project is due on `day`: on its due date, and for a weekly, monthly or annual
// one also on every later date its recurrence moves the due date to, one period at a time as
// the list advances it (a monthly date clamped to a short month keeps the clamped day).
bool FallsOn(const ProjectRecord& project, std::int32_t day);

// Red + green + blue, 0 to 765: below 300 a title on the colour is written white.
std::int32_t ColourBrightness(Colour colour);

} // namespace vm
