#pragma once

#include <QWidget>
#include <cstdint>

namespace vm {

class ListDisplay;

// The thin handle on top of the column: dragging it moves the column, dropping it near the
// right edge docks it.
class ListHandle final : public QWidget {
    Q_OBJECT
public:
    explicit ListHandle(ListDisplay& display);

    // Redraws the dotted pattern in the docked or free colours.
    void DrawPattern();

    void SetPositionTwips(std::int32_t left, std::int32_t top);
    std::int32_t LeftTwips() const { return m_left; }
    std::int32_t TopTwips() const { return m_top; }

    // The drag, with positions in twips inside the handle.
    void HandleMousePressed(std::int32_t x, std::int32_t y);
    void HandleMouseMoved(std::int32_t x, std::int32_t y);
    void HandleMouseReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A mouse position in twips inside the handle, from its place on the screen; the
    // handle's own place is kept in twips, so the drag does not drift by rounding.
    QPoint LocalTwips(const QMouseEvent& event) const;

    ListDisplay& m_display;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_dragX = 0;
    std::int32_t m_dragY = 0;
    bool m_patternDocked = true;
};

} // namespace vm
