/*
 * Draws one month as a grid of days in a DateArea, with the day numbers (today's in bold), a bar
 * for each project due that day, and a frame around the focused day. showMonth holds the month on
 * show; the month buttons and the keys change it and then call DrawMonth, which sets the title and
 * has DrawMonthGrid call DrawDay for each cell. The first drawing waits for a single-shot timer
 * started in the constructor. Projects are read from AppState through ProjectsDueOn, and nothing
 * is written back.
 */
#include "dialogs/calendar_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/list/day_entries.h"
#include "dialogs/calendar_layout.h"
#include "dialogs/day_key_rules.h"
#include "platform/colour_conversion.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr std::int32_t CalendarWidth = 6945;
constexpr std::int32_t AreaTop = 660;
// 660 + 6375 = 7035 twips: the button row above the drawing area.
constexpr std::int32_t CalendarHeight = AreaTop + CalendarAreaHeight;

} // namespace

// An empty TodaySource falls back to TodayDayNumber. Qt numbers Monday 1 to Sunday 7, so % 7 turns
// Sunday into 0 and leaves Monday to Saturday as 1 to 6.
CalendarWindow::CalendarWindow(const AppState& state, TodaySource today, QWidget* parent,
                               const QLocale& locale)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)), m_state(state),
      m_today(today ? std::move(today) : TodaySource(TodayDayNumber)),
      m_firstWeekday(static_cast<int>(locale.firstDayOfWeek()) % 7),
      m_titleFont(SansFont(DayBarTitlePoints)), m_loadedTimer(this) {
    SetUpModalDialog(*this, QStringLiteral("CalendarF"), QStringLiteral("Calendar"), CalendarWidth,
                     CalendarHeight);
    // The window is left modeless so it does not block the rest of the program.
    setModal(false);

    TwipForm form(*this);
    form.UseFont(18);
    m_previousMonthButton = form.Button("PrevMonth", QStringLiteral("<<"), {60, 60, 735, 495});
    m_monthLabel = form.Label("MonthLbl", {}, {900, 60, 5115, 495});
    m_monthLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nextMonthButton = form.Button("NextMonth", QStringLiteral(">>"), {6120, 60, 735, 495});
    // With autoDefault off, a focused month button does not become the default button for Enter.
    m_previousMonthButton->setAutoDefault(false);
    m_nextMonthButton->setAutoDefault(false);
    m_dateArea = new DateArea(this, CalendarAreaWidth, CalendarAreaHeight);
    m_dateArea->setFont(SansFont(13.5));
    m_dateArea->setGeometry(TwipsRect(0, AreaTop, CalendarAreaWidth, CalendarAreaHeight));

    connect(m_previousMonthButton, &QPushButton::clicked, this,
            &CalendarWindow::PreviousMonthClicked);
    connect(m_nextMonthButton, &QPushButton::clicked, this, &CalendarWindow::NextMonthClicked);

    // The area passes each key here; a false result tells it the key was not used.
    m_dateArea->TakeKeys([this](int key, Qt::KeyboardModifiers modifiers) {
        return DateAreaKeyPressed(key, modifiers);
    });
    m_dateArea->setFocus();

    // Both the month on show and the focused day start at today.
    showMonth = m_today();
    m_focusedDay = showMonth;
    m_loadedTimer.setObjectName(QStringLiteral("LoadedTimer"));
    m_loadedTimer.setSingleShot(true);
    // The first drawing waits 10 ms for the event loop and happens once; LoadedTimerTicked also
    // stops the timer.
    m_loadedTimer.setInterval(10);
    connect(&m_loadedTimer, &QTimer::timeout, this, &CalendarWindow::LoadedTimerTicked);
    m_loadedTimer.start();

    CentreOnScreen(*this, ScreenArea::Available);
}

void CalendarWindow::LoadedTimerTicked() {
    m_loadedTimer.stop();
    DrawMonth(showMonth);
}

void CalendarWindow::PreviousMonthClicked() {
    // When PreviousMonthTarget gives no target, the month on show and the drawing stay as they
    // are.
    if (const auto target = PreviousMonthTarget(showMonth)) {
        showMonth = *target;
        DrawMonth(showMonth);
    }
}

void CalendarWindow::NextMonthClicked() {
    if (const auto target = NextMonthTarget(showMonth)) {
        showMonth = *target;
        DrawMonth(showMonth);
    }
}

bool CalendarWindow::DateAreaKeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    // A key with no DayMove returns false and changes nothing.
    const std::optional<DayMove> move = DayMoveOfKey(key, modifiers.testFlag(Qt::ControlModifier));
    if (!move)
        return false;
    // The move starts from FocusedDay, so after a month button it starts from showMonth rather
    // than from a focused day in a month no longer shown.
    m_focusedDay = MoveDay(FocusedDay(), *move, m_today());
    // The month on show follows the focused day, even into another month.
    showMonth = m_focusedDay;
    DrawMonth(showMonth);
    return true;
}

std::int32_t CalendarWindow::FocusedDay() const {
    return SameMonth(m_focusedDay, showMonth) ? m_focusedDay : showMonth;
}

void CalendarWindow::DrawMonth(std::int32_t theMonth) {
    m_monthLabel->setText(QString::fromStdString(MonthTitle(theMonth)));
    const std::int32_t today = m_today();
    // The same rule as FocusedDay, applied to the month being drawn.
    const std::int32_t focused = SameMonth(m_focusedDay, theMonth) ? m_focusedDay : theMonth;
    DrawMonthGrid(*m_dateArea, CalendarLayout(m_firstWeekday), theMonth, today,
                  [&](const GridDay& day, std::int32_t left, std::int32_t top) {
                      DrawDay(day, left, top, today);
                      if (day.Date == focused)
                          m_dateArea->SetFocusCell(left, top, CalendarCellSize, WindowTextColour());
                  });
}

void CalendarWindow::DrawDay(const GridDay& day, std::int32_t left, std::int32_t top,
                             std::int32_t today) {
    QFont numberFont = m_dateArea->font();
    numberFont.setBold(day.Date == today);
    m_dateArea->DrawText(left + 45, top, QString::number(day.DayOfMonth), WindowTextColour(),
                         numberFont);

    const std::vector<DayEntry> entries = ProjectsDueOn(m_state, day.Date, false);
    if (entries.empty())
        return;
    const QFontMetrics metrics(m_titleFont);
    // Title widths are measured in pixels with the title font and converted to twips, the unit of
    // DayBarTitleWidth.
    const auto width = [&metrics](std::string_view text) {
        return PixelsToTwips(metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    };
    // DayBars gives one bar per entry in the same order, so bars[i] belongs to entries[i] in the
    // title lookup below.
    const std::vector<DayBar> bars = DayBars(entries);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const DayBar& bar = bars[i];
        m_dateArea->Rectangle(left + DayBarLeft, top + bar.Top, DayBarWidth, bar.Height,
                              ToQColor(bar.Colour));
        if (bar.SeparatorY)
            m_dateArea->Line(left + DayBarLeft, top + *bar.SeparatorY, left + CalendarCellSize,
                             top + *bar.SeparatorY, QColor(Qt::black));
        if (bar.TitleShown) {
            // Only a title that is written needs shortening.
            const std::string title = ShortenToWidth(entries[i].Title, DayBarTitleWidth, width);
            m_dateArea->DrawText(left + DayBarTitleLeft, top + bar.Top,
                                 QString::fromStdString(title), ToQColor(bar.TitleColour),
                                 m_titleFont);
        }
    }
}

} // namespace vm
