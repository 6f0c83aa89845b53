#pragma once

#include <cstdint>

namespace vm {

class ListDisplay;

// The view by due dates: every shown project's bar as a window of its own down the right
// edge of the work area, at a height after its days to go, with the menu bar in the top
// right corner and no list panel. When the shown projects are all due on one day (or there
// are none) the user is told so, the windows stay as they were and false comes back.
bool ShowDueDateMap(ListDisplay& display, std::int32_t today);
bool ShowDueDateMap(ListDisplay& display);

// The text shown when the dates have no spread.
extern const char* const NotEnoughDaysText;

} // namespace vm
