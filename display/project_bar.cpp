#include "display/project_bar.h"

#include <QFontMetrics>
#include <QLabel>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "core/list/list_texts.h"
#include "core/store/records.h"
#include "display/bar_clock.h"
#include "display/bar_rules.h"
#include "display/list_display.h"
#include "display/list_geometry.h"
#include "display/list_panel.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// Lines and the class mark: plain filled rectangles that let the mouse through to the bar.
QWidget* MakeFill(QWidget* parent, const char* name, const QRect& pixels) {
    auto* fill = new QWidget(parent);
    fill->setObjectName(QString::fromLatin1(name));
    fill->setGeometry(pixels);
    fill->setAutoFillBackground(true);
    fill->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = fill->palette();
    palette.setColor(QPalette::Window, Qt::black);
    fill->setPalette(palette);
    return fill;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& pixels, double points,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(pixels);
    label->setFont(SansFont(points));
    label->setAlignment(alignment | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    // Hover moves reach a widget only when it tracks the mouse; the label passes them on.
    label->setMouseTracking(true);
    return label;
}

// The text, shortened with an ellipsis where it is wider than width pixels.
QString FittedText(const QLabel& label, const QString& text, int width) {
    return QFontMetrics(label.font()).elidedText(text, Qt::ElideRight, std::max(width, 0));
}

// The room for the name: its own box, ending a small gap before the weighting's text.
int NameWidthBeside(const QLabel& name, const QLabel& weight) {
    const int weightText = QFontMetrics(weight.font()).horizontalAdvance(weight.text());
    const int weightLeft = weight.text().isEmpty() ? weight.geometry().right() + 1
                                                   : weight.geometry().right() + 1 - weightText;
    return std::min(name.width(), weightLeft - TwipsToPixels(60) - name.x());
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

ProjectBar::ProjectBar(ListDisplay& display, BarTiming timing)
    : QWidget(&display.Panel(), Qt::Tool | Qt::FramelessWindowHint), m_display(display),
      m_columnClock(timing == BarTiming::ColumnClock) {
    setObjectName(QStringLiteral("Projectf"));
    MakeToolWindow(*this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFixedSize(TwipsToPixels(BarWidth), TwipsToPixels(BarHeight));

    // Created bottom first: the watermark lies under the texts. Its box starts at the bar's
    // top rather than above it, so that the whole text stays inside the bar.
    m_background =
        MakeLabel(this, "Background", TwipsRect(60, 0, 2640, BarHeight), 18.0, Qt::AlignRight);
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_weight = MakeLabel(this, "Weight", TwipsRect(2640, 60, 495, 315), 9.75, Qt::AlignRight);
    m_days = MakeLabel(this, "PDays", TwipsRect(3060, 60, 975, 315), 9.75, Qt::AlignRight);
    m_name = MakeLabel(this, "PName", TwipsRect(90, 60, 2775, 315), 9.75, Qt::AlignLeft);
    m_classShape = MakeFill(this, "ClassShape", TwipsRect(15, 0, 60, 435));
    m_classShape->setAutoFillBackground(false);
    m_leftBorder = MakeFill(this, "Line1", TwipsRect(0, 0, 15, 420));
    m_rightBorder = MakeFill(this, "lnRightBorder", TwipsRect(4125, 0, 15, 500));

    m_projMonitor.setObjectName(QStringLiteral("ProjMonitor"));
    m_projMonitor.setParent(this);
    m_projMonitor.setInterval(MonitorFirstIntervalMs);
    m_flash.setObjectName(QStringLiteral("Flash"));
    m_flash.setParent(this);
    m_flash.setInterval(FlashTickMs);
    m_flashWait.setObjectName(QStringLiteral("FlashWait"));
    m_flashWait.setParent(this);
    m_flashWait.setInterval(FlashWaitMs);
    connect(&m_projMonitor, &QTimer::timeout, this, &ProjectBar::MonitorTick);
    connect(&m_flash, &QTimer::timeout, this, &ProjectBar::FlashTick);
    connect(&m_flashWait, &QTimer::timeout, this, &ProjectBar::FlashWaitTick);
    if (m_columnClock)
        m_monitorDue = true;
    else
        m_projMonitor.start();
}

void ProjectBar::Display(const QString& title, std::int32_t daysToGo, std::int32_t colour,
                         std::int32_t topV, const QString& tooltip, const QString& subjectS,
                         std::int32_t weighting, std::int32_t classV, bool setParentWnd,
                         bool allowClick, const QString& notesTip) {
    AppState& state = m_display.State();
    ListPanel& panel = m_display.Panel();

    m_weight->setText(QString::fromStdString(WeightText(weighting)));
    // A long title ends in an ellipsis before the weighting instead of running into it.
    m_name->setText(FittedText(*m_name, title, NameWidthBeside(*m_name, *m_weight)));
    m_name->setToolTip(notesTip);
    m_days->setText(QString::fromStdString(TimeRemainingText(daysToGo, state.Settings)));
    m_days->setToolTip(tooltip);
    m_baseColour = colour;
    m_classValue = classV;
    SetColour(FromStoredColour(colour));

    // A child of the panel from now on; the panel's height is the column's own business.
    // A bar that is already the panel's child keeps its place: setParent would hide it.
    if (setParentWnd && (isWindow() || parentWidget() != &panel)) {
        setParent(&panel, Qt::Widget);
        setMouseTracking(true);
    }
    // A free bar keeps the left edge its owner gave it; a bar of the column starts at 0.
    MoveTo(setParentWnd ? 0 : m_left, topV);
    m_origin = setParentWnd ? topV : topV - panel.TopTwips();

    const bool dark = IsDarkColour(colour);
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    SetTextColour(m_name, text);
    SetTextColour(m_weight, text);
    SetTextColour(m_days, text);
    SetTextColour(m_background, FromStoredColour(WatermarkColour(colour)));
    m_background->setText(FittedText(*m_background, subjectS, m_background->width()));

    if (const auto mark = ClassMarkColour(state, classV)) {
        QPalette palette = m_classShape->palette();
        palette.setColor(QPalette::Window, FromStoredColour(*mark));
        m_classShape->setPalette(palette);
        m_classShape->setAutoFillBackground(true);
    } else {
        m_classShape->setAutoFillBackground(false); // Normal: no mark
    }

    RunFlash(false);
    RunFlashWait(false);
    m_countedSeconds = 0;
    const FlashPlan plan = PlanFlash(state.Settings, daysToGo, classV);
    if (plan.Flashes) {
        m_flashColour = plan.FlashColour;
        m_pauseSeconds = plan.PauseSeconds;
        m_flashWait.setInterval(plan.WaitIntervalMs);
        RunFlashWait(true);
    }

    show();
    // Brought to the front but never given the focus: a rebuild must not take the keyboard
    // from what the user is typing elsewhere.
    if (state.BringToFront && isWindow())
        raise();
    m_allowClick = allowClick;
}

bool ProjectBar::RightBorderVisible() const {
    return !m_rightBorder->isHidden();
}

void ProjectBar::SetRightBorderVisible(bool visible) {
    m_rightBorder->setVisible(visible);
}

void ProjectBar::MoveTo(std::int32_t left, std::int32_t top) {
    m_left = left;
    m_top = top;
    // Inside the panel a bar's place is the panel's; a free bar's counts from the work area.
    move(isWindow() ? ScreenPoint(m_display.State().Screen, left, top) : TwipsPoint(left, top));
}

void ProjectBar::FlashWaitTick() {
    if (!CountFlashPause(m_countedSeconds, m_pauseSeconds))
        return;
    m_flashStep = FlashFirstStep;
    RunFlash(true);
    RunFlashWait(false);
}

void ProjectBar::FlashTick() {
    SetColour(FromStoredColour(FlashStepColour(m_baseColour, m_flashColour, m_flashStep)));
    if (m_flashStep >= FlashLastStep) {
        RunFlash(false);
        RunFlashWait(true);
    }
    ++m_flashStep;
}

void ProjectBar::MonitorTick() {
    const AppState& state = m_display.State();
    bool stale = true;
    if (m_projectIndex >= 0 &&
        static_cast<std::size_t>(m_projectIndex) < state.ProjectList.size()) {
        const ProjectBar* owner = m_display.BarOf(m_projectIndex);
        stale = (owner != nullptr && owner != this) ||
                state.ProjectList[static_cast<std::size_t>(m_projectIndex)].Class == ClassDelivered;
    }
    const int next = NextMonitorInterval(m_projMonitor.interval());
    if (next == 0) {
        m_projMonitor.stop();
        m_monitorDue = false;
    } else {
        // Idle under the column's clock, the timer then only counts the checks.
        m_projMonitor.setInterval(next);
    }
    if (stale)
        CloseBar();
}

void ProjectBar::CloseBar() {
    if (m_closed)
        return;
    m_closed = true;
    m_projMonitor.stop();
    m_monitorDue = false;
    RunFlash(false);
    RunFlashWait(false);
    hide();
    deleteLater();
}

bool ProjectBar::SelfCheckDue() const {
    return m_monitorDue;
}

bool ProjectBar::WaitingToFlash() const {
    return m_waiting;
}

bool ProjectBar::Fading() const {
    return m_fading;
}

void ProjectBar::SharedWaitTick(int elapsedMs) {
    m_waitElapsedMs += elapsedMs;
    if (m_waitElapsedMs < m_flashWait.interval())
        return;
    m_waitElapsedMs = 0;
    FlashWaitTick();
}

void ProjectBar::RunFlash(bool run) {
    if (!m_columnClock) {
        if (run)
            m_flash.start();
        else
            m_flash.stop();
        return;
    }
    m_fading = run;
    if (run)
        m_display.Clock().FadeNeeded();
}

void ProjectBar::RunFlashWait(bool run) {
    if (!m_columnClock) {
        if (run)
            m_flashWait.start();
        else
            m_flashWait.stop();
        return;
    }
    m_waiting = run;
    m_waitElapsedMs = 0;
    if (run)
        m_display.Clock().WaitNeeded();
}

void ProjectBar::SetColour(const QColor& colour) {
    if (colour == m_currentColour)
        return;
    m_currentColour = colour;
    update();
}

void ProjectBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), m_currentColour);
}

void ProjectBar::mousePressEvent(QMouseEvent* event) {
    // The name and the bar itself open the project; the weighting and the days do not.
    const QWidget* target = childAt(event->position().toPoint());
    m_pressedForClick =
        event->button() == Qt::LeftButton && (target == nullptr || target == m_name);
    event->accept();
}

void ProjectBar::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressedForClick && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressedForClick = false;
    event->accept();
    if (click && m_allowClick && m_display.PrepareShowProjProp)
        m_display.PrepareShowProjProp(m_projectIndex);
}

void ProjectBar::wheelEvent(QWheelEvent* event) {
    // Also while the bar is a window of its own, before it joins the panel.
    m_display.Panel().Wheel(event->angleDelta().y());
    event->accept();
}

void ProjectBar::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    m_display.Movement();
}

} // namespace vm
