#pragma once

#include "core/backup/sync_state.h"
#include "sharing/sharing_context.h"

#include <filesystem>
#include <string>

namespace vm {

// The lists (projects, subjects, history) are merged with the backup drive's, not copied:
// what either side added, changed or removed since their common base is kept.

// Merges the lists of both stores and writes each side whose lists differ from the merge.
// True when both sides hold the merged lists afterwards.
bool SyncLists(SharingContext& context, const std::filesystem::path& store, const std::string& peer,
               const SyncState& localState);

// After "Get": the lists both stores hold now become the base, when they are the same.
void RecordBaseAfterGet(const SharingContext& context, const std::filesystem::path& store,
                        const std::string& peer);

} // namespace vm
