#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <QString>

namespace vm {

class PromptService;

// What a start-up link needs from the rest of the program.
struct LinkServices {
    PromptService* Prompts = nullptr;
    // Fetches a URL into a file of at most limit bytes; true on success
    // (Downloader::DownloadToFile).
    std::function<bool(const std::string& url, const std::filesystem::path& path,
                       std::uintmax_t limit)>
        Download;
    // Why the last download failed ("the server answered 204 No Content"), or empty
    // (Downloader::FailureReason); may be unset.
    std::function<std::string()> DownloadFailureReason;
    // Imports a subject transfer file; both link imports happen before the list is first shown.
    std::function<bool(const std::filesystem::path& file)> ImportTransferFile;
    // Imports the deadlines of an iCalendar file (*.ics).
    std::function<bool(const std::filesystem::path& file)> ImportCalendarFile;
    std::filesystem::path DataFolder;
    std::string DataDrive; // "E:"
    std::function<bool()> AnotherInstanceRunning;
    // How long a second instance lets its messages be seen after a file import.
    std::chrono::milliseconds SecondInstanceWait{5000};
};

enum class LinkOutcome { Continue, EndInstance };

// The link or transfer file of the start-up command line, downloaded and imported. A second
// instance that had a link or file to import ends afterwards (EndInstance).
LinkOutcome HandleLinkArgument(const std::string& commandLine, const LinkServices& services);

// Fetches the transfer file a URL names into the data folder and imports it; a name that
// could write anywhere else or over a store file is refused as a failed download.
void DownloadAndImportLink(const std::string& url, const LinkServices& services);

// True when text parses as an http or https URL with a host.
bool IsValidURL(const std::string& text);

// Opens a web address in the user's browser. Only http, https and mailto addresses are
// opened, since some callers pass addresses from downloaded files.
bool OpenLink(const QString& address);

} // namespace vm
