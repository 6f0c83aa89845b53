/*
 * Runs the program's start-up: it finds the data drive and folder, hands over to a running copy if
 * there is one, creates and loads the store, refreshes the display, then offers the first-start
 * steps, synchronisation and the update check. Work outside the store goes through the program's
 * hooks and prompt service. Main orders those steps and returns Ended as soon as a step or the
 * user ends the program. Arguments handed over by later starts are held in the program until the
 * store is loaded and hand-overs are accepted, and are then run in arrival order.
 */
#include "app/startup.h"

#include "app/program.h"
#include "core/command_line.h"
#include "core/files/backup_copy.h"
#include "core/files/posix_file.h"
#include "core/list/display_order.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"
#include "core/store/store_setup.h"
#include "platform/prompt_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <chrono>
#include <vector>

namespace vm {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Tells the user once per run that a data file stopped loading at a damaged line.
void ReportDamage(Program& program, const LoadResult& result) {
    // ReportedDamage lives in the program, so each damaged file is told at most once per run, even
    // across reloads.
    if (!result.Damage || program.ReportedDamage.count(result.Damage->File) != 0)
        return;
    program.ReportedDamage.insert(result.Damage->File);
    program.Prompts->ShowMessage(FromUtf8(DamagedFileText(*result.Damage)), {},
                                 MessageIcon::Exclamation);
}

void ReportSettingsNotes(Program& program, const SettingsLoadNotes& notes) {
    if (notes.WriteError)
        ShowErrorMessage(program, *notes.WriteError);
    const QString changes = QStringLiteral(" Changes Since 1.12");
    // The same help topic is opened non-modally, modally, or both, as the notes ask.
    if (notes.ShowChangesHelp)
        program.Hooks.ShowHelp(changes, false);
    if (notes.ShowChangesHelpModal)
        program.Hooks.ShowHelp(changes, true);
}

// Asks to restore the default settings when Escape is held as the program starts.
void OfferSettingsReset(Program& program) {
    if (!program.EscapeHeld)
        return;
    using Clock = std::chrono::steady_clock;
    // The first EscapeHeld answer is discarded and only its time is noted. The answer that counts
    // comes from a second query made at least 100 ms later, after pending events have run. For
    // example, if the second query would come 30 ms after the first, the code sleeps 70 ms more.
    if (!program.EscapeFirstQueried) {
        program.EscapeHeld();
        program.EscapeFirstQueried = Clock::now();
    }
    const Clock::time_point first = *program.EscapeFirstQueried;
    program.EscapeFirstQueried.reset(); // a later reload queries twice again
    QCoreApplication::processEvents();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first);
    if (waited.count() < 100)
        QThread::msleep(static_cast<unsigned long>(100 - waited.count()));
    if (!program.EscapeHeld())
        return;
    if (program.Prompts->AskYesNo(
            QStringLiteral("Do you want to delete your settings and restore the defaults?"),
            QStringLiteral("Restore Settings?"), MessageIcon::Question))
        DeleteSettingsFiles(program.State);
}

void RunFirstStartWelcome(Program& program) {
    auto& hooks = program.Hooks;
    hooks.ShowHelp(QStringLiteral(" Disclaimer"), true);
    if (program.Prompts->AskYesNo(
            QStringLiteral(
                "Would you like to see a tutorial explaining the basic use of Vellumark?"),
            QStringLiteral("Play Tutorial?"), MessageIcon::Question)) {
        QCoreApplication::processEvents();
        hooks.PlayBasicTutorial();
    }
    if (program.Prompts->AskYesNo(QStringLiteral("Would you like Vellumark to start "
                                                 "automatically when you log into this computer?"),
                                  QStringLiteral("Start Automatically?"), MessageIcon::Question))
        hooks.CreateStartupShortcut();
    hooks.OfferAssociation();
}

// Temporary files that interrupted saves left behind, in the store, on the backup drive and
// in their "Replaced" folders.
void RemoveLeftoversAtStart(Program& program) {
    const auto now = std::chrono::system_clock::now();
    std::vector<std::filesystem::path> stores{program.State.DataFolder};
    const char backup = program.State.Settings.BackupDrive;
    // The backup drive's store is cleaned only when that drive exists and is ready; the data
    // folder is cleaned in every case.
    if (program.Drives.Find(backup) != nullptr && program.Drives.IsReady(backup))
        stores.push_back(program.Drives.DataFolderOn(backup));
    for (const auto& store : stores) {
        RemoveLeftoverTemporaryFiles(store, now);
        RemoveLeftoverTemporaryFiles(store / ReplacedFolderName, now);
    }
}

} // namespace

std::optional<QString> CheckDataDrive(Program& program) {
    auto& state = program.State;
    const char workingDrive = program.Drives.DriveOfPath(program.WorkingDirectory);
    // The working directory's drive letter is the default, and a dir option overrides it. For
    // example, a working directory on C with "dir:E" gives DataDrive "E:".
    state.DataDrive = std::string(1, workingDrive) + ":";
    if (const auto letter = DirOption(program.Arguments))
        state.DataDrive = std::string(1, *letter) + ":";

    const char letter = state.DataDrive[0];
    const Drive* drive = program.Drives.Find(letter);
    // A missing, unready or CD-ROM drive cannot hold the store, and DataFolder is then left as it
    // was.
    if (drive == nullptr || !program.Drives.IsReady(letter) || drive->Type == DriveType::CdRom)
        return QStringLiteral("The drive specified (") + FromUtf8(state.DataDrive) +
               QStringLiteral(") is invalid.");
    state.DataFolder = program.Drives.DataFolderOn(letter);
    return std::nullopt;
}

int LoadDataStore(Program& program, bool refresh) {
    auto& state = program.State;
    // ListsLoaded stays false until both lists are read, so hand-overs that arrive during the load
    // are held by ReceiveHandedOverStart.
    state.ListsLoaded = false;
    auto created = CreateMissingDataFiles(state);
    int count = created.Count;
    if (created.Error)
        ShowErrorMessage(program, *created.Error);

    std::optional<FileError> conversionError;
    ConvertOldSettings(state, &conversionError);
    if (conversionError)
        ShowErrorMessage(program, *conversionError);

    // The settings reset is offered before the settings files are created and loaded, so the
    // settings are then read from whatever the reset left.
    OfferSettingsReset(program);

    if (HasGetDataOption(program.Arguments))
        program.Hooks.FetchBackupData();

    SetClassMarkColours(state);

    created = CreateMissingSettingsFiles(state);
    count += created.Count;
    if (created.Error)
        ShowErrorMessage(program, *created.Error);

    ReportSettingsNotes(program, LoadSettings(state));
    ReportDamage(program, LoadSubjects(state));
    const LoadResult projects = LoadProjects(state);
    ReportDamage(program, projects);
    state.ListsLoaded = true;

    program.Hooks.LoadProxySettings();
    program.Hooks.ProjectsChanged(true);
    if (refresh)
        RefreshDisplay(program);
    RunHeldHandOvers(program);
    return count;
}

void ReceiveHandedOverStart(Program& program, const QStringList& arguments) {
    // Arguments are held while hand-overs are not yet accepted or the store is mid-load;
    // RunHeldHandOvers replays them later.
    if (!program.AcceptsHandOvers || !program.State.ListsLoaded) {
        program.HeldHandOvers.push_back(arguments);
        return;
    }
    program.Hooks.TakeHandedOverStart(arguments);
}

void RunHeldHandOvers(Program& program) {
    // One at a time from the front: each may let events run, and more may arrive meanwhile.
    while (program.AcceptsHandOvers && program.State.ListsLoaded && !program.EndRequested &&
           !program.HeldHandOvers.empty()) {
        // The front entry is copied before it is erased, since the hook may add more entries to
        // the same list.
        const QStringList arguments = program.HeldHandOvers.front();
        program.HeldHandOvers.erase(program.HeldHandOvers.begin());
        program.Hooks.TakeHandedOverStart(arguments);
    }
}

QString DataFolderGreeting(const std::filesystem::path& dataFolder) {
    QString folder = QDir::cleanPath(FromUtf8(dataFolder.lexically_normal().string()));
    const QString home = QDir::cleanPath(QDir::homePath());
    // The size check keeps a home of "/" from matching every path. The added '/' keeps a sibling
    // such as /home/user2 from matching /home/user. For example, home /home/user and folder
    // /home/user/Vellumark give "Your data: ~/Vellumark".
    if (home.size() > 1 && (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        folder = QStringLiteral("~") + folder.mid(home.size());
    return QStringLiteral("Your data: ") + folder;
}

void RefreshDisplay(Program& program) {
    auto& hooks = program.Hooks;
    hooks.ProjectsChanged(false);
    hooks.CloseListScrollBar();
    // In the due-date view the map is rebuilt instead of the list, and the display order is left
    // untouched.
    if (program.State.ViewMode == ViewMode::DueDates) {
        hooks.BuildDueDateMap();
        return;
    }
    RefreshDisplayOrder(program.State);
    hooks.BuildList();
}

void ShowErrorMessage(Program& program, const FileError& error) {
    program.Prompts->ShowMessage(
        QStringLiteral("Sorry. Something's gone wrong. Here are the details: ") +
            FromUtf8(ErrorDetails(error)),
        QStringLiteral("Error"), MessageIcon::Stop);
}

StartupResult Main(Program& program) {
    auto& state = program.State;
    auto& hooks = program.Hooks;
    state.BringToFront = true;

    if (!hooks.HandleUpdateOptions())
        return StartupResult::Ended;
    if (const auto invalid = CheckDataDrive(program)) {
        program.Prompts->ShowMessage(*invalid, {}, MessageIcon::Exclamation);
        return StartupResult::Ended;
    }
    // Before anything is loaded or written: the running instance owns this store. From here
    // a later start may hand over, and its arguments wait until the store is loaded.
    state.ListsLoaded = false;
    if (hooks.HandOverToRunningInstance())
        return StartupResult::Ended;

    // The load does not refresh the display here, so the first display comes only after the IDs
    // are repaired and the link argument is handled.
    const int count = LoadDataStore(program, false);
    RemoveLeftoversAtStart(program);
    RepairProjectIDs(state);
    if (!hooks.HandleLinkArgument())
        return StartupResult::Ended;
    RefreshDisplay(program);
    if (state.Settings.ShowViewBar == 1)
        hooks.OpenViewBar();

    // The letter alone says nothing on this system; the folder behind it does.
    hooks.ShowInfo(DataFolderGreeting(state.DataFolder), InfoLevelOf(state.Settings.InfoOnTop));
    if (program.AnotherInstanceRunning && program.AnotherInstanceRunning())
        hooks.ShowInfo(QStringLiteral("Already Running"), InfoLevel::Normal);
    // Hand-overs are accepted only from here, after the first display; any held so far run at
    // once.
    program.AcceptsHandOvers = true;
    hooks.TakeGlobalShortcut();
    RunHeldHandOvers(program);
    if (!program.EndRequested)
        hooks.OfferProjectDraft();

    // The steps below wait for windows and downloads; the user may have closed the program
    // meanwhile.
    if (program.EndRequested)
        return StartupResult::Ended;
    if (SynchronisesAtStart(state.Settings.SyncMode) && !state.BackupFetched)
        hooks.StartupSynchronise();
    // A backup fetched during the load stands in for the start-up synchronisation once; the flag
    // is then cleared.
    state.BackupFetched = false;

    // The welcome runs only when the load had to create more than three data or settings files.
    if (!program.EndRequested && count > 3)
        RunFirstStartWelcome(program);
    if (program.EndRequested)
        return StartupResult::Ended;
    if (!hooks.CheckForUpdatesAtStart())
        return StartupResult::Ended;
    return program.EndRequested ? StartupResult::Ended : StartupResult::Running;
}

} // namespace vm
