#pragma once

#include "core/feeds/feed_entry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// A feed larger than this is refused unread: a school's feed of a year's deadlines is well
// under a megabyte. The same as a feed may download, so what is fetched is read.
inline constexpr std::size_t CalendarSizeLimit = 20 * 1024 * 1024;
// Series that no project recurrence can carry come as their occurrences in this many days
// from today.
inline constexpr std::int32_t ExpandedSeriesDays = 120;

enum class CalendarError {
    None,
    TooLarge,
    NotACalendar, // no BEGIN:VCALENDAR, or libical found no calendar in it
    Truncated,    // a calendar that stops before its END:VCALENDAR
};

struct CalendarRead {
    CalendarError Error = CalendarError::None;
    std::vector<FeedEntry> Entries;
    std::size_t WithoutDate = 0; // events and to-dos left out for want of a date
};

// Reads the events (due on their end, or their start when they have none) and to-dos (due
// on DUE) of an iCalendar text. Times are turned into days of the machine's local time zone
// (TZ honoured); a date or a floating time is that day wherever the machine is. today places
// the window of expanded series and the next due day of a simple one.
CalendarRead ReadCalendar(std::string_view text, std::int32_t today);

// "The feed is not a calendar." and the like, for the feed list and the information window.
std::string CalendarErrorText(CalendarError error);

} // namespace vm
