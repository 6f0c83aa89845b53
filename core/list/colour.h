#pragma once

#include <cstdint>
#include <optional>

namespace vm {

// The red, green and blue bytes of a stored colour (0x00BBGGRR).
struct ColourParts {
    std::int32_t Red = 0;
    std::int32_t Green = 0;
    std::int32_t Blue = 0;

    bool operator==(const ColourParts&) const = default;
};

// blue = colour \ 65536, green = the rest \ 256, red = what is left. Only the low 24 bits
// count, so a damaged value from a file still gives bytes.
ColourParts SplitColour(std::int32_t colour);
std::int32_t JoinColour(const ColourParts& parts);

struct StoreState;
enum class ProjectClass : std::int32_t;

// The mark colour of an Important, Urgent or Complete project; other classes have none.
std::optional<std::int32_t> ClassMarkColour(const StoreState& state, ProjectClass projectClass);

} // namespace vm
