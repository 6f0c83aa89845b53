#pragma once

#include "core/backup/store_merge.h"
#include "sharing/sharing_context.h"

#include <vector>

namespace vm {

// Tells the user what the merge did that changed a list beyond taking the other side's
// additions and edits: everything that left a list is named.
void ReportMergeEvents(SharingContext& context, const std::vector<MergeEvent>& events);

} // namespace vm
