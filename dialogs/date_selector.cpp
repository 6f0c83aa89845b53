#include "dialogs/date_selector.h"

#include <cmath>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "core/dates/day_number.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr std::int32_t FormWidth = 3585;
constexpr std::int32_t FormHeight = 4515;
constexpr std::int32_t AreaTop = 480;
constexpr std::int32_t AreaHeightTwips = 3495;

std::int32_t ToTwips(double pixels) {
    return static_cast<std::int32_t>(std::lround(pixels * TwipsPerPixel));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(SansFont(9.75));
    button->setGeometry(geometry);
    // Enter presses a focused button; OK is the default while no other button has focus.
    button->setAutoDefault(true);
    return button;
}

} // namespace

DateArea::DateArea(QWidget* parent)
    : QWidget(parent),
      m_picture(TwipsToPixels(FormWidth), TwipsToPixels(AreaHeightTwips), QImage::Format_RGB32) {
    setObjectName(QStringLiteral("DateArea"));
    m_picture.fill(WindowColour());
}

void DateArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void DateArea::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseUp)
        MouseUp(ToTwips(event->position().x()), ToTwips(event->position().y()));
}

void DateArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (DoubleClicked)
        DoubleClicked(ToTwips(event->position().x()), ToTwips(event->position().y()));
}

DateSelector::DateSelector(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)), m_loadedTimer(this) {
    setObjectName(QStringLiteral("DateF"));
    setWindowTitle(QStringLiteral("Date Selection"));
    setModal(true);
    setFont(SansFont(13.5));
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));

    m_prevMonth = MakeButton(this, "PrevMonth", QStringLiteral("<<"), TwipsRect(60, 45, 435, 345));
    m_monthLbl = new QLabel(this);
    m_monthLbl->setObjectName(QStringLiteral("MonthLbl"));
    m_monthLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_monthLbl->setFont(SansFont(12));
    m_monthLbl->setGeometry(TwipsRect(600, 60, 2415, 315));
    m_nextMonth =
        MakeButton(this, "NextMonth", QStringLiteral(">>"), TwipsRect(3120, 45, 435, 345));
    m_area = new DateArea(this);
    m_area->setGeometry(TwipsRect(0, AreaTop, FormWidth, AreaHeightTwips));
    m_okBut = MakeButton(this, "OKBut", QStringLiteral("OK"), TwipsRect(960, 4080, 1275, 375));
    m_okBut->setDefault(true);
    m_cancelBut =
        MakeButton(this, "CancelBut", QStringLiteral("Cancel"), TwipsRect(2280, 4080, 1275, 375));

    connect(m_prevMonth, &QPushButton::clicked, this, &DateSelector::PrevMonthClick);
    connect(m_nextMonth, &QPushButton::clicked, this, &DateSelector::NextMonthClick);
    connect(m_okBut, &QPushButton::clicked, this, &DateSelector::OKButClick);
    connect(m_cancelBut, &QPushButton::clicked, this, &DateSelector::CancelButClick);
    m_area->MouseUp = [this](std::int32_t x, std::int32_t y) {
        DateAreaMouseUp(x, y);
    };
    m_area->DoubleClicked = [this](std::int32_t x, std::int32_t y) {
        DateAreaDoubleClick(x, y);
    };

    m_loadedTimer.setObjectName(QStringLiteral("LoadedTimer"));
    m_loadedTimer.setSingleShot(true);
    m_loadedTimer.setInterval(10);
    connect(&m_loadedTimer, &QTimer::timeout, this, &DateSelector::LoadedTimerTick);
    m_loadedTimer.start();

    CentreOnScreen(*this, ScreenArea::Available);
}

std::int32_t DateSelector::Select(QWidget* parent, std::int32_t start) {
    // Cancel gives back the starting date.
    return Choose(parent, start).value_or(start);
}

std::optional<std::int32_t> DateSelector::Choose(QWidget* parent, std::int32_t start) {
    DateSelector selector(parent);
    selector.selDate = start;
    selector.showMonth = start;
    if (selector.exec() != QDialog::Accepted)
        return std::nullopt;
    return selector.selDate;
}

std::int32_t DateSelector::AreaWidth() const {
    return PixelsToTwips(m_area->Picture().width());
}

std::int32_t DateSelector::AreaHeight() const {
    return PixelsToTwips(m_area->Picture().height());
}

void DateSelector::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        const QColor& colour) {
    QPainter painter(&m_area->Picture());
    const int px1 = TwipsToPixels(x1);
    const int py1 = TwipsToPixels(y1);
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

void DateSelector::Rectangle(std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const std::optional<QColor>& colour) {
    const QColor fill = colour.value_or(HighlightColour());
    for (std::int32_t line = y; line <= y + height; line += TwipsPerPixel)
        Line(x, line, x + width, line, fill);
}

void DateSelector::DrawText(std::int32_t x, std::int32_t y, const QString& text,
                            const QColor& colour) {
    QPainter painter(&m_area->Picture());
    painter.setFont(m_area->font());
    painter.setPen(colour);
    painter.drawText(QRect(TwipsToPixels(x), TwipsToPixels(y), 1000, 1000),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void DateSelector::DrawMonth(std::int32_t theMonth, std::int32_t selected) {
    m_area->Picture().fill(WindowColour());
    m_grid = EmptyDayGrid();
    m_monthLbl->setText(QString::fromStdString(MonthTitle(theMonth)));

    const std::int32_t width = AreaWidth();
    const std::int32_t height = AreaHeight();
    Rectangle(0, 0, width, GridHeaderHeight, std::nullopt);
    const QString letters = QStringLiteral("SMTWTFS");
    for (std::size_t i = 0; i < WeekdayLetterX.size(); ++i)
        DrawText(WeekdayLetterX[i], WeekdayLetterY, letters.mid(static_cast<qsizetype>(i), 1),
                 HighlightTextColour());

    const QColor window = WindowColour();
    const QColor shade(WeekendShadeComponent(window.red()), WeekendShadeComponent(window.green()),
                       WeekendShadeComponent(window.blue()));
    Rectangle(0, 465, 525, height - 465, shade);
    Rectangle(width - 525, 465, 525, height - 465, shade);

    const QFontMetrics metrics(m_area->font());
    const std::int32_t oneHeight = PixelsToTwips(metrics.height());
    const std::int32_t today = TodayDayNumber();
    for (const GridDay& day : MonthDays(theMonth)) {
        const std::int32_t x0 = day.Column * GridCellSize;
        const std::int32_t y0 = GridHeaderHeight + day.Row * GridCellSize;
        QColor textColour = WindowTextColour();
        if (day.Date == selected) {
            Rectangle(x0 + 15, y0 + 15, 495, 480, std::nullopt);
            textColour = HighlightTextColour();
        }
        const QString number = QString::number(day.DayOfMonth);
        DrawText(x0 + CentredInCell(PixelsToTwips(metrics.horizontalAdvance(number))),
                 y0 + CentredInCell(oneHeight), number, textColour);
        if (day.Date == today) {
            const QColor frame = WindowTextColour();
            Line(x0 + 15, y0, x0 + 510, y0, frame);
            Line(x0 + 15, y0 + 510, x0 + 510, y0 + 510, frame);
            Line(x0, y0 + 15, x0, y0 + 510, frame);
            Line(x0 + 510, y0 + 15, x0 + 510, y0 + 510, frame);
        }
        m_grid[static_cast<std::size_t>(day.Row)][static_cast<std::size_t>(day.Column)] =
            day.DayOfMonth;
    }
    Line(0, GridHeaderHeight, width, GridHeaderHeight, WindowTextColour());
    m_area->update();
}

std::int32_t DateSelector::ParseClick(std::int32_t mX, std::int32_t mY) const {
    return vm::ParseClick(m_grid, mX, mY, selDate, showMonth);
}

void DateSelector::LoadedTimerTick() {
    m_loadedTimer.stop();
    m_startDate = selDate;
    showMonth = selDate;
    DrawMonth(selDate, selDate);
}

void DateSelector::PrevMonthClick() {
    if (const auto target = PreviousMonthTarget(showMonth)) {
        showMonth = *target;
        DrawMonth(showMonth, selDate);
    }
}

void DateSelector::NextMonthClick() {
    if (const auto target = NextMonthTarget(showMonth)) {
        showMonth = *target;
        DrawMonth(showMonth, selDate);
    }
}

void DateSelector::DateAreaMouseUp(std::int32_t mX, std::int32_t mY) {
    selDate = ParseClick(mX, mY);
    DrawMonth(showMonth, selDate);
}

void DateSelector::DateAreaDoubleClick(std::int32_t mX, std::int32_t mY) {
    // The day under the pointer is chosen even when no mouse-up came before the double-click.
    DateAreaMouseUp(mX, mY);
    OKButClick();
}

void DateSelector::OKButClick() {
    QDialog::accept();
}

void DateSelector::CancelButClick() {
    // Before the first drawing selDate is still the starting date.
    if (m_startDate)
        selDate = *m_startDate;
    QDialog::reject();
}

void DateSelector::reject() {
    CancelButClick();
}

} // namespace vm
