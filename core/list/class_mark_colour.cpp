/*
 * Picks one of the store's three class mark colours for a project class, giving nothing for any
 * other class.
 */
#include "core/list/class_mark_colour.h"

#include "core/store/store_state.h"

namespace vm {

std::optional<Colour> ClassMarkColour(const StoreState& state, ProjectClass projectClass) {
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
