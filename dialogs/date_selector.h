#pragma once

#include "core/dates/day_number.h"
#include "dialogs/month_drawing.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;

namespace vm {

// The modal month calendar from which the user picks one day. The caller sets selDate and
// showMonth, runs it (exec), and reads selDate afterwards; Cancel and the title bar's close
// put back the date it started with.
class DateSelector final : public QDialog {
    Q_OBJECT
public:
    explicit DateSelector(QWidget* parent = nullptr);

    std::int32_t selDate = 0;   // DayNumber; 0 is no date
    std::int32_t showMonth = 0; // any day of the month on display

    // Runs the selector modally from the given day and gives the chosen one.
    static std::int32_t Select(QWidget* parent, std::int32_t start);
    // The same, with nothing when the user cancelled.
    static std::optional<std::int32_t> Choose(QWidget* parent, std::int32_t start);

    // The clock that says which day gets the frame; tests fix it to one day.
    void SetToday(std::function<std::int32_t()> today) { m_today = std::move(today); }

    void DrawMonth(std::int32_t theMonth, std::int32_t selected);
    std::int32_t ParseClick(std::int32_t mX, std::int32_t mY) const;
    const DayGrid& Grid() const { return m_grid; }
    const QImage& Picture() const { return m_dateArea->Picture(); }
    // The day the keys start from: selDate while its month is on show, else the day of
    // showMonth.
    std::int32_t FocusedDay() const;

    // The controls' work; tests call it directly.
    void LoadedTimerTicked();
    void PreviousMonthClicked();
    void NextMonthClicked();
    void DateAreaMouseReleased(std::int32_t mX, std::int32_t mY);
    void DateAreaDoubleClicked(std::int32_t mX, std::int32_t mY);
    // Arrows, PageUp, PageDown, Ctrl+Left, Ctrl+Right and Home move the selected day (the
    // month on show follows it); Enter chooses the focused day. True when the key was used.
    bool DateAreaKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void OkButtonClicked();
    void CancelButtonClicked();

    void reject() override; // Escape and the title bar's close act as Cancel

private:
    QPushButton* m_previousMonthButton = nullptr;
    QLabel* m_monthLabel = nullptr;
    QPushButton* m_nextMonthButton = nullptr;
    DateArea* m_dateArea = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTimer m_loadedTimer;
    DayGrid m_grid = EmptyDayGrid();
    std::optional<std::int32_t> m_startDate;
    std::function<std::int32_t()> m_today = TodayDayNumber;
};

} // namespace vm
