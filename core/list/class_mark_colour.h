#pragma once

#include "core/store/colour.h"

#include <cstdint>
#include <optional>

namespace vm {

struct StoreState;
enum class ProjectClass : std::int32_t;

// The mark colour of an Important, Urgent or Complete project; other classes have none.
std::optional<Colour> ClassMarkColour(const StoreState& state, ProjectClass projectClass);

} // namespace vm
