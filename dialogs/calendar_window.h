#pragma once

#include "dialogs/month_drawing.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QTimer>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace vm {

struct AppState;

// "Calendar": one month as a grid of days with the projects due on each as small bars in
// their subjects' colours. It changes no data and draws only when it opens and when the
// month changes. Shown modeless; closing it ends it, so the next opening starts at today's
// month again. Its weeks start on the locale's first day of the week.
class CalendarWindow final : public QDialog {
    Q_OBJECT
public:
    using TodaySource = std::function<std::int32_t()>;

    explicit CalendarWindow(const AppState& state, TodaySource today = {},
                            QWidget* parent = nullptr, const QLocale& locale = QLocale());

    std::int32_t showMonth = 0; // any day of the month on show

    // Clears the area and draws the month that holds theMonth.
    void DrawMonth(std::int32_t theMonth);
    const QImage& Picture() const { return m_dateArea->Picture(); }

    // The controls' work; tests call it directly.
    void LoadedTimerTicked();
    void PreviousMonthClicked();
    void NextMonthClicked();
    // Arrows, PageUp, PageDown, Ctrl+Left, Ctrl+Right and Home move the focused day, and the
    // month on show follows it. True when the key was used.
    bool DateAreaKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The framed day while the grid has the focus: the last day the keys went to while its
    // month is on show, else the day of showMonth.
    std::int32_t FocusedDay() const;

private:
    void DrawDay(const GridDay& day, std::int32_t left, std::int32_t top, std::int32_t today);

    const AppState& m_state;
    TodaySource m_today;
    int m_firstWeekday = 0; // 0 Sunday to 6 Saturday
    QFont m_titleFont;
    QPushButton* m_previousMonthButton = nullptr;
    QLabel* m_monthLabel = nullptr;
    QPushButton* m_nextMonthButton = nullptr;
    DateArea* m_dateArea = nullptr;
    QTimer m_loadedTimer;
    std::int32_t m_focusedDay = 0;
};

} // namespace vm
