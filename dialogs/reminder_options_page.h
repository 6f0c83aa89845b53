#pragma once

#include "core/reminders/reminder_rules.h"

#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace vm {

// The reminders' page of the options: which lead times remind, and at what time of day.
class ReminderOptionsPage final : public QWidget {
    Q_OBJECT

public:
    explicit ReminderOptionsPage(QWidget* parent = nullptr);

    void Fill(const ReminderSettings& settings);
    // The settings as the page shows them. A time of day that cannot be read keeps the time
    // last filled in; TimeProblem says so.
    ReminderSettings Read() const;
    // Why the typed time of day cannot be used, or nothing when it can.
    std::optional<QString> TimeProblem() const;

    // "7:30" or "07:30" (hours 0 to 23): the minute of the day.
    static std::optional<std::int32_t> ParseTypedTime(const QString& text);

private:
    QCheckBox* m_onTheDayCheck = nullptr;
    QCheckBox* m_oneDayBeforeCheck = nullptr;
    QCheckBox* m_threeDaysBeforeCheck = nullptr;
    QCheckBox* m_oneWeekBeforeCheck = nullptr;
    QLineEdit* m_timeEdit = nullptr;
    std::int32_t m_filledMinute = ReminderSettings{}.MinuteOfDay;
};

} // namespace vm
