/*
 * Turns an iCalendar text into feed entries, each with one due day. ReadCalendar checks the size
 * and the BEGIN and END lines on the raw text, has libical parse it, and hands the tree to a
 * Reader. Reader makes two passes over events and then to-dos. The first pass gathers the UIDs
 * that have overriding instances. The second turns each component into a single entry, one
 * rolled-forward simple series, or expanded occurrences that are held back until the end. Add
 * keeps the first entry of each UID and RECURRENCE-ID pair, so whatever is added earlier wins.
 */
#include "calendar/calendar_reader.h"

#include <ctime>
#include <optional>
#include <set>
#include <utility>

#include <libical/ical.h>

#include "calendar/ical_component.h"
#include "calendar/ical_dates.h"
#include "core/dates/day_number.h"
#include "core/text/ascii_text.h"

namespace vm {

namespace {

// At most this many occurrences of one series are looked at, so that a rule by the minute
// cannot hold the reader up.
constexpr int MaxOccurrencesPerSeries = 2000;

// The _r form hands back a buffer the caller owns, so it is copied and then freed. This text is
// the key that ties an occurrence to an event that overrides it, so EntryOf and Expand both use
// it.
std::string TimeText(icaltimetype time) {
    char* text = icaltime_as_ical_string_r(time);
    std::string result = TextOf(text);
    icalmemory_free_buffer(text);
    return result;
}

// With no line break, find_first_of gives npos and the whole text is taken.
std::string_view FirstLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    return Trim(text.substr(0, end), " \t");
}

// Trailing breaks are trimmed first, so a file ending in CR LF yields its END line rather than an
// empty one.
std::string_view LastLine(std::string_view text) {
    text = TrimRight(text, " \t\r\n");
    const std::size_t start = text.find_last_of("\r\n");
    return Trim(start == std::string_view::npos ? text : text.substr(start + 1), " \t");
}

// The due day of an event from its start and end (either may be null): the day it ends,
// where an all-day end is the day after its last day.
std::optional<std::int32_t> EventDueDay(icaltimetype start, icaltimetype end) {
    // Example: an all-day event starting on day 10 with DTEND on day 11 is due on day 10, while a
    // timed event ending on day 11 is due on day 11. With no end, the event is due on its start
    // day, which may itself be none.
    const auto startDay = LocalDayOf(start);
    const auto endDay = LocalDayOf(end);
    if (!endDay)
        return startDay;
    // Only a date end later than the start is pulled back one day; a date end on the start day
    // itself is kept as it stands.
    if (end.is_date != 0 && startDay && *endDay > *startDay)
        return *endDay - 1;
    return endDay;
}

bool HasProperty(icalcomponent* component, icalproperty_kind kind) {
    return icalcomponent_get_first_property(component, kind) != nullptr;
}

// The first day of the series through day that is not before today.
std::int32_t NextDueDay(std::int32_t day, RecurrenceKind kind, std::int32_t today) {
    // A day already on or after today is returned unchanged.
    if (day >= today)
        return day;
    // Rounds the gap up to whole weeks. Example: day 100 with today 110 gives (10 + 6) / 7 * 7 =
    // 14, so day 114.
    if (kind == RecurrenceKind::Weekly)
        return day + (today - day + 6) / 7 * 7;
    // Each step counts months from the first date, so a day clipped in a short month comes back
    // later: 31 January, monthly, gives 28 February (29 in a leap year) and then 31 March.
    const CivilDate first = DateOfDayNumber(day);
    int months = kind == RecurrenceKind::Monthly ? 1 : 12;
    for (int step = months;; step += months) {
        // index runs past 11 into the following years: December plus one month is index 12, which
        // gives year + 1 and month 1.
        const int index = first.Month - 1 + step;
        const int year = first.Year + index / 12;
        const int month = index % 12 + 1;
        const std::int32_t next =
            DayNumber(year, month, std::min(first.Day, DaysInMonth(year, month)));
        if (next >= today)
            return next;
    }
}

// The identity of an entry for removing duplicates; a single entry or a simple-series entry has an
// empty RecurrenceId. The defaulted ordering compares Uid and then RecurrenceId, as std::set
// needs.
struct EntryKey {
    std::string Uid;
    std::string RecurrenceId;
    auto operator<=>(const EntryKey&) const = default;
};

class Reader {
public:
    Reader(icalcomponent* calendar, std::int32_t today) : m_calendar(calendar), m_today(today) {}

    CalendarRead Read() {
        // A series whose UID has any RECURRENCE-ID instance, wherever that instance stands in the
        // feed, is expanded rather than kept as one recurring entry, so that its overrides can
        // replace single occurrences.
        for (const icalcomponent_kind kind : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
            for (icalcomponent* c = icalcomponent_get_first_component(m_calendar, kind);
                 c != nullptr; c = icalcomponent_get_next_component(m_calendar, kind)) {
                if (HasProperty(c, ICAL_RECURRENCEID_PROPERTY))
                    m_overridden.insert(TextOf(icalcomponent_get_uid(c)));
            }
        }
        // Events come before to-dos, so where both share a key the event's entry is the one kept.
        for (const icalcomponent_kind kind : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
            for (icalcomponent* c = icalcomponent_get_first_component(m_calendar, kind);
                 c != nullptr; c = icalcomponent_get_next_component(m_calendar, kind))
                ReadComponent(c, kind);
        }
        // Occurrences go last, so that an event of their own (same UID and RECURRENCE-ID),
        // wherever the feed puts it, replaces them.
        for (FeedEntry& entry : m_occurrences)
            Add(std::move(entry));
        return std::move(m_read);
    }

private:
    // Fills the fields shared by every kind of entry; the caller sets the due day and the
    // recurrence. An overriding instance keeps its RECURRENCE-ID in the same text form that
    // expanded occurrences use.
    FeedEntry EntryOf(icalcomponent* c) const {
        FeedEntry entry;
        entry.Uid = TextOf(icalcomponent_get_uid(c));
        if (HasProperty(c, ICAL_RECURRENCEID_PROPERTY))
            entry.RecurrenceId = TimeText(icalcomponent_get_recurrenceid(c));
        entry.Summary = TextOf(icalcomponent_get_summary(c));
        entry.Description = TextOf(icalcomponent_get_description(c));
        if (icalproperty* url = icalcomponent_get_first_property(c, ICAL_URL_PROPERTY))
            entry.Url = TextOf(icalproperty_get_url(url));
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY);
             p != nullptr; p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
            // Each CATEGORIES property gives one category string, and empty ones are dropped.
            std::string category = TextOf(icalproperty_get_categories(p));
            if (!category.empty())
                entry.Categories.push_back(std::move(category));
        }
        entry.Cancelled = icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED;
        return entry;
    }

    // Only the first entry of a key is kept; a later one is dropped whole, not merged.
    void Add(FeedEntry entry) {
        // A calendar written by this program holds each project as an event and a to-do of
        // the same UID: one deadline.
        if (m_keys.insert(EntryKey{entry.Uid, entry.RecurrenceId}).second)
            m_read.Entries.push_back(std::move(entry));
    }

    // A component with no due day is only counted in WithoutDate.
    void ReadComponent(icalcomponent* c, icalcomponent_kind kind) {
        const bool event = kind == ICAL_VEVENT_COMPONENT;
        const bool hasStart = HasProperty(c, ICAL_DTSTART_PROPERTY);
        const icaltimetype start = hasStart ? icalcomponent_get_dtstart(c) : icaltime_null_time();
        // A DURATION stands in for DTEND only when there is a start to measure it from.
        const bool hasEnd = HasProperty(c, ICAL_DTEND_PROPERTY) ||
                            (hasStart && HasProperty(c, ICAL_DURATION_PROPERTY));
        // To-dos take their day from DUE alone; DTSTART and DTEND play no part in it.
        const icaltimetype end = !event   ? icaltime_null_time()
                                 : hasEnd ? icalcomponent_get_dtend(c)
                                          : icaltime_null_time();
        const std::optional<std::int32_t> due =
            event ? EventDueDay(start, end)
                  : (HasProperty(c, ICAL_DUE_PROPERTY) ? LocalDayOf(icalcomponent_get_due(c))
                                                       : std::nullopt);
        if (!due) {
            ++m_read.WithoutDate;
            return;
        }
        FeedEntry entry = EntryOf(c);
        entry.DueDay = *due;
        icalproperty* rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        // Kept as a single entry when there is no rule, no start to repeat from, or the component
        // is itself an overriding instance.
        if (rrule == nullptr || !hasStart || !entry.RecurrenceId.empty()) {
            Add(std::move(entry));
            return;
        }
        const icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        // Only a lone RRULE with no EXDATE, no RDATE and no overrides may become a project
        // recurrence; anything else is expanded.
        const bool plainSeries =
            icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY) == nullptr &&
            !HasProperty(c, ICAL_EXDATE_PROPERTY) && !HasProperty(c, ICAL_RDATE_PROPERTY) &&
            !m_overridden.contains(entry.Uid);
        const RecurrenceKind simple =
            plainSeries ? SimpleRecurrence(rule, start) : RecurrenceKind::Never;
        if (simple != RecurrenceKind::Never) {
            entry.Recurrence = simple;
            // A simple series becomes one entry, due on its next day that is not before today.
            entry.DueDay = NextDueDay(entry.DueDay, simple, m_today);
            Add(std::move(entry));
            return;
        }
        Expand(c, std::move(entry), rule, start, end);
    }

    // One entry per occurrence due within the window, but those that EXDATE takes out.
    void Expand(icalcomponent* c, const FeedEntry& series, const icalrecurrencetype& rule,
                icaltimetype start, icaltimetype end) {
        // EXDATE dates exclude whole days; EXDATE times exclude the occurrence whose time text
        // matches exactly.
        std::set<std::string> excludedTimes;
        std::set<std::int32_t> excludedDays;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY);
             p != nullptr; p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype date = icalproperty_get_exdate(p);
            if (date.is_date != 0)
                excludedDays.insert(DayNumber(date.year, date.month, date.day));
            else
                excludedTimes.insert(TimeText(date));
        }
        const bool hasEnd = !icaltime_is_null_time(end);
        // Each occurrence keeps the series' length, so an all-day series stays due on its own day.
        // Example: DTSTART day 10 and DTEND day 11 give a one-day length, so the occurrence on day
        // 17 ends on day 18 and is due on day 17.
        const icaldurationtype length =
            hasEnd ? icaltime_subtract(end, start) : icaldurationtype_null_duration();
        // An occurrence due after this day stops the walk. Those due before today are skipped but
        // still count toward MaxOccurrencesPerSeries.
        const std::int32_t last = m_today + ExpandedSeriesDays;
        // A rule that libical cannot iterate yields no entries at all.
        icalrecur_iterator* occurrences = icalrecur_iterator_new(rule, start);
        if (occurrences == nullptr)
            return;
        for (int seen = 0; seen < MaxOccurrencesPerSeries; ++seen) {
            icaltimetype occurrence = icalrecur_iterator_next(occurrences);
            if (icaltime_is_null_time(occurrence))
                break;
            // Each result takes the start's zone, so LocalDayOf converts it the same way it
            // converts the start.
            occurrence.zone = start.zone;
            const icaltimetype occurrenceEnd =
                hasEnd ? icaltime_add(occurrence, length) : icaltime_null_time();
            const auto due = EventDueDay(occurrence, occurrenceEnd);
            // Occurrences come in order, so the first one past the window ends the walk.
            if (!due || *due > last)
                break;
            const std::string id = TimeText(occurrence);
            if (*due < m_today || excludedTimes.contains(id) ||
                excludedDays.contains(DayNumber(occurrence.year, occurrence.month, occurrence.day)))
                continue;
            // Each occurrence copies the series entry and gets its own RecurrenceId and due day;
            // its Recurrence stays as it was.
            FeedEntry entry = series;
            entry.RecurrenceId = id;
            entry.DueDay = *due;
            m_occurrences.push_back(std::move(entry));
        }
        icalrecur_iterator_free(occurrences);
    }

    // Borrowed: the tree belongs to the ComponentTree in ReadCalendar and outlives the Reader.
    icalcomponent* m_calendar;
    std::int32_t m_today;
    CalendarRead m_read;
    // Keys of the entries already added; see Add.
    std::set<EntryKey> m_keys;
    // UIDs that have at least one RECURRENCE-ID instance, filled by the first pass of Read.
    std::set<std::string> m_overridden;
    // Expanded occurrences, added only after every component so that overriding events come first.
    std::vector<FeedEntry> m_occurrences;
};

} // namespace

CalendarRead ReadCalendar(std::string_view text, std::int32_t today) {
    CalendarRead read;
    // The size is checked before any parsing.
    if (text.size() > CalendarSizeLimit) {
        read.Error = CalendarError::TooLarge;
        return read;
    }
    // Those three leading bytes are dropped so that they do not spoil the check of the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    text = TrimLeft(text, " \t\r\n");
    // Compared without regard to case, once leading blank lines and spaces are gone.
    if (!EqualNoCase(FirstLine(text), "BEGIN:VCALENDAR")) {
        read.Error = CalendarError::NotACalendar;
        return read;
    }
    // A text that begins right but lacks its closing line is reported as cut off rather than as
    // not a calendar.
    if (!EqualNoCase(LastLine(text), "END:VCALENDAR")) {
        read.Error = CalendarError::Truncated;
        return read;
    }
    // libical reports a fault by a global flag as well; it must not end the program.
    icalerror_set_errors_are_fatal(0);
    ::tzset();
    // A string_view need not end in a NUL, so the text is copied for the C parser.
    const std::string terminated(text);
    const ComponentTree tree(icalparser_parse_string(terminated.c_str()));
    // The parser may give nothing at all, or a root of another kind.
    if (tree.Get() == nullptr || icalcomponent_isa(tree.Get()) != ICAL_VCALENDAR_COMPONENT) {
        read.Error = CalendarError::NotACalendar;
        return read;
    }
    // Entries hold copied strings, so they stay good after the tree is freed on return.
    return Reader(tree.Get(), today).Read();
}

std::string CalendarErrorText(CalendarError error) {
    switch (error) {
    case CalendarError::None:
        return {};
    case CalendarError::TooLarge:
        return "The calendar is too large to read.";
    case CalendarError::NotACalendar:
        return "The address does not give a calendar.";
    case CalendarError::Truncated:
        return "The calendar stops short; it may have been cut off on the way.";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace vm
