#include "calendar/task_mapping.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include <libical/ical.h>

#include "calendar/ical_component.h"
#include "calendar/ical_dates.h"
#include "core/dates/day_number.h"
#include "core/text/ascii_text.h"
#include "core/text/stored_text.h"

namespace vm {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::size_t FoldWidth = 75; // octets of a content line before it is folded

// One content line, unfolded, with the physical lines it came as (kept byte for byte).
struct ContentLine {
    // The logical line: continuation lines are appended without their leading space or tab, and no
    // line ends are kept.
    std::string Logical;
    std::string Raw;  // the physical lines, each ended by CR LF
    std::string Name; // upper case, without parameters
};

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

// The name is whatever comes before the first ';' or ':', trimmed and upper-cased, so
// "dtstart;TZID=X:..." gives "DTSTART".
std::string NameOf(std::string_view logical) {
    const std::size_t end = logical.find_first_of(";:");
    return UpperCase(Trim(logical.substr(0, end), " \t"));
}

// Accepts LF or CR LF line ends, but Raw always ends each physical line with CR LF. A line
// starting with a space or tab continues the previous kept line. If no line has been kept yet,
// such a line is kept as a line of its own, leading blank included.
std::vector<ContentLine> SplitContentLines(std::string_view text) {
    std::vector<ContentLine> lines;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(position, end - position);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        position = next;
        const bool continuation = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (continuation && !lines.empty()) {
            lines.back().Logical += line.substr(1);
            lines.back().Raw += std::string(line) + std::string(LineEnd);
            continue;
        }
        // Blank lines are dropped, and a continuation after a blank line still joins the last
        // non-blank line.
        if (Trim(line, " \t").empty())
            continue;
        lines.push_back({std::string(line), std::string(line) + std::string(LineEnd), {}});
    }
    for (ContentLine& line : lines)
        line.Name = NameOf(line.Logical);
    return lines;
}

// The value of a content line: what follows the first colon outside a quoted parameter.
std::string_view ValueOf(std::string_view logical) {
    bool quoted = false;
    for (std::size_t i = 0; i < logical.size(); ++i) {
        if (logical[i] == '"')
            quoted = !quoted;
        else if (logical[i] == ':' && !quoted)
            return logical.substr(i + 1);
    }
    return {};
}

bool IsBegin(const ContentLine& line, std::string_view component) {
    return line.Name == "BEGIN" && EqualNoCase(Trim(ValueOf(line.Logical), " \t"), component);
}

// Where the first VTODO without RECURRENCE-ID stands: its BEGIN and END lines.
struct TodoPlace {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// Tracks nesting depth with BEGIN and END, so only a VTODO directly inside the outer component
// counts. It prefers the first such to-do without RECURRENCE-ID and otherwise takes the first
// override. A to-do with no matching END stops the search and returns what has been found so far.
std::optional<TodoPlace> FindTodo(const std::vector<ContentLine>& lines) {
    int depth = 0;
    std::optional<TodoPlace> first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Name == "BEGIN") {
            ++depth;
            if (depth == 2 && IsBegin(lines[i], "VTODO")) {
                std::size_t end = i + 1;
                int inner = 0;
                bool override = false;
                for (; end < lines.size(); ++end) {
                    if (lines[end].Name == "BEGIN")
                        ++inner;
                    else if (lines[end].Name == "END" && inner-- == 0)
                        break;
                    else if (inner == 0 && lines[end].Name == "RECURRENCE-ID")
                        override = true;
                }
                if (end == lines.size())
                    return first;
                if (!override)
                    return TodoPlace{i, end};
                if (!first)
                    first = TodoPlace{i, end};
            }
        } else if (lines[i].Name == "END") {
            --depth;
        }
    }
    return first;
}

// The indices of the to-do's own lines (not those of its alarms) with this name.
std::vector<std::size_t> OwnLines(const std::vector<ContentLine>& lines, TodoPlace todo,
                                  std::string_view name) {
    // Only lines at the to-do's own level (depth 0 within it) are collected, so properties inside
    // VALARM or other nested components are skipped. The indices come back in text order.
    std::vector<std::size_t> found;
    int depth = 0;
    for (std::size_t i = todo.Begin + 1; i < todo.End; ++i) {
        if (lines[i].Name == "BEGIN")
            ++depth;
        else if (lines[i].Name == "END")
            --depth;
        else if (depth == 0 && lines[i].Name == name)
            found.push_back(i);
    }
    return found;
}

// The values of a multi-valued text property, split at commas that no backslash escapes;
// the escapes stay.
std::vector<std::string> SplitTextList(std::string_view value) {
    // Starts with one empty value, so "" gives [""] and a trailing comma adds an empty last value.
    // For example, "a\,b,c" gives ["a\,b", "c"].
    std::vector<std::string> values(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            values.back() += value.substr(i, 2);
            ++i;
        } else if (value[i] == ',') {
            values.emplace_back();
        } else {
            values.back() += value[i];
        }
    }
    return values;
}

// "\n" and "\N" become a newline, and any other escaped character stands for itself. A lone
// trailing backslash is kept as it is.
std::string UnescapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' || next == 'N' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Backslash, semicolon and comma get a backslash and a newline becomes "\n". A CR is dropped, so
// "a\r\nb" comes out as the characters a, backslash, n, b.
std::string EscapeText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == ';' || c == ',')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c != '\r')
            out += c;
    }
    return out;
}

// A content line folded at FoldWidth octets, never inside a UTF-8 sequence, with its end.
std::string Folded(std::string_view logical) {
    std::string out;
    std::size_t width = FoldWidth;
    while (logical.size() > width) {
        std::size_t cut = width;
        // Stopping at 1 keeps every cut at least one octet long, so the loop always makes
        // progress.
        while (cut > 1 && (static_cast<unsigned char>(logical[cut]) & 0xC0) == 0x80)
            --cut;
        out += logical.substr(0, cut);
        out += LineEnd;
        out += ' ';
        logical.remove_prefix(cut);
        width = FoldWidth - 1;
    }
    out += logical;
    out += LineEnd;
    return out;
}

// The first category of the to-do as written, escapes undone; empty when it has none.
std::string FirstCategory(const std::vector<ContentLine>& lines, TodoPlace todo) {
    // Looks through every own CATEGORIES line in order and returns the first value that is
    // non-blank once unescaped and trimmed.
    for (const std::size_t i : OwnLines(lines, todo, "CATEGORIES")) {
        for (const std::string& value : SplitTextList(ValueOf(lines[i].Logical))) {
            const std::string category(Trim(UnescapeText(value), " \t"));
            if (!category.empty())
                return category;
        }
    }
    return {};
}

// Titles and subject names are single lines in which a double quote is stored as two
// apostrophes; what the task list shows has the double quote back.
std::string StoredLine(std::string_view text) {
    return std::string(Trim(SingleLineText(EscapeQuotes(text)), " \t"));
}

// Each pair of apostrophes becomes one double quote, so "a''b''" shows as `a"b"` and "'''" as
// `"'`.
std::string ShownLine(std::string_view stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored.substr(i, 2) == "''") {
            out += '"';
            ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

// The whole trimmed text must be a decimal int, so "5 " gives 5 while "5x" and "" give nullopt.
std::optional<int> IntegerOf(std::string_view text) {
    text = Trim(text, " \t");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "?" means unknown. A negative or non-numeric text gives WeightingBlank.
std::int32_t WeightingOf(std::string_view text) {
    text = Trim(text, " \t");
    if (text == "?")
        return WeightingUnknown;
    const auto value = IntegerOf(text);
    return value && *value >= 0 ? *value : WeightingBlank;
}

// What the class-related properties of a to-do hold.
struct ClassProperties {
    std::optional<int> Priority;
    std::optional<int> Percent;
    std::string Status; // upper case; empty when none
    bool HasCompletedTime = false;
};

// The checks run in order and the first match wins: a COMPLETED status or completion time, then
// percent at 100 or more, then priority 1 to 4, then 5. So PRIORITY:3 with PERCENT-COMPLETE:100
// reads as Complete, and priorities 0 or 6 to 9 read as Normal.
ProjectClass ClassOf(const ClassProperties& properties) {
    if (properties.Status == "COMPLETED" || properties.HasCompletedTime)
        return ProjectClass::Delivered;
    if (properties.Percent && *properties.Percent >= 100)
        return ProjectClass::Complete;
    if (properties.Priority && *properties.Priority >= 1 && *properties.Priority <= 4)
        return ProjectClass::Urgent;
    if (properties.Priority && *properties.Priority == 5)
        return ProjectClass::Important;
    return ProjectClass::Normal;
}

ClassProperties ClassPropertiesOf(const std::vector<ContentLine>& lines, TodoPlace todo) {
    ClassProperties properties;
    // Only the first own line of each name counts, and the COMPLETED property counts by its
    // presence alone, whatever its value.
    const auto first = [&](std::string_view name) -> std::optional<std::string_view> {
        const auto found = OwnLines(lines, todo, name);
        if (found.empty())
            return std::nullopt;
        return ValueOf(lines[found.front()].Logical);
    };
    if (const auto priority = first("PRIORITY"))
        properties.Priority = IntegerOf(*priority);
    if (const auto percent = first("PERCENT-COMPLETE"))
        properties.Percent = IntegerOf(*percent);
    if (const auto status = first("STATUS"))
        properties.Status = UpperCase(Trim(*status, " \t"));
    properties.HasCompletedTime = first("COMPLETED").has_value();
    return properties;
}

// Returns nullopt when the to-do has no such property. Otherwise it gives the day that LocalDayOf
// assigns to libical's value.
std::optional<std::int32_t> DayOfProperty(icalcomponent* todo, icalproperty_kind kind) {
    if (icalcomponent_get_first_property(todo, kind) == nullptr)
        return std::nullopt;
    return LocalDayOf(kind == ICAL_DUE_PROPERTY ? icalcomponent_get_due(todo)
                                                : icalcomponent_get_dtstart(todo));
}

// The libical text of one property (folded, with its line end); the property is freed.
std::string PropertyText(icalproperty* property) {
    char* text = icalproperty_as_ical_string_r(property);
    std::string result = TextOf(text);
    icalmemory_free_buffer(text);
    icalproperty_free(property);
    return result;
}

icaltimetype UtcTime(std::time_t when) {
    // A UTC time, used here for DTSTAMP, LAST-MODIFIED, CREATED and COMPLETED.
    return icaltime_from_timet_with_zone(when, 0, icaltimezone_get_utc_timezone());
}

// The changes to the to-do's own lines: each name's lines are replaced by the given text
// (nothing: removed).
class TodoEdit {
public:
    // Setting a name again replaces its earlier text but keeps its first position in the list.
    // Remove is the same as setting empty text.
    void Set(std::string_view name, std::string text) {
        for (auto& [n, t] : m_changes) {
            if (n == name) {
                t = std::move(text);
                return;
            }
        }
        m_changes.emplace_back(std::string(name), std::move(text));
    }
    void Remove(std::string_view name) { Set(name, {}); }

    // out holds each line's raw text, and before[k] holds text inserted ahead of line k. For a
    // name the to-do already has, all its own lines are cleared and the new text takes the place
    // of the first, so empty text removes it. For a name it lacks, the text goes in at the
    // insertion point, and a removal there adds nothing.
    std::string Apply(const std::vector<ContentLine>& lines, TodoPlace todo) const {
        std::vector<std::string> out(lines.size());
        std::vector<std::string> before(lines.size() + 1);
        for (std::size_t i = 0; i < lines.size(); ++i)
            out[i] = lines[i].Raw;
        // A new property goes before the to-do's first component (its alarms) or its end.
        std::size_t insertAt = todo.End;
        int depth = 0;
        for (std::size_t i = todo.Begin + 1; i < todo.End; ++i) {
            // depth starts at 0, so the first BEGIN inside the to-do is taken.
            if (lines[i].Name == "BEGIN" && depth++ == 0) {
                insertAt = i;
                break;
            }
        }
        for (const auto& [name, text] : m_changes) {
            const auto found = OwnLines(lines, todo, name);
            if (found.empty()) {
                before[insertAt] += text;
                continue;
            }
            for (const std::size_t i : found)
                out[i].clear();
            out[found.front()] = text;
        }
        std::string result;
        for (std::size_t i = 0; i < lines.size(); ++i)
            result += before[i] + out[i];
        return result;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_changes;
};

// Whether a date property holds a time (not VALUE=DATE): "20270315T170000Z".
bool IsDateTime(const ContentLine& line) {
    // Needs at least 15 characters, eight digits and a 'T' at index 8, so a date value such as
    // "20270315" does not count.
    const std::string_view value = Trim(ValueOf(line.Logical), " \t");
    return value.size() >= 15 && value[8] == 'T' &&
           std::all_of(value.begin(), value.begin() + 8,
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A date-time property moved by days, its parameters and time of day kept.
std::string ShiftedDateTime(const ContentLine& line, std::int32_t days) {
    // at is the offset in the logical line of the value's first non-blank character. The caller
    // must have checked IsDateTime, because the eight date digits are parsed from there.
    const std::string_view logical = line.Logical;
    const std::string_view value = ValueOf(logical);
    const std::size_t at =
        logical.size() - value.size() + (value.size() - TrimLeft(value, " \t").size());
    const auto number = [&](std::size_t from, std::size_t length) {
        return std::stoi(std::string(logical.substr(at + from, length)));
    };
    // Moves the date through day numbers, so months and years roll over. For example,
    // DUE;TZID=X:20270315T170000 moved by 20 days becomes DUE;TZID=X:20270404T170000, and the
    // parameters, time and any trailing Z stay as they were. The result is then refolded.
    const CivilDate date =
        DateOfDayNumber(DayNumber(number(0, 4), number(4, 2), number(6, 2)) + days);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", date.Year, date.Month, date.Day);
    return Folded(std::string(logical.substr(0, at)) + digits +
                  std::string(logical.substr(at + 8)));
}

// An empty to-do that Splice fills. ReadTask reads it as readable, with empty fields.
std::string NewTaskSkeleton() {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Harrowmere//Vellumark//EN\r\n"
           "BEGIN:VTODO\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// An empty subject or "None" in any case means the subject adds no category.
bool IsNoSubject(std::string_view subject) {
    return subject.empty() || EqualNoCase(subject, "None");
}

} // namespace

// The result stays unreadable unless both the hand scan and libical find a to-do. libical's choice
// follows the same rule as FindTodo: the first without RECURRENCE-ID, or else the first. Fields
// read by hand come from FindTodo's place and the rest from libical's component.
TaskRead ReadTask(std::string_view text) {
    TaskRead read;
    const std::vector<ContentLine> lines = SplitContentLines(text);
    const auto todoPlace = FindTodo(lines);
    if (!todoPlace)
        return read;
    // With errors non-fatal, libical reports bad input through its return values instead of
    // aborting. tzset picks up the current local time zone setting before any local time
    // conversion.
    icalerror_set_errors_are_fatal(0);
    ::tzset();
    // The parser takes a NUL-terminated C string, which a string_view does not guarantee, so the
    // text is copied.
    const std::string terminated(text);
    const ComponentTree tree(icalparser_parse_string(terminated.c_str()));
    if (tree.Get() == nullptr || icalcomponent_isa(tree.Get()) != ICAL_VCALENDAR_COMPONENT)
        return read;
    icalcomponent* todo = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(tree.Get(), ICAL_VTODO_COMPONENT);
         c != nullptr; c = icalcomponent_get_next_component(tree.Get(), ICAL_VTODO_COMPONENT)) {
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) == nullptr) {
            todo = c;
            break;
        }
        if (todo == nullptr)
            todo = c;
    }
    if (todo == nullptr)
        return read;
    read.Readable = true;
    read.Uid = TextOf(icalcomponent_get_uid(todo));
    ProjectRecord& project = read.Project;
    project.Title = StoredLine(TextOf(icalcomponent_get_summary(todo)));
    // Surrounding spaces, tabs and line ends are trimmed from the description before EncodeNotes.
    project.Notes = EncodeNotes(Trim(TextOf(icalcomponent_get_description(todo)), " \t\r\n"));
    project.Subject = StoredLine(FirstCategory(lines, *todoPlace));

    const auto due = DayOfProperty(todo, ICAL_DUE_PROPERTY);
    const auto start = DayOfProperty(todo, ICAL_DTSTART_PROPERTY);
    read.HasDate = due || start;
    read.StartDay = start;
    read.DueDay = due;
    // DueDate falls back to the start day, and to 0 when there is neither.
    project.DueDate = due ? *due : start.value_or(0);

    const ClassProperties classProperties = ClassPropertiesOf(lines, *todoPlace);
    project.Class = ClassOf(classProperties);
    // Cancelled only when not delivered, so a CANCELLED status alongside a completion time reads
    // as delivered.
    read.Cancelled =
        classProperties.Status == "CANCELLED" && project.Class != ProjectClass::Delivered;

    icalproperty* rrule = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    // Recurrence is read only when there is exactly one RRULE. It counts from DTSTART when that
    // exists, otherwise from DUE, and a null time leaves the recurrence as it was.
    if (rrule != nullptr && icalcomponent_get_next_property(todo, ICAL_RRULE_PROPERTY) == nullptr) {
        const bool hasStart =
            icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY) != nullptr;
        const icaltimetype from =
            hasStart ? icalcomponent_get_dtstart(todo) : icalcomponent_get_due(todo);
        if (!icaltime_is_null_time(from))
            project.Recurrence = SimpleRecurrence(icalproperty_get_rrule(rrule), from);
    }

    // The weighting is found with the line scan. Without such a line, the project keeps its
    // default.
    const auto weighting = OwnLines(lines, *todoPlace, WeightingPropertyName);
    if (!weighting.empty())
        project.Weighting = WeightingOf(ValueOf(lines[weighting.front()].Logical));
    return read;
}

namespace {

// Which fields an edit rewrote.
struct FieldsWritten {
    bool Title = false;
    bool Notes = false;
    bool Subject = false;
    bool Due = false;
    bool Recurrence = false;
    bool Weighting = false;
};

// base with the lines of the fields that differ rewritten (base is previous, or a new
// to-do's skeleton when fresh).
std::string Splice(const ProjectRecord& project, std::string_view uid, std::string_view base,
                   const TaskRead& was, bool fresh, std::time_t now, const ProjectRecord* seen,
                   bool keepDueTime, FieldsWritten& written) {
    // The unchecked dereference needs base to hold a to-do. WriteTask passes either the skeleton
    // or a previous text that ReadTask found readable, and both of those require FindTodo to
    // succeed.
    const std::vector<ContentLine> lines = SplitContentLines(base);
    const TodoPlace todo = *FindTodo(lines);
    // Changes are measured against seen when it is given, otherwise against what the previous text
    // reads as. A field equal to its seen value is left as the server has it.
    const ProjectRecord& before = seen != nullptr ? *seen : was.Project;
    TodoEdit edit;

    if (was.Uid != uid)
        edit.Set("UID", PropertyText(icalproperty_new_uid(std::string(uid).c_str())));
    // Every write refreshes DTSTAMP and LAST-MODIFIED. CREATED is written only for a new to-do.
    edit.Set("DTSTAMP", PropertyText(icalproperty_new_dtstamp(UtcTime(now))));
    edit.Set("LAST-MODIFIED", PropertyText(icalproperty_new_lastmodified(UtcTime(now))));
    if (fresh)
        edit.Set("CREATED", PropertyText(icalproperty_new_created(UtcTime(now))));

    // A new to-do writes every field.
    written.Title = fresh || project.Title != before.Title;
    written.Notes = fresh || project.Notes != before.Notes;
    written.Subject = fresh || project.Subject != before.Subject;
    written.Weighting = fresh || project.Weighting != before.Weighting;
    if (written.Title)
        edit.Set("SUMMARY",
                 PropertyText(icalproperty_new_summary(ShownLine(project.Title).c_str())));
    if (written.Notes) {
        // Empty notes remove DESCRIPTION rather than writing an empty one.
        const std::string notes = NotesForBox(project.Notes);
        if (notes.empty())
            edit.Remove("DESCRIPTION");
        else
            edit.Set("DESCRIPTION", PropertyText(icalproperty_new_description(notes.c_str())));
    }
    if (written.Subject) {
        // The subject is the first category; the to-do's other categories stay.
        const auto own = OwnLines(lines, todo, "CATEGORIES");
        std::vector<std::string> values;
        std::string head = "CATEGORIES";
        if (!own.empty()) {
            const std::string_view logical = lines[own.front()].Logical;
            const std::string_view value = ValueOf(logical);
            // The head keeps the first line's name and parameters: the logical line minus the
            // value and its colon. For example, "CATEGORIES;LANGUAGE=en:Work,Home" gives
            // "CATEGORIES;LANGUAGE=en".
            head = std::string(logical.substr(0, logical.size() - value.size() - 1));
            values = SplitTextList(value);
            const auto firstUsed =
                std::find_if(values.begin(), values.end(),
                             [](const std::string& v) { return !Trim(v, " \t").empty(); });
            // Drops the old subject, which is the first non-blank value, together with any blank
            // values before it. [" ", "Work", "Home"] becomes ["Home"], and a list of blanks
            // becomes empty.
            values.erase(values.begin(), firstUsed == values.end() ? values.end() : firstUsed + 1);
        }
        if (!IsNoSubject(project.Subject))
            values.insert(values.begin(), EscapeText(ShownLine(project.Subject)));
        std::string text;
        // With no values left, the text stays empty and the first CATEGORIES line is removed.
        if (!values.empty()) {
            std::string logical = head + ":";
            for (std::size_t i = 0; i < values.size(); ++i)
                logical += (i == 0 ? "" : ",") + values[i];
            text = Folded(logical);
        }
        // Later CATEGORIES lines are kept: only the first is replaced.
        std::string rest;
        for (std::size_t k = 1; k < own.size(); ++k)
            rest += lines[own[k]].Raw;
        edit.Set("CATEGORIES", text + rest);
    }

    const bool dateChanged = fresh || project.DueDate != before.DueDate;
    const bool recurrenceChanged = fresh || project.Recurrence != before.Recurrence;
    written.Due = dateChanged;
    written.Recurrence = recurrenceChanged;
    // A due time that another client gave keeps its time of day and zone; only the day moves.
    const auto dueLines = OwnLines(lines, todo, "DUE");
    const ContentLine* dueLine = dueLines.empty() ? nullptr : &lines[dueLines.front()];
    std::string dueText;
    // A time is kept only when this attempt allows it, an own DUE line exists, the previous text
    // had a due day and that line holds a time. The line is then moved by the change in days, so a
    // due day going from N to N+3 shifts it by 3.
    const bool dueHasTime = keepDueTime && dueLine != nullptr && was.DueDay && IsDateTime(*dueLine);
    if (dueHasTime)
        dueText = ShiftedDateTime(*dueLine, project.DueDate - *was.DueDay);
    else
        dueText = PropertyText(icalproperty_new_due(IcalDateOf(project.DueDate)));
    // dueText is built even when the date is unchanged, because DTSTART below may copy it.
    if (dateChanged)
        edit.Set("DUE", dueText);
    if (recurrenceChanged) {
        const char* rule = RecurrenceRuleText(project.Recurrence);
        // A recurrence with no rule text removes RRULE.
        if (rule == nullptr)
            edit.Remove("RRULE");
        else
            edit.Set("RRULE",
                     PropertyText(icalproperty_new_rrule(icalrecurrencetype_from_string(rule))));
    }
    if (dateChanged || recurrenceChanged) {
        // A repeating to-do counts its repeats from DTSTART: it follows the due date where it
        // did or was missing, in the same form as DUE. A start after the due date would be
        // invalid.
        const auto startLines = OwnLines(lines, todo, "DTSTART");
        const std::optional<std::int32_t> startDay = was.StartDay;
        // The start followed the due date when either was missing or both fell on the same day.
        const bool followed = !startDay || !was.DueDay || *startDay == *was.DueDay;
        if (project.Recurrence != RecurrenceKind::Never && followed) {
            if (!startLines.empty() && startDay && IsDateTime(lines[startLines.front()]))
                edit.Set("DTSTART",
                         ShiftedDateTime(lines[startLines.front()], project.DueDate - *startDay));
            else if (startLines.empty() && dueHasTime)
                edit.Set("DTSTART", "DTSTART" + dueText.substr(3));
            else
                edit.Set("DTSTART",
                         PropertyText(icalproperty_new_dtstart(IcalDateOf(project.DueDate))));
        } else if (startDay && *startDay > project.DueDate) {
            // A start that does not follow the due date stays unless it now falls after the new
            // due date.
            edit.Remove("DTSTART");
        }
    }
    if (written.Weighting) {
        // WeightingBlank, or any value below WeightingUnknown, removes the property. Unknown is
        // written as "?" and anything else as its number, on one unfolded line.
        if (project.Weighting == WeightingBlank || project.Weighting < WeightingUnknown) {
            edit.Remove(WeightingPropertyName);
        } else {
            const std::string value =
                project.Weighting == WeightingUnknown ? "?" : std::to_string(project.Weighting);
            edit.Set(WeightingPropertyName,
                     std::string(WeightingPropertyName) + ":" + value + std::string(LineEnd));
        }
    }

    // The class: only what contradicts the project's class is changed.
    const ClassProperties has = ClassPropertiesOf(lines, todo);
    const bool delivered = project.Class == ProjectClass::Delivered;
    // A delivered project needs a COMPLETED status, a completion time (now, when missing) and 100
    // percent. Values that already match are left as they are.
    if (delivered) {
        if (has.Status != "COMPLETED")
            edit.Set("STATUS", PropertyText(icalproperty_new_status(ICAL_STATUS_COMPLETED)));
        if (!has.HasCompletedTime)
            edit.Set("COMPLETED", PropertyText(icalproperty_new_completed(UtcTime(now))));
        if (!has.Percent || *has.Percent != 100)
            edit.Set("PERCENT-COMPLETE", PropertyText(icalproperty_new_percentcomplete(100)));
    } else {
        // An open project loses a COMPLETED or CANCELLED status, which becomes NEEDS-ACTION, and
        // loses its completion time.
        if (has.Status == "COMPLETED" || has.Status == "CANCELLED")
            edit.Set("STATUS", PropertyText(icalproperty_new_status(ICAL_STATUS_NEEDSACTION)));
        if (has.HasCompletedTime)
            edit.Remove("COMPLETED");
        const bool complete = project.Class == ProjectClass::Complete;
        if (complete && (!has.Percent || *has.Percent < 100))
            edit.Set("PERCENT-COMPLETE", PropertyText(icalproperty_new_percentcomplete(100)));
        else if (!complete && has.Percent && *has.Percent >= 100)
            edit.Remove("PERCENT-COMPLETE");
        // A missing priority counts as 0. Urgent sets 1 unless the priority is already 1 to 4, and
        // Important sets 5. Normal or Complete removes priorities 1 to 5, while 6 to 9 stay
        // because ClassOf reads them as Normal anyway.
        const int priority = has.Priority.value_or(0);
        if (project.Class == ProjectClass::Urgent && (priority < 1 || priority > 4))
            edit.Set("PRIORITY", PropertyText(icalproperty_new_priority(1)));
        else if (project.Class == ProjectClass::Important && priority != 5)
            edit.Set("PRIORITY", PropertyText(icalproperty_new_priority(5)));
        else if ((project.Class == ProjectClass::Normal || complete) && priority >= 1 &&
                 priority <= 5)
            edit.Remove("PRIORITY");
    }
    return edit.Apply(lines, todo);
}

// Whether an edited to-do reads as it should: the fields written as a new to-do reads them,
// the others as before.
bool ReadsAsWritten(const TaskRead& got, std::string_view uid, const TaskRead& was,
                    const TaskRead& wanted, const FieldsWritten& written) {
    // Each rewritten field must read as the fresh to-do reads it, each untouched field as the
    // previous text did, and the class always as wanted. The read-back must also be readable and
    // carry the same UID.
    const ProjectRecord& a = got.Project;
    const auto pick = [&](bool rewritten) -> const ProjectRecord& {
        return rewritten ? wanted.Project : was.Project;
    };
    return got.Readable && got.Uid == uid && a.Title == pick(written.Title).Title &&
           a.Notes == pick(written.Notes).Notes && a.Subject == pick(written.Subject).Subject &&
           a.DueDate == pick(written.Due).DueDate &&
           a.Recurrence == pick(written.Recurrence).Recurrence &&
           a.Weighting == pick(written.Weighting).Weighting && a.Class == wanted.Project.Class;
}

} // namespace

std::string WriteTask(const ProjectRecord& project, std::string_view uid, std::string_view previous,
                      std::time_t now, const ProjectRecord* seen) {
    // The fresh text is built first. It is both the fallback and, read back, the reference for
    // wanted.
    const std::string skeleton = NewTaskSkeleton();
    FieldsWritten all;
    const std::string fresh =
        Splice(project, uid, skeleton, ReadTask(skeleton), true, now, nullptr, false, all);
    const TaskRead was = ReadTask(previous);
    // If the previous text cannot be read, the fresh text replaces it.
    if (!was.Readable)
        return fresh;
    // An edit is checked by reading it back: a text that this reader and libical see
    // differently (stray control characters, broken nesting) could otherwise be edited in
    // one place and read from another. A due time that does not move cleanly goes as a
    // date; failing all, the task is written anew.
    const TaskRead wanted = ReadTask(fresh);
    // The first attempt keeps any due time and the second writes the due date as a date. The first
    // attempt whose read-back matches is returned.
    for (const bool keepDueTime : {true, false}) {
        FieldsWritten written;
        std::string text =
            Splice(project, uid, previous, was, false, now, seen, keepDueTime, written);
        if (ReadsAsWritten(ReadTask(text), uid, was, wanted, written))
            return text;
    }
    return fresh;
}

} // namespace vm
