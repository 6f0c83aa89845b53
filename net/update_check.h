#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/store/settings.h"
#include "core/update/update_info.h"
#include "core/update/update_settings.h"

namespace vm {

class PromptService;
class VersionsWindow;

// What the update check needs from the rest of the program. The window functions may stay
// empty; the real windows are used then.
struct UpdateServices {
    PromptService* Prompts = nullptr;
    std::filesystem::path DataFolder;    // holds "Update.ini"
    std::filesystem::path ProgramFolder; // the information file is downloaded here
    // Fetches a URL into a file of at most limit bytes; true on success
    // (Downloader::DownloadToFile).
    std::function<bool(const std::string& url, const std::filesystem::path& path,
                       std::uintmax_t limit)>
        Download;
    // InfoWindow::ShowMessage(message, critical).
    std::function<void(const QString& message, InfoLevel critical)> ShowInfo;
    // InstallUpdate of an item's file, announced as the item's version, with the program's
    // install services; true when the program must end.
    std::function<bool(const UpdateItem& item)> InstallUpdate;
    // Ends the program after an installed update; empty: the running event loop is left, and
    // a start-up that has not reached it yet ends (CheckForUpdatesAtStart gives false).
    std::function<void()> EndProgram;
    // Whether the program was installed by the system's package manager, which then brings
    // its updates; empty: IsPackagedProgramFolder(ProgramFolder).
    std::function<bool()> PackagedProgram;
    // DayNumber of today; empty: TodayDayNumber.
    std::function<std::int32_t()> Today;
    UpdateVersion Running = RunningVersion();

    // UpdateModeDialog: returns the chosen UpdateMode.
    std::function<int()> ShowUpdateDialog;
    // UpdatePrompt: returns its Value (2 Update Now, 1 View Available Versions, 0 nothing).
    std::function<int(const QString& versionText)> AskToUpdate;
    // VersionsWindow.Display.
    std::function<void(const std::vector<UpdateItem>& items, int bestItem, bool includePreRelease)>
        ShowVersions;
    // Opens another platform's download or a news page in the browser; empty: OpenLink.
    std::function<void(const QString& url)> OpenLink;
};

inline constexpr const char* UpdateInfoFileName = "VM Update Info.dat";

// True when the user cannot replace the program in folder: it lies below /usr (where the
// system's packages live) or the user may not write to it. Such a program is updated by the
// package manager, never by itself.
bool IsPackagedProgramFolder(const std::filesystem::path& folder);

// The online update check: "Update.ini", the start-up check and the check on demand.
// Create it once the data folder is known.
class UpdateChecker {
public:
    explicit UpdateChecker(UpdateServices services);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // The check at the end of start-up; does its work once per run. False when an update
    // was installed and the program must end now.
    bool CheckForUpdatesAtStart();
    // Downloads the update information and offers the best newer version ("Check Now"), or
    // only lists the versions ("View Versions"). False when the download failed.
    bool RunUpdateCheck(bool viewOnly);

    // The settings, read from "Update.ini" when first needed (defaults when it cannot be
    // read). The options dialog changes them and calls SaveUpdateSettings.
    UpdateSettings& Settings();
    // Writes "Update.ini"; reports a failure in a message box.
    bool SaveUpdateSettings();

    bool UpdateCheckDone() const { return m_checkDone; }
    // An update was installed and the program is to end.
    bool EndRequested() const { return m_endRequested; }
    // The list of available versions, once a check has shown it.
    VersionsWindow* Screen() const { return m_screen.get(); }

    // The version list's "Update" button: a version that is not newer than the running one
    // is installed only after the user confirms going back.
    void InstallChosenVersion(const UpdateItem& item);

private:
    void EvaluateUpdate(const std::vector<UpdateItem>& items);
    void ShowVersions(const std::vector<UpdateItem>& items, int bestItem);
    void Install(const UpdateItem& item);
    bool TellPackagedUpdate(const UpdateItem& item);
    bool Packaged() const;
    void RunStartCheck();
    void Info(const char* message, InfoLevel critical);
    std::int32_t Today() const;

    UpdateServices m_services;
    UpdateSettings m_settings;
    bool m_loaded = false;
    bool m_checkDone = false;
    bool m_endRequested = false;
    std::unique_ptr<VersionsWindow> m_screen;
};

} // namespace vm
