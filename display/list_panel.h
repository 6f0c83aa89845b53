#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/list_geometry.h"

namespace vm {

class ListDisplay;
class ProjectBar;

// The list panel: holds the column of bars, places the column with its handle, menu bar and
// scroll bar, and slides a docked column into the right edge while the mouse is elsewhere.
class ListPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ListPanel(ListDisplay& display);

    // Builds the column from DisplayOrder entries 0 to lastIndex.
    void BuildList(std::int32_t lastIndex);
    // Applies ListLeft and ListTop with all limits and places handle, menu bar and scroll bar.
    void PlaceList();
    // Puts the column's first row at offset (0 or less) and gives a bar to each row that can
    // be seen, and to no other: bars of rows scrolled away take the rows scrolled in.
    void ShowRows(std::int32_t offset);
    std::int32_t RowOffset() const { return m_rowOffset; }
    // The bars of the rows in sight.
    const std::vector<QPointer<ProjectBar>>& RowBars() const { return m_rowBars; }
    // The project shown in a row of the column, or -1 when the row has none to show.
    std::int32_t ProjectOfRow(std::int32_t row) const;
    // The mouse is over the list.
    void Movement();
    void SetRightBorders(bool show);
    // The docking test; sets ListDocked.
    void IsNearRightEdge();

    // Geometry in twips.
    std::int32_t LeftTwips() const { return m_left; }
    std::int32_t TopTwips() const { return m_top; }
    std::int32_t WidthTwips() const { return m_width; }
    std::int32_t HeightTwips() const { return m_height; }
    void SetHeightTwips(std::int32_t height);
    // The full height of the bar column.
    std::int32_t Tag() const { return m_tag; }
    std::int32_t MenuBarLeftTwips() const { return m_menuLeft; }
    std::int32_t MenuBarTopTwips() const { return m_menuTop; }

    // The wait before sliding away; its interval follows SlideWaitSeconds.
    void StartWaitTimer();
    // Dragging stops every slide.
    void StopSliding();
    void StartSlideOut();

    // The timers' work; tests drive it directly.
    void WaitTimerTicked();
    void WaitTimerTicked(std::optional<MousePixels> mouse);
    void SlideInTimerTicked();
    void SlideOutTimerTicked();
    void RetrieveWaitTimerTicked();

    // The mouse wheel over the column or one of its bars: scrolls as over the scroll bar.
    void Wheel(int angleDelta);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetGeometryTwips(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height);
    void SetPanelLeft(std::int32_t left); // the menu bar and the handle follow
    void PlaceMenuBar(std::int32_t left, std::int32_t top, bool show);
    void ShowWindow(QWidget& window) const;
    void PresentRow(ProjectBar& bar, std::int32_t row, std::int32_t project);

    // The bars of the column's rows in sight (a closed bar keeps its row empty).
    std::vector<QPointer<ProjectBar>> m_rowBars;
    std::vector<QPointer<ProjectBar>> m_spareBars; // hidden, for rows about to come in
    std::int32_t m_rowOffset = 0;
    bool m_barBorders = false; // the right edges of the column's bars

    ListDisplay& m_display;
    QTimer m_retrieveWaitTimer;
    QTimer m_slideInTimer;
    QTimer m_waitTimer;
    QTimer m_slideOutTimer;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_width = PanelWidth;
    std::int32_t m_height = 15;
    std::int32_t m_tag = 0;
    std::int32_t m_menuLeft = 0;
    std::int32_t m_menuTop = 0;
};

} // namespace vm
