/*
 * Keeps a frameless tool window beside the list panel whose thumb position decides which rows of
 * the bar column are in sight. SetUp places the window from the panel and handle geometry and
 * works out the ratio between thumb travel and column height. Every thumb change then runs through
 * Draw and then Scroll, which turns the thumb top into a row offset for the panel's ShowRows.
 * Presses and moves on the three child parts come through the event filter, and presses on the
 * bare track come to the window itself. A held arrow repeats on a timer, while a dragged thumb, a
 * track click and the wheel each set a new thumb top. All geometry is kept in twips and converted
 * only when placing or painting.
 */
#include "display/list_scroll_bar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "display/list_display.h"
#include "display/list_geometry.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "display/scroll_geometry.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// The label fills its own background, so the button face colour set in its palette covers the
// whole arrow rather than the shadow colour painted beneath it.
QLabel* MakeArrow(QWidget* parent, const char* name, const QString& glyph) {
    auto* arrow = new QLabel(glyph, parent);
    arrow->setObjectName(QString::fromLatin1(name));
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setFont(SansFont(8));
    arrow->setAutoFillBackground(true);
    QPalette palette = arrow->palette();
    palette.setColor(QPalette::Window, ButtonFaceColour());
    palette.setColor(QPalette::WindowText, ButtonTextColour());
    arrow->setPalette(palette);
    return arrow;
}

// The position is local to the widget that received the event. For the thumb's filtered events
// this is the thumb's own y, and for the window's events it is the track's y.
std::int32_t TwipsY(const QMouseEvent& event) {
    return PixelsToTwips(event.position().toPoint().y());
}

} // namespace

// Until SetUp runs, the window uses a fixed height of 3135 twips and the thumb sits at the top of
// its track.
ListScrollBar::ListScrollBar(ListDisplay& display)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_display(display) {
    setObjectName(QStringLiteral("ScrollBar"));
    MakeToolWindow(*this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    m_upLabel = MakeArrow(this, "Uplbl", UpArrowGlyph);
    m_downLabel = MakeArrow(this, "Downlbl", DownArrowGlyph);
    m_thumb = new QWidget(this);
    m_thumb->setObjectName(QStringLiteral("Sbar"));
    m_thumb->setAttribute(Qt::WA_OpaquePaintEvent);
    // The filter routes the parts' presses, releases, moves and the thumb's paint to eventFilter.
    // Mouse tracking lets plain moves through too.
    for (QWidget* part :
         {static_cast<QWidget*>(m_upLabel), m_thumb, static_cast<QWidget*>(m_downLabel)}) {
        part->installEventFilter(this);
        part->setMouseTracking(true); // every move over a part keeps the column in view
    }

    m_scrollTimer.setParent(this);
    m_scrollTimer.setObjectName(QStringLiteral("ScrollTimer"));
    // The timer is started and stopped only by UpdateScrollTimer, so it runs only while an arrow
    // is held.
    m_scrollTimer.setInterval(ScrollTickMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &ListScrollBar::ScrollTimerTicked);

    m_height = 3135;
    m_thumbTop = ThumbTrackTop;
    setGeometry(ScreenRect(m_display.State().Screen, m_left, m_top, ListScrollBarWidth, m_height));
}

// When docked and the handle is not being dragged, the bar sits at the work area's right edge.
// Otherwise it sits just right of the panel. The thumb is reset to the top and the rows to offset
// 0 together, so the two agree afterwards.
void ListScrollBar::SetUp() {
    const AppState& state = m_display.State();
    const ListPanel& panel = m_display.Panel();
    if (state.Settings.ListDocked && !m_display.HandleDragging)
        m_left = state.Screen.FullScreenWorkWidth - ListScrollBarWidth;
    else
        m_left = panel.LeftTwips() + panel.WidthTwips();
    m_top = m_display.Handle().TopTwips();
    // The bar runs from the handle's top down to the maximised height, less the panel's top and
    // one menu bar height.
    m_height = state.Screen.MaximisedHeight - panel.TopTwips() - MenuBarHeight;
    setGeometry(ScreenRect(m_display.State().Screen, m_left, m_top, ListScrollBarWidth, m_height));

    m_ratio = ScrollRatio(panel.Tag(), panel.HeightTwips(), MenuBarHeight, m_height);
    m_thumbTop = ThumbTrackTop;
    ScrollProjects(0);
    Draw();
}

// The thumb height is recomputed here from the bar's height, the panel's height and the column's
// full height (Tag). Every layout therefore uses the current sizes.
void ListScrollBar::Draw() {
    const ListPanel& panel = m_display.Panel();
    const std::int32_t inner = m_height;
    m_thumbHeight = ThumbHeight(inner, panel.HeightTwips(), panel.Tag());
    // The parts start 15 twips in, clear of the left line paintEvent draws at x 0. They lose
    // another 15 twips on the right when the right border is shown.
    const std::int32_t partWidth = ListScrollBarWidth - (m_rightBorderVisible ? 30 : 15);
    m_upLabel->setGeometry(TwipsRect(15, 0, partWidth, ArrowHeight));
    m_downLabel->setGeometry(TwipsRect(15, DownArrowTop(inner), partWidth, DownArrowHeightTwips()));
    m_thumb->setGeometry(TwipsRect(15, m_thumbTop, partWidth, m_thumbHeight));
    update();
    m_thumb->update();
}

// The rows move only on the first call or when the thumb top differs from the last one scrolled
// to. An arrow held at the end of the track thus stops calling ShowRows.
void ListScrollBar::Scroll() {
    if (!m_lastTopRecorded || m_thumbTop != m_lastTop)
        ScrollProjects(ScrollOffset(m_thumbTop, m_ratio));
    m_lastTop = m_thumbTop;
    m_lastTopRecorded = true;
}

void ListScrollBar::ScrollProjects(std::int32_t offset) {
    m_display.Panel().ShowRows(offset);
}

// Each notch is 120 units, and division truncates toward zero, so the remainder keeps its sign.
// Three events of 40 give 40, 80 and then 120, which is one notch with 0 left over. A positive
// delta passes a negative count, so turning the wheel forward moves the thumb up.
void ListScrollBar::Wheel(int angleDelta) {
    constexpr int Notch = 120; // QWheelEvent's eighths of a degree in one notch
    m_wheelRest += angleDelta;
    const int notches = m_wheelRest / Notch;
    m_wheelRest -= notches * Notch;
    if (notches != 0)
        ApplyThumbTop(WheelThumbTop(m_thumbTop, m_ratio, -notches, BarHeight, m_thumbHeight,
                                    DownArrowTopTwips()));
}

// A hidden bar is not redrawn now; the next Draw picks up the width change.
void ListScrollBar::SetRightBorderVisible(bool visible) {
    m_rightBorderVisible = visible;
    if (isVisible())
        Draw();
}

// Only the window's position changes, keeping its top; size and layout stay as they were.
void ListScrollBar::SetLeftTwips(std::int32_t left) {
    m_left = left;
    move(ScreenPoint(m_display.State().Screen, m_left, m_top));
}

std::int32_t ListScrollBar::DownArrowTopTwips() const {
    return DownArrowTop(m_height);
}

// Without the right border, the down arrow grows 15 twips into the place the bottom border line
// would take.
std::int32_t ListScrollBar::DownArrowHeightTwips() const {
    return m_rightBorderVisible ? ArrowHeight : ArrowHeight + 15;
}

// Draw comes before Scroll, so the thumb's height is current when the offset is worked out.
void ListScrollBar::ApplyThumbTop(std::int32_t top) {
    m_thumbTop = top;
    Draw();
    Scroll();
}

// Only one arrow is held at a time, and pressing one ends any thumb drag. The first repeat step
// comes one timer interval after the press, not at the press itself.
void ListScrollBar::PressArrow(bool up) {
    m_upHeld = up;
    m_downHeld = !up;
    m_thumbDragged = false;
    UpdateScrollTimer();
}

// Only the named arrow is cleared, so releasing the other one leaves a held arrow running.
void ListScrollBar::ReleaseArrow(bool up) {
    (up ? m_upHeld : m_downHeld) = false;
    UpdateScrollTimer();
}

// The grab point is in the thumb's own coordinates. Because the thumb follows each drag step, the
// mouse returns to that point: grabbed at 100 and moved 60 down, y is 160, the delta is 60, and y
// is back at 100.
void ListScrollBar::PressThumb(std::int32_t y) {
    m_thumbDragged = true;
    m_upHeld = false;
    m_downHeld = false;
    m_grabOffset = y;
    UpdateScrollTimer();
}

void ListScrollBar::DragThumb(std::int32_t y) {
    if (!m_thumbDragged)
        return;
    const std::int32_t delta =
        LimitDrag(m_thumbTop, y - m_grabOffset, m_thumbHeight, ArrowHeight, DownArrowTopTwips());
    ApplyThumbTop(m_thumbTop + delta);
}

void ListScrollBar::ReleaseThumb() {
    m_thumbDragged = false;
}

// A click below the thumb's top pages down and any other click pages up. Clicks on the thumb
// itself never reach here, because the filter consumes them.
void ListScrollBar::PageJump(std::int32_t y) {
    if (y > m_thumbTop)
        m_thumbTop = PageDownTop(m_thumbTop, m_thumbHeight, m_height, DownArrowHeightTwips());
    else
        m_thumbTop = PageUpTop(m_thumbTop, m_thumbHeight);
    Draw();
    Scroll();
}

// Both flags are checked, but PressArrow sets only one of them, so at most one step runs per tick.
void ListScrollBar::ScrollTimerTicked() {
    if (m_downHeld)
        ApplyThumbTop(ArrowDownTop(m_thumbTop, m_ratio, m_thumbHeight, DownArrowTopTwips()));
    if (m_upHeld)
        ApplyThumbTop(ArrowUpTop(m_thumbTop, m_ratio));
}

void ListScrollBar::UpdateScrollTimer() {
    // The timer has work only while an arrow is held.
    if (m_upHeld || m_downHeld) {
        // The start is skipped while the timer runs, so pressing again does not push back the next
        // tick.
        if (!m_scrollTimer.isActive())
            m_scrollTimer.start();
    } else {
        m_scrollTimer.stop();
    }
}

bool ListScrollBar::eventFilter(QObject* watched, QEvent* event) {
    const bool isUp = watched == m_upLabel;
    const bool isDown = watched == m_downLabel;
    const bool isThumb = watched == m_thumb;
    if (!isUp && !isDown && !isThumb)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    // The arrows are labels and paint themselves. The thumb's paint is replaced whole, and
    // returning true keeps the default paint from drawing over it.
    case QEvent::Paint:
        if (!isThumb)
            return false;
        PaintThumb();
        return true;
    // A double-click counts as a press, so quick repeated clicks on an arrow each take a step.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // Other buttons are consumed so they start nothing.
        if (mouse.button() != Qt::LeftButton)
            return true;
        if (isThumb)
            PressThumb(TwipsY(mouse));
        else
            PressArrow(isUp);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() != Qt::LeftButton)
            return true;
        if (isThumb)
            ReleaseThumb();
        else
            ReleaseArrow(isUp);
        return true;
    }
    // Every move over a part keeps the column in view, whether or not the thumb is being dragged.
    case QEvent::MouseMove:
        m_display.Movement();
        if (isThumb)
            DragThumb(TwipsY(static_cast<const QMouseEvent&>(*event)));
        return true;
    default:
        return false;
    }
}

// The widget is opaque-painted, so the shadow fill must cover the whole rectangle. Lines are drawn
// down the left edge, under the up arrow and above the down arrow, with black right and bottom
// borders only when shown.
void ListScrollBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), ButtonShadowColour());
    const std::int32_t inner = m_height;
    const std::int32_t downTop = DownArrowTopTwips();
    painter.setPen(MenuTextColour());
    painter.drawLine(TwipsPoint(0, 0), TwipsPoint(0, inner));
    painter.drawLine(TwipsPoint(15, ArrowHeight), TwipsPoint(ListScrollBarWidth, ArrowHeight));
    painter.drawLine(TwipsPoint(15, downTop - 15), TwipsPoint(ListScrollBarWidth, downTop - 15));
    if (m_rightBorderVisible) {
        const std::int32_t width = ListScrollBarWidth;
        painter.setPen(Qt::black);
        painter.drawLine(TwipsPoint(width - 15, 0), TwipsPoint(width - 15, inner));
        painter.drawLine(TwipsPoint(0, inner - 15), TwipsPoint(width, inner - 15));
    }
}

void ListScrollBar::PaintThumb() {
    QPainter painter(m_thumb);
    painter.fillRect(m_thumb->rect(), ButtonFaceColour());
    const std::int32_t middle = m_thumbHeight / 2;
    for (int i = -1; i <= 1; ++i) {
        const std::int32_t g = 45 * i;
        painter.setPen(ButtonShadowColour());
        painter.drawLine(TwipsPoint(30, middle + g + 15), TwipsPoint(225, middle + g + 15));
        painter.setPen(HighlightColour3D());
        painter.drawLine(TwipsPoint(30, middle + g), TwipsPoint(225, middle + g));
    }
    painter.setPen(ButtonShadowColour());
    painter.drawLine(TwipsPoint(0, 0), TwipsPoint(0, 15));
    painter.drawLine(TwipsPoint(240, 0), TwipsPoint(240, 15));
    painter.drawLine(TwipsPoint(0, m_thumbHeight - 15), TwipsPoint(0, m_thumbHeight));
    painter.drawLine(TwipsPoint(240, m_thumbHeight - 15), TwipsPoint(240, m_thumbHeight));
}

// Only presses on the track between the parts arrive here.
void ListScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        PageJump(TwipsY(*event));
}

void ListScrollBar::mouseMoveEvent(QMouseEvent* /*event*/) {
    m_display.Movement();
}

void ListScrollBar::wheelEvent(QWheelEvent* event) {
    Wheel(event->angleDelta().y());
    event->accept();
}

} // namespace vm
