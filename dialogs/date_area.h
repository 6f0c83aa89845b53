#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

namespace vm {

// A drawing surface that keeps its drawing in an image (twips are drawn at 15 to a pixel)
// and reports mouse-ups and double-clicks in twips. The date selector and the calendar
// draw their month grids on one. When its owner takes keys, it takes the focus and frames
// the focused cell while it has the focus; the frame is drawn over the picture, not into it.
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

    // The cell to frame while the area has the focus (twips), in a colour that shows on it.
    void SetFocusCell(std::int32_t x, std::int32_t y, std::int32_t size, const QColor& colour);
    std::optional<QRect> FocusCell() const { return m_focusCell; } // pixels

    std::function<void(std::int32_t x, std::int32_t y)> MouseReleased;
    std::function<void(std::int32_t x, std::int32_t y)> DoubleClicked;
    // A key pressed while the area has the focus (a Qt::Key); true when it was used. Setting
    // it makes the area reachable by Tab.
    void TakeKeys(std::function<bool(int key, Qt::KeyboardModifiers modifiers)> pressed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage m_picture;
    std::optional<QRect> m_focusCell;
    QColor m_focusColour;
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> m_keyPressed;
};

} // namespace vm
