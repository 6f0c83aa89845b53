#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/backup/store_merge.h"
#include "sharing/sharing_context.h"

namespace vm {

// A title or name in double quotes, as the messages show it.
QString QuotedName(const std::string& text);
// Names at most a few in quotes, then how many more ("and 12 more"): a first merge of two
// full stores, or a first synchronisation with a task list, may add hundreds.
QString QuotedNameList(const std::vector<std::string>& names);

// Tells the user what the merge did that changed a list beyond taking the other side's
// additions and edits: everything that left a list is named.
void ReportMergeEvents(SharingContext& context, const std::vector<MergeEvent>& events);

} // namespace vm
