#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/store/settings.h"

namespace vm {

// The information window's size in twips.
inline constexpr std::int32_t InfoWidth = 4695;
inline constexpr std::int32_t InfoHeight = 1755;

// Left edge of the information window: beside the list panel (or the menu bar while the
// panel is hidden), and to the right of the panel when there is no room on its left.
std::int32_t InfoWindowLeft(bool panelVisible, std::int32_t panelLeft, std::int32_t panelWidth,
                            std::int32_t menuBarLeft, std::int32_t width = InfoWidth);

// Top edge when the window opens: just above the screen when it is to slide in.
std::int32_t InfoWindowTop(std::uint8_t animateInfo, bool visible,
                           std::int32_t height = InfoHeight);

// One step of the slide in from above (ends at top 0) and of the slide out (ends once the
// window is wholly above the screen).
std::int32_t SlideOnStep(std::int32_t top);
bool SlideOnDone(std::int32_t top);
std::int32_t SlideOffStep(std::int32_t top, std::int32_t height);
bool SlideOffDone(std::int32_t top, std::int32_t height);

// Every top a whole slide passes through, from start (not included).
std::vector<std::int32_t> SlideOnTops(std::int32_t start);
std::vector<std::int32_t> SlideOffTops(std::int32_t start, std::int32_t height);

// The collected text keeps each message on its own line ended by "\r\n"; the label shows
// the same lines.
QString CollectMessage(const QString& collected, const QString& message);
QString MessageLines(const QString& collected);

// IfOpen only adds to a window that is already open; the others may open one, and any
// level but Normal makes it topmost.
bool OpensWindow(InfoLevel critical);
bool OpensTopmost(InfoLevel critical);

} // namespace vm
