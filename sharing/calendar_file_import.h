#pragma once

#include "sharing/sharing_context.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/store/colour.h"

namespace vm {

// The deadlines of an iCalendar file opened with the program (vellumark file.ics), taken in
// as a feed refreshed once: the student chooses the subject (or one per course), and a second
// opening of the same file updates the projects the first one made instead of adding them
// again. palette: the colours new course subjects take. True when the file was read. As with a
// transfer file opened with the program, the caller shows the list afterwards.
bool ImportCalendarFile(SharingContext& context, const std::filesystem::path& file,
                        const std::vector<Colour>& palette);

// The choices of the subject question: "One subject per course", then the subjects.
QStringList CalendarSubjectChoices(const AppState& state);

} // namespace vm
