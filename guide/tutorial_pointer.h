#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>

namespace vm {

// The pointer of the tutorials: four thin red bars around the control being talked about,
// each its own window above all others.
class TutorialPointer {
public:
    TutorialPointer() = default;
    ~TutorialPointer();
    TutorialPointer(const TutorialPointer&) = delete;
    TutorialPointer& operator=(const TutorialPointer&) = delete;

    // Frames the control where it is on the screen now (nothing for a control that is gone).
    void PointAt(const QWidget* control);
    // Frames an area of a widget that draws its contents itself (in the widget's pixels).
    void PointAt(const QWidget* widget, const QRect& area);
    void RemovePointer();

private:
    std::array<QPointer<QWidget>, 4> m_squares;
};

} // namespace vm
