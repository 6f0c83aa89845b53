#include "app/program_windows.h"

#include "app/program.h"
#include "app/startup.h"
#include "core/command_line.h"
#include "dialogs/subject_editor.h"
#include "display/due_date_map.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "platform/prompt_service.h"
#include "sharing/backup_sync.h"
#include "sharing/startup_shortcut.h"
#include "sharing/transfer_export.h"
#include "sharing/transfer_import.h"

#include <QCoreApplication>

namespace vm {

namespace {

// The list's commands; they reach windows made after the list, so they look them up late.
DisplayActions ListActions(Program& program, ProgramWindows& windows) {
    DisplayActions actions;
    actions.RefreshDisplay = [&program] {
        RefreshDisplay(program);
    };
    actions.EditProject = [&windows](std::int32_t index) {
        windows.Editing().EditProject(index, 1, false);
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
    actions.SynchroniseBackup = [&windows](SyncDirection direction) {
        SynchroniseBackup(windows.Sharing(), direction);
    };
    actions.ExportProjects = [&windows] {
        ExportSubject(windows.Sharing());
    };
    actions.ImportProjects = [&windows] {
        ImportProjects(windows.Sharing());
    };
    actions.DueDateViewAvailable = true;
    actions.EndProgram = [&program] {
        program.EndRequested = true;
        QCoreApplication::quit();
    };
    return actions;
}

} // namespace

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
    m_editingContext.RefreshDisplay = refresh;
    m_editingContext.ReloadStore = reload;
    m_editingContext.ShowMessage = InfoMessages();
    m_sharing.RefreshDisplay = refresh;
    m_sharing.ReloadStore = reload;
    m_sharing.ShowMessage = InfoMessages();
    m_sharing.Owner = &m_menuBar;

    // A panel moved, a monitor plugged in or a new resolution: the windows follow the work
    // area of the primary screen.
    m_workArea = std::make_unique<WorkAreaWatcher>(
        program.State.Screen, [this, &program](const ScreenMeasures& measures) {
            program.State.Screen = measures;
            m_display.PlaceAgain();
        });

    ConnectStartup(program);
    ConnectUpdates(program);
}

std::function<void(const QString& message, InfoLevel critical)> ProgramWindows::InfoMessages() {
    return [this](const QString& message, InfoLevel critical) {
        m_display.ShowMessage(message, critical);
    };
}

void ProgramWindows::ConnectUpdates(Program& program) {
    m_install.Prompts = program.Prompts;
    m_install.Download = [this](const std::string& url, const std::filesystem::path& path,
                                std::uintmax_t limit) {
        return m_downloader.DownloadToFile(url, path, limit);
    };
    m_install.ProgramFile = RunningProgramFile();
    m_install.AnotherInstanceRunning = program.AnotherInstanceRunning;

    auto& hooks = program.Hooks;
    hooks.HandleUpdateOptions = [this, &program] {
        return HandleUpdateOptions(program.Arguments, m_install) == UpdateOptionsResult::Continue;
    };
    hooks.CheckForUpdatesAtStart = [this, &program] {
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
        return m_updates->CheckForUpdatesAtStart();
    };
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
    hooks.FetchBackupData = [this, &program] {
        FetchBackupData(m_sharing, program.Arguments);
    };
    hooks.StartupSynchronise = [this] {
        SynchroniseBackup(m_sharing, SyncDirection::Norm);
    };
    hooks.CreateStartupShortcut = [this, &program] {
        const Drive* drive = program.Drives.Find(program.State.DataDrive[0]);
        const auto error = CreateStartupShortcut(m_install.ProgramFile, program.State.DataDrive,
                                                 drive != nullptr ? drive->Root : "/");
        if (error)
            m_display.ShowMessage(QString::fromStdString(*error),
                                  InfoLevelOf(program.State.Settings.InfoOnTop));
    };
    hooks.LoadProxySettings = [&program] {
        LoadProxySettings(program.State.DataFolder, program.State.Proxy);
    };
    hooks.HandleLinkArgument = [this, &program] {
        return HandleLinkArgument(NonOptionText(program.Arguments), LinkServicesFor(program)) ==
               LinkOutcome::Continue;
    };
}

LinkServices ProgramWindows::LinkServicesFor(Program& program) {
    LinkServices services;
    services.Prompts = program.Prompts;
    services.Download = m_install.Download;
    services.ImportTransferFile = [this](const std::filesystem::path& file) {
        return ImportTransferFile(m_sharing, QString::fromStdString(file.string()), false);
    };
    services.DataFolder = program.State.DataFolder;
    services.DataDrive = program.State.DataDrive;
    services.AnotherInstanceRunning = program.AnotherInstanceRunning;
    return services;
}

void ProgramWindows::TakeHandedOverStart(Program& program, const QStringList& arguments) {
    std::vector<std::string> handed;
    for (const QString& argument : arguments)
        handed.push_back(argument.toStdString());
    m_display.ShowMessage(QStringLiteral("Already Running"), InfoLevel::Normal);
    LinkServices services = LinkServicesFor(program);
    services.AnotherInstanceRunning = {}; // this is the instance that keeps running
    HandleLinkArgument(NonOptionText(handed), services);
    program.State.BringToFront = true;
    RefreshDisplay(program);
    m_display.Panel().activateWindow();
}

} // namespace vm
