/*
 * Converts between libical values and the program's day numbers and recurrences. LocalDayOf and
 * IcalDateOf go between times and days. SimpleRecurrence decides whether a rule is one a project
 * can carry, and RecurrenceRuleText gives the rule the writer stores for a project.
 */
#include "calendar/ical_dates.h"

#include <ctime>

#include "core/dates/day_number.h"

namespace vm {

namespace {

// libical ends each BY list with ICAL_RECURRENCE_ARRAY_MAX, so a list that starts with it is
// empty.
bool ListEmpty(const short* list) {
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// True for a list of exactly one element, equal to value.
bool ListIsOnly(const short* list, int value) {
    return list[0] == value && list[1] == ICAL_RECURRENCE_ARRAY_MAX;
}

} // namespace

std::optional<std::int32_t> LocalDayOf(icaltimetype time) {
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return std::nullopt;
    // Dates and floating times are taken as written, with no conversion.
    if (time.is_date != 0 || time.zone == nullptr)
        return DayNumber(time.year, time.month, time.day);
    // Example: 23:30 UTC, on a machine two hours ahead of UTC, falls on the next day.
    const std::time_t seconds = icaltime_as_timet_with_zone(time, time.zone);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

icaltimetype IcalDateOf(std::int32_t day) {
    const CivilDate date = DateOfDayNumber(day);
    // Starts from a null date so that the result is a date value, not a time.
    icaltimetype time = icaltime_null_date();
    time.year = date.Year;
    time.month = date.Month;
    time.day = date.Day;
    return time;
}

RecurrenceKind SimpleRecurrence(const icalrecurrencetype& rule, icaltimetype start) {
    // Any count, end, interval above one or finer BY part makes the rule too rich for a project
    // recurrence.
    if (rule.interval > 1 || rule.count != 0 || !icaltime_is_null_time(rule.until) ||
        !ListEmpty(rule.by_second) || !ListEmpty(rule.by_minute) || !ListEmpty(rule.by_hour) ||
        !ListEmpty(rule.by_year_day) || !ListEmpty(rule.by_week_no) ||
        !ListEmpty(rule.by_set_pos) || rule.rscale != nullptr)
        return RecurrenceKind::Never;
    // Example: FREQ=MONTHLY;BYMONTHDAY=15 with a start on the 15th counts as Monthly; with a start
    // on the 14th it is Never.
    const bool onlyStartDay =
        ListEmpty(rule.by_month_day) || ListIsOnly(rule.by_month_day, start.day);
    const bool onlyStartMonth = ListEmpty(rule.by_month) || ListIsOnly(rule.by_month, start.month);
    switch (rule.freq) {
    case ICAL_WEEKLY_RECURRENCE: {
        const bool onlyStartWeekday =
            ListEmpty(rule.by_day) || ListIsOnly(rule.by_day, icaltime_day_of_week(start));
        return onlyStartWeekday && ListEmpty(rule.by_month_day) && ListEmpty(rule.by_month)
                   ? RecurrenceKind::Weekly
                   : RecurrenceKind::Never;
    }
    case ICAL_MONTHLY_RECURRENCE:
        return ListEmpty(rule.by_day) && onlyStartDay && ListEmpty(rule.by_month)
                   ? RecurrenceKind::Monthly
                   : RecurrenceKind::Never;
    case ICAL_YEARLY_RECURRENCE:
        return ListEmpty(rule.by_day) && onlyStartDay && onlyStartMonth ? RecurrenceKind::Annually
                                                                        : RecurrenceKind::Never;
    default:
        return RecurrenceKind::Never;
    }
}

const char* RecurrenceRuleText(RecurrenceKind recurrence) {
    switch (recurrence) {
    case RecurrenceKind::Weekly:
        return "FREQ=WEEKLY";
    case RecurrenceKind::Monthly:
        return "FREQ=MONTHLY";
    case RecurrenceKind::Annually:
        return "FREQ=YEARLY";
    // Never and unknown values give null, and the writer then adds no RRULE.
    default:
        return nullptr;
    }
}

} // namespace vm
