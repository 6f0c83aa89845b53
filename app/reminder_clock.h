#pragma once

#include "core/files/file_error.h"
#include "core/reminders/reminder_book.h"
#include "platform/desktop_notifications.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QDBusConnection;

namespace vm {

struct AppState;
struct Program;
class ProgramWindows;

// What the reminders reach in the rest of the program. Unset callbacks are skipped.
struct ReminderServices {
    explicit ReminderServices(AppState& state) : State(state) {}

    AppState& State;
    std::function<void(std::int32_t index)> OpenProject;   // the project dialog
    std::function<void(const QString& message)> ShowInfo;  // the information window
    std::function<void()> ShowList;                        // a click on the summary
    std::function<void()> RefreshDisplay;                  // after "Mark Complete"
    std::function<void(const FileError& error)> ShowError; // a save that failed
    std::function<LocalMoment()> Now = [] {
        return LocalMomentNow();
    };
};

// The reminders of the running program: the book loaded with the store, one timer armed for
// the next reminder, and the desktop's notifications (or the information window without
// them) for what falls due.
class ReminderClock final : public QObject {
    Q_OBJECT

public:
    // Notifications on the session bus, or on the bus given; wake-ups from the system bus.
    explicit ReminderClock(ReminderServices services, QObject* parent = nullptr);
    ReminderClock(ReminderServices services, const QDBusConnection& bus, QObject* parent = nullptr);
    ~ReminderClock() override;

    // The store was loaded (at start, or after a backup synchronisation brought a new one):
    // the book is read again and the reminders checked from the event loop.
    void StoreLoaded();
    // The projects changed in memory (an edit, a save): checked again soon, once for a burst.
    void ProjectsChanged();
    // Checks now: shows what is due and arms the timer for the next one.
    void CheckNow();
    // The options changed the settings: saved, and the timer armed for them. Reminders whose
    // new moment has already passed are not shown for it.
    std::optional<FileError> UseSettings(const ReminderSettings& settings);

    // What the student chose on a reminder's notification.
    void TakeAction(const ReminderKey& key, NotificationAction action);

    const ReminderBook& Book() const { return m_book; }
    bool Loaded() const { return m_loaded; }
    // Minutes the timer waits, while it is armed.
    std::optional<std::int64_t> ArmedMinutes() const;
    DesktopNotifications& Notifications() { return *m_notifications; }

private Q_SLOTS:
    void OnPrepareForSleep(bool sleeping);

private:
    void Show(const RecordedCheck& recorded, LocalMoment now);
    void ShowInInfoWindow(const ReminderText& text);
    void TakeSummaryAction(NotificationAction action);
    std::int32_t IndexOf(std::int32_t projectID) const;

    ReminderServices m_services;
    std::unique_ptr<DesktopNotifications> m_notifications;
    ReminderBook m_book;
    bool m_loaded = false;
    QTimer m_timer;        // the next reminder
    QTimer m_changedCheck; // a burst of changes checks once
};

// The program's reminders, connected to its windows and to the hook that tells of new and
// changed projects.
std::unique_ptr<ReminderClock> ConnectReminders(Program& program, ProgramWindows& windows);

} // namespace vm
