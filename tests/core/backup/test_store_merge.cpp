/*
 * Checks MergeStores, which merges two parsed stores ("here" and "there") against an optional
 * common base, with a side named as the later one. The small builders P, S, L and Whole make
 * records and stores, so each table row states only what differs from the shared base. Summary,
 * Names and Seen flatten the merged projects, subjects and events into plain values, so a failed
 * comparison prints readable differences. The last test checks that StoreTextsOf and
 * ParseStoreTexts round-trip a store exactly.
 */
#include "core/backup/store_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vm {
namespace {

using Kind = MergeEvent::Kind;

// Builds a project with subject Maths and no recurrence unless given. The due date comes from the
// ID, so every project gets its own date (ID 1 gives 45001, as the written text further down
// expects). The weighting is fixed, so only the title, subject and recurrence vary between cases.
ProjectRecord P(std::int32_t id, std::string title, std::string subject = "Maths",
                RecurrenceKind recurrence = RecurrenceKind::Never) {
    ProjectRecord project;
    project.ID = id;
    project.Title = std::move(title);
    project.Subject = std::move(subject);
    project.DueDate = 45000 + id;
    project.Weighting = WeightingUnknown;
    project.Recurrence = recurrence;
    return project;
}

// A subject with colour 255 unless given, converted through Colour::FromStored; the last field is
// always false here.
SubjectRecord S(std::string name, std::int32_t colour = 255) {
    return SubjectRecord{std::move(name), Colour::FromStored(colour), false};
}

// The next project ID comes first; by default the subject list is just Maths and the delivered
// list is empty.
StoreLists L(std::int32_t next, std::vector<ProjectRecord> projects,
             std::vector<SubjectRecord> subjects = {S("Maths")},
             std::vector<std::string> delivered = {}) {
    return StoreLists{next, std::move(projects), std::move(subjects), std::move(delivered)};
}

// Wraps lists with an empty damage record, so the side counts as whole unless a test sets a damage
// flag afterwards, as damagedThere does.
ParsedStore Whole(StoreLists lists) {
    return ParsedStore{std::move(lists), {}};
}

// Delivered entries are the text lines ProjectLine writes for a project of class Delivered, so the
// tests compare them as exact strings.
std::string DeliveredLine(std::int32_t id, const std::string& title) {
    ProjectRecord project = P(id, title);
    project.Class = ProjectClass::Delivered;
    return ProjectLine(project);
}

// What the merged list holds, in a form that reads well in a failure: "id title subject
// recurrence" per project.
std::vector<std::string> Summary(const std::vector<ProjectRecord>& projects) {
    // A recurrence is shown as " r" plus its numeric value; for example, Weekly on project 1 reads
    // "1 Essay Maths r1" in the recurrence case.
    std::vector<std::string> lines;
    for (const auto& p : projects)
        lines.push_back(std::to_string(p.ID) + " " + p.Title + " " + p.Subject +
                        (p.Recurrence != RecurrenceKind::Never
                             ? " r" + std::to_string(static_cast<std::int32_t>(p.Recurrence))
                             : ""));
    return lines;
}

std::vector<std::string> Names(const std::vector<SubjectRecord>& subjects) {
    std::vector<std::string> names;
    for (const auto& s : subjects)
        names.push_back(s.Name);
    return names;
}

// Keeps only the kind, side and name of a MergeEvent, so whole event lists can be compared with
// the defaulted equality.
struct EventSeen {
    Kind What;
    MergeSide Side;
    std::string Name;
    bool operator==(const EventSeen&) const = default;
};

// gtest calls PrintTo to show an EventSeen in a failure message; the kind prints as its integer
// value.
void PrintTo(const EventSeen& e, std::ostream* out) {
    *out << static_cast<int>(e.What) << (e.Side == MergeSide::Here ? " here " : " there ")
         << e.Name;
}

std::vector<EventSeen> Seen(const std::vector<MergeEvent>& events) {
    std::vector<EventSeen> seen;
    for (const auto& e : events)
        seen.push_back({e.What, e.Side, e.Name});
    return seen;
}

// One table row. Base is nullopt when the two stores share no ancestor. Later names the side
// treated as later in time. Projects and Subjects are the expected merged lists in order, and
// NextProjectID is the expected next ID.
struct MergeCase {
    const char* Name;
    std::optional<StoreLists> Base;
    ParsedStore Here;
    ParsedStore There;
    MergeSide Later;
    std::vector<std::string> Projects;
    std::vector<std::string> Subjects;
    std::vector<EventSeen> Events;
    std::int32_t NextProjectID;
};

constexpr MergeSide Here = MergeSide::Here;
constexpr MergeSide There = MergeSide::There;

TEST(MergeStores, FollowsTheRulesCaseByCase) {
    // The shared starting point for most rows: projects 1 and 2 with next ID 3.
    const StoreLists common = L(3, {P(1, "Essay"), P(2, "Lab")});
    // This side lacks project 2 but is marked as having damaged projects, so the last row expects
    // Lab to survive with no removal event.
    ParsedStore damagedThere = Whole(L(3, {P(1, "Essay")}));
    damagedThere.Damage.Projects = true;
    // Two patterns hold across the rows. In every Conflict event the side is the later one, whose
    // edit is kept, and the name is the title it overrode. Every ID clash renumbers the There
    // project, whichever side is later, to the larger of the two next IDs. For example, Poem
    // clashes with Lab at ID 2; the next IDs are 3 and 7, so Poem becomes 7 and the next ID
    // becomes 8.
    const std::vector<MergeCase> cases = {
        {"nothing changed",
         common,
         Whole(common),
         Whole(common),
         Here,
         {"1 Essay Maths", "2 Lab Maths"},
         {"Maths"},
         {},
         3},
        // Two computers each added a project between syncs, with the same new ID.
        {"add/add",
         common,
         Whole(L(4, {P(1, "Essay"), P(2, "Lab"), P(3, "Mine")})),
         Whole(L(4, {P(1, "Essay"), P(2, "Lab"), P(3, "Theirs")})),
         There,
         {"1 Essay Maths", "2 Lab Maths", "3 Mine Maths", "4 Theirs Maths"},
         {"Maths"},
         {{Kind::Renumbered, There, "Theirs"}},
         5},
        {"add here, add there",
         common,
         Whole(L(4, {P(1, "Essay"), P(2, "Lab"), P(3, "Mine")})),
         Whole(L(5, {P(1, "Essay"), P(2, "Lab"), P(4, "Theirs")})),
         Here,
         {"1 Essay Maths", "2 Lab Maths", "3 Mine Maths", "4 Theirs Maths"},
         {"Maths"},
         {{Kind::ProjectAdded, Here, "Mine"}, {Kind::ProjectAdded, There, "Theirs"}},
         5},
        {"edit/none",
         common,
         Whole(common),
         Whole(L(3, {P(1, "Essay v2"), P(2, "Lab")})),
         Here,
         {"1 Essay v2 Maths", "2 Lab Maths"},
         {"Maths"},
         {},
         3},
        {"none/edit here wins whatever is later",
         common,
         Whole(L(3, {P(1, "Essay v2"), P(2, "Lab")})),
         Whole(common),
         There,
         {"1 Essay v2 Maths", "2 Lab Maths"},
         {"Maths"},
         {},
         3},
        {"edit/edit same project, there later",
         common,
         Whole(L(3, {P(1, "Essay here"), P(2, "Lab")})),
         Whole(L(3, {P(1, "Essay there"), P(2, "Lab")})),
         There,
         {"1 Essay there Maths", "2 Lab Maths"},
         {"Maths"},
         {{Kind::Conflict, There, "Essay here"}},
         3},
        {"edit/edit same project, here later",
         common,
         Whole(L(3, {P(1, "Essay here"), P(2, "Lab")})),
         Whole(L(3, {P(1, "Essay there"), P(2, "Lab")})),
         Here,
         {"1 Essay here Maths", "2 Lab Maths"},
         {"Maths"},
         {{Kind::Conflict, Here, "Essay there"}},
         3},
        {"edit/edit alike is no conflict",
         common,
         Whole(L(3, {P(1, "Same"), P(2, "Lab")})),
         Whole(L(3, {P(1, "Same"), P(2, "Lab")})),
         There,
         {"1 Same Maths", "2 Lab Maths"},
         {"Maths"},
         {},
         3},
        {"edits of different projects",
         common,
         Whole(L(3, {P(1, "Essay v2"), P(2, "Lab")})),
         Whole(L(3, {P(1, "Essay"), P(2, "Lab v2")})),
         Here,
         {"1 Essay v2 Maths", "2 Lab v2 Maths"},
         {"Maths"},
         {},
         3},
        {"delete/none",
         common,
         Whole(L(3, {P(2, "Lab")})),
         Whole(common),
         There,
         {"2 Lab Maths"},
         {"Maths"},
         {{Kind::ProjectRemoved, Here, "Essay"}},
         3},
        {"edit/delete keeps the edit",
         common,
         Whole(L(3, {P(1, "Essay v2"), P(2, "Lab")})),
         Whole(L(3, {P(2, "Lab")})),
         There,
         {"1 Essay v2 Maths", "2 Lab Maths"},
         {"Maths"},
         {{Kind::RemovalNotApplied, There, "Essay v2"}},
         3},
        {"deliver/none",
         common,
         Whole(L(3, {P(2, "Lab")}, {S("Maths")}, {DeliveredLine(1, "Essay")})),
         Whole(common),
         There,
         {"2 Lab Maths"},
         {"Maths"},
         {{Kind::ProjectDelivered, Here, "Essay"}},
         3},
        {"deliver/edit keeps the edit",
         common,
         Whole(L(3, {P(2, "Lab")}, {S("Maths")}, {DeliveredLine(1, "Essay")})),
         Whole(L(3, {P(1, "Essay v2"), P(2, "Lab")})),
         Here,
         {"2 Lab Maths", "1 Essay v2 Maths"},
         {"Maths"},
         {{Kind::RemovalNotApplied, Here, "Essay v2"}},
         3},
        {"recurrence changed on one side",
         common,
         Whole(common),
         Whole(L(3, {P(1, "Essay", "Maths", RecurrenceKind::Weekly), P(2, "Lab")})),
         Here,
         {"1 Essay Maths r1", "2 Lab Maths"},
         {"Maths"},
         {},
         3},
        {"subject renamed on one side",
         L(3, {P(1, "Essay"), P(2, "Lab")}, {S("Maths")}),
         Whole(
             L(4, {P(1, "Essay", "Mathematics"), P(2, "Lab", "Mathematics")}, {S("Mathematics")})),
         Whole(L(4, {P(1, "Essay"), P(2, "Lab"), P(3, "New", "Maths")}, {S("Maths")})),
         There,
         {"1 Essay Mathematics", "2 Lab Mathematics", "3 New Mathematics"},
         {"Mathematics"},
         {{Kind::SubjectRenamed, Here, "Mathematics"}, {Kind::ProjectAdded, There, "New"}},
         4},
        {"subject renamed, same colour, no projects",
         L(1, {}, {S("Art", 77), S("Maths")}),
         Whole(L(1, {}, {S("Arts", 77), S("Maths")})),
         Whole(L(1, {}, {S("Art", 77), S("Maths")})),
         There,
         {},
         {"Arts", "Maths"},
         {{Kind::SubjectRenamed, Here, "Arts"}},
         1},
        {"subject deleted but still used",
         L(3, {P(1, "Essay"), P(2, "Lab")}, {S("Maths")}),
         Whole(L(3, {P(1, "Essay"), P(2, "Lab")}, {})),
         Whole(L(3, {P(1, "Essay"), P(2, "Lab")}, {S("Maths")})),
         Here,
         {"1 Essay Maths", "2 Lab Maths"},
         {"Maths"},
         {{Kind::SubjectKept, Here, "Maths"}},
         3},
        {"subject deleted with its projects",
         L(3, {P(1, "Essay"), P(2, "Lab")}, {S("Maths")}),
         Whole(L(3, {}, {})),
         Whole(L(3, {P(1, "Essay"), P(2, "Lab")}, {S("Maths")})),
         There,
         {},
         {},
         {{Kind::ProjectRemoved, Here, "Essay"},
          {Kind::ProjectRemoved, Here, "Lab"},
          {Kind::SubjectRemoved, Here, "Maths"}},
         3},
        {"two subjects of one side differing only in case both stay",
         L(1, {}, {S("abc"), S("Abc")}),
         Whole(L(1, {}, {S("abc"), S("Abc")})),
         Whole(L(1, {}, {S("abc"), S("Abc")})),
         Here,
         {},
         {"abc", "Abc"},
         {},
         1},
        {"subjects by name without regard to case",
         L(1, {}, {S("maths")}),
         Whole(L(1, {}, {S("maths")})),
         Whole(L(1, {}, {S("MATHS", 9)})),
         There,
         {},
         {"MATHS"},
         {},
         1},
        {"unrelated stores: a union, clashes renumbered",
         std::nullopt,
         Whole(L(3, {P(1, "Essay"), P(2, "Lab")})),
         Whole(L(7, {P(1, "Essay"), P(2, "Poem")}, {S("Art")})),
         Here,
         {"1 Essay Maths", "2 Lab Maths", "7 Poem Maths"},
         {"Art", "Maths"},
         {{Kind::Renumbered, There, "Poem"}},
         8},
        {"unrelated stores: nothing deleted",
         std::nullopt,
         Whole(L(3, {P(1, "Essay")})),
         Whole(L(3, {P(2, "Lab")})),
         Here,
         {"1 Essay Maths", "2 Lab Maths"},
         {"Maths"},
         {{Kind::ProjectAdded, Here, "Essay"}, {Kind::ProjectAdded, There, "Lab"}},
         3},
        {"identity clash",
         common,
         Whole(L(4, {P(1, "Essay"), P(2, "Lab"), P(3, "A")})),
         Whole(L(4, {P(1, "Essay"), P(2, "Lab"), P(3, "B")})),
         Here,
         {"1 Essay Maths", "2 Lab Maths", "3 A Maths", "4 B Maths"},
         {"Maths"},
         {{Kind::Renumbered, There, "B"}},
         5},
        {"a damaged side deletes nothing",
         common,
         Whole(L(3, {P(1, "Essay v2"), P(2, "Lab")})),
         damagedThere,
         Here,
         {"1 Essay v2 Maths", "2 Lab Maths"},
         {"Maths"},
         {},
         3},
    };
    // SCOPED_TRACE tags each failure with the row name, and EXPECT rather than ASSERT lets all
    // four checks report for every row.
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const MergeResult result = MergeStores(c.Base, c.Here, c.There, c.Later);
        EXPECT_EQ(Summary(result.Lists.Projects), c.Projects);
        EXPECT_EQ(Names(result.Lists.Subjects), c.Subjects);
        EXPECT_EQ(Seen(result.Events), c.Events);
        EXPECT_EQ(result.Lists.NextProjectID, c.NextProjectID);
    }
}

// Delivered lines merge by how many times each line occurs. A side that lowered a count from the
// base wins, as in "restored", where base {a,b} becomes {b} because here dropped a. A line added
// twice keeps both copies. A damaged side's lower count is ignored.
TEST(MergeStores, DeliveredLinesMergeByTheirCounts) {
    const std::string a = DeliveredLine(1, "A");
    const std::string b = DeliveredLine(2, "B");
    const std::string c = DeliveredLine(3, "C");
    const struct {
        const char* Name;
        std::optional<std::vector<std::string>> Base;
        std::vector<std::string> Here;
        std::vector<std::string> There;
        bool ThereDamaged;
        std::vector<std::string> Expected;
    } cases[] = {
        {"both appended", std::vector<std::string>{a}, {a, b}, {a, c}, false, {a, b, c}},
        {"restored from the history here", std::vector<std::string>{a, b}, {b}, {a, b}, false, {b}},
        {"the same line delivered twice here",
         std::vector<std::string>{a},
         {a, a},
         {a},
         false,
         {a, a}},
        {"no base: a union", std::nullopt, {a}, {b}, false, {a, b}},
        {"a damaged side lowers no count",
         std::vector<std::string>{a, b},
         {a, b, c},
         {a},
         true,
         {a, b, c}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Name);
        // The base, when present, holds only delivered lines: next ID 1, no projects, no subjects.
        // Here is always the later side.
        std::optional<StoreLists> base;
        if (t.Base)
            base = L(1, {}, {}, *t.Base);
        ParsedStore there = Whole(L(1, {}, {}, t.There));
        there.Damage.Completed = t.ThereDamaged;
        const MergeResult result = MergeStores(base, Whole(L(1, {}, {}, t.Here)), there, Here);
        EXPECT_EQ(result.Lists.Delivered, t.Expected);
    }
}

TEST(MergeStores, MergedTextIsWhatTheStoreWrites) {
    // The same writer serves a save and a merge, so an unchanged store is not written.
    const StoreLists lists = L(5, {P(1, "Essay", "Maths", RecurrenceKind::Monthly), P(4, "Lab")},
                               {S("Maths"), S("Art", 7)}, {DeliveredLine(2, "Old")});
    // The projects text is a header line with the next ID, then one CRLF-ended line per project:
    // ID, quoted title, quoted subject, due date and three fixed fields. Only the recurring
    // project 1 appears in the recurrence text.
    const StoreTexts texts = StoreTextsOf(lists);
    EXPECT_EQ(*texts.Projects, " 5 \r\n1,\"Essay\",\"Maths\",45001,0,-1,\"\"\r\n"
                               "4,\"Lab\",\"Maths\",45004,0,-1,\"\"\r\n");
    EXPECT_EQ(*texts.Recurring, "1,2\r\n");
    EXPECT_EQ(*texts.Subjects, "\"Maths\",255\r\n\"Art\",7\r\n");
    // Reading the texts back must report no damage and must write the identical texts again.
    const ParsedStore back = ParseStoreTexts(texts);
    EXPECT_FALSE(back.Damage.Any());
    EXPECT_EQ(StoreTextsOf(back.Lists), texts);
}

} // namespace
} // namespace vm
