/*
 * Keeps a month grid's drawing in an RGB32 image sized in pixels from twips. Clear, Line,
 * Rectangle and DrawText draw into the image, and paintEvent copies it to the screen, adding the
 * focus frame on top only while the widget has the focus. Mouse positions go back out in twips
 * through the MouseReleased and DoubleClicked callbacks. Keys go to the TakeKeys callback, and the
 * ones it does not use go on to QWidget.
 */
#include "dialogs/date_area.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/screen_measures.h"
#include "platform/system_colours.h"

namespace vm {

namespace {

// Rounds to the nearest twip rather than truncating: a pointer at 10.5 pixels gives lround(157.5)
// = 158 twips.
std::int32_t ToTwips(double pixels) {
    return static_cast<std::int32_t>(std::lround(pixels * TwipsPerPixel));
}

} // namespace

DateArea::DateArea(QWidget* parent, std::int32_t widthTwips, std::int32_t heightTwips)
    : QWidget(parent),
      m_picture(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips), QImage::Format_RGB32) {
    setObjectName(QStringLiteral("DateArea"));
    // QImage does not initialise its pixels, so the picture is filled at once; drawing before the
    // first Clear then lies on the window colour.
    m_picture.fill(WindowColour());
}

std::int32_t DateArea::AreaWidth() const {
    return PixelsToTwips(m_picture.width());
}

std::int32_t DateArea::AreaHeight() const {
    return PixelsToTwips(m_picture.height());
}

void DateArea::Clear() {
    m_picture.fill(WindowColour());
}

void DateArea::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    const QColor& colour) {
    QPainter painter(&m_picture);
    const int px1 = TwipsToPixels(x1);
    const int py1 = TwipsToPixels(y1);
    // Only horizontal (y1 == y2) or vertical (x1 == x2) lines are drawn, and a diagonal or ends
    // given in decreasing order draw nothing. From x1 = 0 to x2 = 150 fills pixels 0 to 9 and
    // leaves out the end pixel 10.
    if (y1 == y2) {
        const int px2 = TwipsToPixels(x2);
        if (px2 > px1)
            painter.fillRect(QRect(px1, py1, px2 - px1, 1), colour);
    } else if (x1 == x2) {
        const int py2 = TwipsToPixels(y2);
        if (py2 > py1)
            painter.fillRect(QRect(px1, py1, 1, py2 - py1), colour);
    }
}

void DateArea::Rectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         const std::optional<QColor>& colour) {
    const QColor fill = colour.value_or(HighlightColour());
    const int px1 = TwipsToPixels(x);
    const int px2 = TwipsToPixels(x + width);
    // An empty or reversed width, or a negative height, draws nothing.
    if (px2 <= px1)
        return;
    if (height < 0)
        return;
    QPainter painter(&m_picture);
    // One pixel row for every 15 twips from y to y + height: consecutive rows from y's on, so
    // one fill; above the picture's top the rounding towards zero repeats a row, line by line.
    if (y >= 0) {
        // With height 480 this fills 480 / 15 + 1 = 33 rows.
        painter.fillRect(QRect(px1, TwipsToPixels(y), px2 - px1, height / TwipsPerPixel + 1), fill);
        return;
    }
    for (std::int32_t line = y; line <= y + height; line += TwipsPerPixel)
        painter.fillRect(QRect(px1, TwipsToPixels(line), px2 - px1, 1), fill);
}

void DateArea::DrawText(std::int32_t x, std::int32_t y, const QString& text, const QColor& colour,
                        const QFont& font) {
    QPainter painter(&m_picture);
    painter.setFont(font);
    painter.setPen(colour);
    // The 1000-pixel box only anchors the top-left corner; TextDontClip lets longer text run past
    // it.
    painter.drawText(QRect(TwipsToPixels(x), TwipsToPixels(y), 1000, 1000),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void DateArea::SetFocusCell(std::int32_t x, std::int32_t y, std::int32_t size,
                            const QColor& colour) {
    m_focusCell =
        QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(size), TwipsToPixels(size));
    m_focusColour = colour;
    update();
}

void DateArea::TakeKeys(std::function<bool(int key, Qt::KeyboardModifiers modifiers)> pressed) {
    m_keyPressed = std::move(pressed);
    // An empty callback puts the policy back to NoFocus, so the area leaves the Tab order again.
    setFocusPolicy(m_keyPressed ? Qt::StrongFocus : Qt::NoFocus);
}

void DateArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    if (hasFocus() && m_focusCell) {
        // A dashed frame two pixels wide, inside the cell so the day's own marks stay seen.
        QPen pen(m_focusColour, 2, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_focusCell->adjusted(3, 3, -3, -3));
    }
}

void DateArea::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseReleased)
        MouseReleased(ToTwips(event->position().x()), ToTwips(event->position().y()));
}

void DateArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (DoubleClicked)
        DoubleClicked(ToTwips(event->position().x()), ToTwips(event->position().y()));
}

void DateArea::keyPressEvent(QKeyEvent* event) {
    if (m_keyPressed && m_keyPressed(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    // Keys the callback leaves go to QWidget, which ignores them so the parent dialog still gets
    // them, Escape among them.
    QWidget::keyPressEvent(event);
}

void DateArea::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // paintEvent draws the frame only under hasFocus, so gaining the focus must repaint.
    update();
}

void DateArea::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Losing the focus repaints too, so the frame disappears.
    update();
}

} // namespace vm
