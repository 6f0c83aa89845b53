#pragma once

#include "core/store/store_lists.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vm {

// The two stores of a synchronisation: this computer's data folder and the backup drive's.
enum class MergeSide { Here, There };

// What a merge did that the student is told about: everything that leaves a list, and what
// came from the other side.
struct MergeEvent {
    enum class Kind {
        ProjectAdded,      // added on Side, now on both
        ProjectRemoved,    // deleted on Side, so deleted on the other too
        ProjectDelivered,  // delivered on Side, so gone from the other's list too
        RemovalNotApplied, // deleted or delivered on Side, but changed on the other: kept
        Conflict,          // changed on both: Side's (the later) change kept, Name's lost
        Renumbered,        // added on both with one ID: Side's copy now carries NewID
        SubjectRenamed,    // renamed on Side from OldName to Name, the other's projects too
        SubjectRemoved,    // deleted on Side, so deleted on the other too
        SubjectKept,       // deleted on Side, kept because a project still uses it
    };
    Kind What = Kind::ProjectAdded;
    MergeSide Side = MergeSide::Here;
    std::string Name; // the project's title or the subject's name
    std::string OldName;
    std::int32_t ID = 0;
    std::int32_t NewID = 0;

    bool operator==(const MergeEvent&) const = default;
};

struct MergeResult {
    StoreLists Lists;
    std::vector<MergeEvent> Events;
};

// Merges the lists of two stores three ways: base is what both held after their last
// synchronisation (nothing when there is none: the stores are then unrelated and merged as
// a union). Additions from both sides are kept; a change on one side wins over no change; a
// deletion or delivery applies only where the other side did not change the project; the
// same project changed on both sides keeps the later side's change. Projects are known by
// ID, subjects by name without regard to case, delivered projects by their line. A side
// read only in part (a damaged file) deletes nothing.
MergeResult MergeStores(const std::optional<StoreLists>& base, const ParsedStore& here,
                        const ParsedStore& there, MergeSide later);

// Whether two records are the same stored project (every field that a file keeps).
bool SameStoredProject(const ProjectRecord& a, const ProjectRecord& b);

} // namespace vm
