#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QPainter;

namespace vm {

class ListDisplay;

// The view bar: a small always-on-top tab at the right edge of the work area of which a
// narrow grip shows. Touched by the mouse it slides out to read "View Vellumark"; a click brings
// the list windows to the front and tucks it in again. Its grip moves it up and down, and
// the place is kept in the settings.
class ViewBar final : public QWidget {
    Q_OBJECT
public:
    explicit ViewBar(ListDisplay& display);
    ~ViewBar() override;

    // Shows the bar at its stored place and tucks it into the edge.
    void Open();
    // Takes the bar off the screen; Open brings it back.
    void Close();
    bool IsOpen() const { return m_open; }

    // Brings the list windows of the current view to the front, without the focus.
    void RaiseListWindows();
    // Ends a drag of the grip: keeps the place and tucks in a little later.
    void EndMove();

    // State and geometry in twips, for tests.
    bool Tucked() const { return m_tucked; }
    bool Moving() const { return m_moving; }
    double LeftTwips() const { return m_left; }
    std::int32_t TopTwips() const { return m_top; }
    int OutSeconds() const { return m_outSeconds; }

    // The timers' work; tests drive it directly.
    void SlideInTimerTicked();
    void SlideOutTimerTicked();
    void WaitTimerTicked();
    void CheckTimerTicked();
    // The mouse touched the bar or its caption.
    void Touched();
    // A click on the bar or its caption.
    void Clicked();
    // The grip: taken at a height, dragged to another (twips on the screen), let go.
    void GripPressed(std::int32_t mouseY);
    void GripDragged(std::int32_t mouseY);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintTuckedGrip(QPainter& painter) const;
    void Place(); // applies m_left and m_top; the right edge stays at the screen's edge
    void PlaceAgain();

    ListDisplay& m_display;
    QLabel* m_label = nullptr;
    QLabel* m_gripLabel = nullptr;
    QTimer m_checkTimer;
    QTimer m_waitTimer;
    QTimer m_slideInTimer;
    QTimer m_slideOutTimer;
    bool m_open = false;
    bool m_tucked = true;
    bool m_moving = false;
    double m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_grabY = 0;
    int m_outSeconds = 0;
};

} // namespace vm
