/*
 * Merges the lists of two stores, here and there, against an optional common base from their last
 * synchronisation, giving the merged lists and events that describe what happened. MergeStores
 * works on copies of both sides: it fills a damaged side in from the base and carries subject
 * renames over to the other side before anything is compared. It then merges the next project ID,
 * the projects (ProjectMerge: Run, then Renumber, then Take), the subjects and the history lines,
 * in that order. Where both sides changed the same entry differently, the side named later wins.
 */
#include "core/backup/store_merge.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/store/data_files.h"
#include "core/text/ascii_text.h"
#include "core/text/case_fold.h"

namespace vm {

namespace {

using Kind = MergeEvent::Kind;

MergeSide Other(MergeSide side) {
    return side == MergeSide::Here ? MergeSide::There : MergeSide::Here;
}

// The first project of each ID; later ones with the same ID are extras.
std::unordered_map<std::int32_t, std::size_t>
FirstOfEachID(const std::vector<ProjectRecord>& list) {
    // try_emplace keeps the index of the first project for each ID, so a later duplicate never
    // replaces it.
    std::unordered_map<std::int32_t, std::size_t> first;
    first.reserve(list.size() * 2);
    for (std::size_t i = 0; i < list.size(); ++i)
        first.try_emplace(list[i].ID, i);
    return first;
}

// Looks the ID up through an index built by FirstOfEachID, so it returns the first project holding
// that ID.
const ProjectRecord* Find(const std::vector<ProjectRecord>& list,
                          const std::unordered_map<std::int32_t, std::size_t>& index,
                          std::int32_t id) {
    const auto found = index.find(id);
    return found == index.end() ? nullptr : &list[found->second];
}

std::string SubjectKey(std::string_view name) {
    // Case-folded, so subject names that differ only in case share one key.
    return FoldCase(name);
}

const SubjectRecord* FindSubjectNamed(const std::vector<SubjectRecord>& list,
                                      std::string_view name) {
    // Linear search by case-folded name; the first match is returned.
    for (const auto& subject : list)
        if (EqualFolded(subject.Name, name))
            return &subject;
    return nullptr;
}

// One side of the merge as it is worked on.
struct Side {
    StoreLists Lists;
    StoreDamage Damage;
    MergeSide Which = MergeSide::Here;
};

// A side read only in part may have lost any entry after its damaged line: what the base
// had and the side does not show counts as unchanged there, never as deleted.
void FillFromBase(Side& side, const StoreLists& base) {
    // A project of the base whose ID the side lacks is appended: base IDs 3, 5 and 8 against a
    // damaged side showing 3 gives a side of 3, 5 and 8.
    if (side.Damage.Projects) {
        const auto index = FirstOfEachID(side.Lists.Projects);
        for (const auto& project : base.Projects)
            if (index.count(project.ID) == 0)
                side.Lists.Projects.push_back(project);
    }
    // With the recurring file damaged, a recurrence of Never may stand for a lost line, so the
    // base's recurrence is used wherever the base has that ID.
    if (side.Damage.Recurring) {
        const auto index = FirstOfEachID(base.Projects);
        for (auto& project : side.Lists.Projects) {
            const ProjectRecord* was = Find(base.Projects, index, project.ID);
            if (project.Recurrence == RecurrenceKind::Never && was != nullptr)
                project.Recurrence = was->Recurrence;
        }
    }
    if (side.Damage.Subjects) {
        for (const auto& subject : base.Subjects)
            if (FindSubjectNamed(side.Lists.Subjects, subject.Name) == nullptr)
                side.Lists.Subjects.push_back(subject);
    }
}

void RenameProjectsSubject(std::vector<ProjectRecord>& projects, const std::string& from,
                           const std::string& to) {
    // Only exact, case-sensitive matches are renamed.
    for (auto& project : projects)
        if (project.Subject == from)
            project.Subject = to;
}

// A subject renamed on side (one gone from the base and one new, with the same projects or,
// failing that, the same colour) is renamed in the base and on the other side too, so that
// the other side's projects of the old name follow and the rename is no change to merge.
void ApplyRenames(const Side& side, Side& other, StoreLists& base,
                  std::vector<MergeEvent>& events) {
    // The candidates for new names: subjects of the side whose names the base lacks, ignoring
    // case.
    std::vector<const SubjectRecord*> added;
    for (const auto& subject : side.Lists.Subjects)
        if (FindSubjectNamed(base.Subjects, subject.Name) == nullptr)
            added.push_back(&subject);
    if (added.empty())
        return;
    const auto sideIndex = FirstOfEachID(side.Lists.Projects);
    std::vector<std::pair<std::string, std::string>> renames;
    // Each base subject that the side no longer has is matched to at most one added subject, and
    // each added subject is used at most once. Example: the base has "Maths" in red, the side has
    // "Mathematics" and no "Maths", and base projects 3 and 7, filed under "Maths", carry
    // "Mathematics" on the side; the result is a rename from "Maths" to "Mathematics".
    for (const auto& gone : base.Subjects) {
        if (added.empty())
            break;
        if (FindSubjectNamed(side.Lists.Subjects, gone.Name) != nullptr)
            continue;
        // The base's projects of the old name, as the side holds them now.
        const SubjectRecord* to = nullptr;
        bool agreed = true;
        for (const auto& project : base.Projects) {
            if (project.Subject != gone.Name)
                continue;
            const ProjectRecord* now = Find(side.Lists.Projects, sideIndex, project.ID);
            // Base projects that the side has dropped give no evidence either way.
            if (now == nullptr)
                continue;
            const auto candidate = std::find_if(
                added.begin(), added.end(), [&](const auto* s) { return s->Name == now->Subject; });
            // Two base projects of the old name now under different added subjects, or under one
            // that is not new, rule out a rename by projects.
            if (candidate == added.end() || (to != nullptr && to != *candidate)) {
                agreed = false;
                break;
            }
            to = *candidate;
        }
        if (!agreed)
            to = nullptr;
        // When no project decides, and also when no project of the old name remains on the side, a
        // rename needs exactly one added subject of the same colour.
        if (to == nullptr) {
            const auto sameColour = [&](const SubjectRecord* s) {
                return s->Colour == gone.Colour;
            };
            if (std::count_if(added.begin(), added.end(), sameColour) == 1)
                to = *std::find_if(added.begin(), added.end(), sameColour);
        }
        if (to == nullptr)
            continue;
        renames.emplace_back(gone.Name, to->Name);
        added.erase(std::find(added.begin(), added.end(), to));
    }
    // Renames are applied only once the matching is done, so one rename cannot change how another
    // is matched.
    for (const auto& [from, to] : renames) {
        RenameProjectsSubject(base.Projects, from, to);
        RenameProjectsSubject(other.Lists.Projects, from, to);
        for (auto& subject : base.Subjects)
            if (EqualFolded(subject.Name, from))
                subject.Name = to;
        auto& theirs = other.Lists.Subjects;
        // If the other side already has the new name, ignoring case, its entries of the old name
        // are dropped instead of turning into a second subject.
        const bool hasNew = FindSubjectNamed(theirs, to) != nullptr;
        for (auto it = theirs.begin(); it != theirs.end();) {
            if (EqualFolded(it->Name, from) && (hasNew || it->Name == to)) {
                it = theirs.erase(it);
                continue;
            }
            if (EqualFolded(it->Name, from))
                it->Name = to;
            ++it;
        }
        // The event names the side that made the rename, with the new name first and the old name
        // second.
        events.push_back({Kind::SubjectRenamed, side.Which, to, from, 0, 0});
    }
}

// The IDs of projects that side delivered since the base.
std::unordered_set<std::int32_t> NewlyDelivered(const std::vector<std::string>& lines,
                                                const std::vector<std::string>& baseLines) {
    // Works as a multiset difference: each base line cancels one equal line of the side. Base
    // ["A"] against side ["A", "A", "B"] leaves the second "A" and "B", whose project IDs are
    // returned; a line that does not parse is skipped.
    std::unordered_map<std::string, int> before;
    for (const auto& line : baseLines)
        ++before[line];
    std::unordered_set<std::int32_t> ids;
    for (const auto& line : lines) {
        if (before[line]-- > 0)
            continue;
        if (const auto project = ParseProjectLine(line))
            ids.insert(project->ID);
    }
    return ids;
}

// Merges the project lists. It holds references to the base, both sides and the event list, which
// must outlive it. Run fills m_out with here's projects in here's order, then the projects only
// there has. Renumber must follow Run, and Take moves the result out, so it belongs last.
class ProjectMerge {
public:
    ProjectMerge(const std::optional<StoreLists>& base, const Side& here, const Side& there,
                 MergeSide later, std::vector<MergeEvent>& events)
        : m_base(base), m_here(here), m_there(there), m_later(later), m_events(events),
          m_baseIndex(base ? FirstOfEachID(base->Projects)
                           : std::unordered_map<std::int32_t, std::size_t>{}),
          m_hereIndex(FirstOfEachID(here.Lists.Projects)),
          m_thereIndex(FirstOfEachID(there.Lists.Projects)) {
        // Without a base no project counts as delivered, because nothing can be lacking relative
        // to a base.
        if (base) {
            m_deliveredHere = NewlyDelivered(here.Lists.Delivered, base->Delivered);
            m_deliveredThere = NewlyDelivered(there.Lists.Delivered, base->Delivered);
        }
    }

    void Run() {
        const auto& hereList = m_here.Lists.Projects;
        const auto& thereList = m_there.Lists.Projects;
        for (std::size_t i = 0; i < hereList.size(); ++i) {
            const ProjectRecord& mine = hereList[i];
            // A duplicate ID within one side is kept as it is and gets a new ID in Renumber.
            if (m_hereIndex.at(mine.ID) != i) {
                m_out.push_back(mine); // a second project with that ID: renumbered below
                continue;
            }
            const ProjectRecord* theirs = Find(thereList, m_thereIndex, mine.ID);
            const ProjectRecord* was = BaseOf(mine.ID);
            Decide(was, &mine, theirs);
        }
        for (std::size_t i = 0; i < thereList.size(); ++i) {
            const ProjectRecord& theirs = thereList[i];
            if (m_thereIndex.at(theirs.ID) != i) {
                m_out.push_back(theirs);
                m_fromThere.insert(m_out.size() - 1);
                continue;
            }
            if (m_hereIndex.count(theirs.ID) != 0)
                continue; // decided with here's project of that ID
            Decide(BaseOf(theirs.ID), nullptr, &theirs);
        }
    }

    // Gives every project a free ID where two share one; the copy from there moves, as an
    // imported project does.
    void Renumber(std::int32_t& nextProjectID) {
        // Each project given a new ID is reported with its old and new IDs, credited to there when
        // its index in m_out came from there.
        RenumberDuplicateProjectIDs(m_out, nextProjectID, [this](std::size_t i, std::int32_t old) {
            const ProjectRecord& project = m_out[i];
            m_events.push_back({Kind::Renumbered,
                                m_fromThere.count(i) != 0 ? MergeSide::There : MergeSide::Here,
                                project.Title, "", old, project.ID});
        });
    }

    std::vector<ProjectRecord> Take() { return std::move(m_out); }

private:
    // Whether here has a project new since the base, under another ID, with project's
    // contents (each matched once).
    bool NewHereWithContents(const ProjectRecord& project) {
        // Built on first use: the number of here's projects absent from the base, counted per
        // contents key.
        if (!m_newHereBuilt) {
            m_newHereBuilt = true;
            for (const auto& mine : m_here.Lists.Projects)
                if (BaseOf(mine.ID) == nullptr)
                    ++m_newHere[ContentsKey(mine)];
        }
        const auto found = m_newHere.find(ContentsKey(project));
        if (found == m_newHere.end() || found->second == 0)
            return false;
        const ProjectRecord* sameID = Find(m_here.Lists.Projects, m_hereIndex, project.ID);
        // Here's project with the same ID and the same contents is the same project, not a copy
        // made under another number.
        if (sameID != nullptr && ContentsKey(*sameID) == found->first)
            return false;
        // Each of here's new projects can absorb only one of there's projects.
        --found->second;
        return true;
    }

    static std::string ContentsKey(const ProjectRecord& project) {
        // The stored line with the ID set to 0, plus the recurrence, so that two projects
        // differing only in ID share one key.
        ProjectRecord withoutID = project;
        withoutID.ID = 0;
        return ProjectLine(withoutID) + "," +
               std::to_string(static_cast<std::int32_t>(project.Recurrence));
    }

    const ProjectRecord* BaseOf(std::int32_t id) const {
        return m_base ? Find(m_base->Projects, m_baseIndex, id) : nullptr;
    }

    void Keep(const ProjectRecord& project, bool fromThere) {
        m_out.push_back(project);
        if (fromThere)
            m_fromThere.insert(m_out.size() - 1);
    }

    void Event(Kind what, MergeSide side, const ProjectRecord& project) {
        m_events.push_back({what, side, project.Title, "", project.ID, project.ID});
    }

    // One side lacks a project the base had: deleted or delivered there, unless that side
    // was read only in part; the other side's change keeps it.
    void OneSideLacks(const ProjectRecord& was, const ProjectRecord& kept, MergeSide holder) {
        const MergeSide remover = Other(holder);
        // If the remaining copy is unchanged since the base, the removal holds and the project is
        // left out. The event says delivered when the removing side's history gained that ID, and
        // removed otherwise. A changed copy is kept, and RemovalNotApplied is reported.
        if (SameStoredProject(kept, was)) {
            const bool delivered =
                (remover == MergeSide::Here ? m_deliveredHere : m_deliveredThere).count(was.ID) !=
                0;
            Event(delivered ? Kind::ProjectDelivered : Kind::ProjectRemoved, remover, kept);
            return;
        }
        Keep(kept, holder == MergeSide::There);
        Event(Kind::RemovalNotApplied, remover, kept);
    }

    void Decide(const ProjectRecord* was, const ProjectRecord* mine, const ProjectRecord* theirs) {
        if (was != nullptr) {
            if (mine != nullptr && theirs != nullptr) {
                const bool hereChanged = !SameStoredProject(*mine, *was);
                const bool thereChanged = !SameStoredProject(*theirs, *was);
                // The outcomes: if there is unchanged, or both sides agree, mine is kept; if only
                // there changed, theirs is kept. If both changed differently, the later side's
                // version is kept, and the Conflict event names the losing version.
                if (!thereChanged || SameStoredProject(*mine, *theirs)) {
                    Keep(*mine, false);
                } else if (!hereChanged) {
                    Keep(*theirs, true);
                } else {
                    const bool hereWins = m_later == MergeSide::Here;
                    Keep(hereWins ? *mine : *theirs, !hereWins);
                    Event(Kind::Conflict, m_later, hereWins ? *theirs : *mine);
                }
            } else if (mine != nullptr) {
                OneSideLacks(*was, *mine, MergeSide::Here);
            } else if (theirs != nullptr) {
                OneSideLacks(*was, *theirs, MergeSide::There);
            }
            return;
        }
        // New since the base (or no base): kept from each side that has it; two different
        // projects under one ID are both kept, and there's copy is renumbered. A project
        // that a merge without a base renumbered comes back under its other number: the
        // same contents new on both sides are one project.
        if (theirs != nullptr && (mine == nullptr || !SameStoredProject(*mine, *theirs)) &&
            NewHereWithContents(*theirs)) {
            theirs = nullptr;
            if (mine == nullptr)
                return;
        }
        if (mine != nullptr)
            Keep(*mine, false);
        // Two different new projects under one ID are both kept; Renumber then moves there's copy.
        if (theirs != nullptr && (mine == nullptr || !SameStoredProject(*mine, *theirs)))
            Keep(*theirs, true);
        // Added here only when there has no project of that ID at all.
        if (mine != nullptr && theirs == nullptr &&
            Find(m_there.Lists.Projects, m_thereIndex, mine->ID) == nullptr)
            Event(Kind::ProjectAdded, MergeSide::Here, *mine);
        if (theirs != nullptr && mine == nullptr)
            Event(Kind::ProjectAdded, MergeSide::There, *theirs);
    }

    const std::optional<StoreLists>& m_base;
    const Side& m_here;
    const Side& m_there;
    MergeSide m_later;
    std::vector<MergeEvent>& m_events;
    std::unordered_map<std::int32_t, std::size_t> m_baseIndex;
    std::unordered_map<std::int32_t, std::size_t> m_hereIndex;
    std::unordered_map<std::int32_t, std::size_t> m_thereIndex;
    std::unordered_set<std::int32_t> m_deliveredHere;
    std::unordered_set<std::int32_t> m_deliveredThere;
    std::vector<ProjectRecord> m_out;
    std::unordered_set<std::size_t> m_fromThere; // indices into the result
    std::unordered_map<std::string, int> m_newHere;
    bool m_newHereBuilt = false;
};

std::int32_t MergeNumber(const std::optional<StoreLists>& base, std::int32_t here,
                         std::int32_t there) {
    // A side whose number is unchanged since the base takes the other side's number. For a base of
    // 10: here 10 and there 12 give 12; here 11 and there 12 give 12, the larger of the two; with
    // no base the larger number is always taken.
    if (base && here == base->NextProjectID)
        return there;
    if (base && there == base->NextProjectID)
        return here;
    return std::max(here, there);
}

bool UsedByAProject(const std::vector<ProjectRecord>& projects, std::string_view name) {
    // Compared ignoring case, unlike the exact comparisons of the project merge.
    return std::any_of(projects.begin(), projects.end(),
                       [&](const ProjectRecord& p) { return EqualFolded(p.Subject, name); });
}

std::vector<SubjectRecord> MergeSubjects(const std::optional<StoreLists>& base, const Side& here,
                                         const Side& there, MergeSide later,
                                         const std::vector<ProjectRecord>& projects,
                                         std::vector<MergeEvent>& events) {
    std::vector<SubjectRecord> out;
    std::unordered_set<std::string> done;
    // Names are compared exactly here, so a change of case alone counts as a change.
    auto same = [](const SubjectRecord& a, const SubjectRecord& b) {
        return a.Name == b.Name && a.Colour == b.Colour;
    };
    auto decide = [&](const SubjectRecord* was, const SubjectRecord* mine,
                      const SubjectRecord* theirs) {
        // When both sides have the subject: if there is unchanged mine is kept, if here is
        // unchanged theirs is kept, and otherwise the later side's record is kept.
        if (mine != nullptr && theirs != nullptr) {
            if (was != nullptr && same(*theirs, *was))
                out.push_back(*mine);
            else if (was != nullptr && same(*mine, *was))
                out.push_back(*theirs);
            else
                out.push_back(later == MergeSide::Here ? *mine : *theirs);
            return;
        }
        const SubjectRecord* kept = mine != nullptr ? mine : theirs;
        const MergeSide remover = mine != nullptr ? MergeSide::There : MergeSide::Here;
        // A subject that only one side has is kept if it is new since the base or was changed
        // there. If it is unchanged, the other side removed it: it stays, with a SubjectKept
        // event, while a merged project still uses it, and otherwise it is dropped with a
        // SubjectRemoved event.
        if (was == nullptr) {
            out.push_back(*kept);
            return;
        }
        if (!same(*kept, *was)) {
            out.push_back(*kept);
            return;
        }
        if (UsedByAProject(projects, kept->Name)) {
            out.push_back(*kept);
            events.push_back({Kind::SubjectKept, remover, kept->Name, "", 0, 0});
            return;
        }
        events.push_back({Kind::SubjectRemoved, remover, kept->Name, "", 0, 0});
    };
    const std::vector<SubjectRecord> none;
    const auto& baseList = base ? base->Subjects : none;
    // A second subject of a side whose name differs only in case from an earlier one is
    // kept as the side has it: the store allows both, and neither may vanish.
    auto keepSecond = [&](const SubjectRecord& subject) {
        const bool inOut = std::any_of(
            out.begin(), out.end(), [&](const SubjectRecord& s) { return s.Name == subject.Name; });
        if (!inOut)
            out.push_back(subject);
    };
    std::unordered_set<std::string> seenHere;
    for (const auto& mine : here.Lists.Subjects) {
        // Only the first subject per case-folded name takes part in the merge; later ones go
        // through keepSecond, which adds them unless a subject of that exact name is already in
        // the result.
        if (!seenHere.insert(SubjectKey(mine.Name)).second) {
            keepSecond(mine);
            continue;
        }
        done.insert(SubjectKey(mine.Name));
        decide(FindSubjectNamed(baseList, mine.Name), &mine,
               FindSubjectNamed(there.Lists.Subjects, mine.Name));
    }
    std::unordered_set<std::string> seenThere;
    for (const auto& theirs : there.Lists.Subjects) {
        if (!seenThere.insert(SubjectKey(theirs.Name)).second) {
            keepSecond(theirs);
            continue;
        }
        // Names already decided in here's loop are skipped.
        if (!done.insert(SubjectKey(theirs.Name)).second)
            continue;
        decide(FindSubjectNamed(baseList, theirs.Name), nullptr, &theirs);
    }
    SortSubjects(out);
    return out;
}

// Each line as often as the side that changed its count has it (the larger count when both
// did); a side read only in part never lowers a count.
std::vector<std::string> MergeDelivered(const std::optional<StoreLists>& base, const Side& here,
                                        const Side& there) {
    // Each history line is counted on every side, so that repeated lines merge by number.
    std::map<std::string, int> baseCount, hereCount, thereCount;
    if (base)
        for (const auto& line : base->Delivered)
            ++baseCount[line];
    for (const auto& line : here.Lists.Delivered)
        ++hereCount[line];
    for (const auto& line : there.Lists.Delivered)
        ++thereCount[line];
    std::map<std::string, int> wanted;
    auto count = [](const std::map<std::string, int>& counts, const std::string& line) {
        const auto found = counts.find(line);
        return found == counts.end() ? 0 : found->second;
    };
    auto target = [&](const std::string& line) {
        const int b = count(baseCount, line);
        int h = count(hereCount, line);
        int t = count(thereCount, line);
        // A damaged side counts at least as many of a line as the base, so its damage never
        // removes one.
        if (here.Damage.Completed)
            h = std::max(h, b);
        if (there.Damage.Completed)
            t = std::max(t, b);
        // For a base count of 1: here 1 and there 2 give 2; here 0 and there 1 give 0, since only
        // here changed; here 0 and there 2 give the larger count, 2.
        if (h == b)
            return t;
        if (t == b)
            return h;
        return std::max(h, t);
    };
    std::vector<std::string> out;
    std::map<std::string, int> written;
    // Lines go out in here's order, then in there's, each up to its target count, and the target
    // is worked out once per line.
    for (const auto* list : {&here.Lists.Delivered, &there.Lists.Delivered})
        for (const auto& line : *list) {
            if (!wanted.count(line))
                wanted[line] = target(line);
            if (written[line] < wanted[line]) {
                ++written[line];
                out.push_back(line);
            }
        }
    // A line a damaged side lost but the base and the other side keep.
    if (base)
        for (const auto& line : base->Delivered) {
            if (!wanted.count(line))
                wanted[line] = target(line);
            if (written[line] < wanted[line]) {
                ++written[line];
                out.push_back(line);
            }
        }
    return out;
}

} // namespace

bool SameStoredProject(const ProjectRecord& a, const ProjectRecord& b) {
    // Equality over the eight stored fields; the merge treats two records equal here as the same
    // unchanged project.
    return a.ID == b.ID && a.Title == b.Title && a.Subject == b.Subject && a.DueDate == b.DueDate &&
           a.Class == b.Class && a.Weighting == b.Weighting && a.Notes == b.Notes &&
           a.Recurrence == b.Recurrence;
}

MergeResult MergeStores(const std::optional<StoreLists>& base, const ParsedStore& here,
                        const ParsedStore& there, MergeSide later) {
    MergeResult result;
    Side mine{here.Lists, here.Damage, MergeSide::Here};
    Side theirs{there.Lists, there.Damage, MergeSide::There};
    // The base copy is changed by the renames, and the merges below compare against that changed
    // copy.
    std::optional<StoreLists> common = base;
    if (common) {
        // The sides are filled in before renames are looked for, so that a damaged side never
        // seems to have dropped a subject.
        FillFromBase(mine, *common);
        FillFromBase(theirs, *common);
        ApplyRenames(mine, theirs, *common, result.Events);
        // here's renames go first; there's are then matched against the base as here's renames
        // left it.
        ApplyRenames(theirs, mine, *common, result.Events);
    }

    // The next ID is merged first because Renumber advances it as it gives out free IDs.
    result.Lists.NextProjectID =
        MergeNumber(common, mine.Lists.NextProjectID, theirs.Lists.NextProjectID);
    ProjectMerge projects(common, mine, theirs, later, result.Events);
    projects.Run();
    projects.Renumber(result.Lists.NextProjectID);
    result.Lists.Projects = projects.Take();
    // Subjects come after projects, because whether a removed subject stays depends on the merged
    // projects.
    result.Lists.Subjects =
        MergeSubjects(common, mine, theirs, later, result.Lists.Projects, result.Events);
    result.Lists.Delivered = MergeDelivered(common, mine, theirs);
    return result;
}

} // namespace vm
