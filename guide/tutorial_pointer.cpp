/*
 * Draws the tutorials' pointer as four red frameless windows that stay on top, let mouse clicks
 * pass through and show without taking focus. PointAt works out the bars' places in desktop twips
 * with PointerBars and turns them back into pixels. Every PointAt first removes the bars already
 * shown, so at most one frame is on the screen.
 */
#include "guide/tutorial_pointer.h"

#include "core/twips.h"
#include "guide/tutorial_rules.h"
#include "platform/window_manners.h"

#include <QPalette>

namespace vm {

TutorialPointer::~TutorialPointer() {
    // Closes any bars still shown, so none stay on the screen after the pointer is gone.
    RemovePointer();
}

void TutorialPointer::PointAt(const QWidget* control) {
    // A null control gives an empty area, and the overload below then returns before drawing
    // anything.
    PointAt(control, control != nullptr ? control->rect() : QRect());
}

void TutorialPointer::PointAt(const QWidget* widget, const QRect& area) {
    RemovePointer();
    if (widget == nullptr)
        return;
    // The area's corner on the desktop, in twips of whole pixels.
    const QPoint corner = widget->mapToGlobal(area.topLeft());
    // The area is worked in twips, the units PointerBars uses; its bars reach PointerThickness
    // beyond the area on every side.
    const auto bars = PointerBars(corner.x() * TwipsPerPixel, corner.y() * TwipsPerPixel,
                                  area.width() * TwipsPerPixel, area.height() * TwipsPerPixel);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto* square =
            new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        square->setObjectName(QStringLiteral("SquareF"));
        square->setWindowTitle(QStringLiteral("Pointer"));
        // Each bar frees itself when closed, and its QPointer slot in m_squares then reads null.
        square->setAttribute(Qt::WA_DeleteOnClose);
        square->setAttribute(Qt::WA_ShowWithoutActivating);
        square->setAttribute(Qt::WA_TransparentForMouseEvents);
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, QColor(255, 0, 0));
        square->setPalette(palette);
        const TwipsBox& bar = bars[i];
        // Integer division back to pixels drops any part of a pixel.
        square->setGeometry(bar.Left / TwipsPerPixel, bar.Top / TwipsPerPixel,
                            bar.Width / TwipsPerPixel, bar.Height / TwipsPerPixel);
        MakeToolWindow(*square);
        square->show();
        square->raise();
        m_squares[i] = square;
    }
}

void TutorialPointer::RemovePointer() {
    for (auto& square : m_squares) {
        if (square)
            square->close();
        // Clearing the slot means a second call closes nothing again.
        square = nullptr;
    }
}

} // namespace vm
