#pragma once

#include "core/files/file_error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

inline constexpr std::string_view ProxyFileName = "proxy.ini";

// The download settings kept in "proxy.ini".
struct ProxySettings {
    std::string ProxyHost; // empty: no proxy
    std::int32_t ProxyPort = 0;
    bool UseProxy = false;
    bool OldDownloadSystem = false; // true: the platform's download instead of our own client

    bool ThroughProxy() const { return UseProxy && !ProxyHost.empty(); }
};

// The file's one line without its line end: "host",8080,#TRUE#,#FALSE#
std::string FormatProxyLine(const ProxySettings& settings);
std::optional<ProxySettings> ParseProxyLine(std::string_view line);

// Reads "proxy.ini" from the data folder. A missing file empties ProxyHost and keeps the rest;
// a file that cannot be read empties ProxyHost and sets ProxyPort to 80.
void LoadProxySettings(const std::filesystem::path& dataFolder, ProxySettings& settings);

// Replaces "proxy.ini" with the settings' line.
std::optional<FileError> SaveProxySettings(const std::filesystem::path& dataFolder,
                                           const ProxySettings& settings);

} // namespace vm
