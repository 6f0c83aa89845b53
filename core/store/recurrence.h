#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <vector>

namespace vm {

// Moves every recurring project whose due date lies before today on by one period.
void AdvanceRecurringProjects(std::vector<ProjectRecord>& projects, std::int32_t today);

} // namespace vm
