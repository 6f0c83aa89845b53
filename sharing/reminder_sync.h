#pragma once

#include "core/backup/backup_sync_rules.h"
#include "sharing/file_pair_sync.h"
#include "sharing/sharing_context.h"

#include <filesystem>

namespace vm {

// Brings the reminder files of the data folder and of the backup store into step: the
// record of shown reminders is merged (shown on either side stays shown, so no computer
// shows a reminder another one showed), and the per-project switch file travels whole, the
// side changed since the last synchronisation winning. A file only one side has is copied to
// the other. False when a step failed; the user has been told why.
bool SyncReminderFiles(SharingContext& context, const std::filesystem::path& store,
                       SyncDirection direction, SyncStates& states);

} // namespace vm
