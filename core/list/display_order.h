#pragma once

#include "core/store/store_state.h"

#include <cstdint>

namespace vm {

// Sets DaysToGo of the projects of visible subjects against reference (0 means today,
// and is replaced by it), after advancing recurring projects past today. latest and earliest
// receive the largest and smallest DaysToGo of those not Delivered (both start at 0).
void ComputeDaysToGo(StoreState& state, std::int32_t& reference, std::int32_t& latest,
                     std::int32_t& earliest, std::int32_t today);
void ComputeDaysToGo(StoreState& state, std::int32_t& reference, std::int32_t& latest,
                     std::int32_t& earliest);

// Fills DisplayOrder from ProjectList entries 0 to lastIndex, most urgent first; projects
// with the same DaysToGo keep their list order. Returns DisplayCount - 1.
std::int32_t BuildDisplayOrder(StoreState& state, std::int32_t lastIndex);

// Counts every project's DaysToGo from today and orders the whole list for display: what the
// list window and the printed list show. Returns DisplayCount - 1.
std::int32_t RefreshDisplayOrder(StoreState& state, std::int32_t today);
std::int32_t RefreshDisplayOrder(StoreState& state);

bool AnySubjectHidden(const StoreState& state);

} // namespace vm
