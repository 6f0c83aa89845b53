/*
 * Runs the modal day picker. The constructor lays out the month buttons, title, day grid, OK and
 * Cancel in twips, and routes the grid's clicks, double-clicks and keys to member handlers. Choose
 * sets selDate and showMonth only after construction, so the first drawing waits for a single-shot
 * timer that fires once exec runs; that tick also records the date Cancel restores. Every later
 * handler changes selDate or showMonth and redraws through DrawMonth, which also refills m_grid
 * for ParseClick. exec ends through OkButtonClicked (accepted) or CancelButtonClicked (rejected).
 */
#include "dialogs/date_selector.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "core/dates/day_number.h"
#include "dialogs/day_key_rules.h"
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
    m_previousMonthButton = form.Button("PrevMonth", QStringLiteral("<<"), {60, 45, 435, 345});
    form.UseFont(12);
    m_monthLabel = form.Label("MonthLbl", {}, {600, 60, 2415, 315});
    m_monthLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    form.UseFont(9.75);
    m_nextMonthButton = form.Button("NextMonth", QStringLiteral(">>"), {3120, 45, 435, 345});
    // The area spans the dialog's full width, between the title row and the buttons.
    m_dateArea = new DateArea(this, SelectorWidth, AreaHeightTwips);
    m_dateArea->setGeometry(TwipsRect(0, AreaTop, SelectorWidth, AreaHeightTwips));
    m_okButton = form.Button("OKBut", QStringLiteral("OK"), {960, 4080, 1275, 375});
    m_okButton->setDefault(true);
    m_cancelButton = form.Button("CancelBut", QStringLiteral("Cancel"), {2280, 4080, 1275, 375});
    // Enter presses a focused button; OK is the default while no other button has focus.
    for (QPushButton* button :
         {m_previousMonthButton, m_nextMonthButton, m_okButton, m_cancelButton})
        button->setAutoDefault(true);

    connect(m_previousMonthButton, &QPushButton::clicked, this,
            &DateSelector::PreviousMonthClicked);
    connect(m_nextMonthButton, &QPushButton::clicked, this, &DateSelector::NextMonthClicked);
    connect(m_okButton, &QPushButton::clicked, this, &DateSelector::OkButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &DateSelector::CancelButtonClicked);
    // The area is a child of the dialog and is deleted with it, so these captures of this never
    // outlive it.
    m_dateArea->MouseReleased = [this](std::int32_t x, std::int32_t y) {
        DateAreaMouseReleased(x, y);
    };
    m_dateArea->DoubleClicked = [this](std::int32_t x, std::int32_t y) {
        DateAreaDoubleClicked(x, y);
    };
    m_dateArea->TakeKeys([this](int key, Qt::KeyboardModifiers modifiers) {
        return DateAreaKeyPressed(key, modifiers);
    });
    // The day grid has the focus first: the arrows work at once, Enter chooses.
    m_dateArea->setFocus();

    m_loadedTimer.setObjectName(QStringLiteral("LoadedTimer"));
    m_loadedTimer.setSingleShot(true);
    m_loadedTimer.setInterval(10);
    connect(&m_loadedTimer, &QTimer::timeout, this, &DateSelector::LoadedTimerTicked);
    // Fires only when exec runs the event loop, after Choose has set selDate; drawing here in the
    // constructor would use selDate's default of 0.
    m_loadedTimer.start();

    CentreOnScreen(*this, ScreenArea::Available);
}

std::int32_t DateSelector::Select(QWidget* parent, std::int32_t start) {
    // Cancel gives back the starting date.
    return Choose(parent, start).value_or(start);
}

std::optional<std::int32_t> DateSelector::Choose(QWidget* parent, std::int32_t start) {
    DateSelector selector(parent);
    // Both are set before exec because the timer's first drawing reads selDate.
    selector.selDate = start;
    selector.showMonth = start;
    // Anything but OK, including Escape and the title bar's close, gives nothing.
    if (selector.exec() != QDialog::Accepted)
        return std::nullopt;
    return selector.selDate;
}

void DateSelector::DrawMonth(std::int32_t theMonth, std::int32_t selected) {
    // Starting from an empty grid keeps the previous month's numbers out of the cells this month
    // leaves empty.
    m_grid = EmptyDayGrid();
    m_monthLabel->setText(QString::fromStdString(MonthTitle(theMonth)));
    const QFont font = m_dateArea->font();
    const QFontMetrics metrics(font);
    const std::int32_t oneHeight = PixelsToTwips(metrics.height());
    // The frame goes to the selected day only when that day lies in the month being drawn;
    // otherwise it goes to theMonth itself.
    const std::int32_t focused = SameMonth(selected, theMonth) ? selected : theMonth;
    DrawMonthGrid(
        *m_dateArea, DateSelectorLayout(), theMonth, m_today(),
        [&](const GridDay& day, std::int32_t x0, std::int32_t y0) {
            QColor textColour = WindowTextColour();
            // The highlight starts 15 twips (one pixel) inside the cell and is 495 twips wide with
            // 480 / 15 + 1 = 33 rows, so 33 by 33 pixels.
            if (day.Date == selected) {
                m_dateArea->Rectangle(x0 + 15, y0 + 15, 495, 480, std::nullopt);
                textColour = HighlightTextColour();
            }
            const QString number = QString::number(day.DayOfMonth);
            m_dateArea->DrawText(
                x0 + CentredInCell(PixelsToTwips(metrics.horizontalAdvance(number))),
                y0 + CentredInCell(oneHeight), number, textColour, font);
            // m_grid maps each drawn cell to its day of the month, and ParseClick reads it to turn
            // a click into a day.
            m_grid[static_cast<std::size_t>(day.Row)][static_cast<std::size_t>(day.Column)] =
                day.DayOfMonth;
            // The frame takes the cell's text colour, so it also shows on the highlight.
            if (day.Date == focused)
                m_dateArea->SetFocusCell(x0, y0, GridCellSize, textColour);
        });
}

std::int32_t DateSelector::FocusedDay() const {
    return SameMonth(selDate, showMonth) ? selDate : showMonth;
}

bool DateSelector::DateAreaKeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    // Enter chooses the focused day, not necessarily selDate: after the month buttons turn to
    // another month, Enter takes the day of showMonth.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        selDate = FocusedDay();
        OkButtonClicked();
        return true;
    }
    const std::optional<DayMove> move = DayMoveOfKey(key, modifiers.testFlag(Qt::ControlModifier));
    // Returning false sends the key back to the area, which passes it on.
    if (!move)
        return false;
    selDate = MoveDay(FocusedDay(), *move, m_today());
    // The month on show follows the moved day, so day and week moves can also turn the month.
    showMonth = selDate;
    DrawMonth(showMonth, selDate);
    return true;
}

std::int32_t DateSelector::ParseClick(std::int32_t mX, std::int32_t mY) const {
    // The qualified name reaches the free function; unqualified, the member would call itself.
    return vm::ParseClick(m_grid, mX, mY, selDate, showMonth);
}

void DateSelector::LoadedTimerTicked() {
    // Stopping also covers a direct call while the tick is still pending, which would otherwise
    // redraw and reset m_startDate later.
    m_loadedTimer.stop();
    m_startDate = selDate;
    // The first drawing shows selDate's month, whatever showMonth the caller set.
    showMonth = selDate;
    DrawMonth(selDate, selDate);
}

void DateSelector::PreviousMonthClicked() {
    // There is no target at the reachable range's ends, and the button then does nothing. The
    // selected day stays as it is; only the month on show turns.
    if (const auto target = PreviousMonthTarget(showMonth)) {
        showMonth = *target;
        DrawMonth(showMonth, selDate);
    }
}

void DateSelector::NextMonthClicked() {
    if (const auto target = NextMonthTarget(showMonth)) {
        showMonth = *target;
        DrawMonth(showMonth, selDate);
    }
}

void DateSelector::DateAreaMouseReleased(std::int32_t mX, std::int32_t mY) {
    // A click in the grid selects that day and redraws the same month.
    selDate = ParseClick(mX, mY);
    DrawMonth(showMonth, selDate);
}

void DateSelector::DateAreaDoubleClicked(std::int32_t mX, std::int32_t mY) {
    // The day under the pointer is chosen even when no mouse-up came before the double-click.
    DateAreaMouseReleased(mX, mY);
    OkButtonClicked();
}

void DateSelector::OkButtonClicked() {
    QDialog::accept();
}

void DateSelector::CancelButtonClicked() {
    // Before the first drawing selDate is still the starting date.
    if (m_startDate)
        selDate = *m_startDate;
    // This is QDialog's own reject, not the override, which would call back here without end.
    QDialog::reject();
}

void DateSelector::reject() {
    // Sends Escape and the title bar's close through the same restore of the starting date.
    CancelButtonClicked();
}

} // namespace vm
