/*
 * Builds the options page for project reminders: four lead-time check boxes and a time-of-day box,
 * laid out in twips through TwipForm. Fill writes a ReminderSettings into the controls and
 * remembers its minute of the day. Read builds the settings back from the controls, falling back
 * to that remembered minute when the typed time cannot be parsed. ParseTypedTime is the single
 * parser that both Read and TimeProblem use.
 */
#include "dialogs/reminder_options_page.h"

#include "dialogs/options_page_layout.h"
#include "platform/twip_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace vm {

namespace {

constexpr std::int32_t CheckWidth = 3000;

} // namespace

ReminderOptionsPage::ReminderOptionsPage(QWidget* parent) : QWidget(parent) {
    const TwipForm form(*this);
    form.Label("ReminderHeading", QStringLiteral("Remind me of each project:"),
               {PageLeft, 120, CheckWidth, PageRowHeight});
    // Each row is one PageRowHeight below the one before, starting under the heading with a
    // 60-twip gap.
    std::int32_t top = 120 + PageRowHeight + 60;
    const auto check = [&](const char* name, const char* text) {
        QCheckBox* box = form.Check(name, QString::fromLatin1(text),
                                    {PageLeft + 120, top, CheckWidth, PageRowHeight});
        // Lays out the next check box below this one, so the order of the calls below sets the
        // order on screen.
        top += PageRowHeight;
        return box;
    };
    m_oneWeekBeforeCheck = check("OneWeekBeforeCheck", "One week before");
    m_threeDaysBeforeCheck = check("ThreeDaysBeforeCheck", "Three days before");
    m_oneDayBeforeCheck = check("OneDayBeforeCheck", "One day before");
    m_onTheDayCheck = check("OnTheDayCheck", "On the day");
    top += 120;
    form.Label("ReminderTimeLabel", QStringLiteral("Time of day:"),
               {PageLeft, top, 1200, PageRowHeight});
    m_timeEdit = form.Box("ReminderTimeBox", {PageLeft + 1320, top, 900, PageRowHeight});
    m_timeEdit->setPlaceholderText(QStringLiteral("08:00"));
    // Filling with default settings gives the box a time and m_filledMinute a value matching what
    // is shown before any real Fill.
    Fill(ReminderSettings{});
}

void ReminderOptionsPage::Fill(const ReminderSettings& settings) {
    m_onTheDayCheck->setChecked(settings.OnTheDay);
    m_oneDayBeforeCheck->setChecked(settings.OneDayBefore);
    m_threeDaysBeforeCheck->setChecked(settings.ThreeDaysBefore);
    m_oneWeekBeforeCheck->setChecked(settings.OneWeekBefore);
    m_filledMinute = settings.MinuteOfDay;
    // Shows the minute of the day as two-digit hours and minutes: 485 gives 485 / 60 = 8 and 485 %
    // 60 = 5, so "08:05". The % 24 keeps the hour text within 00 to 23.
    m_timeEdit->setText(QStringLiteral("%1:%2")
                            .arg(settings.MinuteOfDay / 60 % 24, 2, 10, QLatin1Char('0'))
                            .arg(settings.MinuteOfDay % 60, 2, 10, QLatin1Char('0')));
}

ReminderSettings ReminderOptionsPage::Read() const {
    ReminderSettings settings;
    settings.OnTheDay = m_onTheDayCheck->isChecked();
    settings.OneDayBefore = m_oneDayBeforeCheck->isChecked();
    settings.ThreeDaysBefore = m_threeDaysBeforeCheck->isChecked();
    settings.OneWeekBefore = m_oneWeekBeforeCheck->isChecked();
    // An unreadable time keeps the minute last filled in rather than storing a wrong one.
    settings.MinuteOfDay = ParseTypedTime(m_timeEdit->text()).value_or(m_filledMinute);
    return settings;
}

std::optional<QString> ReminderOptionsPage::TimeProblem() const {
    if (ParseTypedTime(m_timeEdit->text()))
        return std::nullopt;
    return QStringLiteral("Please type the time of day for reminders as hours and minutes "
                          "from 00:00 to 23:59, such as 08:00.");
}

std::optional<std::int32_t> ReminderOptionsPage::ParseTypedTime(const QString& text) {
    // Built once and reused. The surrounding \s* lets " 7:30 " through, and one or two hour digits
    // are accepted but minutes need two.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // The pattern alone allows "24:00" or "7:99"; the range is checked here. For example, "7:30"
    // gives 7 * 60 + 30 = 450.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

} // namespace vm
