#pragma once

#include "sharing/sharing_context.h"

#include <filesystem>

namespace vm {

// Merges the calendar links of the data folder and of the backup store, so that both end
// with every link either had: two computers that refreshed a feed between synchronisations
// each keep the events they imported linked to their projects, which the merged project
// lists hold, instead of the newer file dropping the other's links. False when a step
// failed; the user has been told why.
bool MergeFeedLinkFiles(SharingContext& context, const std::filesystem::path& store);

} // namespace vm
