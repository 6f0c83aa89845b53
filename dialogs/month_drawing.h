#pragma once

#include "dialogs/month_grid.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vm {

// A drawing surface that keeps its drawing in an image (twips are drawn at 15 to a pixel)
// and reports mouse-ups and double-clicks in twips. The date selector and the calendar
// draw their month grids on one.
class DateArea final : public QWidget {
public:
    DateArea(QWidget* parent, std::int32_t widthTwips, std::int32_t heightTwips);

    QImage& Picture() { return m_picture; }
    const QImage& Picture() const { return m_picture; }
    std::int32_t AreaWidth() const;  // twips
    std::int32_t AreaHeight() const; // twips

    // Fills the whole picture with the window colour.
    void Clear();
    // A horizontal or vertical line without its end point.
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              const QColor& colour);
    // Horizontal lines from x to x + width at y, y + 15, ... up to y + height, so one pixel
    // row more than height; no colour is the highlight colour.
    void Rectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   const std::optional<QColor>& colour);
    // Text with its top-left corner at (x, y), without a background.
    void DrawText(std::int32_t x, std::int32_t y, const QString& text, const QColor& colour,
                  const QFont& font);

    std::function<void(std::int32_t x, std::int32_t y)> MouseUp;
    std::function<void(std::int32_t x, std::int32_t y)> DoubleClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

// What differs between the month grids of the date selector and of the calendar.
struct MonthGridLayout {
    std::int32_t CellSize = GridCellSize;
    // Where each day letter stands, Sunday to Saturday, in a week that starts on Sunday; in
    // another column a letter keeps its place within the cell.
    std::array<std::int32_t, 7> LetterX = WeekdayLetterX;
    int FirstWeekday = 0; // 0 Sunday to 6 Saturday
    std::int32_t WeekendWidth = 525;
    std::int32_t HeaderExtraWidth = 0; // the header strip reaches this far past the area
    bool GridLines = false;
};

MonthGridLayout DateSelectorLayout();
// The calendar's weeks start on firstWeekday (0 Sunday to 6 Saturday).
MonthGridLayout CalendarLayout(int firstWeekday = 0);

// The top-left corner of a day's cell, in twips.
std::int32_t CellLeft(const MonthGridLayout& layout, const GridDay& day);
std::int32_t CellTop(const MonthGridLayout& layout, const GridDay& day);

// Draws the month that holds theMonth: the header strip with the day letters, the weekend
// shading (the Saturday and Sunday columns, wherever the week's start puts them), the grid lines
// where the layout has them, each day through drawDay (called with its cell's left and top) and
// today's frame, and the line under the header.
void DrawMonthGrid(
    DateArea& area, const MonthGridLayout& layout, std::int32_t theMonth, std::int32_t today,
    const std::function<void(const GridDay& day, std::int32_t left, std::int32_t top)>& drawDay);

// The colour of the weekend columns: four fifths of the window colour.
QColor WeekendShade();

} // namespace vm
