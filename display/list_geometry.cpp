/*
 * Pure placement arithmetic for the column, in twips. It works out where the handle, panel and
 * menu bar go, which rows a scrolled panel shows, and when a column docks. It also gives the steps
 * of sliding into and out of the right edge and the WaitTimer's choice. None of these functions
 * touch a window: the panel passes in its current measures and applies the results.
 */
#include "display/list_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/whole_numbers.h"
#include "platform/screen_measures.h"

namespace vm {

ListPlacement ComputeListPlacement(const AppState& state, std::int32_t barCount,
                                   bool handleDragging, bool scrollBarVisible,
                                   std::int32_t scrollBarWidth) {
    const Settings& settings = state.Settings;
    const std::int32_t w = state.Screen.FullScreenWorkWidth;
    const std::int32_t h = state.Screen.MaximisedHeight;
    const std::int32_t m = MenuBarHeight;
    // A column being dragged goes where the drag puts it even when docked. Only a docked column at
    // rest is pinned to the top right.
    const bool dockedInPlace = settings.ListDocked && !handleDragging;

    ListPlacement p;
    const std::int32_t width = PanelWidth + (scrollBarVisible ? scrollBarWidth : 0);

    p.ListTop = settings.ListTop;
    if (dockedInPlace || p.ListTop < 0)
        p.ListTop = 0;
    // The handle, the menu bar and up to three bars always stay on the screen.
    const std::int32_t lowest =
        h - m - HandleHeight - std::clamp<std::int32_t>(barCount, 0, 3) * BarHeight - 30;
    // With 5 bars only 3 count, so the top can go no lower than h - m - 120 - 3 bars - 30. A
    // column cut below that point scrolls instead.
    p.ListTop = std::min(p.ListTop, lowest);

    p.ListLeft = settings.ListLeft;
    // The left is clamped so the panel, plus a visible scroll bar, ends at the work area's right
    // edge. It is then clamped to 0 for a screen narrower than the column.
    if (dockedInPlace || w - width < p.ListLeft)
        p.ListLeft = w - width;
    if (p.ListLeft < 0)
        p.ListLeft = 0;

    p.PanelLeft = p.ListLeft;
    p.PanelTop = p.ListTop + HandleHeight;
    p.PanelTag = barCount * BarHeight;
    // The menu bar sits right below the full column unless that would pass the foot of the screen.
    p.MenuTop = p.PanelTop + p.PanelTag;
    p.MenuLeft = p.PanelLeft;
    p.HandleTop = p.PanelTop - HandleHeight;
    p.HandleLeft = p.PanelLeft;

    // When the menu bar would come within FitMargin of the bottom, it is pulled up to that line
    // and the panel is shortened to the gap. A panel top already below that line gives height 0.
    if (p.MenuTop > h - m - FitMargin) {
        p.Fits = false;
        p.MenuTop = h - m - FitMargin;
        p.PanelHeight = std::max(0, p.MenuTop - p.PanelTop);
        if (dockedInPlace) {
            // Make room for the scroll bar at the screen's edge, unless ListLeft already
            // left it (the scroll bar was visible); moving twice would open a gap.
            const std::int32_t shift = scrollBarVisible ? 0 : scrollBarWidth;
            p.PanelLeft -= shift;
            p.MenuLeft -= shift;
            p.HandleLeft = p.PanelLeft;
        }
        // A cut column of fewer than 3 bars gets no scroll bar; its panel shows only what fits.
        p.ScrollBarNeeded = barCount >= 3;
    } else {
        p.PanelHeight = p.PanelTag;
    }
    return p;
}

RowRange VisibleRows(std::int32_t offset, std::int32_t panelHeight, std::int32_t rowCount,
                     std::int32_t rowHeight) {
    if (rowCount <= 0 || panelHeight <= 0 || rowHeight <= 0)
        return {};
    // A row is seen when any twip of it lies inside the panel: [offset + r h, + h) meets
    // [0, panelHeight).
    const std::int64_t first = std::max<std::int64_t>(0, -std::int64_t{offset} / rowHeight);
    const std::int64_t last =
        std::min<std::int64_t>(rowCount - 1, (std::int64_t{panelHeight} - 1 - offset) / rowHeight);
    if (last < first)
        return {};
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
}

bool IsNearRightEdge(const ScreenMeasures& screen, std::int32_t listLeft, std::int32_t panelWidth) {
    return listLeft + panelWidth > screen.FullScreenWorkWidth - DockDistance;
}

SlideStep SlideInStep(std::int32_t screenWidth, std::int32_t panelLeft) {
    // Each step moves 15% of the remaining distance plus one pixel, so the slide ends even when
    // 15% rounds to nothing. For example, 10000 wide from 8000 gives 8300 plus a pixel. Once at or
    // past the target, the left is pinned one pixel inside the edge.
    const std::int32_t target = screenWidth - TwipsPerPixel;
    if (panelLeft >= target)
        return {target, true};
    return {RoundToInt32(panelLeft + (screenWidth - panelLeft) * 0.15 + TwipsPerPixel), false};
}

SlideStep SlideOutStep(std::int32_t screenWidth, std::int32_t panelLeft, std::int32_t panelWidth,
                       bool scrollBarVisible, std::int32_t scrollBarWidth) {
    const std::int32_t target = screenWidth - panelWidth - (scrollBarVisible ? scrollBarWidth : 0);
    // The slide is done once the left reaches screenWidth - panelWidth, and the final left also
    // makes room for a visible scroll bar. Until then the panel moves 15% toward the target, minus
    // one more pixel.
    if (screenWidth - panelWidth >= panelLeft)
        return {target, true};
    return {RoundToInt32(panelLeft + (target - panelLeft) * 0.15 - TwipsPerPixel), false};
}

std::int32_t SlidingScrollBarLeft(std::int32_t screenWidth, std::int32_t panelLeft,
                                  std::int32_t panelWidth, std::int32_t scrollBarWidth) {
    // The scroll bar moves in proportion to how far the panel has come out. With the panel fully
    // out it stands scrollBarWidth inside the edge; with the panel at the edge it is at the edge.
    // A width of 0 falls back to the fully-out place.
    if (panelWidth <= 0)
        return screenWidth - scrollBarWidth;
    return RoundToInt32(screenWidth - static_cast<double>(scrollBarWidth) *
                                          (screenWidth - panelLeft) / panelWidth);
}

WaitDecision DecideWait(std::optional<MousePixels> mouse, bool docked, std::int32_t panelLeft,
                        std::int32_t panelHeight, std::int32_t menuBarHeight,
                        std::int32_t handleWidth) {
    if (!mouse)
        return docked ? WaitDecision::SlideIn : WaitDecision::Stop;
    // The limits are turned into pixels to match the mouse. The column counts as reached from one
    // handle width left of the panel down to the foot of the menu bar.
    const double leftLimit = (panelLeft - handleWidth) / static_cast<double>(TwipsPerPixel);
    const double lowLimit = (panelHeight + menuBarHeight) / static_cast<double>(TwipsPerPixel);
    if (mouse->X < leftLimit || mouse->Y > lowLimit)
        return WaitDecision::SlideIn;
    return WaitDecision::KeepWaiting;
}

} // namespace vm
