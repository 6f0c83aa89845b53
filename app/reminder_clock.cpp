#include "app/reminder_clock.h"

#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "platform/window_manners.h"

#include "core/app_state.h"
#include "core/reminders/reminder_files.h"
#include "core/reminders/reminder_texts.h"
#include "core/store/data_files.h"
#include "display/list_panel.h"

#include <QDBusConnection>
#include <cstdio>
#include <cstdlib>

namespace vm {

namespace {

constexpr int MillisecondsPerMinute = 60 * 1000;

// A reminder on the day itself, or after it, asks for more attention than one ahead of it.
NotificationUrgency UrgencyOf(ReminderLead lead) {
    return lead == ReminderLead::OnTheDay || lead == ReminderLead::Overdue
               ? NotificationUrgency::Critical
               : NotificationUrgency::Normal;
}

} // namespace

ReminderClock::ReminderClock(ReminderServices services, QObject* parent)
    : ReminderClock(std::move(services), QDBusConnection::sessionBus(), parent) {}

ReminderClock::ReminderClock(ReminderServices services, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_notifications(std::make_unique<DesktopNotifications>(bus)) {
    m_timer.setSingleShot(true);
    // A reminder minute need not be met to the millisecond; this lets the system batch the
    // wake-up with others.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReminderClock::CheckNow);
    m_changedCheck.setSingleShot(true);
    m_changedCheck.setInterval(0);
    connect(&m_changedCheck, &QTimer::timeout, this, &ReminderClock::CheckNow);

    connect(m_notifications.get(), &DesktopNotifications::ReminderActionInvoked, this,
            &ReminderClock::TakeAction);
    connect(m_notifications.get(), &DesktopNotifications::SummaryActionInvoked, this,
            &ReminderClock::TakeSummaryAction);
    connect(m_notifications.get(), &DesktopNotifications::Failed, this,
            [this](const QString& summary, const QString& body) {
                ShowInInfoWindow({summary.toStdString(), body.toStdString()});
            });

    // Reminders missed while asleep come at the wake-up, not up to an hour later. Without a
    // system bus (a container, a test) the hourly timer still catches them.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(OnPrepareForSleep(bool)));
}

ReminderClock::~ReminderClock() = default;

void ReminderClock::StoreLoaded() {
    const auto& state = m_services.State;
    m_book = LoadReminderBook(state.DataFolder);
    m_loaded = true;
    // Reminders of projects long gone would otherwise travel between the stores for ever.
    const ShownRecord loaded = m_book.Record;
    PruneShownRecord(m_book.Record, state.ProjectList, m_services.Now().Day);
    if (m_book.Record != loaded)
        if (const auto error = SaveShownRecord(state.DataFolder, m_book.Record);
            error && m_services.ShowError)
            m_services.ShowError(*error);
    // Checked from the event loop: what the start-up says in the information window comes
    // first, and a reminder that goes there is not covered by it.
    m_changedCheck.start();
}

void ReminderClock::ProjectsChanged() {
    if (!m_loaded)
        return;
    // The project dialog's "Remind me" writes the switch file; it is small, and read at an
    // edit, never at a reminder.
    m_book.SwitchedOff = LoadSwitchedOff(m_services.State.DataFolder);
    m_changedCheck.start();
}

void ReminderClock::CheckNow() {
    m_changedCheck.stop();
    if (!m_loaded || !m_services.State.ListsLoaded)
        return;
    const LocalMoment now = m_services.Now();
    const RecordedCheck recorded =
        CheckAndRecord(m_book, m_services.State.ProjectList, now, m_services.State.DataFolder);
    Show(recorded, now);
    m_timer.start(
        static_cast<int>(MinutesToWait(now, recorded.Check.Next) * MillisecondsPerMinute));
}

std::optional<FileError> ReminderClock::UseSettings(const ReminderSettings& settings) {
    auto error = SaveReminderSettings(m_services.State.DataFolder, settings);
    if (!error) {
        m_book.Settings = settings;
        CheckNow();
    }
    return error;
}

std::optional<std::int64_t> ReminderClock::ArmedMinutes() const {
    if (!m_timer.isActive())
        return std::nullopt;
    return m_timer.interval() / MillisecondsPerMinute;
}

void ReminderClock::Show(const RecordedCheck& recorded, LocalMoment now) {
    const auto& projects = m_services.State.ProjectList;
    const bool service = m_notifications->ServiceAvailable();
    for (const DueReminder& due : recorded.Check.Singles) {
        const ReminderText text = SingleReminderText(projects[due.Project], now.Day);
        if (!service || !m_notifications->ShowReminder(due.Key, text, UrgencyOf(due.Key.Lead)))
            ShowInInfoWindow(text);
    }
    if (!recorded.Check.Summary.empty()) {
        std::vector<const ProjectRecord*> missed;
        for (const DueReminder& due : recorded.Check.Summary)
            missed.push_back(&projects[due.Project]);
        const ReminderText text = SummaryReminderText(missed, now.Day);
        if (!service || !m_notifications->ShowSummary(text, NotificationUrgency::Normal))
            ShowInInfoWindow(text);
    }
    if (recorded.SaveError && m_services.ShowError)
        m_services.ShowError(*recorded.SaveError);
}

void ReminderClock::ShowInInfoWindow(const ReminderText& text) {
    if (m_services.ShowInfo)
        m_services.ShowInfo(QString::fromStdString(OneLineReminderText(text)));
}

std::int32_t ReminderClock::IndexOf(std::int32_t projectID) const {
    const auto& projects = m_services.State.ProjectList;
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (projects[i].ID == projectID && !projects[i].Demonstration)
            return static_cast<std::int32_t>(i);
    return -1;
}

void ReminderClock::TakeAction(const ReminderKey& key, NotificationAction action) {
    if (!m_services.State.ListsLoaded)
        return;
    const std::int32_t index = IndexOf(key.ProjectID);
    switch (action) {
    case NotificationAction::Open:
        // From the event loop: the dialog waits for its answer, the bus message must not.
        if (index >= 0 && m_services.OpenProject)
            QTimer::singleShot(0, this, [this, id = key.ProjectID] {
                if (const std::int32_t now = IndexOf(id); now >= 0)
                    m_services.OpenProject(now);
            });
        return;
    case NotificationAction::MarkComplete: {
        if (index < 0)
            return;
        ProjectRecord& project = m_services.State.ProjectList[static_cast<std::size_t>(index)];
        // Delivered stays delivered: completing it again would bring it back to the list.
        if (project.Class == ProjectClass::Delivered || project.Class == ProjectClass::Removed)
            return;
        project.Class = ProjectClass::Complete;
        if (m_services.RefreshDisplay)
            m_services.RefreshDisplay();
        if (const auto error = SaveProjects(m_services.State); error && m_services.ShowError)
            m_services.ShowError(*error);
        ProjectsChanged();
        return;
    }
    case NotificationAction::Tomorrow: {
        SnoozeReminder(m_book.Record, key, m_services.Now());
        if (const auto error = SaveShownRecord(m_services.State.DataFolder, m_book.Record);
            error && m_services.ShowError)
            m_services.ShowError(*error);
        CheckNow(); // the timer now waits for the snooze too
        return;
    }
    }
}

void ReminderClock::TakeSummaryAction(NotificationAction action) {
    if (action == NotificationAction::Open && m_services.ShowList)
        m_services.ShowList();
}

void ReminderClock::OnPrepareForSleep(bool sleeping) {
    if (!sleeping)
        CheckNow();
}

std::unique_ptr<ReminderClock> ConnectReminders(Program& program, ProgramWindows& windows) {
    ReminderServices services(program.State);
    services.OpenProject = [&windows](std::int32_t index) {
        windows.Editing().EditProject(index, 1);
    };
    // Scripts that set VELLUMARK_REPORT_SHOWN read on the standard error what the window says.
    const bool report = std::getenv("VELLUMARK_REPORT_SHOWN") != nullptr;
    services.ShowInfo = [&program, &windows, report](const QString& message) {
        windows.Display().ShowMessage(message, InfoLevelOf(program.State.Settings.InfoOnTop));
        if (report) {
            std::fprintf(stderr, "information %s\n", message.toUtf8().constData());
            std::fflush(stderr);
        }
    };
    services.ShowList = [&program, &windows] {
        program.State.BringToFront = true;
        RefreshDisplay(program);
        BringToFrontAndActivate(windows.Display().Panel());
    };
    services.RefreshDisplay = [&program] {
        RefreshDisplay(program);
    };
    services.ShowError = [&program](const FileError& error) {
        ShowErrorMessage(program, error);
    };
    auto clock = std::make_unique<ReminderClock>(std::move(services));
    program.Hooks.ProjectsChanged = [reminders = clock.get()](bool loaded) {
        if (loaded)
            reminders->StoreLoaded();
        else
            reminders->ProjectsChanged();
    };
    return clock;
}

} // namespace vm
