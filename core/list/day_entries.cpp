#include "core/list/day_entries.h"

#include "core/app_state.h"
#include "core/list/colour.h"
#include "core/store/data_files.h"

namespace vm {

std::vector<DayEntry> ProjectsDueOn(const AppState& state, std::int32_t day,
                                    bool includeDelivered) {
    std::vector<DayEntry> entries;
    for (const auto& project : state.ProjectList) {
        if (project.DueDate != day)
            continue;
        if (project.Class == ClassDelivered && !includeDelivered)
            continue;
        const SubjectRecord subject = FindSubject(state, project.Subject);
        if (subject.Hidden)
            continue;
        entries.push_back({project.ID, project.Title, project.Subject, subject.Colour});
    }
    return entries;
}

std::int32_t ColourBrightness(std::int32_t colour) {
    const ColourParts parts = SplitColour(colour);
    return parts.Red + parts.Green + parts.Blue;
}

} // namespace vm
