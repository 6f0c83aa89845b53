#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vm {

// What a notification says: a one-line summary and a plain-text body (lines end in "\n").
struct ReminderText {
    std::string Summary;
    std::string Body;
};

// "is due today", "is due tomorrow", "is due in 3 days", "was due yesterday",
// "was due 4 days ago"; plural forms ("are due", "were due") when plural is set.
std::string DuePhrase(std::int32_t dueDate, std::int32_t today, bool plural = false);

// "Essay is due tomorrow", with the subject and the due date ("Monday 14 December") below.
ReminderText SingleReminderText(const ProjectRecord& project, std::int32_t today);

// Several projects in one: "3 assignments are due tomorrow" and their titles when they share
// the day, else "3 assignments need attention" and a line per project.
ReminderText SummaryReminderText(const std::vector<const ProjectRecord*>& projects,
                                 std::int32_t today);

// The same as one line, for the information window: "3 assignments are due tomorrow: Essay,
// Lab report, Quiz".
std::string OneLineReminderText(const ReminderText& text);

} // namespace vm
