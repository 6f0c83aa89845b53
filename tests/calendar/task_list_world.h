/*
 * Simulates one store and one server task list for synchronisation tests. Sync builds a plan with
 * PlanServerSync from State, the store and the server tasks. It then replays the plan's writes
 * against Server, refusing stale ETags and name clashes, and records each accepted write in the
 * plan's next state before adopting it. The phone helpers edit Server directly and give each task
 * they touch a fresh ETag, so a plan made before such an edit is refused. The store helpers edit
 * Store directly. One counter gives every ETag on both sides.
 */
#pragma once

#include "calendar/server_sync.h"
#include "calendar/task_mapping.h"
#include "core/dates/day_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vm::test {

inline constexpr std::string_view WorldStoreID = "store-7f3a";

// A store and a task list on a server that keeps its promises: a write whose ETag does
// not match, or a create over a name that is taken, is refused as a real server refuses it.
// Tests change either side and synchronise.
class TaskListWorld {
public:
    StoreLists Store;
    std::vector<ServerTask> Server;
    ServerSyncState State;
    std::int32_t Today = DayNumber(2027, 3, 1);
    std::time_t Now = 1'803'000'000;
    bool ServerAcceptsWrites = true;
    // Runs after planning and before any write is replayed, so a change it makes to Server leaves
    // the plan holding stale ETags.
    std::function<void()> BeforeWrites; // another client's change while the plan is made
    // Counts writes refused either because ServerAcceptsWrites is false or because Accepts turned
    // them down.
    int RefusedWrites = 0;

    TaskListWorld() {
        // Gives the store two subjects, one of them Maths, the subject AddHere uses by default.
        Store.Subjects = {{"Maths", 255, false, false}, {"History", 65280, false, false}};
    }

    // The writes reach the server, then the synchronisation fails: nothing saved here.
    ServerSyncPlan SyncSavingNothing() {
        // Copies taken before Sync so both sides of this store can be put back afterwards; Server
        // keeps every write the sync made.
        const StoreLists store = Store;
        const ServerSyncState state = State;
        ServerSyncPlan plan = Sync();
        Store = store;
        State = state;
        return plan;
    }

    ServerSyncPlan Sync() {
        const ParsedStore here{Store, {}};
        ServerSyncPlan plan =
            PlanServerSync(State, here, Server, WorldStoreID, Today, {Now, {0x111111, 0x222222}});
        if (BeforeWrites)
            BeforeWrites();
        // A refused write is skipped without being recorded in plan.Next.
        for (const ServerWrite& write : plan.Writes) {
            if (!ServerAcceptsWrites || !Accepts(write)) {
                ++RefusedWrites;
                continue;
            }
            ServerWrite done = write;
            if (done.What == ServerWrite::Kind::Create)
                done.Href = "/tasks/" + done.Href;
            // Records the write together with the ETag Apply gave it; a delete records an empty
            // one.
            RecordWrite(plan.Next, done, Apply(write));
        }
        // The store is replaced only when the plan changed it, while State takes plan.Next even
        // when writes were refused.
        if (plan.LocalChanged)
            Store = plan.Local.Lists;
        State = plan.Next;
        return plan;
    }

    // ---- This store ----

    ProjectRecord& AddHere(std::string title, std::string subject = "Maths", std::int32_t due = 0) {
        ProjectRecord project;
        // IDs come from the store's own counter, so each added project gets a new one; a due of 0
        // means Today + 10.
        project.ID = Store.NextProjectID++;
        project.Title = std::move(title);
        project.Subject = std::move(subject);
        project.DueDate = due != 0 ? due : Today + 10;
        Store.Projects.push_back(project);
        // The reference points into Store.Projects and is invalidated by the next push_back into
        // it.
        return Store.Projects.back();
    }

    // Returns the first project with that title, or null when none has it.
    ProjectRecord* Here(std::string_view title) {
        for (ProjectRecord& project : Store.Projects)
            if (project.Title == title)
                return &project;
        return nullptr;
    }

    std::size_t CountHere(std::string_view title) const {
        return static_cast<std::size_t>(
            std::count_if(Store.Projects.begin(), Store.Projects.end(),
                          [&](const ProjectRecord& p) { return p.Title == title; }));
    }

    void DeleteHere(std::string_view title) {
        std::erase_if(Store.Projects, [&](const ProjectRecord& p) { return p.Title == title; });
    }

    // As a save does: the project leaves the list for the history.
    void DeliverHere(std::string_view title) {
        // Copied before DeleteHere erases it. The title must exist, because Here's result is
        // dereferenced unchecked. DeleteHere removes every project with that title.
        ProjectRecord project = *Here(title);
        project.Class = ProjectClass::Delivered;
        Store.Delivered.push_back(ProjectLine(project));
        DeleteHere(title);
    }

    // ---- The phone, another client of the list ----

    void AddOnPhone(const std::string& uid, const std::string& lines) {
        // Wraps the given property lines, each of which must end in CRLF, in a whole calendar; the
        // task lives at /tasks/<uid>.ics with a fresh ETag.
        Server.push_back({"/tasks/" + uid + ".ics", NextETag(),
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\n"
                          "UID:" +
                              uid + "\r\nDTSTAMP:20270101T000000Z\r\n" + lines +
                              "END:VTODO\r\nEND:VCALENDAR\r\n"});
    }

    // Parses each task with ReadTask and returns the first whose title matches, or null.
    ServerTask* OnServer(std::string_view summary) {
        for (ServerTask& task : Server)
            if (ReadTask(task.Text).Project.Title == summary)
                return &task;
        return nullptr;
    }

    std::size_t CountOnServer(std::string_view summary) const {
        return static_cast<std::size_t>(
            std::count_if(Server.begin(), Server.end(), [&](const ServerTask& task) {
                return ReadTask(task.Text).Project.Title == summary;
            }));
    }

    // Replaces the first line that starts with the property's name (or adds the line before
    // the to-do's end), as another client's edit does.
    void EditOnPhone(std::string_view summary, const std::string& name, const std::string& line) {
        ServerTask* task = OnServer(summary);
        ASSERT_NE(task, nullptr) << summary;
        std::string& text = task->Text;
        const std::size_t at = text.find("\r\n" + name);
        // The character after the name must be ':' or ';', so a longer property name that only
        // starts with this one is not taken for it; "DUE" matches "\r\nDUE;VALUE=DATE:..." at the
        // ';'.
        if (at != std::string::npos &&
            (text[at + 2 + name.size()] == ':' || text[at + 2 + name.size()] == ';')) {
            const std::size_t end = text.find("\r\n", at + 2);
            // Replaces the line's text between its leading CRLF and the next one, keeping both
            // breaks.
            text.replace(at + 2, end - at - 2, line);
        } else {
            text.insert(text.find("END:VTODO"), line + "\r\n");
        }
        // A fresh ETag makes Accepts refuse any write planned against the old text.
        task->ETag = NextETag();
    }

    void DeleteOnPhone(std::string_view summary) {
        const ServerTask* task = OnServer(summary);
        ASSERT_NE(task, nullptr) << summary;
        // The href is copied first, because the pointer's target is erased by the removal.
        const std::string href = task->Href;
        std::erase_if(Server, [&](const ServerTask& t) { return t.Href == href; });
    }

private:
    // Tags are quoted and numbered from one: the first call gives e1 in quotes, the second e2.
    std::string NextETag() { return "\"e" + std::to_string(++m_etags) + "\""; }

    ServerTask* At(const std::string& href) {
        for (ServerTask& task : Server)
            if (task.Href == href)
                return &task;
        return nullptr;
    }

    // A create is accepted only when no task holds its path; any other write only when the task
    // exists and its ETag equals the write's.
    bool Accepts(const ServerWrite& write) {
        const std::string href =
            write.What == ServerWrite::Kind::Create ? "/tasks/" + write.Href : write.Href;
        const ServerTask* task = At(href);
        if (write.What == ServerWrite::Kind::Create)
            return task == nullptr;
        return task != nullptr && task->ETag == write.ETag;
    }

    std::string Apply(const ServerWrite& write) {
        const std::string href =
            write.What == ServerWrite::Kind::Create ? "/tasks/" + write.Href : write.Href;
        if (write.What == ServerWrite::Kind::Delete) {
            std::erase_if(Server, [&](const ServerTask& t) { return t.Href == href; });
            return {};
        }
        // Every write that is not a delete gets a new tag, whether it replaces the task at that
        // path or adds one.
        std::string etag = NextETag();
        if (ServerTask* task = At(href))
            *task = {href, etag, write.Text};
        else
            Server.push_back({href, etag, write.Text});
        return etag;
    }

    int m_etags = 0;
};

} // namespace vm::test
