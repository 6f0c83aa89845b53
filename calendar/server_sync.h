#pragma once

#include "core/backup/store_merge.h"
#include "core/files/file_error.h"
#include "core/store/store_lists.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// One resource of the task list as the server holds it: its address (the href as the
// server gave it, path only), its ETag as the server gave it (quotes kept), and the whole
// VCALENDAR text holding one VTODO.
struct ServerTask {
    std::string Href;
    std::string ETag;
    std::string Text;
    bool operator==(const ServerTask&) const = default;
};

// What this store knows of the task list after the last synchronisation, kept in the data
// folder (never synced with the backup drive): the lists both sides agreed on (the base of
// the three-way merge), every task as last seen (so unknown properties are written back
// untouched and only changed tasks are fetched), which project each task is, and the
// server's sync token (empty: none yet, or the server has no sync-collection).
struct ServerSyncState {
    // The task list's URL this state belongs to; for another list start afresh.
    std::string ListAddress;
    std::string SyncToken;
    std::optional<StoreLists> Base;
    std::vector<ServerTask> Tasks;
    struct Link {
        std::int32_t ProjectID = 0;
        std::string Uid;
        std::string Href;
        bool operator==(const Link&) const = default;
    };
    std::vector<Link> Links;
};

// One write the synchronisation asks of the server. Create: PUT with If-None-Match: *;
// Update: PUT with If-Match: ETag; Delete: DELETE with If-Match: ETag.
struct ServerWrite {
    enum class Kind { Create, Update, Delete };
    Kind What = Kind::Create;
    // For Create a new name inside the list, "<uid>.ics", which the caller resolves against
    // the list's URL; otherwise the task's href.
    std::string Href;
    std::string ETag;
    std::string Text; // empty for Delete
    std::int32_t ProjectID = 0;
    std::string Uid;
    // The project as written (for Delete: as last agreed), which RecordWrite makes the
    // agreed version of the next merge.
    ProjectRecord Project;
};

// The losing side of a conflict (the Conflict event of the same ID), kept as a small text
// file in the data folder's "Replaced" folder: the project as it was on that side.
struct ReplacedProject {
    MergeSide Side = MergeSide::Here;
    std::int32_t ID = 0;
    std::string Text;
    std::string FileName; // set by KeepReplacedProjects once written
};

struct ServerSyncPlan {
    MergeResult Local;         // the store's new lists and what the student is told
    bool LocalChanged = false; // false: nothing to save here
    std::vector<ServerWrite> Writes;
    ServerSyncState Next; // the state to keep; RecordWrite adds each write the server accepted
    std::vector<ReplacedProject> Replaced;
};

// What the plan needs besides the lists: when it runs (DTSTAMP and LAST-MODIFIED of what it
// writes; 0: noon UTC of today) and the colours new subjects take, in order, one that a
// subject has passed over (none: new subjects are black).
struct ServerSyncSettings {
    std::time_t Now = 0;
    std::vector<std::int32_t> Palette;
};

// Merges here (this store as loaded) with there (every task of the list, as now on the
// server) three ways over state.Base. Tasks the program never saw become projects (subject
// from CATEGORIES, a new subject when none has that name, else "None"); a task completed on
// the server delivers its project here; projects added here become Creates; changes here
// become Updates (unknown properties of the last seen text kept); deletions apply only
// where the other side did not change the project. A project changed on both sides takes
// the task list's version (the list counts as the later side) and this computer's goes to
// Replaced. storeID makes new tasks' UIDs (ProjectUid in calendar/calendar_writer.h) and
// finds this store's own tasks when no link names them; today is a day number.
ServerSyncPlan PlanServerSync(const ServerSyncState& state, const ParsedStore& here,
                              const std::vector<ServerTask>& there, std::string_view storeID,
                              std::int32_t today, const ServerSyncSettings& settings = {});

// The order of one synchronisation: plan; do the writes, calling RecordWrite on plan.Next
// for each the server accepted (a refused one is simply not recorded: the next plan sees its
// change again); when LocalChanged, save plan.Local.Lists to the store, and only once that
// succeeded save plan.Next. A Next saved without the store's lists would make the next
// merge take the server's additions for deletions here. A synchronisation that fails part
// way may also save neither: the next plan then finds the writes that went through on the
// server and takes them for what they are, never for a second copy or a conflict.

// After the server accepted a write: records the task as now on the server (newETag empty
// when the server gave none: the task is then fetched again next time). A Create is recorded
// under the href the server lists it by: pass a copy of the write with Href resolved to that
// path ("/dav/calendars/ann/tasks/<uid>.ics"), as the server's listing will name it.
void RecordWrite(ServerSyncState& next, const ServerWrite& write, std::string newETag);

// The state's files in folder (e.g. <data folder>/Calendar Server/); a missing folder is
// an empty state; a damaged one too (the next sync then merges as a union: nothing lost).
ServerSyncState LoadServerSyncState(const std::filesystem::path& folder);
std::optional<FileError> SaveServerSyncState(const std::filesystem::path& folder,
                                             const ServerSyncState& state);

// Writes each losing version of the plan's conflicts to "<dataFolder>/Replaced/" as
// "Project <ID> <local date and time>.txt" and sets its FileName. The first error stops it.
std::optional<FileError> KeepReplacedProjects(const std::filesystem::path& dataFolder,
                                              ServerSyncPlan& plan,
                                              std::chrono::system_clock::time_point now);

} // namespace vm
