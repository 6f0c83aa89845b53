#pragma once

#include "core/app_state.h"

#include <cstdint>

namespace vm {

// Moves every recurring project whose due date lies before today on by one period.
void AdvanceRecurringProjects(AppState& state, std::int32_t today);

} // namespace vm
