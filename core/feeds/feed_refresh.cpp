/*
 * Plans and applies one refresh of a calendar feed against the stored projects. PlanFeedRefresh
 * only reads its input. It matches each entry to this feed's links by UID and RECURRENCE-ID and
 * gathers new subjects, new projects, field updates and gone marks in a FeedChanges.
 * ApplyFeedChanges then writes that plan into the StoreState and the shared links list. Each link
 * remembers the title, date and notes last imported, so a project field that differs from its link
 * counts as the student's edit and is left alone.
 */
#include "core/feeds/feed_refresh.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>
#include <utility>

#include "core/store/data_files.h"
#include "core/store/store_state.h"
#include "core/text/ascii_text.h"
#include "core/text/stored_text.h"

namespace vm {

namespace {

using LinkKey = std::pair<std::string, std::string>; // UID, RECURRENCE-ID

// Titles and subject names are single lines without double quotes, as the editors keep them.
std::string StoredLine(std::string_view text) {
    return std::string(Trim(SingleLineText(EscapeQuotes(text)), " \t"));
}

// Strips the course only when it was taken from the summary. For "Essay 2 [HIST101] ", the trimmed
// summary's last '[' is at 8, and substr(0, 8) trimmed gives "Essay 2".
std::string SummaryWithoutCourse(const FeedEntry& entry) {
    // Any category, even a blank one, keeps the summary whole, because then the course did not
    // come from brackets in the summary.
    if (!entry.Categories.empty() || CourseOfEntry(entry).empty())
        return entry.Summary;
    const std::string_view summary = TrimRight(entry.Summary, " \t");
    return std::string(TrimRight(summary.substr(0, summary.rfind('[')), " \t"));
}

std::string ImportedTitle(const FeedEntry& entry, bool perCourse) {
    return StoredLine(perCourse ? SummaryWithoutCourse(entry) : entry.Summary);
}

// The URL is added on its own line after the trimmed description unless the description already
// contains it. The result goes through EncodeNotes, which is how project notes are compared and
// stored below.
std::string ImportedNotes(const FeedEntry& entry) {
    std::string notes(Trim(entry.Description, " \t\r\n"));
    if (!entry.Url.empty() && notes.find(entry.Url) == std::string::npos)
        notes += (notes.empty() ? "" : "\n") + entry.Url;
    return EncodeNotes(notes);
}

// Empty notes get the mark alone; otherwise the mark is joined to them with a "|".
std::string WithGoneNote(const std::string& notes) {
    return notes.empty() ? std::string(GoneFromFeedNote)
                         : notes + "|" + std::string(GoneFromFeedNote);
}

// Chooses a subject for an entry, adding it to changes when it is new.
class SubjectChooser {
public:
    // Keeps references to the input and to the changes being built, so it must not outlive either.
    SubjectChooser(const FeedRefreshInput& input, FeedChanges& changes)
        : m_input(input), m_changes(changes) {}

    // The name is the feed's subject, or, for a per-course feed, the entry's course when it has
    // one. An empty name means no subject and nothing is added. A case-insensitive match returns
    // the stored spelling, so a course "HISTORY" gets an existing "History". Because the search
    // includes subjects added earlier in this refresh, one new course yields one new subject.
    std::string SubjectFor(const FeedEntry& entry) {
        std::string name = m_input.Feed.Subject;
        if (m_input.Feed.PerCourse) {
            const std::string course = StoredLine(CourseOfEntry(entry));
            if (!course.empty())
                name = course;
        }
        if (name.empty())
            return name;
        for (const std::vector<SubjectRecord>* list : Lists()) {
            for (const SubjectRecord& subject : *list) {
                if (EqualNoCase(subject.Name, name))
                    return subject.Name;
            }
        }
        m_changes.NewSubjects.push_back(SubjectRecord{name, NextColour()});
        return name;
    }

private:
    std::array<const std::vector<SubjectRecord>*, 2> Lists() const {
        return {&m_input.Subjects, &m_changes.NewSubjects};
    }

    // Takes the first palette colour that no subject has, counting both stored subjects and those
    // added in this refresh. An empty palette gives a default Colour.
    Colour NextColour() {
        const auto& palette = m_input.Palette;
        if (palette.empty())
            return {};
        auto taken = [&](Colour colour) {
            for (const std::vector<SubjectRecord>* list : Lists()) {
                for (const SubjectRecord& subject : *list) {
                    if (subject.Colour == colour)
                        return true;
                }
            }
            return false;
        };
        for (const Colour colour : palette) {
            if (!taken(colour))
                return colour;
        }
        // Every colour is in use: go round the palette again.
        return palette[m_changes.NewSubjects.size() % palette.size()];
    }

    const FeedRefreshInput& m_input;
    FeedChanges& m_changes;
};

} // namespace

// A category is trimmed and taken only when something is left after trimming. Otherwise the
// summary must end, after trailing blanks, in a bracketed name.
std::string CourseOfEntry(const FeedEntry& entry) {
    for (const std::string& category : entry.Categories) {
        const std::string_view name = Trim(category, " \t");
        if (!name.empty())
            return std::string(name);
    }
    const std::string_view summary = TrimRight(entry.Summary, " \t");
    if (summary.size() < 3 || summary.back() != ']')
        return {};
    const std::size_t open = summary.rfind('[');
    // A '[' at position 0 gives no course, so a summary that is only "[HIST101]" names none.
    if (open == std::string_view::npos || open == 0)
        return {};
    // For "Essay 2 [HIST101]" (size 17, open 8), this takes 7 characters from 9: "HIST101".
    return std::string(Trim(summary.substr(open + 1, summary.size() - open - 2), " \t"));
}

FeedChanges PlanFeedRefresh(const FeedRefreshInput& input) {
    FeedChanges changes;
    // A LastRefresh of 0 marks a feed never refreshed. On that refresh, entries already past due
    // are not imported.
    const bool firstRefresh = input.Feed.LastRefresh == 0;
    const bool perCourse = input.Feed.PerCourse;

    // Only this feed's links are kept, keyed without the feed. If two share a key, emplace keeps
    // the first.
    std::map<LinkKey, FeedLink> links;
    for (const FeedLink& link : input.Links) {
        if (link.Feed == input.Feed.Address)
            links.emplace(LinkKey{link.Uid, link.RecurrenceId}, link);
    }
    // The map points into input.Projects, so those records must not move while planning.
    std::map<std::int32_t, const ProjectRecord*> projects;
    for (const ProjectRecord& project : input.Projects)
        projects.emplace(project.ID, &project);

    SubjectChooser subjects(input, changes);
    // Entries without a UID, cancelled ones and repeats of a key already seen are skipped. The
    // first two never enter seen, so their existing links are marked gone in the loop below.
    std::map<LinkKey, bool> seen;
    for (const FeedEntry& entry : input.Entries) {
        const LinkKey key{entry.Uid, entry.RecurrenceId};
        if (entry.Uid.empty() || entry.Cancelled || !seen.emplace(key, true).second)
            continue;
        const std::string title = ImportedTitle(entry, perCourse);
        const std::string notes = ImportedNotes(entry);
        const auto known = links.find(key);
        // An unknown event becomes a new project. Its link has ProjectID 0 until ApplyFeedChanges
        // gives out IDs.
        if (known == links.end()) {
            if (firstRefresh && entry.DueDay < input.Today)
                continue;
            ProjectRecord project;
            project.Title = title;
            project.DueDate = entry.DueDay;
            project.Notes = notes;
            project.Recurrence = entry.Recurrence;
            // Subjects are chosen only here, so a subject is created only for an entry that is
            // actually imported.
            project.Subject = subjects.SubjectFor(entry);
            FeedLink link{input.Feed.Address,
                          entry.Uid,
                          entry.RecurrenceId,
                          0,
                          title,
                          entry.DueDay,
                          notes,
                          false};
            changes.NewProjects.push_back({std::move(project), std::move(link)});
            continue;
        }
        // This edits the copy in the local map, which later goes out in changes.Links.
        FeedLink& link = known->second;
        const auto found = projects.find(link.ProjectID);
        // Each field is updated only when the project still equals what was last imported and the
        // feed now differs. For example, link and project titles "Essay" with a feed title "Essay
        // 2" give an update, while a project retitled "My essay" keeps its title.
        if (found != projects.end()) {
            // A field the student changed since the last import is theirs and stays.
            const ProjectRecord& project = *found->second;
            FeedChanges::Update update{project.ID, {}, {}, {}};
            if (project.Title == link.Title && title != project.Title)
                update.Title = title;
            if (project.DueDate == link.DueDate && entry.DueDay != project.DueDate)
                update.DueDate = entry.DueDay;
            // When the link was gone, the project's notes got the mark appended at that time, so
            // untouched notes equal the link's notes plus the mark. Replacing them with the fresh
            // notes drops the mark; edited notes keep it.
            const std::string expectedNotes = link.Gone ? WithGoneNote(link.Notes) : link.Notes;
            if (project.Notes == expectedNotes && notes != project.Notes)
                update.Notes = notes;
            if (update.Title || update.DueDate || update.Notes)
                changes.Updates.push_back(std::move(update));
        }
        // A project the student deleted is not brought back.
        link.Title = title;
        link.DueDate = entry.DueDay;
        link.Notes = notes;
        link.Gone = false;
    }

    for (auto& [key, link] : links) {
        // Links already gone are skipped, so the mark is not appended twice.
        if (seen.contains(key) || link.Gone)
            continue;
        link.Gone = true;
        const auto found = projects.find(link.ProjectID);
        // A link whose project is missing is still marked gone, but nothing is updated or
        // reported.
        if (found == projects.end())
            continue;
        const ProjectRecord& project = *found->second;
        changes.Updates.push_back({project.ID, {}, {}, WithGoneNote(project.Notes)});
        changes.GoneTitles.push_back(project.Title);
    }
    // Every link of this feed is returned, changed or not. ApplyFeedChanges drops the feed's old
    // links and puts these in their place.
    for (auto& [key, link] : links)
        changes.Links.push_back(std::move(link));
    return changes;
}

// Takes changes by value and moves its records out. Updates run before new projects, so an update
// can only reach projects that already existed.
void ApplyFeedChanges(StoreState& state, const std::string& feedAddress, FeedChanges changes,
                      std::vector<FeedLink>& links) {
    for (SubjectRecord& subject : changes.NewSubjects)
        state.SubjectList.push_back(std::move(subject));
    if (!changes.NewSubjects.empty())
        SortSubjects(state.SubjectList);
    for (const FeedChanges::Update& update : changes.Updates) {
        // An update whose project is no longer in the state is dropped.
        const std::int32_t index = FindProjectByID(state, update.ProjectID);
        if (index < 0)
            continue;
        ProjectRecord& project = state.ProjectList[static_cast<std::size_t>(index)];
        if (update.Title)
            project.Title = *update.Title;
        if (update.DueDate)
            project.DueDate = *update.DueDate;
        if (update.Notes)
            project.Notes = *update.Notes;
    }
    // Holds every ID in use and gets each new ID as it is taken, so two new projects in one
    // refresh cannot take the same one.
    std::unordered_set<std::int32_t> taken;
    for (const ProjectRecord& project : state.ProjectList)
        taken.insert(project.ID);
    // Removes only this feed's links; links of other feeds stay as they were.
    std::erase_if(links, [&](const FeedLink& link) { return link.Feed == feedAddress; });
    for (FeedChanges::NewProject& added : changes.NewProjects) {
        added.Project.ID = TakeFreeProjectID(state, taken);
        taken.insert(added.Project.ID);
        added.Link.ProjectID = added.Project.ID;
        state.ProjectList.push_back(std::move(added.Project));
        links.push_back(std::move(added.Link));
    }
    for (FeedLink& link : changes.Links)
        links.push_back(std::move(link));
}

} // namespace vm
