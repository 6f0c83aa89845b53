#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vm {

struct AppState;

// One project of a calendar day, as the calendar window and the calendar printout draw it.
struct DayEntry {
    std::int32_t ID = 0;
    std::string Title;
    std::string Subject;
    std::int32_t Colour = 0; // the subject's colour, grey when the subject is gone

    bool operator==(const DayEntry&) const = default;
};

// The projects due on `day`, in the stored order of the project list. Projects of a hidden
// subject are left out, and so are Delivered ones unless `includeDelivered`.
std::vector<DayEntry> ProjectsDueOn(const AppState& state, std::int32_t day,
                                    bool includeDelivered);

// Red + green + blue of a stored colour, 0 to 765: below 300 a title on it is written white.
std::int32_t ColourBrightness(std::int32_t colour);

} // namespace vm
