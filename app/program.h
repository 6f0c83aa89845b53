#pragma once

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/desktop/drive_table.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vm {

class PromptService;

// Steps of the start-up and of a list build that belong to windows and services built
// elsewhere. Each is connected by the code that provides it (ProgramWindows and
// ConnectInstanceHooks), and every one must be: the start-up calls them without asking.
struct ProgramHooks {
    // Update hand-over on the command line; returns false when the process must end.
    std::function<bool()> HandleUpdateOptions;
    // Once the data folder is known: true when another instance runs on it and was handed
    // this start's arguments; this start then ends.
    std::function<bool()> HandOverToRunningInstance;
    std::function<void()> FetchBackupData;   // "getdata"/"getfiles"
    std::function<void()> LoadProxySettings; // "proxy.ini"
    // A link or transfer file to import; false when this instance must end afterwards.
    std::function<bool()> HandleLinkArgument;
    std::function<void()> OpenViewBar;
    std::function<void(const QString& message, InfoLevel critical)> ShowInfo; // information window
    std::function<void()> StartupSynchronise; // backup synchronisation at start
    std::function<void(const QString& heading, bool modal)> ShowHelp;
    std::function<void()> PlayBasicTutorial;
    std::function<void()> CreateStartupShortcut;
    std::function<void()> OfferAssociation;
    // The update check at the end of start-up; false when it installed an update and the
    // process must end.
    std::function<bool()> CheckForUpdatesAtStart;

    // The list display
    std::function<void()> CloseListScrollBar;
    std::function<void()> BuildDueDateMap; // ViewMode::DueDates
    std::function<void()> BuildList;       // the list panel from DisplayOrder

    // A later start on this store handed over its arguments: import its link or transfer
    // file and bring the list to the front.
    std::function<void(const QStringList& arguments)> TakeHandedOverStart;
    // The store is loaded: the system-wide shortcut this computer keeps for Add Project is
    // taken, before any question of the start-up.
    std::function<void()> TakeGlobalShortcut;
    // Offers back a project dialog's text kept when the program was ended while it was open.
    std::function<void()> OfferProjectDraft;
    // The system ends the program: from now on no question waits for an answer, and later
    // starts no longer hand over to this copy (they wait for its lock instead).
    std::function<void()> StopAsking;
    // The projects were loaded from the store (loaded) or changed in memory: the reminders
    // read their files again, or only check again.
    std::function<void(bool loaded)> ProjectsChanged;
};

// The running program: its one state object and the services it reaches the system by.
struct Program {
    AppState State;
    std::vector<std::string> Arguments;
    // How the desktop that launched this start lets it take the focus; read before the
    // toolkit takes the startup id from the environment.
    ActivationHandOver Activation;
    std::filesystem::path WorkingDirectory;
    DriveTable Drives;
    PromptService* Prompts = nullptr;
    std::function<bool()> EscapeHeld; // the Escape key is down now
    // When main already made the first of the two Escape queries, as early as it could: the
    // wait between them then overlaps the making of the windows.
    std::optional<std::chrono::steady_clock::time_point> EscapeFirstQueried;
    // Whether another instance runs; asked once the data folder is known.
    std::function<bool()> AnotherInstanceRunning;
    ProgramHooks Hooks;
    // The exit sequence has run. It can run before the event loop starts (a click while the
    // start-up waits), when quitting the loop would do nothing: the start-up then stops and
    // main returns instead of entering the loop.
    bool EndRequested = false;

    // Arguments handed over by later starts before the store was loaded (a question of the
    // start-up was showing); run once it is. AcceptsHandOvers: the start-up has loaded the
    // store, so they run as they come.
    std::vector<QStringList> HeldHandOvers;
    bool AcceptsHandOvers = false;

    // Damaged data files the user has been told about in this run.
    std::set<std::filesystem::path> ReportedDamage;
};

} // namespace vm
