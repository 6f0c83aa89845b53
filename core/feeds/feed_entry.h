#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vm {

// One deadline of a calendar feed, as the calendar reader hands it over: plain values, no
// calendar library types, so that the refresh rules stay in core.
struct FeedEntry {
    std::string Uid;
    std::string RecurrenceId; // empty for a single event or a whole series
    std::string Summary;
    std::string Description; // line breaks as LF
    std::string Url;
    std::vector<std::string> Categories;
    std::int32_t DueDay = 0; // a DayNumber in the machine's local time zone
    bool Cancelled = false;
    // A weekly, monthly or yearly series that a project's own recurrence can carry; other
    // series come as one entry per occurrence.
    RecurrenceKind Recurrence = RecurrenceKind::Never;

    bool operator==(const FeedEntry&) const = default;
};

} // namespace vm
