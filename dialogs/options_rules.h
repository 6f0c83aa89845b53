#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "core/http/proxy_settings.h"
#include "core/update/update_settings.h"

namespace vm {

// What the options dialog's controls hold, as plain values: the dialog fills them from the
// settings, the rules below check them, and OK stores them back.
struct OptionsFields {
    // General page
    vm::SyncMode SyncMode = vm::SyncMode::Never; // the chosen "Option1"
    char BackupDrive = 'A';                      // the first letter of the chosen drive
    bool StartAtLogIn = false;
    std::int32_t UpdateMode = 1;
    std::string UpdateDays;
    std::string UpdateURL;
    bool IncludePreRelease = false;
    bool MustSaveUpdate = false; // a click changed an update setting at once
    bool UseNewDownloadSystem = true;
    bool UseProxy = false;
    std::string ProxyHost;
    std::string ProxyPort;

    // View page
    bool FlashProjects = true;
    std::string DueDays;
    std::string FlashBaseSeconds;
    std::string FlashPerDaySeconds;
    bool SlideProjects = false;
    std::string SlideWaitSeconds;
    vm::TimeFormat TimeFormat = vm::TimeFormat::WeeksAndDays;
    std::string WeeksThreshold;
    bool InfoWindowOn = true;
    bool OnlyImportantMessages = false;
    bool InfoOnTop = false;
    bool AnimateInfo = true;
    bool ShowViewBar = true;
    std::optional<ViewMode> DefaultView; // nothing: the last view
};

OptionsFields FieldsFromSettings(const AppState& state, const UpdateSettings& update,
                                 bool startAtLogIn);

// The texts the boxes keep when they lose the focus.
std::string DueDaysText(std::string_view text);    // whole days 0 to 60
std::string SlideWaitText(std::string_view text);  // "6" for no number, else 1 to 60
std::string UpdateDaysText(std::string_view text); // 0 to 365, "0" for anything not plain
// An address without a scheme the update check can fetch gets "http://" in front.
std::string UpdateURLText(std::string_view text);

// The whole part of the number at the start of text, limited to low..high.
std::int32_t WholeNumberWithin(std::string_view text, std::int32_t low, std::int32_t high);
// The weeks threshold: the number rounded, 6 to 255.
std::uint8_t WeeksThresholdOf(std::string_view text);
// The proxy port: the whole part of the number, 80 unless it is a TCP port (1 to 65535).
std::int32_t ProxyPortOf(std::string_view text);

// Takes the update fields into settings; true when "Update.ini" must be written. oldURL is
// the address the dialog opened with, since leaving the address box stores it at once.
bool ApplyUpdateFields(const OptionsFields& fields, const std::string& oldURL,
                       UpdateSettings& settings);

// Takes every field that lives in the two settings files into state.Settings.
void ApplySettingsFields(const OptionsFields& fields, AppState& state);

// Whether the bars must be drawn again after the settings changed from before to after.
bool ChangesTheBars(const Settings& before, const Settings& after);

// Takes the proxy fields into the download settings.
void ApplyProxyFields(const OptionsFields& fields, ProxySettings& proxy);

} // namespace vm
