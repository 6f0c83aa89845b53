/*
 * Splits a stored colour into its red, green and blue bytes and joins them again through Rgb. It
 * also picks a project class's mark colour from the store state.
 */
#include "core/list/colour.h"

#include "core/store/store_state.h"

namespace vm {

ColourParts SplitColour(std::int32_t colour) {
    // A negative value keeps its low 24 bits: -1 gives red, green and blue of 255 each.
    const auto value = static_cast<std::uint32_t>(colour) & 0xFFFFFFu;
    return {static_cast<std::int32_t>(value % 256u),
            static_cast<std::int32_t>((value % 65536u) / 256u),
            static_cast<std::int32_t>(value / 65536u)};
}

std::int32_t JoinColour(const ColourParts& parts) {
    return Rgb(parts.Red, parts.Green, parts.Blue);
}

std::optional<std::int32_t> ClassMarkColour(const StoreState& state, ProjectClass projectClass) {
    switch (projectClass) {
    case ProjectClass::Important:
        return state.ImportantMarkColour;
    case ProjectClass::Urgent:
        return state.UrgentMarkColour;
    case ProjectClass::Complete:
        return state.CompleteMarkColour;
    default:
        return std::nullopt;
    }
}

} // namespace vm
