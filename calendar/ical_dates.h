#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <optional>

#include <libical/ical.h>

namespace vm {

// The day a time falls on in the machine's local time zone (TZ honoured); a date or a
// floating time is that day wherever the machine is. Nothing for a null or invalid time.
std::optional<std::int32_t> LocalDayOf(icaltimetype time);

// A date value (VALUE=DATE) for a day number.
icaltimetype IcalDateOf(std::int32_t day);

// The project recurrence that repeats rule from start, when one does; Never otherwise.
RecurrenceKind SimpleRecurrence(const icalrecurrencetype& rule, icaltimetype start);

// "FREQ=WEEKLY" and the like; nothing for Never (or a number that names no recurrence).
const char* RecurrenceRuleText(RecurrenceKind recurrence);

} // namespace vm
