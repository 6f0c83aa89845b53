#pragma once

#include "core/backup/sync_state.h"
#include "sharing/sharing_context.h"

#include <string>

namespace vm {

// Before a synchronisation: whether the backup drive still holds the backup store (its
// "Sync State" store ID) this data folder last synchronised with under that letter. Another
// store there, another stick under the same letter, is synchronised with only when the user
// agrees. A refusal is kept: that store is then passed over with a message, without asking
// again, until the backup drive is chosen anew in the options. A drive that is missing or
// not ready is left to the synchronisation's own checks. local and stick are the two
// stores' "Sync State" as the synchronisation read them (empty when missing or unusable).
// False: do not synchronise.
bool ConfirmBackupDriveIdentity(SharingContext& context, const SyncState& local,
                                const SyncState& stick);

// The store ID this data folder last synchronised with under its backup letter; empty when
// none is recorded.
std::string RecordedBackupStoreID(const SharingContext& context);

// After a synchronisation with the store storeID: it is the backup store from now on.
void RememberBackupStore(SharingContext& context, const std::string& storeID);

} // namespace vm
