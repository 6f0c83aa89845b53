#include "dialogs/subject_widgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "dialogs/subject_palette.h"
#include "platform/colour_conversion.h"
#include "platform/system_colours.h"

namespace vm {

FilledShape::FilledShape(QWidget* parent, vm::Colour colour) : QWidget(parent), m_colour(colour) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilledShape::SetColour(vm::Colour colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void FilledShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_colour));
}

PaletteBox::PaletteBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PaletteBox::DrawPalette(Colour selColour) {
    m_framed = selColour;
    update();
    return PaletteHasColour(selColour);
}

void PaletteBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(ButtonTextColour());
    constexpr int Step = PaletteSquarePixels;
    for (int i = 0; i < PaletteColumns; ++i) {
        for (int j = 0; j < PaletteRows; ++j) {
            const Colour colour = PaletteColour(i, j);
            // Both corners (16i + 1, 16j + 1) and (16i + 14, 16j + 14) are inside the square.
            painter.fillRect(Step * i + 1, Step * j + 1, Step - 2, Step - 2, ToQColor(colour));
            if (m_framed && colour == *m_framed)
                painter.drawRect(Step * i, Step * j, Step - 1, Step - 1);
        }
    }
}

void PaletteBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    Q_EMIT MouseReleased(position.x(), position.y());
}

PageStrip::PageStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), ButtonShadowColour());
    painter.setPen(HighlightColour3D());
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    const std::vector<int> curve = BackingCurve(w);
    for (std::size_t d = 0; d < curve.size(); ++d) {
        const int row = static_cast<int>(d);
        const int f = curve[d];
        painter.setPen(HighlightColour3D());
        painter.drawPoint(f, row);
        if (f + 1 <= w) {
            painter.setPen(ButtonFaceColour());
            painter.drawLine(f + 1, row, w, row);
        }
    }
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}

} // namespace vm
