/*
 * Turns the four store texts (projects with a NextProjectID header, recurrences, subjects,
 * completed projects) into StoreLists and back again. Each text is read line by line through
 * ReadEntries: blank lines are skipped, parsed entries are kept, and the first line that fails to
 * parse ends that text. That line's index becomes the DamagedLine behind ParsedStore's damage
 * flags. Recurrences carry only an ID and a kind and are written onto projects already read, so
 * the projects text must be read first. Writing leaves out delivered, removed and tutorial
 * projects, as well as tutorial and unnamed subjects.
 */
#include "core/store/store_lists.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/files/text_file.h"
#include "core/text/ascii_text.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"

namespace vm {

namespace {

// A stray CR (a line break typed into an old file) still makes a line blank here.
bool IsBlankLine(std::string_view line) {
    return IsBlank(line, BlanksAndCr);
}

// A number as a numeric print item: the sign or a blank, the digits, a blank.
std::string NumericPrintItem(std::int32_t value) {
    // 42 gives " 42 " and -5 gives "-5 "; the Projects header is written in this form.
    return (value >= 0 ? " " : "") + std::to_string(value) + " ";
}

// A subject line is a quoted name and an integer colour; an unquoted name or a non-integer colour
// makes the line damaged. Hidden starts false.
std::optional<SubjectRecord> ParseSubjectLine(std::string_view line) {
    FieldView f[2];
    if (SplitFieldViews(line, f, 2) != 2 || !f[0].Quoted)
        return std::nullopt;
    const auto colour = ParseInteger(f[1]);
    if (!colour)
        return std::nullopt;
    return SubjectRecord{std::string(f[0].Text), Colour::FromStored(*colour), false};
}

// Gives the project ID and the recurrence number as read; the number is not checked against
// RecurrenceKind here.
std::optional<std::pair<std::int32_t, std::int32_t>> ParseRecurrenceLine(std::string_view line) {
    FieldView f[2];
    if (SplitFieldViews(line, f, 2) != 2)
        return std::nullopt;
    const auto id = ParseInteger(f[0]);
    const auto recurrence = ParseInteger(f[1]);
    if (!id || !recurrence)
        return std::nullopt;
    return std::make_pair(*id, *recurrence);
}

// Finds the first project with an ID, as FindProjectByID would, for many IDs at once. The
// IDs of a store normally rise through the file, which allows a binary search; otherwise
// (after a wrap, or with duplicates) a hash table does it.
class ProjectLookup {
public:
    // With needed false, nothing is built and Find finds nothing, because m_rising stays false and
    // the table stays empty.
    ProjectLookup(const std::vector<ProjectRecord>& projects, bool needed) : m_projects(projects) {
        if (!needed)
            return;
        // The IDs must rise strictly: 3, 5, 5 does not, so it goes to the table, where try_emplace
        // keeps index 1 for ID 5 and ignores the later duplicate.
        m_rising = std::adjacent_find(projects.begin(), projects.end(),
                                      [](const ProjectRecord& a, const ProjectRecord& b) {
                                          return a.ID >= b.ID;
                                      }) == projects.end();
        if (m_rising)
            return;
        m_firstWithID.reserve(projects.size());
        for (std::size_t i = 0; i < projects.size(); ++i)
            m_firstWithID.try_emplace(projects[i].ID, i);
    }

    std::optional<std::size_t> Find(std::int32_t id) const {
        if (m_rising) {
            const auto it = std::lower_bound(m_projects.begin(), m_projects.end(), id,
                                             [](const ProjectRecord& project, std::int32_t value) {
                                                 return project.ID < value;
                                             });
            if (it == m_projects.end() || it->ID != id)
                return std::nullopt;
            return static_cast<std::size_t>(it - m_projects.begin());
        }
        const auto found = m_firstWithID.find(id);
        if (found == m_firstWithID.end())
            return std::nullopt;
        return found->second;
    }

private:
    // Held by reference: the vector must outlive the lookup and must keep its elements while the
    // lookup is used, because Find returns indexes into it.
    const std::vector<ProjectRecord>& m_projects;
    bool m_rising = false;
    std::unordered_map<std::int32_t, std::size_t> m_firstWithID;
};

// The first line of Projects.txt: NextProjectID. A whole number too large for 32 bits is
// still a header (the value is recomputed from the projects: an empty optional inside).
std::optional<std::optional<std::int32_t>> ParseHeaderNumber(std::string_view line) {
    // Outer nothing means the header is not a number and is damaged. Inner nothing means a signed
    // run of digits that ParseInteger refuses.
    if (const auto number = ParseInteger(FieldView{line, false}))
        return std::optional<std::int32_t>(*number);
    // Spaces and tabs are trimmed and one sign is allowed, so " +123456789012 " still counts as
    // digits.
    std::string_view digits = line;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::optional<std::int32_t>();
}

// A NextProjectID for a header that could not hold one: above the highest ID in use, within
// the range new IDs are handed out from.
std::int32_t FirstFreeAfterHighest(const std::vector<ProjectRecord>& projects) {
    // Starting at 0 means negative IDs never raise the result and an empty list gives 1. A highest
    // ID of 41 gives 42; one at or above MaxRoutineProjectID gives 0.
    std::int32_t highest = 0;
    for (const auto& project : projects)
        highest = std::max(highest, project.ID);
    return highest < MaxRoutineProjectID ? highest + 1 : 0;
}

// Hands every entry of the lines left in reader to keep; blank lines are skipped, and the
// first line that parse refuses ends the reading. Gives back that line's index, if any.
template <typename Parse, typename Keep>
std::optional<std::size_t> ReadEntries(LineReader& reader, std::size_t index, Parse parse,
                                       Keep keep) {
    // index counts blank lines too, so a returned index is the line's position in the whole text,
    // provided the caller passes the index of the next unread line.
    for (std::string_view line; reader.Next(line); ++index) {
        if (IsBlankLine(line))
            continue;
        auto entry = parse(line);
        if (!entry)
            return index;
        keep(std::move(*entry));
    }
    return std::nullopt;
}

} // namespace

// ---- Lines ----

std::optional<ProjectRecord> ParseProjectLine(std::string_view line) {
    // The field order is ID, title, subject, due date, class, weighting, notes; the three texts
    // must be quoted and the four numbers must be integers. Recurrence and DaysToGo are left at
    // their defaults.
    FieldView f[7];
    if (SplitFieldViews(line, f, 7) != 7)
        return std::nullopt;
    const auto id = ParseInteger(f[0]);
    const auto dueDate = ParseInteger(f[3]);
    const auto projectClass = ParseInteger(f[4]);
    const auto weighting = ParseInteger(f[5]);
    if (!id || !dueDate || !projectClass || !weighting || !f[1].Quoted || !f[2].Quoted ||
        !f[6].Quoted)
        return std::nullopt;
    ProjectRecord project;
    project.ID = *id;
    project.Title = f[1].Text;
    project.Subject = f[2].Text;
    project.DueDate = *dueDate;
    project.Class = static_cast<ProjectClass>(*projectClass);
    project.Weighting = *weighting;
    project.Notes = f[6].Text;
    return project;
}

std::string ProjectLine(const ProjectRecord& project) {
    // Writes fields in the order ParseProjectLine reads them, so a stored project reads back with
    // the same stored fields.
    std::string line = std::to_string(project.ID);
    line += ',' + QuotedStoredText(project.Title);
    line += ',' + QuotedStoredText(project.Subject);
    line += ',' + std::to_string(project.DueDate);
    line += ',' + std::to_string(static_cast<std::int32_t>(project.Class));
    line += ',' + std::to_string(project.Weighting);
    line += ',' + QuotedStoredText(project.Notes);
    return line;
}

// Delivered, Removed and tutorial projects stay in memory but go into neither Projects nor the
// recurring file.
bool IsStoredProject(const ProjectRecord& project) {
    return project.Class != ProjectClass::Delivered && project.Class != ProjectClass::Removed &&
           !project.Demonstration;
}

// ---- Writing ----

std::string ProjectsFileText(std::int32_t nextProjectID,
                             const std::vector<ProjectRecord>& projects) {
    std::string text = NumericPrintItem(nextProjectID);
    text += StoredLineEnd;
    for (const auto& project : projects) {
        if (!IsStoredProject(project))
            continue;
        text += ProjectLine(project);
        text += StoredLineEnd;
    }
    return text;
}

std::string RecurringFileText(const std::vector<ProjectRecord>& projects) {
    std::string text;
    for (const auto& project : projects) {
        // Each line is ID,kind; a project that never recurs gets no line, and on reading it keeps
        // the default Never.
        if (!IsStoredProject(project) || project.Recurrence == RecurrenceKind::Never)
            continue;
        text += std::to_string(project.ID) + "," +
                std::to_string(static_cast<std::int32_t>(project.Recurrence));
        text += StoredLineEnd;
    }
    return text;
}

std::string SubjectsFileText(const std::vector<SubjectRecord>& subjects) {
    std::string text;
    for (const auto& subject : subjects) {
        if (subject.Name.empty() || subject.Demonstration)
            continue;
        text += QuotedStoredText(subject.Name) + "," + std::to_string(subject.Colour.Stored());
        text += StoredLineEnd;
    }
    return text;
}

std::string CompletedFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += StoredLineEnd;
    }
    return text;
}

// ---- Reading ----

ProjectsRead ReadProjectsText(std::string_view text) {
    ProjectsRead read;
    LineReader reader(text);
    std::size_t index = 0;
    std::string_view line;
    for (; reader.Next(line); ++index)
        if (!IsBlankLine(line)) {
            read.HasHeader = true;
            break;
        }
    if (!read.HasHeader)
        return read;
    const auto nextID = ParseHeaderNumber(line);
    // An unreadable header stops the reading: no projects are kept, and the header's own index is
    // the damaged line.
    if (!nextID) {
        read.HeaderDamaged = true;
        read.DamagedLine = index;
        return read;
    }
    read.Projects.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    read.DamagedLine = ReadEntries(reader, index + 1, ParseProjectLine, [&](ProjectRecord project) {
        read.Projects.push_back(std::move(project));
    });
    // A too-large header is replaced by a value above the highest ID read, so IDs up to 41 give
    // 42.
    read.NextProjectID = nextID->value_or(FirstFreeAfterHighest(read.Projects));
    return read;
}

RecurrencesRead ApplyRecurrencesText(std::string_view text, std::vector<ProjectRecord>& projects) {
    RecurrencesRead read;
    // The table is built only for a non-empty text. The callback below changes Recurrence fields
    // only, so the indexes stay valid.
    const ProjectLookup lookup(projects, !text.empty());
    LineReader reader(text);
    read.DamagedLine = ReadEntries(
        reader, 0, ParseRecurrenceLine, [&](std::pair<std::int32_t, std::int32_t> pair) {
            // Applied counts every parsed line, including lines whose ID matches no project.
            ++read.Applied;
            // Only the first project with that ID gets the kind, cast from the number as it
            // stands.
            if (const auto found = lookup.Find(pair.first))
                projects[*found].Recurrence = static_cast<RecurrenceKind>(pair.second);
        });
    return read;
}

SubjectsRead ReadSubjectsText(std::string_view text) {
    SubjectsRead read;
    LineReader reader(text);
    read.DamagedLine = ReadEntries(reader, 0, ParseSubjectLine, [&](SubjectRecord subject) {
        read.Subjects.push_back(std::move(subject));
    });
    return read;
}

// Each line is checked as a project line but kept as raw text, so completed lines are written back
// unchanged.
CompletedRead ReadCompletedText(std::string_view text) {
    CompletedRead read;
    LineReader reader(text);
    read.DamagedLine = ReadEntries(
        reader, 0,
        [](std::string_view line) -> std::optional<std::string> {
            if (!ParseProjectLine(line))
                return std::nullopt;
            return std::string(line);
        },
        [&](std::string line) { read.Lines.push_back(std::move(line)); });
    return read;
}

// ---- The four files together ----

ParsedStore ParseStoreTexts(const StoreTexts& texts) {
    ParsedStore parsed;
    // An absent text leaves its part of the lists at the defaults and its damage flag false.
    if (texts.Projects) {
        ProjectsRead projects = ReadProjectsText(*texts.Projects);
        parsed.Lists.NextProjectID = projects.NextProjectID;
        parsed.Lists.Projects = std::move(projects.Projects);
        parsed.Damage.Projects = projects.DamagedLine.has_value();
    }
    // Must follow the projects text, because the recurrences are written onto the projects just
    // read.
    if (texts.Recurring)
        parsed.Damage.Recurring =
            ApplyRecurrencesText(*texts.Recurring, parsed.Lists.Projects).DamagedLine.has_value();
    if (texts.Subjects) {
        SubjectsRead subjects = ReadSubjectsText(*texts.Subjects);
        parsed.Lists.Subjects = std::move(subjects.Subjects);
        parsed.Damage.Subjects = subjects.DamagedLine.has_value();
    }
    if (texts.Completed) {
        CompletedRead completed = ReadCompletedText(*texts.Completed);
        parsed.Lists.Delivered = std::move(completed.Lines);
        parsed.Damage.Completed = completed.DamagedLine.has_value();
    }
    return parsed;
}

StoreTexts StoreTextsOf(const StoreLists& lists) {
    return StoreTexts{ProjectsFileText(lists.NextProjectID, lists.Projects),
                      RecurringFileText(lists.Projects), SubjectsFileText(lists.Subjects),
                      CompletedFileText(lists.Delivered)};
}

} // namespace vm
