/*
 * Plans one synchronisation between this store's project lists and a server task list, and records
 * each write the server accepts into the state kept for next time. A Planner runs five steps in a
 * fixed order. Identify ties each fetched task to a project by link, by this store's own UID, or
 * to none. BuildThere turns the tasks into the server side's lists, Merge merges both sides three
 * ways over the agreed base, PlanWrites turns the merged lists into Create, Update and Delete
 * writes, and BuildNext builds the state to keep. Each step reads member state that earlier steps
 * filled (m_seen, m_used, m_thereLists, m_pending), so the order cannot change; RecordWrite then
 * updates plan.Next once per accepted write.
 */
#include "calendar/server_sync.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "calendar/calendar_writer.h"
#include "calendar/task_mapping.h"
#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "core/text/ascii_text.h"
#include "core/text/case_fold.h"

namespace vm {

namespace {

// The subject of a task without a category.
constexpr std::string_view NoSubject = "None";
// A to-do without any date becomes a project due this many days after it is first seen.
constexpr std::int32_t DaysForUndatedTask = 7;

// One task of the list as the plan sees it.
struct SeenTask {
    // Points into the planner's m_there, so it lives only as long as the caller's task vector.
    const ServerTask* Task = nullptr;
    std::string Uid;
    std::int32_t ID = -1;    // the project it is; -1: none
    bool Linked = false;     // by the state's links
    bool Unwritable = false; // agreed on, but its text cannot be read: not written over
    enum class Kind { Open, Completed, Cancelled, Unreadable } What = Kind::Open;
    // Filled by ReadTask whenever the text was read, including a failed read, which stays here
    // even when Parsed is reset.
    TaskRead Read;
    // True when BuildThere must build Project from Read; false for a task skipped by its unchanged
    // ETag and for an Unwritable one, whose Project is already the agreed copy.
    bool Parsed = false;
    ProjectRecord Project; // there's version of the project (not for Unreadable)
};

// Returns a pointer to the mapped value or nullptr, valid only until the map is next changed.
template <typename Map, typename Key>
auto FindIn(const Map& map, const Key& key) -> const typename Map::mapped_type* {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// The pointers point into projects, so the index must not outlive that vector or survive a change
// to it; for a duplicate ID the first record wins.
std::unordered_map<std::int32_t, const ProjectRecord*>
IndexByID(const std::vector<ProjectRecord>& projects) {
    std::unordered_map<std::int32_t, const ProjectRecord*> index;
    index.reserve(projects.size() * 2);
    for (const ProjectRecord& project : projects)
        index.try_emplace(project.ID, &project);
    return index;
}

// The project ID in a UID that ProjectUid made for this store.
std::optional<std::int32_t> IDOfOwnUid(std::string_view uid, std::string_view storeID) {
    constexpr std::string_view prefix = "project-";
    const std::string suffix = "." + std::string(storeID) + "@vellumark";
    if (storeID.empty() || !uid.starts_with(prefix) || !uid.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits =
        uid.substr(prefix.size(), uid.size() - prefix.size() - suffix.size());
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || id < 0)
        return std::nullopt;
    return id;
}

// A resource name for a new task: its UID where that is a plain name, not taken in the list.
std::string NewHref(std::string_view uid, const std::unordered_set<std::string>& takenNames) {
    std::string name;
    for (const char c : uid) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == '@';
        name += plain ? c : '-';
    }
    if (name.empty())
        name = "task";
    std::string candidate = name + ".ics";
    for (int n = 2; takenNames.contains(candidate); ++n)
        candidate = name + "-" + std::to_string(n) + ".ics";
    return candidate;
}

// Trailing slashes are ignored: "/dav/tasks/x.ics/" gives "x.ics", and a href without '/' is
// returned whole.
std::string LastSegment(std::string_view href) {
    href = TrimRight(href, "/");
    const std::size_t slash = href.rfind('/');
    return std::string(slash == std::string_view::npos ? href : href.substr(slash + 1));
}

// The return after the switch covers values outside the listed classes.
const char* ClassName(ProjectClass projectClass) {
    switch (projectClass) {
    case ProjectClass::Normal:
        return "Normal";
    case ProjectClass::Important:
        return "Important";
    case ProjectClass::Urgent:
        return "Urgent";
    case ProjectClass::Complete:
        return "Complete";
    case ProjectClass::Delivered:
        return "Delivered";
    case ProjectClass::Removed:
        return "Removed";
    }
    return "Normal";
}

// Any recurrence other than the three named reads as "Never".
const char* RecurrenceName(RecurrenceKind recurrence) {
    switch (recurrence) {
    case RecurrenceKind::Weekly:
        return "Weekly";
    case RecurrenceKind::Monthly:
        return "Monthly";
    case RecurrenceKind::Annually:
        return "Annually";
    default:
        return "Never";
    }
}

// Formats a day number as YYYY-MM-DD; snprintf truncates rather than overruns if a year ever needs
// more digits.
std::string DateText(std::int32_t day) {
    const CivilDate date = DateOfDayNumber(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

// The losing version of a conflict as a small text a student can read, ending with the
// project's line as the project list holds it.
std::string ReplacedText(const ProjectRecord& project, MergeSide side) {
    // Lines end in CRLF; side only chooses which of the two headings starts the text.
    std::string text = side == MergeSide::Here
                           ? "This computer's version of a project that the task list also "
                             "changed; the task list's version was kept.\r\n"
                           : "The task list's version of a project that this computer also "
                             "changed; this computer's version was kept.\r\n";
    text += "Title: " + project.Title + "\r\n";
    text += "Subject: " + project.Subject + "\r\n";
    text += "Due: " + DateText(project.DueDate) + "\r\n";
    text += std::string("Class: ") + ClassName(project.Class) + "\r\n";
    // WeightingUnknown prints "?", WeightingBlank prints nothing, and any other value prints as a
    // percentage, e.g. 40 as "40%".
    text += "Weighting: " +
            (project.Weighting == WeightingUnknown ? std::string("?")
             : project.Weighting == WeightingBlank ? std::string()
                                                   : std::to_string(project.Weighting) + "%") +
            "\r\n";
    text += std::string("Repeats: ") + RecurrenceName(project.Recurrence) + "\r\n";
    text += "Notes: " + project.Notes + "\r\n";
    text += ProjectLine(project) + "\r\n";
    return text;
}

// Used once per plan: it holds references to the caller's inputs, and Run moves m_plan out, so a
// second Run would return an emptied plan.
class Planner {
public:
    // Without settings.Now, m_now is noon UTC of today: for the day after 1970-01-01 that is 1 *
    // 86400 + 43200 = 129600. Without a base, m_baseIndex is empty, so every BaseOf lookup finds
    // nothing.
    Planner(const ServerSyncState& state, const ParsedStore& here,
            const std::vector<ServerTask>& there, std::string_view storeID, std::int32_t today,
            const ServerSyncSettings& settings)
        : m_state(state), m_here(here), m_there(there), m_storeID(storeID), m_today(today),
          m_settings(settings),
          m_now(settings.Now != 0
                    ? settings.Now
                    : static_cast<std::time_t>(today - DayNumber(1970, 1, 1)) * 86400 + 43200),
          m_baseIndex(state.Base ? IndexByID(state.Base->Projects)
                                 : std::unordered_map<std::int32_t, const ProjectRecord*>{}),
          m_hereIndex(IndexByID(here.Lists.Projects)) {}

    // Each step needs what the one before left in the members; see the order in the file's opening
    // comment.
    ServerSyncPlan Run() {
        Identify();
        BuildThere();
        Merge();
        PlanWrites();
        BuildNext();
        return std::move(m_plan);
    }

private:
    // Both lookups give nullptr for an ID the side does not hold.
    const ProjectRecord* BaseOf(std::int32_t id) const {
        const auto* found = FindIn(m_baseIndex, id);
        return found != nullptr ? *found : nullptr;
    }
    const ProjectRecord* HereOf(std::int32_t id) const {
        const auto* found = FindIn(m_hereIndex, id);
        return found != nullptr ? *found : nullptr;
    }

    // Which project each task is: by its link, by a UID of this store, or a new one.
    void Identify() {
        // For a href or UID named by more than one link, the first link wins.
        std::unordered_map<std::string, const ServerSyncState::Link*> linkByHref, linkByUid;
        std::unordered_set<std::int32_t> linkedIDs;
        for (const auto& link : m_state.Links) {
            linkByHref.try_emplace(link.Href, &link);
            linkByUid.try_emplace(link.Uid, &link);
            linkedIDs.insert(link.ProjectID);
        }
        // The tasks as last seen, by href, whose ETags show which tasks the server has not
        // changed.
        std::unordered_map<std::string, const ServerTask*> lastSeen;
        for (const ServerTask& task : m_state.Tasks)
            lastSeen.try_emplace(task.Href, &task);

        // Once a project is claimed, a later task pointing at it gets no ID from that route and
        // falls through to the next one, or stays new.
        std::unordered_set<std::int32_t> used; // one task per project
        m_seen.resize(m_there.size());
        for (std::size_t i = 0; i < m_there.size(); ++i) {
            const ServerTask& task = m_there[i];
            SeenTask& seen = m_seen[i];
            seen.Task = &task;
            const ServerSyncState::Link* link = nullptr;
            if (const auto* found = FindIn(linkByHref, task.Href))
                link = *found;
            const ServerTask* before = nullptr;
            if (const auto* found = FindIn(lastSeen, task.Href))
                before = *found;
            const ProjectRecord* agreed = link != nullptr ? BaseOf(link->ProjectID) : nullptr;
            // A task the server has not changed since it was agreed on needs no reading.
            if (agreed != nullptr && before != nullptr && !task.ETag.empty() &&
                before->ETag == task.ETag && used.insert(link->ProjectID).second) {
                // Taken only when the task is linked, the base holds its project, the task was
                // seen before with the same non-empty ETag, and the project is unclaimed; an empty
                // ETag always forces a read, which BuildNext relies on.
                seen.Uid = link->Uid;
                seen.ID = link->ProjectID;
                seen.Linked = true;
                seen.Project = *agreed;
                continue;
            }
            seen.Read = ReadTask(task.Text);
            seen.Parsed = true;
            if (!seen.Read.Readable) {
                // What cannot be read is left alone; its project stays as agreed.
                if (agreed != nullptr && used.insert(link->ProjectID).second) {
                    // An unreadable text with a linked, agreed and unclaimed project keeps that
                    // project and is marked not to be written over. Any other unreadable text
                    // becomes Unreadable with ID -1, so no project is derived from it.
                    seen.Uid = link->Uid;
                    seen.ID = link->ProjectID;
                    seen.Linked = true;
                    seen.Project = *agreed;
                    seen.Parsed = false;
                    seen.Unwritable = true;
                } else {
                    seen.What = SeenTask::Kind::Unreadable;
                }
                continue;
            }
            // A UID is required; without one the resource's name stands for it.
            seen.Uid = !seen.Read.Uid.empty() ? seen.Read.Uid : LastSegment(task.Href);
            // The UID lookup is tried only when no link named the href, so a task that moved to a
            // new href is still found.
            if (link == nullptr)
                if (const auto* found = FindIn(linkByUid, seen.Uid))
                    link = *found;
            // A UID of this store counts only when no link names that project, since a linked
            // project belongs to its linked task. Otherwise ID stays -1 and MatchByContents or
            // AllocateIDs decides later.
            if (link != nullptr && used.insert(link->ProjectID).second) {
                seen.ID = link->ProjectID;
                seen.Linked = true;
            } else if (const auto own = IDOfOwnUid(seen.Uid, m_storeID);
                       own && !linkedIDs.contains(*own) && used.insert(*own).second) {
                seen.ID = *own;
            }
            // Delivered is tested first, so a task both delivered and cancelled counts as
            // Completed.
            if (seen.Read.Project.Class == ProjectClass::Delivered)
                seen.What = SeenTask::Kind::Completed;
            else if (seen.Read.Cancelled)
                seen.What = SeenTask::Kind::Cancelled;
        }

        // Kept for MatchByContents and AllocateIDs, which must not hand out a claimed or linked
        // ID.
        m_used = std::move(used);
        m_linkedIDs = std::move(linkedIDs);
    }

    // The subject a category names; a new one is made only for a task that becomes a project.
    std::string SubjectFor(std::string_view category, bool makeNew) {
        // An empty category or any case-folded spelling of "None" gives "None". A match returns
        // the stored spelling, so "maths" becomes "Maths" if that subject exists. A new subject is
        // added only to the server side's lists, and only when makeNew is set.
        if (category.empty() || EqualFolded(category, NoSubject))
            return std::string(NoSubject);
        const std::vector<SubjectRecord>* lists[] = {&m_here.Lists.Subjects,
                                                     &m_thereLists.Subjects};
        for (const std::vector<SubjectRecord>* list : lists)
            for (const SubjectRecord& subject : *list)
                if (EqualFolded(subject.Name, category))
                    return subject.Name;
        if (makeNew)
            m_thereLists.Subjects.push_back(SubjectRecord{std::string(category), NextColour()});
        return std::string(category);
    }

    // Gives the first palette colour no subject on either side uses. When every colour is in use
    // it cycles by the server side's subject count: with 3 colours and 4 subjects, palette[1]. An
    // empty palette gives 0.
    std::int32_t NextColour() const {
        const auto& palette = m_settings.Palette;
        if (palette.empty())
            return 0;
        for (const std::int32_t colour : palette) {
            const auto has = [&](const SubjectRecord& s) {
                return s.Colour == colour;
            };
            if (std::none_of(m_here.Lists.Subjects.begin(), m_here.Lists.Subjects.end(), has) &&
                std::none_of(m_thereLists.Subjects.begin(), m_thereLists.Subjects.end(), has))
                return colour;
        }
        return palette[m_thereLists.Subjects.size() % palette.size()];
    }

    // The lists as the server has them: the agreed subjects and history, and the projects of
    // the open tasks.
    void BuildThere() {
        const StoreLists* base = m_state.Base ? &*m_state.Base : nullptr;
        // Subjects start from the base, or from this store's when there is no base; delivered
        // history comes only from the base.
        m_thereLists.Subjects = base != nullptr ? base->Subjects : m_here.Lists.Subjects;
        if (base != nullptr)
            m_thereLists.Delivered = base->Delivered;
        for (SeenTask& seen : m_seen) {
            // Tasks whose Project is already the agreed copy, and unreadable ones, are skipped.
            if (!seen.Parsed || seen.What == SeenTask::Kind::Unreadable)
                continue;
            ProjectRecord project = seen.Read.Project;
            project.ID = seen.ID;
            project.Subject = SubjectFor(project.Subject, seen.What == SeenTask::Kind::Open);
            if (!seen.Read.HasDate) {
                // The date it was given when first seen stays until a student changes it.
                const ProjectRecord* known = seen.ID >= 0 ? BaseOf(seen.ID) : nullptr;
                // An undated task's date comes from the base, then from this store, then today
                // plus 7 (today 1000 gives 1007). A task with no ID yet takes the 7-day date,
                // which MatchByContents may replace.
                if (known == nullptr && seen.ID >= 0)
                    known = HereOf(seen.ID);
                project.DueDate = known != nullptr ? known->DueDate : m_today + DaysForUndatedTask;
            }
            seen.Project = std::move(project);
        }
        // Both need the projects built above: matching compares their contents, and allocation
        // must follow matching so a matched task takes no new ID.
        MatchByContents();
        AllocateIDs();
        // When new IDs were given out, or there is no base, the next ID is m_thereNext as
        // AllocateIDs left it; otherwise it is the base's.
        m_thereLists.NextProjectID =
            m_newIDs || base == nullptr ? m_thereNext : base->NextProjectID;
        // Open tasks become projects, and completed ones with an agreed version become delivery
        // lines. Cancelled tasks and completed ones without an agreed version add nothing, so the
        // merge sees their projects as absent on the server.
        for (const SeenTask& seen : m_seen) {
            if (seen.ID < 0 || seen.What == SeenTask::Kind::Unreadable)
                continue;
            if (seen.What == SeenTask::Kind::Open) {
                m_thereLists.Projects.push_back(seen.Project);
            } else if (seen.What == SeenTask::Kind::Completed && BaseOf(seen.ID) != nullptr) {
                ProjectRecord delivered = seen.Project;
                delivered.Class = ProjectClass::Delivered;
                m_thereLists.Delivered.push_back(ProjectLine(delivered));
            }
        }
    }

    // What identifies a project's contents, without its ID (and without its date for a task
    // that has none).
    static std::string ContentsKey(ProjectRecord project, bool withDate) {
        // The record is a copy, so zeroing its ID, and its date when withDate is false, leaves the
        // caller's record alone. The recurrence is appended as its number so it too must agree.
        project.ID = 0;
        if (!withDate)
            project.DueDate = 0;
        return ProjectLine(project) + "," +
               std::to_string(static_cast<std::int32_t>(project.Recurrence));
    }

    // A task of another client that no link names but this store holds as a project (the
    // state was lost) is that project: never a second copy.
    void MatchByContents() {
        std::unordered_map<std::string, std::vector<std::int32_t>> dated, undated;
        bool any = false;
        // Without an open task lacking an ID there is nothing to match, and the maps are not
        // built.
        for (const SeenTask& seen : m_seen)
            any = any || (seen.ID < 0 && seen.What == SeenTask::Kind::Open);
        if (!any)
            return;
        // Claimed and linked projects are skipped. Walking backwards lets back() give the earliest
        // project first: here IDs 3 then 5 with one key are pushed as 5, 3, and 3 is taken first.
        for (auto it = m_here.Lists.Projects.rbegin(); it != m_here.Lists.Projects.rend(); ++it) {
            if (m_used.contains(it->ID) || m_linkedIDs.contains(it->ID))
                continue;
            dated[ContentsKey(*it, true)].push_back(it->ID);
            undated[ContentsKey(*it, false)].push_back(it->ID);
        }
        for (SeenTask& seen : m_seen) {
            if (seen.ID >= 0 || seen.What != SeenTask::Kind::Open)
                continue;
            // Every candidate sits in both maps, so the m_used check below skips an ID already
            // taken through the other map.
            auto& candidates = seen.Read.HasDate ? dated : undated;
            const auto found = candidates.find(ContentsKey(seen.Project, seen.Read.HasDate));
            while (found != candidates.end() && !found->second.empty()) {
                const std::int32_t id = found->second.back();
                found->second.pop_back();
                if (!m_used.insert(id).second)
                    continue;
                seen.ID = id;
                seen.Project.ID = id;
                // The undated task takes the matched project's date in place of the 7-day one;
                // HereOf cannot fail because the ID came from this store's list.
                if (!seen.Read.HasDate)
                    seen.Project.DueDate = HereOf(id)->DueDate;
                break;
            }
        }
    }

    // New tasks take IDs that neither side nor the base uses.
    void AllocateIDs() {
        // Taken covers every claimed, local, agreed and linked ID, so a new task never reuses any
        // of them.
        std::unordered_set<std::int32_t> taken = m_used;
        for (const auto& project : m_here.Lists.Projects)
            taken.insert(project.ID);
        if (m_state.Base)
            for (const auto& project : m_state.Base->Projects)
                taken.insert(project.ID);
        taken.insert(m_linkedIDs.begin(), m_linkedIDs.end());
        // Numbering starts from this store's NextProjectID.
        m_thereNext = m_here.Lists.NextProjectID;
        for (SeenTask& seen : m_seen) {
            if (seen.ID >= 0 || seen.What != SeenTask::Kind::Open)
                continue;
            seen.ID = TakeFreeProjectID(m_thereNext, taken);
            seen.Project.ID = seen.ID;
            taken.insert(seen.ID);
            m_newIDs = true;
        }
    }

    // Records this computer's version of a project that lost a conflict, for the Replaced files.
    void KeepLosing(const ProjectRecord& mine) {
        ReplacedProject kept;
        kept.Side = MergeSide::Here;
        kept.ID = mine.ID;
        kept.Text = ReplacedText(mine, MergeSide::Here);
        m_plan.Replaced.push_back(std::move(kept));
    }

    void Merge() {
        // A copy of this store, so the next loop can replace projects without touching m_here.
        ParsedStore hereInput = m_here;
        std::vector<MergeEvent> events;
        // A project both sides have that no agreed version relates (a state lost, a write
        // whose answer was lost): one project, not two; the task list's version is kept and
        // this computer's set aside.
        std::unordered_map<std::int32_t, std::size_t> hereAt;
        // For a duplicate ID only the first position is kept.
        for (std::size_t i = 0; i < hereInput.Lists.Projects.size(); ++i)
            hereAt.try_emplace(hereInput.Lists.Projects[i].ID, i);
        for (const SeenTask& seen : m_seen) {
            // Only an open, identified task whose project has no agreed version but exists here
            // with different contents counts. Its conflict is recorded with the server's side
            // winning, and the local copy takes the server's version, so MergeStores sees no
            // difference.
            if (seen.What != SeenTask::Kind::Open || seen.ID < 0 || BaseOf(seen.ID) != nullptr)
                continue;
            const auto* at = FindIn(hereAt, seen.ID);
            if (at == nullptr)
                continue;
            ProjectRecord& mine = hereInput.Lists.Projects[*at];
            if (!IsStoredProject(mine) || SameStoredProject(mine, seen.Project))
                continue;
            events.push_back(
                {MergeEvent::Kind::Conflict, MergeSide::There, mine.Title, "", mine.ID, mine.ID});
            KeepLosing(mine);
            mine = seen.Project;
        }
        m_hereInput = std::move(hereInput);
        // MergeStores is given There as the side that wins a conflict, matching the conflicts
        // recorded above.
        m_plan.Local =
            MergeStores(m_state.Base, m_hereInput, ParsedStore{m_thereLists, {}}, MergeSide::There);
        // Indexed over the store as loaded, not over the copy changed above, so each Replaced text
        // is this computer's own version.
        const auto hereInputIndex = IndexByID(m_here.Lists.Projects);
        for (const MergeEvent& event : m_plan.Local.Events) {
            if (event.What != MergeEvent::Kind::Conflict)
                continue;
            if (const auto* mine = FindIn(hereInputIndex, event.ID))
                KeepLosing(**mine);
        }
        // The conflicts found before the merge come first in the events, followed by the merge's
        // own.
        events.insert(events.end(), m_plan.Local.Events.begin(), m_plan.Local.Events.end());
        m_plan.Local.Events = std::move(events);
        // LocalChanged compares the store texts, so a merge that only rebuilt equal lists asks for
        // no save.
        m_plan.LocalChanged = StoreTextsOf(m_plan.Local.Lists) != StoreTextsOf(m_here.Lists);
    }

    // The ETag comes from the seen task, so a Create has none. Marking the project pending makes
    // BuildNext keep its agreed version until RecordWrite.
    void Write(ServerWrite::Kind what, const SeenTask* seen, const ProjectRecord& project,
               std::string text, std::string uid, std::string href) {
        ServerWrite write;
        write.What = what;
        write.Href = std::move(href);
        if (seen != nullptr)
            write.ETag = seen->Task->ETag;
        write.Text = std::move(text);
        write.ProjectID = project.ID;
        write.Uid = std::move(uid);
        write.Project = project;
        m_pending.insert(project.ID);
        m_plan.Writes.push_back(std::move(write));
    }

    // The merged lists against the tasks: what the server must be told.
    void PlanWrites() {
        // takenNames holds every current resource name, so a new href never collides; for a
        // duplicate ID taskOf keeps the first task.
        const StoreLists& merged = m_plan.Local.Lists;
        std::unordered_map<std::int32_t, const SeenTask*> taskOf;
        std::unordered_set<std::string> takenNames;
        for (const SeenTask& seen : m_seen) {
            takenNames.insert(LastSegment(seen.Task->Href));
            if (seen.ID >= 0)
                taskOf.try_emplace(seen.ID, &seen);
        }
        std::unordered_map<std::int32_t, const ServerSyncState::Link*> linkOf;
        for (const auto& link : m_state.Links)
            linkOf.try_emplace(link.ProjectID, &link);

        // Only the first stored merged project per ID is handled; open then holds the projects
        // still open after the merge.
        std::unordered_set<std::int32_t> open;
        for (const ProjectRecord& project : merged.Projects) {
            if (!IsStoredProject(project) || !open.insert(project.ID).second)
                continue;
            const auto* found = FindIn(taskOf, project.ID);
            const SeenTask* seen = found != nullptr ? *found : nullptr;
            if (seen == nullptr) {
                const auto* link = FindIn(linkOf, project.ID);
                // A project with a link but no task (its task vanished) keeps the linked UID;
                // otherwise a new UID is made from its ID and storeID.
                std::string uid =
                    link != nullptr ? (*link)->Uid : ProjectUid(project.ID, m_storeID);
                std::string href = NewHref(uid, takenNames);
                takenNames.insert(href);
                std::string text = WriteTask(project, uid, "", m_now);
                Write(ServerWrite::Kind::Create, nullptr, project, std::move(text), std::move(uid),
                      std::move(href));
                continue;
            }
            switch (seen->What) {
            case SeenTask::Kind::Unreadable:
                m_pending.insert(project.ID); // its change waits until the task can be read
                break;
            case SeenTask::Kind::Open:
                // An unchanged project needs no write; an Unwritable task is not written over, so
                // its change waits as pending.
                if (SameStoredProject(project, seen->Project))
                    break;
                if (seen->Unwritable)
                    m_pending.insert(project.ID);
                else
                    Update(*seen, project);
                break;
            case SeenTask::Kind::Completed:
            case SeenTask::Kind::Cancelled:
                // Kept here against a removal there: the task opens again. Without an agreed
                // version the removal reaches this store at the next synchronisation.
                if (BaseOf(project.ID) != nullptr)
                    Update(*seen, project);
                break;
            }
        }

        // For an ID on several delivery lines, the last line wins.
        std::unordered_map<std::int32_t, std::string> deliveredLine;
        for (const std::string& line : merged.Delivered)
            if (const auto project = ParseProjectLine(line))
                deliveredLine[project->ID] = line;
        // Open tasks whose project is no longer open after the merge are handled here. A delivered
        // one is updated as Delivered, keeping the task's recurrence; the rest are deleted,
        // recorded with the agreed version when there is one.
        for (const SeenTask& seen : m_seen) {
            if (seen.ID < 0 || seen.What != SeenTask::Kind::Open || open.contains(seen.ID))
                continue;
            if (seen.Unwritable) {
                m_pending.insert(seen.ID);
                continue;
            }
            if (const auto* line = FindIn(deliveredLine, seen.ID)) {
                ProjectRecord delivered = *ParseProjectLine(*line);
                delivered.Recurrence = seen.Project.Recurrence;
                delivered.Class = ProjectClass::Delivered;
                Update(seen, delivered);
                continue;
            }
            const ProjectRecord* agreed = BaseOf(seen.ID);
            Write(ServerWrite::Kind::Delete, &seen, agreed != nullptr ? *agreed : seen.Project, "",
                  seen.Uid, seen.Task->Href);
        }
    }

    // WriteTask gets the task's current text and its project as last known, so the text is
    // rewritten from what the server holds.
    void Update(const SeenTask& seen, const ProjectRecord& project) {
        std::string text = WriteTask(project, seen.Uid, seen.Task->Text, m_now, &seen.Project);
        Write(ServerWrite::Kind::Update, &seen, project, std::move(text), seen.Uid,
              seen.Task->Href);
    }

    // The state to keep: the merged lists are agreed on but where a write is still to be
    // made, which keeps the version agreed before until RecordWrite.
    void BuildNext() {
        // The list address and sync token are carried over unchanged.
        ServerSyncState& next = m_plan.Next;
        next.ListAddress = m_state.ListAddress;
        next.SyncToken = m_state.SyncToken;
        // m_seen is parallel to m_there by index, which the ETag clearing below relies on.
        next.Tasks = m_there;
        // A text that could not be read is fetched and read again next time.
        for (std::size_t i = 0; i < m_seen.size(); ++i)
            if (m_seen[i].Unwritable || m_seen[i].What == SeenTask::Kind::Unreadable)
                next.Tasks[i].ETag.clear();
        for (const SeenTask& seen : m_seen)
            if (seen.ID >= 0)
                next.Links.push_back({seen.ID, seen.Uid, seen.Task->Href});
        // The next base is the merged lists minus pending and non-stored projects, with the agreed
        // versions of pending ones put back. A pending project with no agreed version, such as an
        // unrecorded Create, is absent from it.
        StoreLists base = m_plan.Local.Lists;
        std::erase_if(base.Projects, [&](const ProjectRecord& p) {
            return m_pending.contains(p.ID) || !IsStoredProject(p);
        });
        for (const std::int32_t id : m_pending)
            if (const ProjectRecord* agreed = BaseOf(id))
                base.Projects.push_back(*agreed);
        next.Base = std::move(base);
    }

    const ServerSyncState& m_state;
    const ParsedStore& m_here;
    const std::vector<ServerTask>& m_there;
    std::string m_storeID;
    std::int32_t m_today;
    const ServerSyncSettings& m_settings;
    std::time_t m_now;
    std::unordered_map<std::int32_t, const ProjectRecord*> m_baseIndex;
    std::unordered_map<std::int32_t, const ProjectRecord*> m_hereIndex;
    // One entry per task of m_there, at the same index.
    std::vector<SeenTask> m_seen;
    std::unordered_set<std::int32_t> m_used;      // projects a task already is
    std::unordered_set<std::int32_t> m_linkedIDs; // projects the state links to a task
    // The next ID to try for a new task, set by AllocateIDs.
    std::int32_t m_thereNext = 1;
    bool m_newIDs = false;
    // The server side's lists built by BuildThere and given to MergeStores.
    StoreLists m_thereLists;
    // The copy of this store that Merge passed to MergeStores.
    ParsedStore m_hereInput;
    // Projects whose agreed version must stay until a write is recorded or a task can be read.
    std::unordered_set<std::int32_t> m_pending;
    ServerSyncPlan m_plan;
};

// Replaces the first record with the same ID, or appends the project.
void PutProject(std::vector<ProjectRecord>& projects, const ProjectRecord& project) {
    for (ProjectRecord& p : projects) {
        if (p.ID == project.ID) {
            p = project;
            return;
        }
    }
    projects.push_back(project);
}

} // namespace

ServerSyncPlan PlanServerSync(const ServerSyncState& state, const ParsedStore& here,
                              const std::vector<ServerTask>& there, std::string_view storeID,
                              std::int32_t today, const ServerSyncSettings& settings) {
    // The temporary planner lives only for this call, so the plan never refers to it.
    return Planner(state, here, there, storeID, today, settings).Run();
}

void RecordWrite(ServerSyncState& next, const ServerWrite& write, std::string newETag) {
    // A state without a base gets an empty one, so the first accepted write starts it.
    if (!next.Base)
        next.Base = StoreLists{};
    auto& projects = next.Base->Projects;
    auto& tasks = next.Tasks;
    const auto sameHref = [&](const ServerTask& t) {
        return t.Href == write.Href;
    };
    switch (write.What) {
    case ServerWrite::Kind::Create:
    case ServerWrite::Kind::Update: {
        // The task under this href is replaced by the written text and new ETag, and any link to
        // the project or the href is replaced by one link. A delivered project leaves the base,
        // since its task is done; any other is put there as written.
        std::erase_if(tasks, sameHref);
        tasks.push_back({write.Href, std::move(newETag), write.Text});
        std::erase_if(next.Links, [&](const ServerSyncState::Link& link) {
            return link.ProjectID == write.ProjectID || link.Href == write.Href;
        });
        next.Links.push_back({write.ProjectID, write.Uid, write.Href});
        if (write.Project.Class == ProjectClass::Delivered)
            std::erase_if(projects,
                          [&](const ProjectRecord& p) { return p.ID == write.ProjectID; });
        else
            PutProject(projects, write.Project);
        break;
    }
    case ServerWrite::Kind::Delete:
        // The task, the links to its href and the project's agreed version are all removed.
        std::erase_if(tasks, sameHref);
        std::erase_if(next.Links,
                      [&](const ServerSyncState::Link& link) { return link.Href == write.Href; });
        std::erase_if(projects, [&](const ProjectRecord& p) { return p.ID == write.ProjectID; });
        break;
    }
}

} // namespace vm
