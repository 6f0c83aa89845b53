/*
 * Turns ProxySettings into the single line of "proxy.ini" and back, and loads or saves that file
 * in a data folder. FormatProxyLine writes a quoted host, the port and two #TRUE#/#FALSE# flags,
 * and ParseProxyLine accepts only that shape. LoadProxySettings changes the passed settings in
 * place, so fields it does not set keep their values.
 */
#include "core/http/proxy_settings.h"

#include "core/files/text_file.h"
#include "core/store/data_folder.h"
#include "core/text/ascii_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace vm {

namespace {

// Only the exact markers count after trimming: "#true#" or "1" give nothing, which rejects the
// whole line.
std::optional<bool> ParseBoolean(std::string_view field) {
    field = TrimLineField(field);
    if (field == "#TRUE#")
        return true;
    if (field == "#FALSE#")
        return false;
    return std::nullopt;
}

} // namespace

std::string FormatProxyLine(const ProxySettings& settings) {
    // The quoted field has no escape, so a quote (or a line break) cannot be stored.
    std::string host;
    // Quotes and characters below 0x20 are dropped, while bytes from 0x80 up are kept.
    std::copy_if(settings.ProxyHost.begin(), settings.ProxyHost.end(), std::back_inserter(host),
                 [](char c) { return c != '"' && static_cast<unsigned char>(c) >= 0x20; });
    return "\"" + host + "\"," + std::to_string(settings.ProxyPort) + "," +
           (settings.UseProxy ? "#TRUE#" : "#FALSE#") + "," +
           (settings.OldDownloadSystem ? "#TRUE#" : "#FALSE#");
}

std::optional<ProxySettings> ParseProxyLine(std::string_view line) {
    line = TrimLineField(line);
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    // The host ends at the next quote; an empty host "" is accepted.
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    ProxySettings settings;
    settings.ProxyHost = std::string(line.substr(1, close - 1));

    std::string_view rest = TrimLineField(line.substr(close + 1));
    if (rest.empty() || rest.front() != ',')
        return std::nullopt;
    rest.remove_prefix(1);

    const std::size_t comma1 = rest.find(',');
    if (comma1 == std::string_view::npos)
        return std::nullopt;
    const std::string_view port = TrimLineField(rest.substr(0, comma1));
    // Any decimal int32 with nothing else in the field is taken, "-1" included.
    const auto [end, error] =
        std::from_chars(port.data(), port.data() + port.size(), settings.ProxyPort);
    if (port.empty() || error != std::errc() || end != port.data() + port.size())
        return std::nullopt;

    rest = rest.substr(comma1 + 1);
    const std::size_t comma2 = rest.find(',');
    if (comma2 == std::string_view::npos)
        return std::nullopt;
    const auto useProxy = ParseBoolean(rest.substr(0, comma2));
    // The last flag runs to the line's end, so an extra field such as ",#TRUE#" makes it fail.
    const auto oldSystem = ParseBoolean(rest.substr(comma2 + 1));
    if (!useProxy || !oldSystem)
        return std::nullopt;
    settings.UseProxy = *useProxy;
    settings.OldDownloadSystem = *oldSystem;
    return settings;
}

void LoadProxySettings(const std::filesystem::path& dataFolder, ProxySettings& settings) {
    if (CheckDataFolder(dataFolder))
        return;
    const std::filesystem::path file = FindFileNoCase(dataFolder, ProxyFileName);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        settings.ProxyHost.clear();
        return;
    }
    const auto lines = ReadTextLines(file);
    // Only the first line is read. An unreadable or empty file, or a line that does not parse,
    // gives an empty host and port 80, while both flags keep their values.
    const auto parsed = lines && !lines->empty() ? ParseProxyLine(lines->front()) : std::nullopt;
    if (!parsed) {
        settings.ProxyHost.clear();
        settings.ProxyPort = 80;
        return;
    }
    settings = *parsed;
}

std::optional<FileError> SaveProxySettings(const std::filesystem::path& dataFolder,
                                           const ProxySettings& settings) {
    if (auto invalid = CheckDataFolder(dataFolder))
        return invalid;
    return WriteFileAtomically(FindFileNoCase(dataFolder, ProxyFileName),
                               FormatProxyLine(settings) + "\r\n");
}

} // namespace vm
