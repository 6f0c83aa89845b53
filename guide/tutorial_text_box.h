#pragma once

#include "core/twips.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class QLabel;

namespace vm {

// The floating box that explains each step of a tutorial: a caption with a light shadow on
// a diagonal white-to-blue gradient, gliding to where the action is. Positions are twips
// from the corner of the work area.
class TutorialTextBox final : public QWidget {
    Q_OBJECT
public:
    // timeScale shortens the glide's ticks (tests run whole scripts quickly).
    TutorialTextBox(const ScreenMeasures& screen, double timeScale);

    void SetText(const QString& text);
    QString Text() const;
    // Sets the target of the glide; KeepPosition leaves that coordinate's target as it is.
    void MoveXY(std::int32_t x, std::int32_t y);
    // Puts the box at once (no glide).
    void PlaceAt(std::int32_t left, std::int32_t top);

    std::int32_t LeftTwips() const { return m_left; }
    std::int32_t TopTwips() const { return m_top; }
    std::int32_t TargetX() const { return m_targetX; }
    std::int32_t TargetY() const { return m_targetY; }
    bool Gliding() const { return m_moveTimer.isActive(); }

    // One tick of MoveTimer.
    void MoveTimerTicked();

    // True once the whole box lies above the work area's top edge, out of the user's way.
    bool AboveWorkArea() const;

Q_SIGNALS:
    // The user clicked the box: they want the tutorial to stop.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DrawBackground();

    const ScreenMeasures& m_screen;
    QLabel* m_foregroundLabel = nullptr;
    QLabel* m_backgroundLabel = nullptr;
    QTimer m_moveTimer;
    QPixmap m_background;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_targetX = 0;
    std::int32_t m_targetY = 0;
};

} // namespace vm
