#pragma once

#include "dialogs/feeds_context.h"

#include <filesystem>

namespace vm {

struct AppState;

// The feeds window's list, kept in the data folder's feed list file: adding and removing
// rewrite it whole. A removed feed's projects and links stay, so that adding it again
// updates them instead of adding them twice. RefreshAll is left to the refresher.
FeedsContext FeedListServices(AppState& state, PromptService& prompts);

} // namespace vm
