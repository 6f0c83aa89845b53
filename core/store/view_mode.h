#pragma once

namespace vm {

// Which list the windows show. The settings files store it as the byte 0 or 1.
enum class ViewMode { Normal = 0, DueDates = 1 };

} // namespace vm
