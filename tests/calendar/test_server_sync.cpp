/*
 * Tests how a two-way synchronisation is planned and applied between the local project store and a
 * server task list. A TaskListWorld holds both sides, the saved sync state, the clock and hooks
 * for refusing or racing writes. Each table case sets up both sides and synchronises until they
 * agree. It then applies a change, moves the clock on an hour and synchronises again. It checks
 * the plan and both sides, then synchronises once more to show nothing is left to do. Separate
 * tests cover refused writes, writes refused on an ETag mismatch, a result that was never saved,
 * the due date of undated tasks and the contents of the next state.
 */
#include "calendar/server_sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar_writer.h"
#include "tests/calendar/task_list_world.h"
#include "tests/support/scoped_env.h"

namespace vm {
namespace {

using test::TaskListWorld;
using Kind = MergeEvent::Kind;
using Write = ServerWrite::Kind;

// Scans only plan.Local.Events and is true only when one event matches kind, side and name
// together, so a conflict reported for the other side or under the new title does not count.
bool HasEvent(const ServerSyncPlan& plan, Kind what, MergeSide side, std::string_view name) {
    for (const MergeEvent& event : plan.Local.Events)
        if (event.What == what && event.Side == side && event.Name == name)
            return true;
    return false;
}

// Lists the plan's server writes by kind, in plan order, so a case can check the whole set of
// writes in one comparison, such as exactly one Create and nothing else.
std::vector<Write> Kinds(const ServerSyncPlan& plan) {
    std::vector<Write> kinds;
    for (const ServerWrite& write : plan.Writes)
        kinds.push_back(write.What);
    return kinds;
}

// Substring search; patterns that include the CRLF ends on both sides match a whole iCalendar line
// rather than a fragment of one.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A minimal VTODO body with a lower-case category and a date-only DUE; the cases use it to check
// category matching and that these exact lines survive edits made here.
const std::string PhoneTask =
    "SUMMARY:Buy ink\r\nCATEGORIES:history\r\nDUE;VALUE=DATE:20270310\r\n";

// One scenario of the table: Setup runs before the two agreeing synchronisations, Change after
// them, and Check receives the plan of the synchronisation that follows Change.
struct PlanCase {
    const char* Name;
    std::function<void(TaskListWorld&)> Setup; // then synchronised once
    std::function<void(TaskListWorld&)> Change;
    std::function<void(TaskListWorld&, const ServerSyncPlan&)> Check;
};

TEST(ServerSyncPlan, MergesBothSides) {
    // Pins the time zone for the test so the day numbers and time stamps turned into DUE and
    // COMPLETED values do not depend on the machine's zone setting.
    const test::ScopedEnv zone("TZ", "UTC");
    const std::vector<PlanCase> cases = {
        {"added here", [](TaskListWorld&) {},
         [](TaskListWorld& w) { w.AddHere("Essay, part 1; draft"); },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             // A project added here gives exactly one Create and no local change, since nothing
             // came from the server.
             EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Create});
             EXPECT_FALSE(plan.LocalChanged);
             const ServerTask* task = w.OnServer("Essay, part 1; draft");
             ASSERT_NE(task, nullptr);
             // The href is built from the project number and the world's store ID, so it stays the
             // same for every later write of this project.
             EXPECT_EQ(task->Href, "/tasks/project-1.store-7f3a@vellumark.ics");
             const TaskRead read = ReadTask(task->Text);
             // The UID is made from project 1 and the store ID, which ties the server task back to
             // this project on later synchronisations.
             EXPECT_EQ(read.Uid, ProjectUid(1, test::WorldStoreID));
             EXPECT_EQ(read.Project.Subject, "Maths");
             EXPECT_EQ(read.Project.DueDate, w.Today + 10);
         }},
        {"added there, into the subject its category names", [](TaskListWorld&) {},
         [](TaskListWorld& w) { w.AddOnPhone("ph-1", PhoneTask); },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             // A task arriving from the server changes only the local store, and nothing is
             // written back.
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_TRUE(plan.LocalChanged);
             ASSERT_NE(w.Here("Buy ink"), nullptr);
             // The category "history" is matched to the existing subject "History" without regard
             // to case.
             EXPECT_EQ(w.Here("Buy ink")->Subject, "History");
             EXPECT_EQ(w.Here("Buy ink")->DueDate, DayNumber(2027, 3, 10));
             // The subject count stays at two because the category matched an existing subject
             // instead of adding one.
             EXPECT_EQ(w.Store.Subjects.size(), 2u);
             EXPECT_TRUE(HasEvent(plan, Kind::ProjectAdded, MergeSide::There, "Buy ink"));
         }},
        {"added there in a new subject, and without any", [](TaskListWorld&) {},
         [](TaskListWorld& w) {
             // The first task names a subject not yet in the store, so one is made; the second has
             // no category and so lands in the subject "None".
             w.AddOnPhone("ph-1", "SUMMARY:Dissect a frog\r\nCATEGORIES:Biology\r\n");
             w.AddOnPhone("ph-2", "SUMMARY:Call Gran\r\n");
         },
         [](TaskListWorld& w, const ServerSyncPlan&) {
             ASSERT_NE(w.Here("Dissect a frog"), nullptr);
             EXPECT_EQ(w.Here("Dissect a frog")->Subject, "Biology");
             const auto biology =
                 std::find_if(w.Store.Subjects.begin(), w.Store.Subjects.end(),
                              [](const SubjectRecord& s) { return s.Name == "Biology"; });
             ASSERT_NE(biology, w.Store.Subjects.end());
             // A subject made during a synchronisation gets this fixed colour.
             EXPECT_EQ(biology->Colour, 0x111111);
             ASSERT_NE(w.Here("Call Gran"), nullptr);
             EXPECT_EQ(w.Here("Call Gran")->Subject, "None");
             // Undated: a week from the day it came, and not written back.
             EXPECT_EQ(w.Here("Call Gran")->DueDate, w.Today + 7);
             EXPECT_FALSE(Contains(w.OnServer("Call Gran")->Text, "DUE"));
         }},
        {"a task completed or cancelled before it was ever seen stays there", [](TaskListWorld&) {},
         [](TaskListWorld& w) {
             // Tasks already completed or cancelled when first seen are not imported: no project,
             // no delivered line, and no subject is made for their categories, so the count stays
             // at two.
             w.AddOnPhone("ph-1", "SUMMARY:Old\r\nCATEGORIES:Art\r\nSTATUS:COMPLETED\r\n");
             w.AddOnPhone("ph-2", "SUMMARY:Dropped\r\nCATEGORIES:Music\r\nSTATUS:CANCELLED\r\n");
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_TRUE(w.Store.Projects.empty());
             EXPECT_TRUE(w.Store.Delivered.empty());
             EXPECT_EQ(w.Store.Subjects.size(), 2u);
             EXPECT_FALSE(plan.LocalChanged);
             EXPECT_TRUE(plan.Writes.empty());
             // Both tasks stay on the server, untouched.
             EXPECT_EQ(w.Server.size(), 2u);
         }},
        {"changed here", [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // Local edits give one Update carrying the ETag from the last listing, so the server
             // can refuse the write if the task changed in between.
             w.Here("Essay")->DueDate = DayNumber(2027, 4, 1);
             w.Here("Essay")->Class = ProjectClass::Urgent;
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Update});
             EXPECT_EQ(plan.Writes[0].ETag, "\"e1\"");
             const TaskRead read = ReadTask(w.OnServer("Essay")->Text);
             EXPECT_EQ(read.Project.DueDate, DayNumber(2027, 4, 1));
             EXPECT_EQ(read.Project.Class, ProjectClass::Urgent);
         }},
        {"changed there", [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // The comma in the new SUMMARY is escaped as iCalendar text requires; the second edit
             // finds the task by its new title.
             w.EditOnPhone("Essay", "SUMMARY", "SUMMARY:Essay\\, revised");
             w.EditOnPhone("Essay, revised", "PRIORITY", "PRIORITY:5");
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_TRUE(plan.Writes.empty());
             ASSERT_NE(w.Here("Essay, revised"), nullptr);
             // A PRIORITY of 5 is expected to read back as the Important class.
             EXPECT_EQ(w.Here("Essay, revised")->Class, ProjectClass::Important);
             // Still one project, so the renamed task was matched to its project through the link
             // rather than by title.
             EXPECT_EQ(w.Store.Projects.size(), 1u);
         }},
        {"changed on both: the task list's version kept, this computer's set aside",
         [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // Both sides change the same project; the server's version wins.
             w.Here("Essay")->Notes = "My own notes";
             w.EditOnPhone("Essay", "SUMMARY", "SUMMARY:Essay from the phone");
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             ASSERT_NE(w.Here("Essay from the phone"), nullptr);
             // The notes made here are gone from the store because the server's version replaced
             // the project.
             EXPECT_EQ(w.Here("Essay from the phone")->Notes, "");
             EXPECT_TRUE(HasEvent(plan, Kind::Conflict, MergeSide::There, "Essay"));
             // The losing local version is kept in Replaced under project ID 1, as "Title:" and
             // "Notes:" lines with CRLF ends.
             ASSERT_EQ(plan.Replaced.size(), 1u);
             EXPECT_EQ(plan.Replaced[0].ID, 1);
             EXPECT_TRUE(Contains(plan.Replaced[0].Text, "Notes: My own notes"));
             EXPECT_TRUE(Contains(plan.Replaced[0].Text, "Title: Essay\r\n"));
             EXPECT_TRUE(plan.Writes.empty());
         }},
        {"deleted here, unchanged there",
         [](TaskListWorld& w) {
             // A second project checks that the delete removes only the one project.
             w.AddHere("Essay");
             w.AddHere("Keep me");
         },
         [](TaskListWorld& w) { w.DeleteHere("Essay"); },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Delete});
             EXPECT_EQ(w.OnServer("Essay"), nullptr);
             EXPECT_NE(w.OnServer("Keep me"), nullptr);
         }},
        {"deleted here, changed there: kept", [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // A change on the phone outweighs a local deletion: the project comes back with the
             // phone's due date and a RemovalNotApplied event on the local side.
             w.DeleteHere("Essay");
             w.EditOnPhone("Essay", "DUE", "DUE;VALUE=DATE:20270420");
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_TRUE(plan.Writes.empty());
             ASSERT_NE(w.Here("Essay"), nullptr);
             EXPECT_EQ(w.Here("Essay")->DueDate, DayNumber(2027, 4, 20));
             EXPECT_TRUE(HasEvent(plan, Kind::RemovalNotApplied, MergeSide::Here, "Essay"));
         }},
        {"deleted there, unchanged here", [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) { w.DeleteOnPhone("Essay"); },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             // Deleted on the phone and untouched here, so the project goes locally and nothing is
             // written.
             EXPECT_EQ(w.Here("Essay"), nullptr);
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_TRUE(HasEvent(plan, Kind::ProjectRemoved, MergeSide::There, "Essay"));
         }},
        {"deleted there, changed here: written again", [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // A local change outweighs the phone's deletion, so the task is created again with
             // the new weighting.
             w.DeleteOnPhone("Essay");
             w.Here("Essay")->Weighting = 30;
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Create});
             ASSERT_NE(w.OnServer("Essay"), nullptr);
             EXPECT_EQ(ReadTask(w.OnServer("Essay")->Text).Project.Weighting, 30);
         }},
        {"completed there: delivered here", [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // A completed task delivers its project: it leaves Projects, a line that
             // ParseProjectLine reads back is added to Delivered, and the server task stays.
             w.EditOnPhone("Essay", "STATUS", "STATUS:COMPLETED");
             w.EditOnPhone("Essay", "COMPLETED", "COMPLETED:20270301T100000Z");
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_EQ(w.Here("Essay"), nullptr);
             ASSERT_EQ(w.Store.Delivered.size(), 1u);
             EXPECT_EQ(ParseProjectLine(w.Store.Delivered[0])->Title, "Essay");
             EXPECT_TRUE(HasEvent(plan, Kind::ProjectDelivered, MergeSide::There, "Essay"));
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_NE(w.OnServer("Essay"), nullptr);
         }},
        {"cancelled there: deleted here, left on the server",
         [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) { w.EditOnPhone("Essay", "STATUS", "STATUS:CANCELLED"); },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             // A cancelled task removes the project without a delivered line and leaves the server
             // task in place.
             EXPECT_EQ(w.Here("Essay"), nullptr);
             EXPECT_TRUE(w.Store.Delivered.empty());
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_NE(w.OnServer("Essay"), nullptr);
         }},
        {"delivered here: completed there",
         [](TaskListWorld& w) { w.AddOnPhone("ph-1", PhoneTask); },
         [](TaskListWorld& w) { w.DeliverHere("Buy ink"); },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Update});
             const ServerTask* task = w.OnServer("Buy ink");
             ASSERT_NE(task, nullptr);
             EXPECT_TRUE(Contains(task->Text, "\r\nSTATUS:COMPLETED\r\n"));
             EXPECT_TRUE(Contains(task->Text, "\r\nCOMPLETED:"));
             EXPECT_TRUE(Contains(task->Text, "UID:ph-1\r\n"));
             EXPECT_EQ(w.Here("Buy ink"), nullptr);
         }},
        {"a task with properties Vellumark does not know, edited here",
         [](TaskListWorld& w) {
             // Properties, parameters with quoted colons, escaped commas and a nested VALARM that
             // the program does not model must all come back unchanged after a local edit, along
             // with the original category and DUE lines.
             w.AddOnPhone("ph-1", PhoneTask +
                                      "LOCATION:Room 4\\, B block\r\n"
                                      "X-OTHER-CLIENT;X-SHADE=\"dark:blue\":keep\\, this\r\n"
                                      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Now\r\n"
                                      "TRIGGER:-PT15M\r\nEND:VALARM\r\n");
         },
         [](TaskListWorld& w) { w.Here("Buy ink")->Title = "Buy black ink"; },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Update});
             const ServerTask* task = w.OnServer("Buy black ink");
             ASSERT_NE(task, nullptr);
             for (const char* kept :
                  {"\r\nLOCATION:Room 4\\, B block\r\n",
                   "\r\nX-OTHER-CLIENT;X-SHADE=\"dark:blue\":keep\\, this\r\n",
                   "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Now\r\nTRIGGER:-PT15M\r\n"
                   "END:VALARM\r\n",
                   "\r\nCATEGORIES:history\r\n", "\r\nDUE;VALUE=DATE:20270310\r\n"})
                 EXPECT_TRUE(Contains(task->Text, kept)) << kept << "\n" << task->Text;
         }},
        {"a task that can no longer be read: its project stays, nothing written over it",
         [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // A cut-off text with a new ETag can no longer be read, so the plan writes nothing
             // over it and the local rename stays.
             w.Server[0].Text = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Cut";
             w.Server[0].ETag = "\"garbled\"";
             w.Here("Essay")->Title = "Essay, retitled";
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_NE(w.Here("Essay, retitled"), nullptr);
             EXPECT_EQ(w.Server[0].Text, "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Cut");
             // Base still holds the title agreed before the change, so the rename is not recorded
             // as agreed.
             ASSERT_TRUE(w.State.Base.has_value());
             EXPECT_EQ(w.State.Base->Projects.at(0).Title, "Essay");
         }},
        {"a first synchronisation after the state was lost doubles nothing",
         [](TaskListWorld& w) {
             // With the state lost, the next synchronisation has to pair projects with tasks by
             // their content; each title staying at one copy on each side shows nothing was
             // doubled.
             w.AddHere("Essay");
             w.AddHere("Lab report", "History");
             w.AddOnPhone("ph-1", PhoneTask);
             w.AddOnPhone("ph-2", "SUMMARY:Call Gran\r\n");
         },
         [](TaskListWorld& w) { w.State = {}; },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_FALSE(plan.LocalChanged);
             for (const char* title : {"Essay", "Lab report", "Buy ink", "Call Gran"}) {
                 EXPECT_EQ(w.CountHere(title), 1u) << title;
                 EXPECT_EQ(w.CountOnServer(title), 1u) << title;
             }
         }},
        {"the state lost and a project changed here: one project, the other version set aside",
         [](TaskListWorld& w) { w.AddHere("Essay"); },
         [](TaskListWorld& w) {
             // With no state and a local edit, the two versions are still paired into one project,
             // treated as a conflict that the server wins, and the local version is set aside.
             w.State = {};
             w.Here("Essay")->Notes = "Changed meanwhile";
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             EXPECT_EQ(w.CountHere("Essay"), 1u);
             EXPECT_EQ(w.CountOnServer("Essay"), 1u);
             ASSERT_EQ(plan.Replaced.size(), 1u);
             EXPECT_TRUE(Contains(plan.Replaced[0].Text, "Notes: Changed meanwhile"));
             EXPECT_TRUE(HasEvent(plan, Kind::Conflict, MergeSide::There, "Essay"));
         }},
        {"an empty list and an empty store", [](TaskListWorld&) {}, [](TaskListWorld&) {},
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             // Even with both sides empty, the next state gets a Base, so a later synchronisation
             // has a common version to compare against.
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_FALSE(plan.LocalChanged);
             EXPECT_TRUE(plan.Local.Events.empty());
             EXPECT_TRUE(w.Server.empty());
             ASSERT_TRUE(plan.Next.Base.has_value());
         }},
        {"an empty list takes the whole store", [](TaskListWorld&) {},
         [](TaskListWorld& w) {
             for (int i = 0; i < 5; ++i)
                 w.AddHere("Project " + std::to_string(i));
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             // Five local projects give five Creates in one plan.
             EXPECT_EQ(plan.Writes.size(), 5u);
             EXPECT_EQ(w.Server.size(), 5u);
             EXPECT_FALSE(plan.LocalChanged);
         }},
        {"an empty store takes the whole list", [](TaskListWorld&) {},
         [](TaskListWorld& w) {
             for (int i = 0; i < 5; ++i)
                 w.AddOnPhone("ph-" + std::to_string(i), "SUMMARY:Task " + std::to_string(i) +
                                                             "\r\nDUE;VALUE=DATE:20270320\r\n");
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             // Imported tasks take IDs 1 to 5 in the order listed, and NextProjectID moves on to
             // 6.
             EXPECT_TRUE(plan.Writes.empty());
             EXPECT_EQ(w.Store.Projects.size(), 5u);
             std::vector<std::int32_t> ids;
             for (const ProjectRecord& project : w.Store.Projects)
                 ids.push_back(project.ID);
             EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
             EXPECT_EQ(w.Store.NextProjectID, 6);
         }},
        {"new projects on both sides take different IDs",
         [](TaskListWorld& w) { w.AddHere("Old"); },
         [](TaskListWorld& w) {
             // Setup already used an ID for "Old"; the local and imported new projects must not
             // collide, and only "Mine" is created because "Buy ink" is already on the server.
             w.AddHere("Mine");
             w.AddOnPhone("ph-1", PhoneTask);
         },
         [](TaskListWorld& w, const ServerSyncPlan& plan) {
             ASSERT_NE(w.Here("Mine"), nullptr);
             ASSERT_NE(w.Here("Buy ink"), nullptr);
             EXPECT_NE(w.Here("Mine")->ID, w.Here("Buy ink")->ID);
             EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Create});
             EXPECT_GT(w.Store.NextProjectID, std::max(w.Here("Mine")->ID, w.Here("Buy ink")->ID));
         }},
        {"a repeating project", [](TaskListWorld&) {},
         [](TaskListWorld& w) { w.AddHere("Vocabulary").Recurrence = RecurrenceKind::Weekly; },
         [](TaskListWorld& w, const ServerSyncPlan&) {
             const ServerTask* task = w.OnServer("Vocabulary");
             ASSERT_NE(task, nullptr);
             // A weekly recurrence is written as an RRULE line with FREQ=WEEKLY.
             EXPECT_TRUE(Contains(task->Text, "\r\nRRULE:FREQ=WEEKLY\r\n"));
         }},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TaskListWorld world;
        c.Setup(world);
        // The first Sync sets up the state; the second must plan no writes, showing both sides
        // agree before the change.
        world.Sync();
        ASSERT_TRUE(world.Sync().Writes.empty());
        c.Change(world);
        // The clock moves on an hour, so the change falls later than the agreed state.
        world.Now += 3600;
        const ServerSyncPlan plan = world.Sync();
        c.Check(world, plan);
        // No write in the case may be turned away by the server.
        EXPECT_EQ(world.RefusedWrites, 0);
        // Once agreed, nothing more is to be done on either side.
        const ServerSyncPlan again = world.Sync();
        EXPECT_TRUE(again.Writes.empty()) << again.Writes.size();
        EXPECT_FALSE(again.LocalChanged);
        EXPECT_TRUE(again.Local.Events.empty());
    }
}

// A write refused by the server stays pending: the plan still holds it while the server text is
// unchanged. The next synchronisation makes the same Update again because the refused change was
// not recorded as agreed.
TEST(ServerSyncPlan, ARefusedWriteIsMadeAgainAndNeverLost) {
    TaskListWorld world;
    world.AddHere("Essay");
    world.Sync();
    world.Here("Essay")->Notes = "Offline edit";
    world.ServerAcceptsWrites = false;
    EXPECT_EQ(world.Sync().Writes.size(), 1u);
    EXPECT_EQ(ReadTask(world.OnServer("Essay")->Text).Project.Notes, "");

    world.ServerAcceptsWrites = true;
    const ServerSyncPlan plan = world.Sync();
    EXPECT_EQ(Kinds(plan), std::vector<Write>{Write::Update});
    EXPECT_EQ(ReadTask(world.OnServer("Essay")->Text).Project.Notes, "Offline edit");
}

// BeforeWrites runs between the listing and the writes, so the local Update carries an ETag that
// no longer matches and is refused. The next synchronisation sees both edits and treats them as a
// conflict: the phone's DESCRIPTION becomes the Notes, and the local notes are kept in Replaced.
TEST(ServerSyncPlan, AChangeRefusedBecauseThePhoneChangedTheTaskBecomesAConflict) {
    TaskListWorld world;
    world.AddHere("Essay");
    world.Sync();
    world.Here("Essay")->Notes = "Edit here";
    // The phone's edit arrives between the listing and the write: the ETag no longer matches.
    world.BeforeWrites = [&] {
        world.EditOnPhone("Essay", "DESCRIPTION", "DESCRIPTION:Edit on the phone");
    };
    world.Sync();
    EXPECT_EQ(world.RefusedWrites, 1);
    world.BeforeWrites = nullptr;

    const ServerSyncPlan plan = world.Sync();
    EXPECT_EQ(world.Here("Essay")->Notes, "Edit on the phone");
    EXPECT_TRUE(HasEvent(plan, Kind::Conflict, MergeSide::There, "Essay"));
    ASSERT_EQ(plan.Replaced.size(), 1u);
    EXPECT_TRUE(Contains(plan.Replaced[0].Text, "Notes: Edit here"));
    EXPECT_TRUE(plan.Writes.empty());
}

// SyncSavingNothing makes the four server writes (update, delete, delivery update, create) but
// keeps no new state. The next synchronisation must see that the server already matches: no
// writes, no conflicts, no doubled project. Three projects remain: "Edited", "Added" and the
// renamed "Buy red ink".
TEST(ServerSyncPlan, AFailedSynchronisationThatSavedNothingIsTakenUpCleanly) {
    TaskListWorld world;
    world.AddHere("Edited");
    world.AddHere("Deleted");
    world.AddHere("Delivered");
    world.AddOnPhone("ph-1", PhoneTask);
    world.Sync();
    world.Here("Edited")->Notes = "New notes";
    world.DeleteHere("Deleted");
    world.DeliverHere("Delivered");
    world.AddHere("Added");
    world.EditOnPhone("Buy ink", "SUMMARY", "SUMMARY:Buy red ink");
    EXPECT_EQ(world.SyncSavingNothing().Writes.size(), 4u);

    const ServerSyncPlan plan = world.Sync();
    EXPECT_TRUE(plan.Writes.empty());
    EXPECT_TRUE(plan.Replaced.empty());
    for (const MergeEvent& event : plan.Local.Events)
        EXPECT_NE(event.What, Kind::Conflict) << event.Name;
    EXPECT_EQ(world.Here("Edited")->Notes, "New notes");
    EXPECT_EQ(world.CountHere("Added"), 1u);
    EXPECT_EQ(world.CountOnServer("Added"), 1u);
    EXPECT_EQ(world.Here("Deleted"), nullptr);
    EXPECT_EQ(world.OnServer("Deleted"), nullptr);
    EXPECT_EQ(world.Here("Delivered"), nullptr);
    EXPECT_EQ(world.Store.Delivered.size(), 1u);
    EXPECT_NE(world.Here("Buy red ink"), nullptr);
    EXPECT_EQ(world.Store.Projects.size(), 3u);
    EXPECT_TRUE(world.Sync().Writes.empty());
}

// The due date given to an undated task on import is kept; three days later a rename on the phone
// must not move it to the new today plus a week, nor write it back.
TEST(ServerSyncPlan, AnUndatedTaskKeepsTheDateItWasGiven) {
    TaskListWorld world;
    world.AddOnPhone("ph-1", "SUMMARY:Call Gran\r\n");
    world.Sync();
    const std::int32_t given = world.Here("Call Gran")->DueDate;
    world.Today += 3;
    world.EditOnPhone("Call Gran", "SUMMARY", "SUMMARY:Call Gran back");
    EXPECT_TRUE(world.Sync().Writes.empty());
    EXPECT_EQ(world.Here("Call Gran back")->DueDate, given);
}

// After one agreeing synchronisation, the next state holds one link, a base with one project and a
// copy of the server task equal to the server's own.
TEST(ServerSyncPlan, TheNextStateHoldsWhatBothSidesAgreedOn) {
    TaskListWorld world;
    world.AddHere("Essay");
    world.Sync();
    EXPECT_EQ(world.State.Links.size(), 1u);
    ASSERT_TRUE(world.State.Base.has_value());
    EXPECT_EQ(world.State.Base->Projects.size(), 1u);
    EXPECT_EQ(world.State.Tasks.size(), 1u);
    EXPECT_EQ(world.State.Links[0].Href, world.Server[0].Href);
    EXPECT_EQ(world.State.Tasks[0], world.Server[0]);
}

} // namespace
} // namespace vm
