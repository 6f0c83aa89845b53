#pragma once

#include "core/app_state.h"

#include <cstdint>
#include <optional>

namespace vm {

inline constexpr std::int32_t HandleWidth = BarWidth;
inline constexpr std::int32_t HandleHeight = 120;
inline constexpr std::int32_t ListScrollBarWidth = 270;
// The column must leave this much room below the menu bar, else it is cut and scrolls.
inline constexpr std::int32_t FitMargin = 120;
// A column whose right edge comes within this distance of the screen's edge docks.
inline constexpr std::int32_t DockDistance = 450;
inline constexpr int SlideTickMs = 50;

// Where PlaceList puts the windows of the column, in twips.
struct ListPlacement {
    std::int32_t ListLeft = 0;
    std::int32_t ListTop = 0;
    std::int32_t PanelLeft = 0;
    std::int32_t PanelTop = 0;
    std::int32_t PanelHeight = 0;
    std::int32_t PanelTag = 0; // the full height of the bar column
    std::int32_t HandleLeft = 0;
    std::int32_t HandleTop = 0;
    std::int32_t MenuLeft = 0;
    std::int32_t MenuTop = 0;
    bool Fits = true;
    bool ScrollBarNeeded = false; // set up the scroll bar (the column is cut, 3 bars or more)
};

ListPlacement ComputeListPlacement(const AppState& state, std::int32_t barCount,
                                   bool handleDragging, bool scrollBarVisible,
                                   std::int32_t scrollBarWidth = ListScrollBarWidth);

// The docking test: the column's right edge lies within 30 pixels of the screen's edge.
bool IsNearRightEdge(const ScreenMeasures& screen, std::int32_t listLeft,
                     std::int32_t panelWidth = PanelWidth);

struct SlideStep {
    std::int32_t PanelLeft = 0;
    bool Done = false;
};

// One step of hiding into the right edge (one pixel stays) and of coming back.
SlideStep SlideInStep(std::int32_t screenWidth, std::int32_t panelLeft);
SlideStep SlideOutStep(std::int32_t screenWidth, std::int32_t panelLeft, std::int32_t panelWidth,
                       bool scrollBarVisible, std::int32_t scrollBarWidth = ListScrollBarWidth);
// The scroll bar's left while the column slides.
std::int32_t SlidingScrollBarLeft(std::int32_t screenWidth, std::int32_t panelLeft,
                                  std::int32_t panelWidth,
                                  std::int32_t scrollBarWidth = ListScrollBarWidth);

// The rows of the column that can be seen through a panel panelHeight high when its first
// row stands at offset (0 or less); empty (Last < First) when none can.
struct RowRange {
    std::int32_t First = 0;
    std::int32_t Last = -1;
};
RowRange VisibleRows(std::int32_t offset, std::int32_t panelHeight, std::int32_t rowCount,
                     std::int32_t rowHeight = BarHeight);

struct MousePixels {
    int X = 0;
    int Y = 0;
};

enum class WaitDecision { KeepWaiting, SlideIn, Stop };

// The WaitTimer tick: slide in when the mouse is away from the column.
WaitDecision DecideWait(std::optional<MousePixels> mouse, bool docked, std::int32_t panelLeft,
                        std::int32_t panelHeight, std::int32_t menuBarHeight = MenuBarHeight,
                        std::int32_t handleWidth = HandleWidth);

} // namespace vm
