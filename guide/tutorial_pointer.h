#pragma once

#include <QPointer>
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
    void RemovePointer();

    // The bars' windows (left, right, top, bottom); null when there is no pointer.
    const std::array<QPointer<QWidget>, 4>& Squares() const { return m_squares; }

private:
    std::array<QPointer<QWidget>, 4> m_squares;
};

} // namespace vm
