#pragma once

#include "app/program_feeds.h"
#include "app/reminder_clock.h"
#include "app/server_sync_clock.h"
#include "core/command_line.h"
#include "dialogs/calendar_feeds_window.h"
#include "dialogs/calendar_window.h"
#include "dialogs/editing_context.h"
#include "dialogs/history_window.h"
#include "dialogs/options_context.h"
#include "dialogs/options_dialog.h"
#include "dialogs/project_dialog.h"
#include "dialogs/subject_manager.h"
#include "display/info_window.h"
#include "display/list_display.h"
#include "display/menu_bar.h"
#include "display/popup_menu.h"
#include "display/view_bar.h"
#include "guide/about_window.h"
#include "guide/help_window.h"
#include "guide/tutorial_player.h"
#include "net/credentials_prompt.h"
#include "net/download.h"
#include "net/link_import.h"
#include "net/update_check.h"
#include "net/update_install.h"
#include "platform/global_shortcut.h"
#include "platform/secret_store.h"
#include "platform/window_activation.h"
#include "platform/work_area_watcher.h"
#include "print/print_options_window.h"
#include "sharing/sharing_context.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace vm {

struct Program;

// Everything that lives for the whole run after the start-up: the list windows, the editing
// windows, the backup and transfer commands and the downloader, connected to the start-up
// and to each other.
// The activation a start was launched with, the user's time read from its startup id.
OutsideActivation ActivationFrom(const ActivationHandOver& handed);

class ProgramWindows {
public:
    explicit ProgramWindows(Program& program);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    ListDisplay& Display() { return m_display; }
    MenuBar& Menus() { return m_menuBar; }
    InfoWindow& Info() { return m_info; }
    // The view bar at the screen's edge; opened at start when the settings ask for it.
    ViewBar& TopBar() { return m_viewBar; }
    ProjectEditing& Editing() { return m_editing; }
    EditingContext& EditingWindows() { return m_editingContext; }
    SubjectManager& SubjectWindow() { return m_subjectManager; }
    // The calendar while it is loaded, else nullptr. Closing it ends it, so that the next
    // opening starts at today's month; hiding it keeps it.
    CalendarWindow* Calendar() { return m_calendar.data(); }
    // Loads the calendar when it is not, and shows it.
    void ShowCalendar();
    // The menu's " Calendar Feeds...": the feeds window, made when first needed.
    void ShowCalendarFeeds(Program& program);
    CalendarFeedsWindow* CalendarFeeds() { return m_calendarFeeds.get(); }
    // The history window, made when first needed.
    HistoryWindow& History();
    SharingContext& Sharing() { return m_sharing; }
    ProgramFeeds& Feeds() { return *m_feeds; }
    Downloader& Downloads() { return m_downloader; }
    // Made at the end of the start-up, once the data folder is known.
    UpdateChecker* Updates() { return m_updates.get(); }
    // Where an update is installed and the key it must be signed with.
    InstallServices& Install() { return m_install; }
    // The help window, made on first use (HelpWindows::Window() is it while open).
    HelpWindows& Help() { return m_help; }

    // The menu's " Options...": the options dialog, made at its first opening.
    void ShowOptions(Program& program);
    OptionsDialog* Options() { return m_options.get(); }

    TutorialPlayer& Tutorials() { return *m_tutorials; }
    // The windows that make way for a tutorial, those that are open now.
    std::vector<QWidget*> WindowsToHideForTutorial();

    // A later start on this store handed over its arguments: imports its link or transfer
    // file and brings the list to the front; "--add-project" opens the project dialog.
    void TakeHandedOverStart(Program& program, const QStringList& arguments);

    // The menu's Add Project asked for from outside the program (a launcher, the global
    // shortcut): the project dialog opens from the event loop, in front with the focus. An
    // open project dialog is brought forward instead.
    void AddProjectFromOutside(const OutsideActivation& activation);
    // Takes the system-wide shortcut for Add Project that this computer keeps, once the data
    // folder is known (the start-up's TakeGlobalShortcut); why it is not held is shown on the
    // options' Keyboard page.
    void StartGlobalShortcut(Program& program);

    // Opens the about window, or brings the open one to the front.
    void ShowAbout();
    AboutWindow* About() { return m_about; }
    // The menu's " Print...": the print options window, made afresh unless it is open.
    void ShowPrintOptions(Program& program);
    PrintOptionsWindow* PrintOptions() { return m_printOptions.get(); }
    ReminderClock& Reminders() { return *m_reminders; }
    ServerSyncClock& ServerSync() { return *m_serverSync; }

private:
    // The information window's ShowMessage, for the services that send it messages.
    std::function<void(const QString& message, InfoLevel critical)> InfoMessages();
    // The same with an Undo button for the action just saved.
    std::function<void(const QString& message, InfoLevel critical)> UndoOffers();
    void ConnectStartup(Program& program);
    void ConnectUpdates(Program& program);
    void ConnectServerSync(Program& program);
    // The update check, made when first needed (at the end of the start-up or by the options).
    UpdateChecker& UpdateCheck(Program& program);
    LinkServices LinkServicesFor(Program& program);
    // Takes the shortcut in place of the one held; saves it unless another program keeps it
    // from being taken (the one held before is then held again). Why it was refused, or empty.
    QString UseAddProjectShortcut(Program& program, const QString& shortcut);

    ListDisplay m_display;
    MenuBar m_menuBar;
    InfoWindow m_info;
    ViewBar m_viewBar;
    EditingContext m_editingContext;
    ProjectEditing m_editing;
    SubjectManager m_subjectManager;
    QPointer<CalendarWindow> m_calendar;
    std::unique_ptr<HistoryWindow> m_history;
    std::unique_ptr<CalendarFeedsWindow> m_calendarFeeds;
    std::function<void(const FileError& error)> m_showError;
    SharingContext m_sharing;
    QtCredentialsPrompt m_credentials;
    Downloader m_downloader;
    InstallServices m_install;
    std::unique_ptr<UpdateChecker> m_updates;
    std::unique_ptr<WorkAreaWatcher> m_workArea;
    HelpWindows m_help{&m_menuBar};
    QPointer<AboutWindow> m_about; // deleted when closed
    std::unique_ptr<PrintOptionsWindow> m_printOptions;
    std::unique_ptr<OptionsContext> m_optionsContext;
    std::unique_ptr<OptionsDialog> m_options;
    std::unique_ptr<TutorialPlayer> m_tutorials;
    std::unique_ptr<ReminderClock> m_reminders;
    std::unique_ptr<ProgramFeeds> m_feeds;
    std::unique_ptr<GlobalShortcut> m_addProjectShortcut;
    QString m_shortcutText;    // as this computer keeps it
    QString m_shortcutProblem; // why it is not held, or empty
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<ServerSyncClock> m_serverSync;
};

} // namespace vm
