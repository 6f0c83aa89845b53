#include "display/project_bar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "core/list/list_texts.h"
#include "core/store/data_files.h"
#include "core/store/records.h"
#include "display/bar_clock.h"
#include "display/bar_rules.h"
#include "display/list_display.h"
#include "display/list_geometry.h"
#include "display/list_panel.h"
#include "platform/colour_conversion.h"
#include "platform/fonts.h"
#include "platform/locale_texts.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// The text, shortened with an ellipsis where it is wider than width pixels.
QString FittedText(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(width, 0));
}

// Text for a tip that shows it exactly as it is: a tip takes anything that looks like markup
// for markup, so the text is escaped into a paragraph that keeps its blanks and still wraps.
QString AsTipText(const QString& text) {
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

// Halfway between two colours: a text faded into its background.
QColor BlendedColour(const QColor& text, const QColor& background) {
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
}

// The room for the title: its own box, ending a small gap before the weighting's text.
int TitleWidthBeside(const QFont& font, const QString& weighting, const QRect& weight) {
    const QRect title = ProjectBar::TitleRect();
    const int weightLeft =
        weighting.isEmpty() ? weight.right() + 1
                            : weight.right() + 1 - QFontMetrics(font).horizontalAdvance(weighting);
    return std::min(title.width(), weightLeft - TwipsToPixels(60) - title.x());
}

// Plain text drawn as a label would draw it: a line break starts a new line, a carriage
// return is a blank, and text that reads from right to left keeps to the other side.
QStaticText LaidOut(const QString& text, const QFont& font, int width, Qt::Alignment alignment) {
    QString lines = text;
    lines.replace(QLatin1Char('\r'), QLatin1Char(' '));
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QTextOption option(QStyle::visualAlignment(direction, alignment | Qt::AlignTop));
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')));
    QStaticText laidOut(lines);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setTextOption(option);
    laidOut.setTextWidth(width);
    laidOut.prepare(QTransform(), font);
    return laidOut;
}

} // namespace

QRect ProjectBar::TitleRect() {
    return TwipsRect(90, 60, 2775, 315);
}

QRect ProjectBar::WeightingRect() {
    return TwipsRect(2640, 60, 495, 315);
}

QRect ProjectBar::DaysRect() {
    return TwipsRect(3060, 60, 975, 315);
}

QRect ProjectBar::WatermarkRect() {
    // From the bar's top rather than above it, so that the whole text stays inside the bar.
    return TwipsRect(60, 0, 2640, BarHeight);
}

QRect ProjectBar::ClassMarkRect() {
    return TwipsRect(15, 0, 60, 435);
}

QRect ProjectBar::ClassMarkOutlineRect() {
    const QRect mark = ClassMarkRect();
    return {mark.right() + 1, mark.top(), 1, mark.height()};
}

QRect ProjectBar::LeftBorderRect() {
    return TwipsRect(0, 0, 15, 420);
}

QRect ProjectBar::RightBorderRect() {
    return TwipsRect(4125, 0, 15, 500);
}

BarRegion ProjectBar::RegionAt(QPoint pixels) {
    if (TitleRect().contains(pixels))
        return BarRegion::Title;
    if (DaysRect().contains(pixels))
        return BarRegion::TimeLeft;
    if (WeightingRect().contains(pixels))
        return BarRegion::Weighting;
    return BarRegion::Bar;
}

ProjectBar::ProjectBar(ListDisplay& display, BarTiming timing)
    : QWidget(&display.Panel(), Qt::Tool | Qt::FramelessWindowHint), m_display(display),
      m_columnClock(timing == BarTiming::ColumnClock) {
    setObjectName(QStringLiteral("Projectf"));
    MakeToolWindow(*this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFixedSize(TwipsToPixels(BarWidth), TwipsToPixels(BarHeight));

    m_textFont = SansFont(9.75);
    m_watermarkFont = SansFont(18.0);
    m_title.Box = TitleRect();
    m_weighting.Box = WeightingRect();
    m_days.Box = DaysRect();
    m_watermark.Box = WatermarkRect();

    m_monitorTimer.setObjectName(QStringLiteral("ProjMonitor"));
    m_monitorTimer.setParent(this);
    m_monitorTimer.setInterval(MonitorFirstIntervalMs);
    m_flashTimer.setObjectName(QStringLiteral("Flash"));
    m_flashTimer.setParent(this);
    m_flashTimer.setInterval(FlashTickMs);
    m_flashWaitTimer.setObjectName(QStringLiteral("FlashWait"));
    m_flashWaitTimer.setParent(this);
    m_flashWaitTimer.setInterval(FlashWaitMs);
    connect(&m_monitorTimer, &QTimer::timeout, this, &ProjectBar::MonitorTimerTicked);
    connect(&m_flashTimer, &QTimer::timeout, this, &ProjectBar::FlashTimerTicked);
    connect(&m_flashWaitTimer, &QTimer::timeout, this, &ProjectBar::FlashWaitTimerTicked);
    if (m_columnClock)
        m_monitorDue = true;
    else
        m_monitorTimer.start();
}

BarContent BarContentOf(const AppState& state, const ProjectRecord& project) {
    return {.Title = QString::fromStdString(project.Title),
            .DaysToGo = project.DaysToGo,
            .Colour = FindSubject(state, project.Subject).Colour,
            .DueTip = DueDateTipText(project.DueDate),
            .Subject = QString::fromStdString(project.Subject),
            .Weighting = project.Weighting,
            .Class = project.Class,
            .AllowClick = true,
            .NotesTip = QString::fromStdString(NotesTipText(project.Notes))};
}

void ProjectBar::Display(const BarContent& content) {
    AppState& state = m_display.State();
    ListPanel& panel = m_display.Panel();

    m_baseColour = content.Colour;
    m_classValue = content.Class;
    m_currentColour = ToQColor(content.Colour);
    m_notesTip = content.NotesTip;
    m_dueTip = content.DueTip;
    m_pressedForClick = false;
    // A bar taken over for another project must not keep showing the last one's tip.
    if (underMouse() && QToolTip::isVisible())
        QToolTip::hideText();

    // A child of the panel from now on; the panel's height is the column's own business.
    // A bar that is already the panel's child keeps its place: setParent would hide it.
    if (content.InColumn && (isWindow() || parentWidget() != &panel)) {
        setParent(&panel, Qt::Widget);
        setMouseTracking(true);
    }
    // A free bar keeps the left edge its owner gave it; a bar of the column starts at 0.
    MoveTo(content.InColumn ? 0 : m_left, content.Top);
    m_origin = content.InColumn ? content.Top : content.Top - panel.TopTwips();

    m_textColour = IsDarkColour(content.Colour) ? QColor(Qt::white) : QColor(Qt::black);
    // A complete project's title is struck through and half faded into the bar, so that
    // what is done shows at a glance.
    const bool complete = content.Class == ProjectClass::Complete;
    m_titleColour = complete ? BlendedColour(m_textColour, m_currentColour) : m_textColour;
    m_watermarkColour = ToQColor(WatermarkColour(content.Colour));
    if (const auto mark = ClassMarkColour(state, content.Class))
        m_classMark = ToQColor(*mark);
    else
        m_classMark.reset(); // Normal: no mark

    // Measured and laid out in the fonts the bar paints with where it now lives: the sizes
    // set over the bar's own font, as a child label's would be.
    m_textFont = SansFont(9.75).resolve(font());
    m_watermarkFont = SansFont(18.0).resolve(font());
    m_titleFont = m_textFont;
    m_titleFont.setStrikeOut(complete);
    const QString weightText = QString::fromStdString(WeightText(content.Weighting));
    const QString daysText =
        QString::fromStdString(TimeRemainingText(content.DaysToGo, state.Settings));
    // A time text longer than its box ("12 days late") takes room from the left: the
    // weighting and the title's end move over rather than the text being cut.
    const int daysWidth = QFontMetrics(m_textFont).horizontalAdvance(daysText);
    const int overflow = std::max(daysWidth - DaysRect().width(), 0);
    const int daysStart = DaysRect().right() + 1 - daysWidth;
    const int weightShift =
        std::max(WeightingRect().right() + 1 + TwipsToPixels(60) - daysStart, 0);
    m_days.Box = DaysRect().adjusted(-overflow, 0, 0, 0);
    m_weighting.Box = WeightingRect().translated(-weightShift, 0);
    SetText(m_weighting, weightText, m_textFont, Qt::AlignRight);
    SetText(m_days, daysText, m_textFont, Qt::AlignRight);
    // A long title ends in an ellipsis before the weighting instead of running into it.
    SetText(m_title,
            FittedText(m_titleFont, content.Title,
                       TitleWidthBeside(m_textFont, weightText, m_weighting.Box)),
            m_titleFont, Qt::AlignLeft);
    SetText(m_watermark, FittedText(m_watermarkFont, content.Subject, m_watermark.Box.width()),
            m_watermarkFont, Qt::AlignRight);

    RunFlash(false);
    RunFlashWait(false);
    m_countedSeconds = 0;
    m_flashStep = 0;
    m_flashColour = {};
    m_pauseSeconds = 0;
    const FlashPlan plan = PlanFlash(state.Settings, content.DaysToGo, content.Class);
    m_flashWaitTimer.setInterval(plan.WaitIntervalMs);
    if (plan.Flashes) {
        m_flashColour = plan.FlashColour;
        m_pauseSeconds = plan.PauseSeconds;
        RunFlashWait(true);
    }

    update();
    show();
    // Brought to the front but never given the focus: a rebuild must not take the keyboard
    // from what the user is typing elsewhere.
    if (state.BringToFront && isWindow())
        raise();
    m_allowClick = content.AllowClick;
}

void ProjectBar::SetRightBorderVisible(bool visible) {
    if (visible == m_rightBorderVisible)
        return;
    m_rightBorderVisible = visible;
    update(RightBorderRect());
}

std::vector<PaintedCaption> ProjectBar::Captions() const {
    // Under the control names that the other windows keep as their controls' object names.
    return {{QStringLiteral("Background"), m_watermark.Text, m_watermarkFont, m_watermark.Box},
            {QStringLiteral("Weight"), m_weighting.Text, m_textFont, m_weighting.Box},
            {QStringLiteral("PDays"), m_days.Text, m_textFont, m_days.Box},
            {QStringLiteral("PName"), m_title.Text, m_titleFont, m_title.Box}};
}

void ProjectBar::SetText(BarText& text, const QString& shown, const QFont& font,
                         Qt::Alignment alignment) {
    text.Text = shown;
    text.Layout = LaidOut(shown, font, text.Box.width(), alignment);
}

void ProjectBar::MoveTo(std::int32_t left, std::int32_t top) {
    m_left = left;
    m_top = top;
    // Inside the panel a bar's place is the panel's; a free bar's counts from the work area.
    move(isWindow() ? ScreenPoint(m_display.State().Screen, left, top) : TwipsPoint(left, top));
}

void ProjectBar::FlashWaitTimerTicked() {
    if (!CountFlashPause(m_countedSeconds, m_pauseSeconds))
        return;
    m_flashStep = FlashFirstStep;
    RunFlash(true);
    RunFlashWait(false);
}

void ProjectBar::FlashTimerTicked() {
    SetColour(ToQColor(FlashStepColour(m_baseColour, m_flashColour, m_flashStep)));
    if (m_flashStep >= FlashLastStep) {
        RunFlash(false);
        RunFlashWait(true);
    }
    ++m_flashStep;
}

void ProjectBar::MonitorTimerTicked() {
    const AppState& state = m_display.State();
    bool stale = true;
    if (m_projectIndex >= 0 &&
        static_cast<std::size_t>(m_projectIndex) < state.ProjectList.size()) {
        const ProjectBar* owner = m_display.BarOf(m_projectIndex);
        stale = (owner != nullptr && owner != this) ||
                state.ProjectList[static_cast<std::size_t>(m_projectIndex)].Class ==
                    ProjectClass::Delivered;
    }
    const int next = NextMonitorInterval(m_monitorTimer.interval());
    if (next == 0) {
        m_monitorTimer.stop();
        m_monitorDue = false;
    } else {
        // Idle under the column's clock, the timer then only counts the checks.
        m_monitorTimer.setInterval(next);
    }
    if (stale)
        CloseBar();
}

void ProjectBar::CloseBar() {
    if (m_closed)
        return;
    m_closed = true;
    m_monitorTimer.stop();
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

void ProjectBar::SharedWaitTimerTicked(int elapsedMs) {
    m_waitElapsedMs += elapsedMs;
    if (m_waitElapsedMs < m_flashWaitTimer.interval())
        return;
    m_waitElapsedMs = 0;
    FlashWaitTimerTicked();
}

void ProjectBar::RunFlash(bool run) {
    if (!m_columnClock) {
        if (run)
            m_flashTimer.start();
        else
            m_flashTimer.stop();
        return;
    }
    m_fading = run;
    if (run)
        m_display.Clock().FadeNeeded();
}

void ProjectBar::RunFlashWait(bool run) {
    if (!m_columnClock) {
        if (run)
            m_flashWaitTimer.start();
        else
            m_flashWaitTimer.stop();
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

bool ProjectBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const BarRegion region = RegionAt(help->pos());
        const QString& tip = region == BarRegion::Title      ? m_notesTip
                             : region == BarRegion::TimeLeft ? m_dueTip
                                                             : QString();
        if (!tip.isEmpty()) {
            // Tied to the region's box: the tip goes once the mouse leaves it. Notes come from
            // the store or a transfer file: a tip would take markup in them for its own, so
            // they are handed over as text, never as markup.
            QToolTip::showText(help->globalPos(), AsTipText(tip), this,
                               region == BarRegion::Title ? TitleRect() : DaysRect());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ProjectBar::DrawText(QPainter& painter, const BarText& text) const {
    if (text.Text.isEmpty())
        return;
    // Each text is cut at its own box, as a label is at its edges.
    painter.setClipRect(text.Box);
    painter.drawStaticText(text.Box.topLeft(), text.Layout);
}

void ProjectBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), m_currentColour);
    // Bottom first: the watermark lies under the other texts, the marks and borders on top.
    painter.setFont(m_watermarkFont);
    painter.setPen(m_watermarkColour);
    DrawText(painter, m_watermark);
    painter.setFont(m_textFont);
    painter.setPen(m_textColour);
    DrawText(painter, m_weighting);
    DrawText(painter, m_days);
    painter.setFont(m_titleFont);
    painter.setPen(m_titleColour);
    DrawText(painter, m_title);
    painter.setClipping(false);
    if (m_classMark) {
        painter.fillRect(ClassMarkRect(), *m_classMark);
        // Edged in the text's colour, which stands out from the bar: a mark of the bar's own
        // colour would otherwise not show.
        painter.fillRect(ClassMarkOutlineRect(), m_textColour);
    }
    painter.fillRect(LeftBorderRect(), Qt::black);
    if (m_rightBorderVisible)
        painter.fillRect(RightBorderRect(), Qt::black);
    if (m_keyboardMark) {
        painter.setPen(QPen(m_textColour, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 2, -3, -2));
    }
}

void ProjectBar::SetKeyboardMark(bool shown) {
    if (shown == m_keyboardMark)
        return;
    m_keyboardMark = shown;
    update();
}

void ProjectBar::mousePressEvent(QMouseEvent* event) {
    const BarRegion region = RegionAt(event->position().toPoint());
    m_pressedForClick = event->button() == Qt::LeftButton &&
                        (region == BarRegion::Bar || region == BarRegion::Title);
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
