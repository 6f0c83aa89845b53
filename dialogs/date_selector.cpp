#include "dialogs/date_selector.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "core/dates/day_number.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr std::int32_t SelectorWidth = 3585;
constexpr std::int32_t SelectorHeight = 4515;
constexpr std::int32_t AreaTop = 480;
constexpr std::int32_t AreaHeightTwips = 3495;

} // namespace

DateSelector::DateSelector(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)), m_loadedTimer(this) {
    setObjectName(QStringLiteral("DateF"));
    setWindowTitle(QStringLiteral("Date Selection"));
    setModal(true);
    setFont(SansFont(13.5));
    setFixedSize(TwipsToPixels(SelectorWidth), TwipsToPixels(SelectorHeight));

    TwipForm form(*this);
    form.UseFont(9.75);
    m_prevMonth = form.Button("PrevMonth", QStringLiteral("<<"), {60, 45, 435, 345});
    form.UseFont(12);
    m_monthLbl = form.Label("MonthLbl", {}, {600, 60, 2415, 315});
    m_monthLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    form.UseFont(9.75);
    m_nextMonth = form.Button("NextMonth", QStringLiteral(">>"), {3120, 45, 435, 345});
    m_area = new DateArea(this, SelectorWidth, AreaHeightTwips);
    m_area->setGeometry(TwipsRect(0, AreaTop, SelectorWidth, AreaHeightTwips));
    m_okBut = form.Button("OKBut", QStringLiteral("OK"), {960, 4080, 1275, 375});
    m_okBut->setDefault(true);
    m_cancelBut = form.Button("CancelBut", QStringLiteral("Cancel"), {2280, 4080, 1275, 375});
    // Enter presses a focused button; OK is the default while no other button has focus.
    for (QPushButton* button : {m_prevMonth, m_nextMonth, m_okBut, m_cancelBut})
        button->setAutoDefault(true);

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

void DateSelector::DrawMonth(std::int32_t theMonth, std::int32_t selected) {
    m_grid = EmptyDayGrid();
    m_monthLbl->setText(QString::fromStdString(MonthTitle(theMonth)));
    const QFont font = m_area->font();
    const QFontMetrics metrics(font);
    const std::int32_t oneHeight = PixelsToTwips(metrics.height());
    DrawMonthGrid(
        *m_area, DateSelectorLayout(), theMonth, m_today(),
        [&](const GridDay& day, std::int32_t x0, std::int32_t y0) {
            QColor textColour = WindowTextColour();
            if (day.Date == selected) {
                m_area->Rectangle(x0 + 15, y0 + 15, 495, 480, std::nullopt);
                textColour = HighlightTextColour();
            }
            const QString number = QString::number(day.DayOfMonth);
            m_area->DrawText(x0 + CentredInCell(PixelsToTwips(metrics.horizontalAdvance(number))),
                             y0 + CentredInCell(oneHeight), number, textColour, font);
            m_grid[static_cast<std::size_t>(day.Row)][static_cast<std::size_t>(day.Column)] =
                day.DayOfMonth;
        });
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
