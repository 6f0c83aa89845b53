#pragma once

#include "core/store/records.h"
#include "core/store/settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vm {

// "Today", "1 Day", "5 Days", "2 W  1 D" or "2 Weeks" after the settings' TimeFormat; an
// overdue project's "1 day late", "3 days late", "2 W  1 D late" or "2 weeks late".
std::string TimeRemainingText(std::int32_t daysToGo, const Settings& settings);

// The notes up to their first stored line break, or the first blank from position 31 on,
// followed by "..."; notes without such a stop are returned whole.
std::string NotesTipText(std::string_view notes);

// A weighting as a bar shows it: "35%", "?" for unknown, one blank for none.
std::string WeightText(std::int32_t weighting);

// "Essay for History on 12/03/2008 (25%)": the weighting in brackets, "(?)" when unknown,
// nothing when blank. dateText is the due date as the window shows it.
std::string HistoryLineText(const ProjectRecord& entry, std::string_view dateText);

} // namespace vm
