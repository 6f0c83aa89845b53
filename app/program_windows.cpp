/*
 * Builds and wires the windows and services that live for the whole run. The constructor creates
 * the list display, menu bar and editing windows, fills the callbacks of the editing and sharing
 * contexts, and sets the Program's start-up hooks, update hooks and server sync. The history,
 * calendar, feeds and options windows and the update checker are made on first request. The print
 * options and about windows are made again for an opening when they are not open. Messages from
 * services reach the list display's ShowMessage through InfoMessages. A later start's handed-over
 * arguments go in turn to the feeds, the server sync, Add Project or the link import.
 */
#include "app/program_windows.h"

#include "app/feed_list_services.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/tutorial_pace.h"
#include "core/command_line.h"
#include "core/desktop/keyboard_settings.h"
#include "dialogs/project_draft.h"
#include "dialogs/subject_creator.h"
#include "dialogs/subject_palette.h"
#include "display/due_date_map.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "guide/tutorial_chooser.h"
#include "net/versions_window.h"
#include "platform/prompt_service.h"
#include "platform/window_manners.h"
#include "print/print_options_window.h"
#include "print/printers.h"
#include "sharing/backup_sync.h"
#include "sharing/calendar_export.h"
#include "sharing/calendar_file_import.h"
#include "sharing/file_association.h"
#include "sharing/startup_shortcut.h"
#include "sharing/transfer_export.h"
#include "sharing/transfer_import.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include <iostream>

namespace vm {

namespace {

// The list's commands; they reach windows made after the list, so they look them up late.
DisplayActions ListActions(Program& program, ProgramWindows& windows) {
    // The lambdas hold references to the program and to this ProgramWindows, which is still being
    // built when the list display receives them. Each member is reached only when an action runs,
    // so no action may run before the constructor has made the window it uses.
    DisplayActions actions;
    actions.RefreshDisplay = [&program] {
        RefreshDisplay(program);
    };
    actions.EditProject = [&windows](std::int32_t index) {
        windows.Editing().EditProject(index, 1);
    };
    actions.AddProject = [&windows] {
        windows.Editing().AddProject();
    };
    actions.AddSubject = [&windows] {
        ShowSubjectCreator(windows.EditingWindows());
    };
    actions.ManageSubjects = [&windows] {
        ManageSubjects(windows.SubjectWindow());
    };
    // Every tick of the list's clock lands here, so m_feeds must exist before the clock first
    // runs.
    actions.RefreshFeedsWhenDue = [&windows] {
        windows.Feeds().RefreshWhenDue();
    };
    actions.SynchroniseBackup = [&windows](SyncDirection direction) {
        SynchroniseBackup(windows.Sharing(), direction);
    };
    actions.ShowCalendar = [&windows] {
        windows.ShowCalendar();
    };
    actions.ShowHistory = [&windows] {
        windows.History().Display();
    };
    actions.ExportProjects = [&windows] {
        ExportSubject(windows.Sharing());
    };
    actions.ImportProjects = [&windows] {
        ImportProjects(windows.Sharing());
    };
    actions.ShowHelp = [&windows] {
        windows.Help().ShowFromMenu();
    };
    actions.ShowAbout = [&windows] {
        windows.ShowAbout();
    };
    actions.ShowPrint = [&program, &windows] {
        windows.ShowPrintOptions(program);
    };
    actions.ShowOptions = [&program, &windows] {
        windows.ShowOptions(program);
    };
    actions.DueDateViewAvailable = true;
    actions.ShowTutorials = [&windows] {
        ShowTutorials(windows.Tutorials(), &windows.Menus());
    };
    actions.ShowCalendarFeeds = [&program, &windows] {
        windows.ShowCalendarFeeds(program);
    };
    actions.ExportCalendar = [&windows] {
        ExportCalendarFile(windows.Sharing());
    };
    // EndRequested is set before quitting, and the tutorial player's Ending callback reads it to
    // tell a requested end.
    actions.EndProgram = [&program] {
        program.EndRequested = true;
        QCoreApplication::quit();
    };
    return actions;
}

} // namespace

// Members are built in their declaration order. m_display comes first and gets the list actions,
// and the editing context starts with empty callbacks and the menu bar pointer; the body fills
// those callbacks in.
ProgramWindows::ProgramWindows(Program& program)
    : m_display(program.State, *program.Prompts, ListActions(program, *this)), m_menuBar(m_display),
      m_info(m_display),
      m_viewBar(m_display), m_editingContext{program.State, *program.Prompts, {}, {}, {},
                                             &m_menuBar},
      m_editing(m_editingContext), m_subjectManager(m_editingContext),
      m_sharing(program.State, *program.Prompts, program.Drives),
      m_downloader(program.State.Proxy, m_credentials) {
    // Titles name the windows for the desktop's window list and for scripts.
    m_display.Panel().setWindowTitle(QStringLiteral("Vellumark List"));
    m_display.Handle().setWindowTitle(QStringLiteral("Vellumark Handle"));
    m_menuBar.setWindowTitle(QStringLiteral("Vellumark Menu Bar"));

    const auto refresh = [&program] {
        RefreshDisplay(program);
    };
    const auto reload = [&program] {
        LoadDataStore(program, true);
    };
    // The editing and sharing contexts share the same refresh and reload lambdas; reload calls
    // LoadDataStore with true.
    m_editingContext.RefreshDisplay = refresh;
    m_editingContext.ReloadStore = reload;
    m_editingContext.ShowMessage = InfoMessages();
    m_sharing.RefreshDisplay = refresh;
    m_sharing.ReloadStore = reload;
    m_sharing.ShowMessage = InfoMessages();
    // m_feeds is made in the body rather than in the initializer list because it takes
    // InfoMessages and the refresh lambda.
    m_feeds = std::make_unique<ProgramFeeds>(program.State, InfoMessages(), refresh);
    m_sharing.Owner = &m_menuBar;
    m_showError = [&program](const FileError& error) {
        ShowErrorMessage(program, error);
    };

    // A panel moved, a monitor plugged in or a new resolution: the windows follow the work
    // area of the primary screen.
    m_workArea = std::make_unique<WorkAreaWatcher>(
        program.State.Screen, [this, &program](const ScreenMeasures& measures) {
            // The new measures are stored in the state before PlaceAgain, so the placement reads
            // the current work area.
            program.State.Screen = measures;
            m_display.PlaceAgain();
        });

    // Fields of the tutorial context not set below keep their default-constructed values.
    TutorialContext tutorials{
        program.State, m_editingContext, {}, {}, {}, {}, {}, TutorialPace(), {}, {}};
    tutorials.Display = &m_display;
    tutorials.MenuBarWindow = &m_menuBar;
    tutorials.Projects = &m_editing;
    tutorials.RefreshDisplay = refresh;
    tutorials.Ending = [&program] {
        return program.EndRequested;
    };
    // The windows to hide are collected when a tutorial asks, so windows opened after construction
    // are included.
    tutorials.WindowsToHide = [this] {
        return WindowsToHideForTutorial();
    };
    m_tutorials = std::make_unique<TutorialPlayer>(std::move(tutorials));

    // ConnectServerSync wraps whatever ProjectsChanged hook the earlier calls left, so it must run
    // after them for that hook to be kept and called.
    ConnectStartup(program);
    ConnectUpdates(program);
    m_reminders = ConnectReminders(program, *this);
    ConnectServerSync(program);
    KeepCaptionsWhole();
    AnnounceFixedSizes();
}

ProgramWindows::~ProgramWindows() {
    // The calendar has no parent and deletes itself on close. A calendar still loaded at the end
    // is deleted here; after a close the QPointer gives nullptr, which delete ignores.
    delete m_calendar.data();
}

HistoryWindow& ProgramWindows::History() {
    // Built once and kept, shown or hidden, for the rest of the run.
    if (!m_history)
        m_history = std::make_unique<HistoryWindow>(m_editingContext, m_showError);
    return *m_history;
}

void ProgramWindows::ShowCalendarFeeds(Program& program) {
    // The feeds window is built once; its Refresh All runs the same full refresh as a handed-over
    // feed command.
    if (!m_calendarFeeds) {
        FeedsContext feeds = FeedListServices(program.State, *program.Prompts);
        feeds.RefreshAll = [this] {
            m_feeds->RefreshNow();
        };
        m_calendarFeeds = std::make_unique<CalendarFeedsWindow>(std::move(feeds), &m_menuBar);
    }
    m_calendarFeeds->Display();
}

void ProgramWindows::ShowCalendar() {
    // The QPointer turns null when the window deletes itself on close, so a closed calendar is
    // made anew, starting again from its constructor.
    if (m_calendar.isNull()) {
        m_calendar = new CalendarWindow(m_editingContext.State);
        m_calendar->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_calendar->show();
    m_calendar->raise();
    m_calendar->activateWindow();
}

std::vector<QWidget*> ProgramWindows::WindowsToHideForTutorial() {
    // The export chooser is modal: while it is open no tutorial can start.
    std::vector<QWidget*> windows;
    // Only windows that exist now are listed. The subject manager is a member and is always
    // included.
    if (PopupMenu* menu = m_menuBar.Menu())
        windows.push_back(menu);
    windows.push_back(&m_subjectManager);
    if (CalendarWindow* calendar = Calendar())
        windows.push_back(calendar);
    if (HelpWindow* help = m_help.Window())
        windows.push_back(help);
    if (m_history)
        windows.push_back(m_history.get());
    if (m_calendarFeeds)
        windows.push_back(m_calendarFeeds.get());
    if (PrintOptionsWindow* print = PrintOptions())
        windows.push_back(print);
    if (m_updates && m_updates->Screen())
        windows.push_back(m_updates->Screen());
    return windows;
}

std::function<void(const QString& message, InfoLevel critical)> ProgramWindows::InfoMessages() {
    // The returned function captures this, so it must not be called once this object is gone.
    return [this](const QString& message, InfoLevel critical) {
        m_display.ShowMessage(message, critical);
    };
}

void ProgramWindows::ConnectUpdates(Program& program) {
    m_install.Prompts = program.Prompts;
    m_install.Download = [this](const std::string& url, const std::filesystem::path& path,
                                std::uintmax_t limit) {
        // Update and link downloads all go through the one downloader and its credentials prompt.
        return m_downloader.DownloadToFile(url, path, limit);
    };
    m_install.ProgramFile = RunningProgramFile();
    m_install.AnotherInstanceRunning = program.AnotherInstanceRunning;

    auto& hooks = program.Hooks;
    hooks.HandleUpdateOptions = [this, &program] {
        // True only when the update options let the start-up continue.
        return HandleUpdateOptions(program.Arguments, m_install) == UpdateOptionsResult::Continue;
    };
    hooks.CheckForUpdatesAtStart = [this, &program] {
        return UpdateCheck(program).CheckForUpdatesAtStart();
    };
}

// Built on first call from m_install, so ConnectUpdates must already have set the program file.
// The program folder is that file's parent: a/b/prog gives a/b.
UpdateChecker& ProgramWindows::UpdateCheck(Program& program) {
    if (!m_updates) {
        UpdateServices services;
        services.Prompts = program.Prompts;
        services.DataFolder = program.State.DataFolder;
        services.ProgramFolder = m_install.ProgramFile.parent_path();
        services.Download = m_install.Download;
        services.ShowInfo = InfoMessages();
        services.InstallUpdate = [this](const UpdateItem& item) {
            return InstallUpdate(item.DownloadURL, VersionOf(item), m_install);
        };
        m_updates = std::make_unique<UpdateChecker>(std::move(services));
    }
    return *m_updates;
}

void ProgramWindows::ShowOptions(Program& program) {
    if (!m_options) {
        // The context is kept in a member beside the dialog, so it lasts as long as this object
        // does.
        m_optionsContext = std::make_unique<OptionsContext>(program.State, *program.Prompts,
                                                            program.Drives, &m_menuBar);
        OptionsContext& options = *m_optionsContext;
        options.RefreshDisplay = [&program] {
            RefreshDisplay(program);
        };
        options.ShowErrorMessage = [&program](const FileError& error) {
            ShowErrorMessage(program, error);
        };
        options.UpdateSettingsOf = [this, &program]() -> UpdateSettings& {
            return UpdateCheck(program).Settings();
        };
        options.SaveUpdateSettings = [this, &program] {
            return UpdateCheck(program).SaveUpdateSettings();
        };
        options.CheckNow = [this, &program] {
            UpdateCheck(program).RunUpdateCheck(false);
        };
        options.ViewVersions = [this, &program] {
            UpdateCheck(program).RunUpdateCheck(true);
        };
        options.ProgramOnFixedDrive = [this, &program] {
            return ProgramOnFixedDrive(program.Drives, m_install.ProgramFile);
        };
        options.AssociateFiles = [this, &program] {
            // AssociateFiles returns an error text or nothing, and only an error is shown.
            if (const auto error = AssociateFiles(m_install.ProgramFile, program.State.DataDrive))
                program.Prompts->ShowMessage(QString::fromStdString(*error),
                                             QStringLiteral("Error"), MessageIcon::Stop);
        };
        options.DisassociateFiles = [&program] {
            if (const auto error = DisassociateFiles())
                program.Prompts->ShowMessage(QString::fromStdString(*error),
                                             QStringLiteral("Error"), MessageIcon::Stop);
        };
        options.FilesAssociated = [] {
            return FilesAssociated();
        };
        options.ReminderSettingsOf = [this] {
            return m_reminders->Book().Settings;
        };
        options.ApplyReminderSettings = [this](const ReminderSettings& settings) {
            return m_reminders->UseSettings(settings);
        };
        options.AddProjectShortcutOf = [this] {
            return m_shortcutText;
        };
        options.AddProjectShortcutProblem = [this] {
            return m_shortcutProblem;
        };
        options.ApplyAddProjectShortcut = [this, &program](const QString& shortcut) {
            return UseAddProjectShortcut(program, shortcut);
        };
        options.Server.AccountOf = [this] {
            return m_serverSync->Account();
        };
        // The discovery result is turned into a ServerCheck before done is called: the problem,
        // the home address, and each list's name and address as text.
        options.Server.Test = [this](const ServerAccount& account,
                                     const std::optional<QString>& password,
                                     std::function<void(const ServerCheck&)> done) {
            m_serverSync->TestConnection(
                account, password, [done = std::move(done)](const DiscoveryResult& found) {
                    ServerCheck check;
                    check.Problem = found.Problem;
                    check.Home = found.Home.toString();
                    for (const TaskListChoice& list : found.Lists)
                        check.Lists.push_back({list.Name, list.Address.toString()});
                    done(check);
                });
        };
        options.Server.SyncNow = [this] {
            m_serverSync->SyncNow();
        };
        options.Server.Apply =
            [this, &program](const ServerAccount& account, const std::optional<QString>& password,
                             const QString& newListHome) -> std::optional<FileError> {
            // With no new list home, the account is applied at once. When that succeeds and the
            // account is configured, a sync follows; any error goes back to the caller.
            if (newListHome.isEmpty()) {
                auto error = m_serverSync->UseAccount(account, password);
                if (!error && account.Configured())
                    m_serverSync->SyncNow();
                return error;
            }
            // With a new list home, the list is made asynchronously and Apply returns nullopt at
            // once. A failure is reported later by the callback, through the info display or
            // ShowErrorMessage.
            m_serverSync->MakeList(
                account, password, QUrl(newListHome),
                [this, &program, account](const QUrl& list, const QString& problem) {
                    if (list.isEmpty()) {
                        m_display.ShowMessage(QStringLiteral("The new task list could not be "
                                                             "made on the calendar server: ") +
                                                  problem + QStringLiteral("."),
                                              InfoLevelOf(program.State.Settings.InfoOnTop));
                        return;
                    }
                    // The account captured by value gets the new list's address and is applied
                    // with no password.
                    ServerAccount chosen = account;
                    chosen.ListAddress = list.toString().toStdString();
                    if (const auto error = m_serverSync->UseAccount(chosen, std::nullopt))
                        ShowErrorMessage(program, *error);
                    else
                        m_serverSync->SyncNow();
                });
            return std::nullopt;
        };
        options.OpenViewBar = [this] {
            m_viewBar.Open();
        };
        options.CloseViewBar = [this] {
            m_viewBar.Close();
        };
        options.ListFeeds = [&program] {
            return ReadFeedList(program.State.DataFolder);
        };
        options.ShowCalendarFeeds = [this, &program] {
            ShowCalendarFeeds(program);
        };
        options.ExportCalendar = [this] {
            ExportCalendarFile(Sharing());
        };
        options.StartupEntryExists = [] {
            return StartupShortcutExists();
        };
        options.CreateStartupEntry = program.Hooks.CreateStartupShortcut;
        options.RemoveStartupEntry = [this, &program] {
            if (const auto error = RemoveStartupShortcut())
                m_display.ShowMessage(QString::fromStdString(*error),
                                      InfoLevelOf(program.State.Settings.InfoOnTop));
        };
        options.StartListWait = [this] {
            m_display.Panel().StartWaitTimer();
        };
        // Only a docked column slides back; the slide would carry a column the user placed
        // elsewhere to the screen's edge.
        options.ReturnList = [this, &program] {
            if (program.State.Settings.ListDocked && program.State.ViewMode == ViewMode::Normal)
                m_display.Panel().StartSlideOut();
        };
        m_options = std::make_unique<OptionsDialog>(options);
    }
    m_options->ShowOptions();
}

void ProgramWindows::ConnectStartup(Program& program) {
    auto& hooks = program.Hooks;
    hooks.BuildList = [this] {
        m_display.BuildList();
    };
    hooks.BuildDueDateMap = [this, &program] {
        // Without a spread of dates there is no map. Leaving the screen as it was would show
        // nothing at all at the start (not even the menu bar) and a column that no longer
        // follows the edits, so the Normal view takes over.
        if (!ShowDueDateMap(m_display)) {
            program.State.ViewMode = ViewMode::Normal;
            // The redraw runs in the Normal view that was just set.
            RefreshDisplay(program);
        }
    };
    hooks.OpenViewBar = [this] {
        m_viewBar.Open();
    };
    hooks.CloseListScrollBar = [this] {
        m_display.CloseScrollBar();
    };
    hooks.ShowInfo = InfoMessages();
    hooks.ShowHelp = [this](const QString& heading, bool modal) {
        m_help.Show(heading, modal);
    };
    hooks.FetchBackupData = [this, &program] {
        FetchBackupData(m_sharing, program.Arguments);
    };
    hooks.StartupSynchronise = [this] {
        SynchroniseBackup(m_sharing, SyncDirection::Norm);
    };
    hooks.CreateStartupShortcut = [this, &program] {
        // The drive is looked up by the first element of DataDrive; when none is found, the
        // shortcut gets "/" as its root.
        const Drive* drive = program.Drives.Find(program.State.DataDrive[0]);
        const auto error = CreateStartupShortcut(m_install.ProgramFile, program.State.DataDrive,
                                                 drive != nullptr ? drive->Root : "/");
        if (error)
            m_display.ShowMessage(QString::fromStdString(*error),
                                  InfoLevelOf(program.State.Settings.InfoOnTop));
    };
    hooks.OfferAssociation = [this, &program] {
        OfferAssociation(*program.Prompts, program.Drives, m_install.ProgramFile,
                         program.State.DataDrive);
    };
    hooks.PlayBasicTutorial = [this] {
        m_tutorials->Play(Tutorial::BasicUse);
    };
    hooks.LoadProxySettings = [&program] {
        LoadProxySettings(program.State.DataFolder, program.State.Proxy);
    };
    hooks.OfferProjectDraft = [this, &program] {
        const auto draft = OfferProjectDraft(program.State.DataFolder, *program.Prompts);
        if (!draft)
            return;
        // Opened once the start-up has ended, from the event loop.
        QTimer::singleShot(0, &m_menuBar, [this, &program, kept = *draft] {
            // kept is a copy of the draft, because the local optional ends before the timer fires.
            OpenProjectDraft(m_editing, program.State, kept);
        });
    };
    hooks.TakeGlobalShortcut = [this, &program] {
        StartGlobalShortcut(program);
    };
    hooks.TakeHandedOverStart = [this, &program](const QStringList& arguments) {
        TakeHandedOverStart(program, arguments);
    };
    hooks.HandleLinkArgument = [this, &program] {
        return HandleLinkArgument(NonOptionText(program.Arguments), LinkServicesFor(program)) ==
               LinkOutcome::Continue;
    };
}

void ProgramWindows::ShowPrintOptions(Program& program) {
    // An open print window is only brought forward and keeps its entries; otherwise the reset
    // below destroys any earlier window.
    if (m_printOptions && m_printOptions->isVisible()) {
        m_printOptions->raise();
        m_printOptions->activateWindow();
        return;
    }
    PrintServices services;
    services.State = &program.State;
    services.Prompts = program.Prompts;
    services.ShowInfo = InfoMessages();
    // Made afresh for each opening, so that its boxes start at their first values.
    m_printOptions = std::make_unique<PrintOptionsWindow>(
        program.State, AvailablePrinterNames(),
        [services](const PrintRequest& request) { RunPrintout(services, request); }, &m_menuBar);
    m_printOptions->Display(0);
}

LinkServices ProgramWindows::LinkServicesFor(Program& program) {
    // Fresh services are built on each call, so TakeHandedOverStart can clear its copy's
    // AnotherInstanceRunning without touching m_install or the program.
    LinkServices services;
    services.Prompts = program.Prompts;
    services.Download = m_install.Download;
    services.DownloadFailureReason = [this] {
        return m_downloader.FailureReason();
    };
    services.ImportTransferFile = [this](const std::filesystem::path& file) {
        return ImportTransferFile(m_sharing, QString::fromStdString(file.string()), false);
    };
    services.ImportCalendarFile = [this](const std::filesystem::path& file) {
        return ImportCalendarFile(m_sharing, file, NewSubjectColours());
    };
    services.DataFolder = program.State.DataFolder;
    services.DataDrive = program.State.DataDrive;
    services.AnotherInstanceRunning = program.AnotherInstanceRunning;
    return services;
}

void ProgramWindows::ShowAbout() {
    // Each opening starts again with the credits below the window.
    if (m_about != nullptr && !m_about->isVisible())
        delete m_about;
    if (m_about == nullptr) {
        m_about = new AboutWindow(&m_menuBar, [](const QString& address) { OpenLink(address); });
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void ProgramWindows::ConnectServerSync(Program& program) {
    m_secrets = std::make_unique<SecretStore>(SecretStore::KeyringRunning());
    ServerSyncServices services(program.State, *program.Prompts, *m_secrets);
    services.ReloadStore = [&program] {
        LoadDataStore(program, true);
    };
    // Scripts that set VELLUMARK_REPORT_SHOWN read on the standard error what the window says.
    const bool report = std::getenv("VELLUMARK_REPORT_SHOWN") != nullptr;
    services.ShowInfo = [this, &program, report](const QString& message) {
        m_display.ShowMessage(message, InfoLevelOf(program.State.Settings.InfoOnTop));
        if (report) {
            std::fprintf(stderr, "information %s\n", message.toUtf8().constData());
            std::fflush(stderr);
        }
    };
    services.ResultChanged = [this] {
        if (m_options)
            m_options->ServerResultChanged();
    };
    m_serverSync = std::make_unique<ServerSyncClock>(std::move(services));
    // The earlier ProjectsChanged hook is captured by value and called before the server sync
    // hears of the change; loaded goes to both.
    program.Hooks.ProjectsChanged = [reminders = program.Hooks.ProjectsChanged,
                                     sync = m_serverSync.get()](bool loaded) {
        if (reminders)
            reminders(loaded);
        sync->ProjectsChanged(loaded);
    };
}

void ProgramWindows::TakeHandedOverStart(Program& program, const QStringList& arguments) {
    std::vector<std::string> handed;
    for (const QString& argument : arguments)
        handed.push_back(argument.toStdString());
    // Feed commands are checked first, then --sync-server, then Add Project. Only when none
    // matches is the text taken as a link or file.
    if (m_feeds->TakeHandedOverCommand(handed))
        return;
    if (HasWholeArgument(handed, "--sync-server")) {
        m_serverSync->SyncNow();
        return;
    }
    // The activation is read before the Add Project check because both that path and the start-up
    // feedback below use it.
    const OutsideActivation activation = ActivationFrom(ReadActivationArguments(handed));
    if (HasWholeArgument(handed, AddProjectOption)) {
        AddProjectFromOutside(activation);
        return;
    }
    // The start that handed over showed no window: the launcher stops waiting for one.
    EndStartupFeedback(m_menuBar, activation.StartupId);
    // The import says what it added; a start without a file only brings the list forward.
    LinkServices services = LinkServicesFor(program);
    services.AnotherInstanceRunning = {}; // this is the instance that keeps running
    HandleLinkArgument(NonOptionText(handed), services);
    program.State.BringToFront = true;
    RefreshDisplay(program);
    BringToFrontAndActivate(m_display.Panel());
}

OutsideActivation ActivationFrom(const ActivationHandOver& handed) {
    OutsideActivation activation;
    activation.Token = QString::fromStdString(handed.Token);
    activation.StartupId = QString::fromStdString(handed.StartupId);
    // A startup id with no readable time gives a user time of 0.
    activation.UserTime = StartupIdTime(handed.StartupId).value_or(0);
    return activation;
}

void ProgramWindows::AddProjectFromOutside(const OutsideActivation& activation) {
    // From the event loop: the hand-over or the key press is answered first, and the dialog
    // waits in a loop of its own as it does when opened from the menu.
    QTimer::singleShot(0, &m_menuBar, [this, activation] {
        // The timer is tied to the menu bar, so Qt drops the call if the menu bar is gone first.
        // When OpenAddProject returns false, no new dialog opened: an open dialog is brought
        // forward and FinishAddProject is skipped.
        if (!m_editing.OpenAddProject()) {
            if (ProjectDialog* open = m_editing.Dialog())
                ActivateFromOutside(*open, activation);
            return;
        }
        if (ProjectDialog* dialog = m_editing.Dialog()) {
            ActivateFromOutside(*dialog, activation);
            // Blocks in the dialog's own loop until it is hidden, so FinishAddProject runs after
            // the user is done with it.
            dialog->WaitWhileVisible();
        }
        m_editing.FinishAddProject();
    });
}

void ProgramWindows::StartGlobalShortcut(Program& program) {
    // Each press of the shortcut opens Add Project with the press's user time and no token or
    // startup id.
    m_addProjectShortcut = std::make_unique<GlobalShortcut>([this](std::uint32_t userTime) {
        OutsideActivation activation;
        activation.UserTime = userTime;
        AddProjectFromOutside(activation);
    });
    m_shortcutText =
        QString::fromStdString(LoadKeyboardSettings(program.State.DataFolder).AddProjectShortcut);
    const GlobalShortcut::Result result =
        m_addProjectShortcut->Take(ShortcutFromText(m_shortcutText));
    // The options' Keyboard page reads this text through AddProjectShortcutProblem.
    m_shortcutProblem = ShortcutProblemText(result, m_shortcutText);
    // Said where a start from a terminal shows it too; the Keyboard page says it again.
    if (result == GlobalShortcut::Result::TakenByAnother)
        std::cerr << "vellumark: " << m_shortcutProblem.toStdString() << "\n";
}

QString ProgramWindows::UseAddProjectShortcut(Program& program, const QString& shortcut) {
    // Before StartGlobalShortcut has run there is nothing to rebind, and the empty text means no
    // problem is reported.
    if (!m_addProjectShortcut)
        return {};
    const GlobalShortcut::Result result = m_addProjectShortcut->Take(ShortcutFromText(shortcut));
    const QString problem = ShortcutProblemText(result, shortcut);
    // A refused shortcut leads to the old one being taken again, and the stored text and problem
    // stay unchanged. Any other result is kept and saved, even one whose problem text is not
    // empty.
    if (result == GlobalShortcut::Result::TakenByAnother ||
        result == GlobalShortcut::Result::NotAKey) {
        m_addProjectShortcut->Take(ShortcutFromText(m_shortcutText));
        return problem;
    }
    m_shortcutText = shortcut;
    m_shortcutProblem = problem;
    // A failed save shows an error, but the call still returns empty because the new shortcut is
    // held.
    if (const auto error = SaveKeyboardSettings(program.State.DataFolder,
                                                KeyboardSettings{shortcut.toStdString()}))
        ShowErrorMessage(program, *error);
    return {};
}

} // namespace vm
