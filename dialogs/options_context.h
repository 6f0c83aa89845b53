#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/app_state.h"
#include "core/feeds/feed_files.h"
#include "core/files/file_error.h"
#include "core/reminders/reminder_rules.h"
#include "core/update/update_settings.h"
#include "dialogs/options_drives.h"
#include "dialogs/server_options_page.h"

class QWidget;

namespace vm {

class DriveTable;
class PromptService;

// What the options dialog reaches outside itself. Commands of windows built elsewhere may be
// left empty: the control that runs one is then disabled.
struct OptionsContext {
    OptionsContext(AppState& state, PromptService& prompts, const DriveTable& drives,
                   QWidget* owner = nullptr)
        : State(state), Prompts(prompts), Drives(drives), Owner(owner) {}

    AppState& State;
    PromptService& Prompts;
    const DriveTable& Drives;
    QWidget* Owner = nullptr; // the menu bar: the dialog stays above it
    DriveProbe Probe;         // empty members ask the drive table

    std::function<void()> RefreshDisplay;
    // The program's message for a settings file that could not be written.
    std::function<void(const FileError& error)> ShowErrorMessage;

    // The update settings the update check keeps, and their writer (which reports its own
    // failure); the update check itself: "Check Now" and "View Versions".
    std::function<UpdateSettings&()> UpdateSettingsOf;
    std::function<bool()> SaveUpdateSettings;
    std::function<void()> CheckNow;
    std::function<void()> ViewVersions;

    // The file and link association.
    std::function<void()> AssociateFiles;
    std::function<void()> DisassociateFiles;
    std::function<bool()> FilesAssociated;
    std::function<bool()> ProgramOnFixedDrive;

    // The view bar, opened and closed at once by its check box.
    std::function<void()> OpenViewBar;
    std::function<void()> CloseViewBar;

    // The reminders' settings as the program holds them, and their use: saved, and the
    // reminder timer armed for them (a failure to save comes back).
    std::function<ReminderSettings()> ReminderSettingsOf;
    std::function<std::optional<FileError>(const ReminderSettings&)> ApplyReminderSettings;

    // The calendar feeds as they stand, their window and the calendar export.
    std::function<std::vector<FeedSettings>()> ListFeeds;
    std::function<void()> ShowCalendarFeeds;
    std::function<void()> ExportCalendar;
    // The system-wide shortcut for Add Project as ShortcutText writes it ("Super+Shift+A",
    // empty for none), and why it is not held now (empty when it is). Its change is taken and
    // saved for this computer; what comes back is why another program keeps it from being
    // taken (nothing is saved then), empty when it was taken.
    std::function<QString()> AddProjectShortcutOf;
    std::function<QString()> AddProjectShortcutProblem;
    std::function<QString(const QString& shortcut)> ApplyAddProjectShortcut;
    // The calendar server's account, its test and its synchronisation.
    ServerPageServices Server;

    // The start-up entry.
    std::function<bool()> StartupEntryExists;
    std::function<void()> CreateStartupEntry;
    std::function<void()> RemoveStartupEntry;

    // The list after OK: wait to slide away, or come back when sliding is off.
    std::function<void()> StartListWait;
    std::function<void()> ReturnList;
};

} // namespace vm
