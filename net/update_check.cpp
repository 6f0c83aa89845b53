/*
 * Checks online for updates and acts on the result. The settings are loaded on first use and then
 * cached in the checker. The start-up check runs once and decides, from the settings, whether to
 * check, ask first, or show the mode dialog. A check downloads the information file, reads it and
 * deletes it. It then either lists the versions or picks the best update and asks what to do. When
 * a services callback is set, it takes the place of the built-in dialog or window.
 */
#include "net/update_check.h"

#include <system_error>
#include <unistd.h>

#include <QCoreApplication>

#include "core/dates/day_number.h"
#include "core/http/http_request.h"
#include "core/update/download_limits.h"
#include "core/update/update_statement.h"
#include "net/link_import.h"
#include "net/update_mode_dialog.h"
#include "net/update_prompt.h"
#include "net/versions_window.h"
#include "platform/prompt_service.h"

namespace vm {

UpdateChecker::UpdateChecker(UpdateServices services) : m_services(std::move(services)) {}

UpdateChecker::~UpdateChecker() = default;

// When loading fails, the defaults are used and are also cached, so loading is not retried.
UpdateSettings& UpdateChecker::Settings() {
    if (!m_loaded) {
        m_settings = LoadUpdateSettings(m_services.DataFolder).value_or(UpdateSettings{});
        m_loaded = true;
    }
    return m_settings;
}

// A failed save is shown to the user and gives false. Callers here go on regardless.
bool UpdateChecker::SaveUpdateSettings() {
    const auto error = vm::SaveUpdateSettings(m_services.DataFolder, Settings());
    if (!error)
        return true;
    m_services.Prompts->ShowMessage(QString::fromStdString(ErrorDetails(*error)), {},
                                    MessageIcon::Stop);
    return false;
}

// A folder is packaged when its normalized absolute path starts with usr. For "/usr/lib/app" the
// parts are "/", "usr" and "lib", so the second part matches. Any other folder counts as packaged
// when this process cannot write to it.
bool IsPackagedProgramFolder(const std::filesystem::path& folder) {
    const std::filesystem::path normal = folder.lexically_normal();
    auto part = normal.begin();
    if (normal.is_absolute() && part != normal.end() && ++part != normal.end() && *part == "usr")
        return true;
    return ::access(folder.c_str(), W_OK) != 0;
}

// The start-up check runs at most once. Later calls only repeat whether an end of the program was
// requested.
bool UpdateChecker::CheckForUpdatesAtStart() {
    if (m_checkDone)
        return !m_endRequested;
    RunStartCheck();
    return !m_endRequested;
}

void UpdateChecker::RunStartCheck() {
    m_checkDone = true;
    // On the first run, default settings are written and no check is made.
    if (!UpdateSettingsExist(m_services.DataFolder)) {
        m_settings = UpdateSettings{};
        m_loaded = true;
        SaveUpdateSettings();
        return;
    }
    const auto loaded = LoadUpdateSettings(m_services.DataFolder);
    // A settings file that cannot be read stops the check without saving anything.
    if (!loaded) {
        Info("Error reading update information.", InfoLevel::Normal);
        return;
    }
    m_settings = *loaded;
    m_loaded = true;
    ReplaceFormerUpdateLocation(m_settings.UpdateURL);
    // The settings are saved here only when the platform rewrite changed the URL.
    if (RewritePlatformUpdateURL(m_settings.UpdateURL))
        SaveUpdateSettings();
    if (!UpdateCheckDue(m_settings, Today()))
        return;

    // Mode 2 checks without asking, mode 1 asks first, and any other mode makes no check.
    switch (m_settings.UpdateMode) {
    case 2:
        break;
    case 1:
        // A LastUpdateCheck of 0 marks the first due check. The mode dialog is shown instead, and
        // the value is set to 1 so that it is not shown again, with no check made now.
        if (m_settings.LastUpdateCheck == 0) {
            if (m_services.ShowUpdateDialog) {
                m_settings.UpdateMode = m_services.ShowUpdateDialog();
            } else {
                UpdateModeDialog dialog(m_settings.UpdateDays);
                dialog.exec();
                m_settings.UpdateMode = dialog.SelectedMode();
            }
            m_settings.LastUpdateCheck = 1;
            SaveUpdateSettings();
            return;
        }
        if (!m_services.Prompts->AskYesNo(
                QStringLiteral("Would you like to check for updates to Vellumark online now?"),
                QStringLiteral("Check For Updates?"), MessageIcon::Question)) {
            // Declining still records today, so the question is not asked again until the check is
            // next due.
            m_settings.LastUpdateCheck = Today();
            SaveUpdateSettings();
            return;
        }
        break;
    default:
        return;
    }
    RunUpdateCheck(false);
}

// viewOnly lists the versions without recording the check date or offering to update.
bool UpdateChecker::RunUpdateCheck(bool viewOnly) {
    Settings();
    Info("Retrieving online update info...", InfoLevel::Normal);
    // A packaged program's folder is not ours to write: the information goes to the data folder.
    const std::filesystem::path file =
        (Packaged() ? m_services.DataFolder : m_services.ProgramFolder) / UpdateInfoFileName;
    const std::string url = m_settings.UpdateURL;
    const bool downloaded = m_services.Download(url, file, MaxUpdateInfoBytes);
    // The stored URL gains its scheme whether or not the download worked, but it is saved only by
    // a later save.
    m_settings.UpdateURL = AddHttpScheme(url);
    std::optional<UpdateInfo> info;
    if (downloaded)
        info = ReadUpdateInfoFile(file);
    std::error_code ignored;
    // The downloaded file is removed whether or not it could be read.
    std::filesystem::remove(file, ignored);
    if (!info) {
        Info("Retrieval failed.", InfoLevel::Normal);
        return false;
    }

    if (!viewOnly) {
        m_settings.LastUpdateCheck = Today();
        SaveUpdateSettings();
    }
    if (info->ChangedUpdateURL) {
        m_settings.UpdateURL = *info->ChangedUpdateURL;
        SaveUpdateSettings();
    }
    if (viewOnly)
        ShowVersions(info->Items, 0);
    else
        EvaluateUpdate(info->Items);
    return true;
}

void UpdateChecker::EvaluateUpdate(const std::vector<UpdateItem>& items) {
    // A negative index means that no item qualifies.
    const int best = ChooseBestUpdate(items, m_settings.IncludePreRelease == 1, m_services.Running);
    if (best < 0) {
        Info("No updates are available", InfoLevel::Topmost);
        return;
    }
    const UpdateItem& item = items[static_cast<std::size_t>(best)];
    // A packaged copy is only told about the update and is never offered an install.
    if (TellPackagedUpdate(item))
        return;
    const QString title = QString::fromStdString(item.Title);
    int value = 0;
    if (m_services.AskToUpdate) {
        value = m_services.AskToUpdate(title);
    } else {
        UpdatePrompt prompt;
        prompt.Display(title);
        value = prompt.Value();
    }
    // 1 shows the version list with the best item chosen, 2 installs it, and any other value does
    // nothing.
    if (value == 1)
        ShowVersions(items, best);
    else if (value == 2)
        Install(item);
}

bool UpdateChecker::Packaged() const {
    return m_services.PackagedProgram ? m_services.PackagedProgram()
                                      : IsPackagedProgramFolder(m_services.ProgramFolder);
}

bool UpdateChecker::TellPackagedUpdate(const UpdateItem& item) {
    if (!Packaged())
        return false;
    m_services.Prompts->ShowMessage(
        QStringLiteral("A newer version of Vellumark is available, namely \r\n") +
            QString::fromStdString(item.Title) +
            QStringLiteral("\r\nThis copy of Vellumark was installed by your system's package "
                           "manager, so the new version comes through it. Nothing has been "
                           "downloaded."),
        QStringLiteral("Update Available"));
    return true;
}

void UpdateChecker::InstallChosenVersion(const UpdateItem& item) {
    if (TellPackagedUpdate(item))
        return;
    // Installing a version that is not newer needs confirmation. Declining stops the install.
    if (VersionValue(VersionOf(item)) <= VersionValue(m_services.Running) &&
        !m_services.Prompts->AskYesNo(
            QStringLiteral("Version ") + QString::fromStdString(VersionText(VersionOf(item))) +
                QStringLiteral(" is not newer than the version running now (") +
                QString::fromStdString(VersionText(m_services.Running)) +
                QStringLiteral("). Installing it goes back to an older version of Vellumark. "
                               "Would you like to install it anyway?"),
            QStringLiteral("Older Version")))
        return;
    Install(item);
}

void UpdateChecker::ShowVersions(const std::vector<UpdateItem>& items, int bestItem) {
    const bool includePreRelease = m_settings.IncludePreRelease == 1;
    if (m_services.ShowVersions) {
        m_services.ShowVersions(items, bestItem, includePreRelease);
        return;
    }
    // The window is made once and kept. Choosing a version in it goes through
    // InstallChosenVersion, so it gets the same packaged and older-version checks.
    if (!m_screen) {
        auto openLink = m_services.OpenLink ? m_services.OpenLink : [](const QString& url) {
            vm::OpenLink(url);
        };
        m_screen = std::make_unique<VersionsWindow>(
            [this](const UpdateItem& item) { InstallChosenVersion(item); }, std::move(openLink));
    }
    m_screen->Display(items, bestItem, includePreRelease);
}

void UpdateChecker::Install(const UpdateItem& item) {
    if (!m_services.InstallUpdate || !m_services.InstallUpdate(item))
        return;
    // Set before the program is ended, so CheckForUpdatesAtStart returns false when the install
    // happens during start-up.
    m_endRequested = true;
    if (m_services.EndProgram)
        m_services.EndProgram();
    else
        QCoreApplication::exit(0); // a start-up before the event loop ends through the result
}

void UpdateChecker::Info(const char* message, InfoLevel critical) {
    if (m_services.ShowInfo)
        m_services.ShowInfo(QString::fromLatin1(message), critical);
}

std::int32_t UpdateChecker::Today() const {
    return m_services.Today ? m_services.Today() : TodayDayNumber();
}

} // namespace vm
