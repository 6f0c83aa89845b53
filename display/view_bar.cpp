/*
 * Keeps a narrow always-on-top tool window at the right edge of the work area that slides out when
 * the mouse touches it, slides back after a pause, raises the list's windows when clicked, and
 * moves up or down by its grip. Four timers drive it: SlideOut moves it out step by step, Wait
 * then pauses, SlideIn tucks it back, and Check can start SlideIn on its own. m_left and m_top
 * hold the place in twips and Place turns them into geometry; the display's PlaceViewBar hook
 * places it again on a new work area.
 */
#include "display/view_bar.h"

#include <algorithm>
#include <cmath>

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "core/files/file_error.h"
#include "core/store/settings_file.h"
#include "display/list_display.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "display/list_scroll_bar.h"
#include "display/project_bar.h"
#include "display/view_bar_rules.h"
#include "platform/fonts.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// Twips from the bar's left to the etched line, just left of the grip at 1500.
constexpr std::int32_t SeparatorLeft = 1485;
constexpr std::int32_t DashLength = 30;
// What shows of the tucked bar: wide enough to see and to reach with the mouse.
constexpr int TuckedPixels = 6;

void SetTextColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// Shown again and raised above other applications' windows, without the focus.
void BringForward(QWidget* window) {
    // A hidden window stays hidden: only those already shown are raised.
    if (window == nullptr || !window->isVisible())
        return;
    window->show();
    window->raise();
}

} // namespace

// A parentless frameless tool window kept above others; the opaque-paint flag holds because
// paintEvent fills the whole rect, and mouse tracking lets a move without a button count as a
// touch.
ViewBar::ViewBar(ListDisplay& display)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_display(display) {
    setObjectName(QStringLiteral("TopBarF"));
    setWindowTitle(QStringLiteral("Vellumark View Bar"));
    MakeToolWindow(*this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    m_label = new QLabel(QStringLiteral("View Vellumark"), this);
    m_label->setObjectName(QStringLiteral("Label"));
    m_label->setGeometry(TwipsRect(30, 15, 1665, 255));
    m_label->setFont(SansFont(6.75));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setMouseTracking(true);
    m_label->installEventFilter(this);
    // The label has no tip of its own: the bar's shows over it.
    setToolTip(QStringLiteral("View Vellumark: click to bring the list to the front"));

    m_gripLabel = new QLabel(DownArrowGlyph, this);
    m_gripLabel->setObjectName(QStringLiteral("Movelbl"));
    m_gripLabel->setGeometry(TwipsRect(1500, 0, 240, 210));
    m_gripLabel->setFont(SansFont(6.75));
    m_gripLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_gripLabel->setCursor(Qt::SizeVerCursor);
    SetTextColour(*m_gripLabel, ButtonShadowColour());
    m_gripLabel->setToolTip(QStringLiteral("Drag to move the view bar up or down"));
    m_gripLabel->installEventFilter(this);

    const auto makeTimer = [this](QTimer& timer, const char* name, int interval) {
        timer.setParent(this);
        timer.setObjectName(QString::fromLatin1(name));
        timer.setInterval(interval);
    };
    makeTimer(m_checkTimer, "CheckTimer", ViewBarCheckMs);
    makeTimer(m_waitTimer, "WaitTimer", ViewBarWaitMs);
    makeTimer(m_slideInTimer, "SlideInTimer", ViewBarSlideTickMs);
    makeTimer(m_slideOutTimer, "SlideOutTimer", ViewBarSlideTickMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &ViewBar::CheckTimerTicked);
    connect(&m_waitTimer, &QTimer::timeout, this, &ViewBar::WaitTimerTicked);
    connect(&m_slideInTimer, &QTimer::timeout, this, &ViewBar::SlideInTimerTicked);
    connect(&m_slideOutTimer, &QTimer::timeout, this, &ViewBar::SlideOutTimerTicked);

    // The display calls this hook when the work area changes; the destructor clears it so it never
    // reaches a destroyed bar.
    m_display.PlaceViewBar = [this] {
        PlaceAgain();
    };
}

ViewBar::~ViewBar() {
    m_display.PlaceViewBar = nullptr;
}

// Places the bar fully out at the stored top and starts sliding it in; m_tucked is already true,
// so a touch during that first slide turns it back out.
void ViewBar::Open() {
    const ScreenMeasures& screen = m_display.State().Screen;
    m_open = true;
    m_tucked = true;
    m_moving = false;
    m_outSeconds = 0;
    m_top = ViewBarTopFor(m_display.State().Settings.ViewBarTop, screen);
    m_left = screen.FullScreenWorkWidth - ViewBarWidth;
    Place();
    show();
    raise();
    m_waitTimer.stop();
    m_slideOutTimer.stop();
    m_slideInTimer.start();
    m_checkTimer.start();
}

void ViewBar::Close() {
    m_open = false;
    m_moving = false;
    // Every timer stops, so no tick moves the hidden bar.
    m_checkTimer.stop();
    m_waitTimer.stop();
    m_slideInTimer.stop();
    m_slideOutTimer.stop();
    hide();
}

void ViewBar::RaiseListWindows() {
    const AppState& state = m_display.State();
    // In the due date view the list is the free bars; otherwise it is the panel, the handle and,
    // when shown, the scroll bar. The menu bar is raised in both.
    if (state.ViewMode == ViewMode::DueDates) {
        for (const auto& bar : m_display.Bars())
            BringForward(bar.data());
    } else {
        BringForward(&m_display.Panel());
        BringForward(&m_display.Handle());
        if (m_display.ScrollBarVisible())
            BringForward(m_display.ScrollBarWindow());
    }
    BringForward(m_display.MenuBarWindow);
}

// Ends a grip move, from the release or from losing activation: the wait restarts so the bar
// slides in after the pause, and the new top is saved, a failure shown in a message box.
void ViewBar::EndMove() {
    if (!m_moving)
        return;
    m_moving = false;
    m_waitTimer.start();
    AppState& state = m_display.State();
    state.Settings.ViewBarTop = ViewBarTopSetting(m_top, state.Screen);
    if (const auto error = SaveSettings(state, SettingsFile::Portable)) {
        m_display.Prompts().ShowMessage(
            QStringLiteral("Sorry. Something's gone wrong. Here are the details: ") +
                QString::fromStdString(ErrorDetails(*error)),
            QStringLiteral("Error"), MessageIcon::Stop);
    }
}

void ViewBar::SlideInTimerTicked() {
    const ViewBarSlide step =
        ViewBarSlideInStep(m_left, m_display.State().Screen.FullScreenWorkWidth);
    m_left = step.Left;
    // Once the step reports Done the bar counts as tucked again, so the next touch slides it out.
    if (step.Done) {
        m_slideInTimer.stop();
        m_tucked = true;
    }
    Place();
}

void ViewBar::SlideOutTimerTicked() {
    // Any slide in stops first so the two timers never pull the bar both ways.
    m_slideInTimer.stop();
    const ViewBarSlide step =
        ViewBarSlideOutStep(m_left, m_display.State().Screen.FullScreenWorkWidth);
    m_left = step.Left;
    // Fully out: the wait starts, and its one tick starts the slide in.
    if (step.Done) {
        m_slideOutTimer.stop();
        m_waitTimer.start();
    }
    Place();
}

void ViewBar::WaitTimerTicked() {
    m_slideInTimer.start();
    m_waitTimer.stop();
}

void ViewBar::CheckTimerTicked() {
    // No check during a grip drag, so the bar does not slide away under the mouse.
    if (m_moving)
        return;
    if (ViewBarCheck(m_left, m_display.State().Screen.FullScreenWorkWidth, m_outSeconds) &&
        !m_slideOutTimer.isActive())
        m_slideInTimer.start();
}

void ViewBar::Touched() {
    if (!m_tucked)
        return;
    // Tucked no more once it has started out: further moves do not start it again.
    m_tucked = false;
    m_slideInTimer.stop();
    m_waitTimer.stop();
    m_slideOutTimer.start();
    m_outSeconds = 0;
}

// A click slides the bar back in at once and raises the list's windows; with SlideProjects at 1 it
// also calls the display's Movement.
void ViewBar::Clicked() {
    m_tucked = false;
    m_slideInTimer.start();
    m_slideOutTimer.stop();
    m_waitTimer.stop();
    RaiseListWindows();
    if (m_display.State().Settings.SlideProjects == 1)
        m_display.Movement();
}

// Holds the bar out during a move: no wait or slide in runs until EndMove restarts the wait.
void ViewBar::GripPressed(std::int32_t mouseY) {
    m_moving = true;
    m_grabY = mouseY;
    m_waitTimer.stop();
    m_slideInTimer.stop();
}

void ViewBar::GripDragged(std::int32_t mouseY) {
    if (!m_moving)
        return;
    // ViewBarDragTop gets the new top from the old one and the grab point; the bar is placed again
    // on each move.
    m_top = ViewBarDragTop(m_top, mouseY, m_grabY, m_display.State().Screen);
    m_outSeconds = 0;
    Place();
}

bool ViewBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_gripLabel) {
        // Cast only once the type says it is a mouse event: the grip also gets others.
        const auto mouse = [event] {
            return static_cast<QMouseEvent*>(event);
        };
        const auto screenY = [mouse] {
            // Twips from the bar's top: the grip starts there.
            return static_cast<std::int32_t>(std::lround(mouse()->position().y())) * TwipsPerPixel;
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse()->button() == Qt::LeftButton)
                GripPressed(screenY());
            // Grip press, move and release are all taken here and never reach the label; other
            // event types go on to the base class.
            return true;
        case QEvent::MouseMove:
            if (m_moving)
                GripDragged(screenY());
            else
                Touched();
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse()->button() == Qt::LeftButton)
                EndMove();
            return true;
        default:
            break;
        }
    } else if (watched == m_label) {
        if (event->type() == QEvent::MouseMove) {
            Touched();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a release inside the label counts, so dragging off before letting go cancels
            // the click.
            if (mouse->button() == Qt::LeftButton &&
                m_label->rect().contains(mouse->position().toPoint()))
                Clicked();
            return true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ViewBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), ButtonFaceColour());
    // The left edge dashed in the two 3D colours, shadow first.
    const int dash = TwipsToPixels(DashLength);
    // Dashes alternate from the top, shadow on even k and highlight on odd, each TwipsToPixels(30)
    // pixels tall; the last is cut off at the bar's height.
    for (int y = 0, k = 0; y < height(); y += dash, ++k)
        painter.fillRect(0, y, 1, dash, k % 2 == 0 ? ButtonShadowColour() : HighlightColour3D());
    // The etched line before the grip.
    const int separator = TwipsToPixels(SeparatorLeft);
    painter.fillRect(separator, 0, 1, height(), ButtonShadowColour());
    painter.fillRect(separator + 1, 0, 1, height(), HighlightColour3D());
    // Six pixels wide or fewer means tucked: the tab is painted over everything above.
    if (width() <= TuckedPixels)
        PaintTuckedGrip(painter);
}

void ViewBar::PaintTuckedGrip(QPainter& painter) const {
    // The tucked bar is a tab in the selection colour with a ridged grip, so that it can be
    // seen at the edge and over any window behind it.
    painter.fillRect(rect(), HighlightColour());
    painter.fillRect(0, 0, 1, height(), ButtonShadowColour());
    const QColor ridge = HighlightTextColour();
    // One-pixel ridges every 3 pixels from y 2, stopping short of the bottom; a bar 6 wide gets
    // ridges 3 wide, from x 2 to x 4.
    for (int y = 2; y + 1 < height() - 1; y += 3)
        painter.fillRect(2, y, std::max(width() - 3, 1), 1, ridge);
}

void ViewBar::mouseMoveEvent(QMouseEvent* event) {
    Touched();
    event->accept();
}

void ViewBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Clicked();
    event->accept();
}

void ViewBar::enterEvent(QEnterEvent* event) {
    // The tucked bar is a narrow grip: arriving on it counts as touching it.
    Touched();
    QWidget::enterEvent(event);
}

void ViewBar::changeEvent(QEvent* event) {
    // Losing activation ends a grip move, so a release outside the bar cannot leave m_moving set.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        EndMove();
    QWidget::changeEvent(event);
}

void ViewBar::Place() {
    const ScreenMeasures& screen = m_display.State().Screen;
    const QPoint at = ScreenPoint(screen, static_cast<std::int32_t>(std::lround(m_left)), m_top);
    const int right = ScreenPoint(screen, screen.FullScreenWorkWidth, 0).x();
    // The tucked grip stays whole: the last step in may overshoot the edge, and openbox moves
    // a window one pixel wide at the right edge off the screen, out of the mouse's reach.
    const int x = std::min(at.x(), right - TuckedPixels);
    // The width runs from x to the work area's right edge, so the bar narrows as it tucks in:
    // right edge 1920 and at.x 1917 give x 1914 and width 6.
    setGeometry(x, at.y(), right - x, TwipsToPixels(ViewBarHeight));
}

void ViewBar::PlaceAgain() {
    if (!m_open)
        return;
    // A new work area: back at the stored place, tucked into the new edge.
    const ScreenMeasures& screen = m_display.State().Screen;
    m_top = ViewBarTopFor(m_display.State().Settings.ViewBarTop, screen);
    // A tucked bar at rest goes to the tucked place at the new edge; one mid-slide keeps its left,
    // held no further right than that place.
    if (m_tucked && !m_slideInTimer.isActive() && !m_slideOutTimer.isActive())
        m_left = screen.FullScreenWorkWidth - ViewBarTuckedWidth;
    else
        m_left =
            std::min(m_left, static_cast<double>(screen.FullScreenWorkWidth - ViewBarTuckedWidth));
    Place();
}

} // namespace vm
