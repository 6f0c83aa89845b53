/*
 * Paints and drives the small custom controls of the subject dialogs: a plain colour swatch, the
 * clickable 7 x 7 palette, the strip behind the page labels, and a focusable label that acts as a
 * button. Each widget repaints itself from its own fields on update() and keeps no link to the
 * subject list. PaletteBox turns arrow keys into moves of its focused square through
 * MovePaletteSquare and reports mouse-ups only as raw pixel positions; PaletteSquareAt is what
 * maps such a point to a square. The swatch and the palette share DrawFocusFrame, which picks its
 * pen from the surface colour.
 */
#include "dialogs/subject_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "dialogs/subject_palette.h"
#include "platform/colour_conversion.h"
#include "platform/system_colours.h"

namespace vm {

namespace {

// The focus mark on a coloured surface: a dashed frame two pixels wide, white on a dark
// colour and black on a light one, inside the surface's edge.
void DrawFocusFrame(QPainter& painter, const QRect& area, Colour colour) {
    // A component sum under 300 counts as dark: pure blue (0, 0, 255) sums to 255 and gets a white
    // frame, yellow (255, 255, 0) sums to 510 and gets a black one.
    const bool dark = colour.Red + colour.Green + colour.Blue < 300;
    QPen pen(dark ? Qt::white : Qt::black, 2, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen is centred on the rectangle's outline, so insetting by one pixel keeps the
    // whole frame inside the area.
    painter.drawRect(area.adjusted(1, 1, -1, -1));
}

} // namespace

FilledShape::FilledShape(QWidget* parent, vm::Colour colour) : QWidget(parent), m_colour(colour) {
    // The opaque attribute holds because paintEvent fills the whole rect itself, so Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilledShape::SetColour(vm::Colour colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void FilledShape::SetFocusFrame(bool shown) {
    if (shown == m_focusFrame)
        return;
    m_focusFrame = shown;
    update();
}

void FilledShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_colour));
    if (m_focusFrame)
        DrawFocusFrame(painter, rect(), m_colour);
}

PaletteBox::PaletteBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

bool PaletteBox::DrawPalette(Colour selColour) {
    // Setting the framed colour also moves the focus mark back to the first square of that colour,
    // so the arrow keys start from the current choice.
    m_framed = selColour;
    m_focused = FirstFocusedSquare(selColour);
    update();
    // False means the colour is on no square, so nothing is framed even though m_framed is set.
    return PaletteHasColour(selColour);
}

void PaletteBox::keyPressEvent(QKeyEvent* event) {
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // m_framed stays as it is here; the frame moves only through DrawPalette.
        Q_EMIT SquareChosen(m_focused);
        return;
    default:
        // Other keys go to the base class, which lets them propagate to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // MovePaletteSquare stops at the edges, so Left on column 0 leaves the mark where it is; the
    // repaint happens either way.
    m_focused = MovePaletteSquare(m_focused, dx, dy);
    update();
}

void PaletteBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus mark is drawn only while hasFocus() is true, so gaining or losing the focus needs
    // a repaint.
    update();
}

void PaletteBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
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
            // If the chosen colour is on more than one square, each of them is framed.
            if (m_framed && colour == *m_framed)
                painter.drawRect(Step * i, Step * j, Step - 1, Step - 1);
        }
    }
    if (hasFocus()) {
        const QRect square(Step * m_focused.Column + 1, Step * m_focused.Row + 1, Step - 2,
                           Step - 2);
        DrawFocusFrame(painter, square, PaletteColour(m_focused.Column, m_focused.Row));
    }
}

void PaletteBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    // Only the position is sent, as fractional pixels relative to the box.
    Q_EMIT MouseReleased(position.x(), position.y());
}

PageStrip::PageStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The shadow colour stays wherever the curve does not paint: left of each edge pixel and in
    // the rows below the curve.
    painter.fillRect(rect(), ButtonShadowColour());
    painter.setPen(HighlightColour3D());
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    const std::vector<int> curve = BackingCurve(w);
    for (std::size_t d = 0; d < curve.size(); ++d) {
        const int row = static_cast<int>(d);
        const int f = curve[d];
        painter.setPen(HighlightColour3D());
        painter.drawPoint(f, row);
        // Within the curve's rows the face fill also covers column w - 1, over the highlight line
        // drawn above; the fill's last point at column w lies outside the widget.
        if (f + 1 <= w) {
            painter.setPen(ButtonFaceColour());
            painter.drawLine(f + 1, row, w, row);
        }
    }
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Space, Return and Enter all emit Clicked and are not passed on.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        Q_EMIT Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    // With a one-pixel pen, adjusted(1, 1, -2, -2) puts the dotted outline one pixel in from every
    // side, right and bottom included.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Clicked fires only when the release happens over the label, so pressing and then dragging
    // off gives no click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}

} // namespace vm
