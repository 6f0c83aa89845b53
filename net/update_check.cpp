#include "net/update_check.h"

#include <system_error>

#include <QCoreApplication>

#include "core/day_number.h"
#include "core/http_request.h"
#include "net/link_import.h"
#include "net/update_windows.h"
#include "platform/prompt_service.h"

namespace vm {

UpdateChecker::UpdateChecker(UpdateServices services) : m_services(std::move(services)) {}

UpdateChecker::~UpdateChecker() = default;

UpdateSettings& UpdateChecker::Settings() {
    if (!m_loaded) {
        m_settings = LoadUpdateSettings(m_services.DataFolder).value_or(UpdateSettings{});
        m_loaded = true;
    }
    return m_settings;
}

bool UpdateChecker::SaveUpdateSettings() {
    const auto error = vm::SaveUpdateSettings(m_services.DataFolder, Settings());
    if (!error)
        return true;
    m_services.Prompts->ShowMessage(QString::number(error->Number) +
                                        QString::fromStdString(error->Description),
                                    {}, MessageIcon::Stop);
    return false;
}

void UpdateChecker::CheckForUpdatesAtStart() {
    if (m_checkDone)
        return;
    m_checkDone = true;
    if (!UpdateSettingsExist(m_services.DataFolder)) {
        m_settings = UpdateSettings{};
        m_loaded = true;
        SaveUpdateSettings();
        return;
    }
    const auto loaded = LoadUpdateSettings(m_services.DataFolder);
    if (!loaded) {
        Info("Error reading update information.", 0);
        return;
    }
    m_settings = *loaded;
    m_loaded = true;
    ReplaceFormerUpdateLocation(m_settings.UpdateURL);
    if (RewritePlatformUpdateURL(m_settings.UpdateURL))
        SaveUpdateSettings();
    if (!UpdateCheckDue(m_settings, Today()))
        return;

    switch (m_settings.UpdateMode) {
    case 2:
        break;
    case 1:
        if (m_settings.LastUpdateCheck == 0) {
            if (m_services.ShowUpdateDialog) {
                m_settings.UpdateMode = m_services.ShowUpdateDialog();
            } else {
                UpdateDialog dialog;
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

bool UpdateChecker::RunUpdateCheck(bool viewOnly) {
    Settings();
    Info("Retrieving online update info...", 0);
    const std::filesystem::path file = m_services.ProgramFolder / UpdateInfoFileName;
    const std::string url = m_settings.UpdateURL;
    const bool downloaded = m_services.Download(url, file);
    m_settings.UpdateURL = AddHttpScheme(url);
    std::optional<UpdateInfo> info;
    if (downloaded)
        info = ReadUpdateInfoFile(file);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (!info) {
        Info("Retrieval failed.", 0);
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
    const int best = ChooseBestUpdate(items, m_settings.IncludePreRelease == 1, m_services.Running);
    if (best < 0) {
        Info("No updates are available", 1);
        return;
    }
    const UpdateItem& item = items[static_cast<std::size_t>(best)];
    const QString title = QString::fromStdString(item.Title);
    int value = 0;
    if (m_services.AskToUpdate) {
        value = m_services.AskToUpdate(title);
    } else {
        frmUpdatePrompt prompt;
        prompt.Display(title);
        value = prompt.Value();
    }
    if (value == 1)
        ShowVersions(items, best);
    else if (value == 2)
        Install(item.DownloadURL);
}

void UpdateChecker::ShowVersions(const std::vector<UpdateItem>& items, int bestItem) {
    const bool includePreRelease = m_settings.IncludePreRelease == 1;
    if (m_services.ShowVersions) {
        m_services.ShowVersions(items, bestItem, includePreRelease);
        return;
    }
    if (!m_screen) {
        auto openLink = m_services.OpenLink ? m_services.OpenLink : [](const QString& url) {
            vm::OpenLink(url);
        };
        m_screen = std::make_unique<UpdateScreen>([this](const std::string& url) { Install(url); },
                                                  std::move(openLink));
    }
    m_screen->Display(items, bestItem, includePreRelease);
}

void UpdateChecker::Install(const std::string& url) {
    if (!m_services.InstallUpdate || !m_services.InstallUpdate(url))
        return;
    if (m_services.EndProgram)
        m_services.EndProgram();
    else
        QCoreApplication::exit(0);
}

void UpdateChecker::Info(const char* message, int critical) {
    if (m_services.ShowInfo)
        m_services.ShowInfo(QString::fromLatin1(message), critical);
}

std::int32_t UpdateChecker::Today() const {
    return m_services.Today ? m_services.Today() : TodayDayNumber();
}

} // namespace vm
