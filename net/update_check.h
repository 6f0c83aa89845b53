#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/update_info.h"
#include "core/update_settings.h"

namespace vm {

class PromptService;
class UpdateScreen;

// What the update check needs from the rest of the program. The window functions may stay
// empty; the real windows are used then.
struct UpdateServices {
    PromptService* Prompts = nullptr;
    std::filesystem::path DataFolder;    // holds "Update.ini"
    std::filesystem::path ProgramFolder; // the information file is downloaded here
    // Fetches a URL into a file; true on success (Downloader::DownloadToFile).
    std::function<bool(const std::string& url, const std::filesystem::path& path)> Download;
    // UpdateNotifier::ShowMessage(message, critical).
    std::function<void(const QString& message, int critical)> ShowInfo;
    // InstallUpdate with the program's install services; true when the program must end.
    std::function<bool(const std::string& url)> InstallUpdate;
    // Ends the program after an installed update; empty: QCoreApplication::exit(0).
    std::function<void()> EndProgram;
    // DayNumber of today; empty: TodayDayNumber.
    std::function<std::int32_t()> Today;
    UpdateVersion Running = RunningVersion();

    // UpdateDialog: returns the chosen UpdateMode.
    std::function<int()> ShowUpdateDialog;
    // frmUpdatePrompt: returns its Value (2 Update Now, 1 View Available Versions, 0 nothing).
    std::function<int(const QString& versionText)> AskToUpdate;
    // UpdateScreen.Display.
    std::function<void(const std::vector<UpdateItem>& items, int bestItem, bool includePreRelease)>
        ShowVersions;
    // Opens another platform's download or a news page in the browser; empty: OpenLink.
    std::function<void(const QString& url)> OpenLink;
};

inline constexpr const char* UpdateInfoFileName = "VM Update Info.dat";

// The online update check: "Update.ini", the start-up check and the check on demand.
// Create it once the data folder is known.
class UpdateChecker {
public:
    explicit UpdateChecker(UpdateServices services);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // The check at the end of start-up; does its work once per run.
    void CheckForUpdatesAtStart();
    // Downloads the update information and offers the best newer version ("Check Now"), or
    // only lists the versions ("View Versions"). False when the download failed.
    bool RunUpdateCheck(bool viewOnly);

    // The settings, read from "Update.ini" when first needed (defaults when it cannot be
    // read). The options dialog changes them and calls SaveUpdateSettings.
    UpdateSettings& Settings();
    // Writes "Update.ini"; reports a failure in a message box.
    bool SaveUpdateSettings();

    bool UpdateCheckDone() const { return m_checkDone; }

private:
    void EvaluateUpdate(const std::vector<UpdateItem>& items);
    void ShowVersions(const std::vector<UpdateItem>& items, int bestItem);
    void Install(const std::string& url);
    void Info(const char* message, int critical);
    std::int32_t Today() const;

    UpdateServices m_services;
    UpdateSettings m_settings;
    bool m_loaded = false;
    bool m_checkDone = false;
    std::unique_ptr<UpdateScreen> m_screen;
};

} // namespace vm
