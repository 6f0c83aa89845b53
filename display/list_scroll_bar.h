#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>

class QLabel;

namespace vm {

class ListDisplay;

// The list's own scroll bar beside a column that does not fit on the screen: moving its
// thumb moves the bars inside the list panel.
class ListScrollBar final : public QWidget {
    Q_OBJECT
public:
    explicit ListScrollBar(ListDisplay& display);

    // Places and sizes the scroll bar, puts the thumb at the top and the bars at offset 0.
    void SetUp();
    // Lays out the arrows and the thumb and repaints.
    void Draw();
    // Moves the bars after the thumb.
    void Scroll();
    void ScrollProjects(std::int32_t offset);
    // The mouse wheel over the column or the scroll bar: one bar a notch, with the share of
    // a notch that finer wheels send kept for the next event.
    void Wheel(int angleDelta);

    bool RightBorderVisible() const { return m_rightBorderVisible; }
    void SetRightBorderVisible(bool visible);

    // Geometry in twips.
    std::int32_t LeftTwips() const { return m_left; }
    std::int32_t TopTwips() const { return m_top; }
    std::int32_t HeightTwips() const { return m_height; }
    void SetLeftTwips(std::int32_t left);
    std::int32_t ThumbTop() const { return m_thumbTop; }
    std::int32_t ThumbHeightTwips() const { return m_thumbHeight; }
    std::int32_t DownArrowTopTwips() const;
    std::int32_t DownArrowHeightTwips() const;
    double Ratio() const { return m_ratio; }

    // Puts the thumb at top, repaints and scrolls.
    void ApplyThumbTop(std::int32_t top);

    // Mouse actions, positions in twips (the thumb's own for the drag, the window's for a
    // page jump); the mouse events come here and tests call them directly.
    void PressArrow(bool up);
    void ReleaseArrow(bool up);
    void PressThumb(std::int32_t y);
    void DragThumb(std::int32_t y);
    void ReleaseThumb();
    void PageJump(std::int32_t y);
    void ScrollTimerTicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PaintThumb();
    void UpdateScrollTimer();

    ListDisplay& m_display;
    QLabel* m_upLabel = nullptr;
    QWidget* m_thumb = nullptr;
    QLabel* m_downLabel = nullptr;
    QTimer m_scrollTimer;

    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_height = 0;
    double m_ratio = 1.0;
    std::int32_t m_thumbTop = 0;
    std::int32_t m_thumbHeight = 0;
    bool m_rightBorderVisible = false;
    bool m_upHeld = false;
    bool m_downHeld = false;
    bool m_thumbDragged = false;
    std::int32_t m_grabOffset = 0;
    int m_wheelRest = 0;
    std::int32_t m_lastTop = 0;
    bool m_lastTopRecorded = false;
};

} // namespace vm
