/*
 * Handles the link or file given on the start-up command line and opens web addresses. A web link
 * is checked, and when it names a transfer file that file is downloaded into the data folder and
 * imported. A local transfer or calendar file is imported directly. All outside work goes through
 * the LinkServices callbacks, and each callback except Prompts is checked for being set before it
 * is called. Failures reach the user as message boxes rather than return values.
 */
#include "net/link_import.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include <QDesktopServices>
#include <QUrl>

#include "core/http/web_link.h"
#include "core/text/ascii_text.h"
#include "core/update/download_limits.h"
#include "platform/event_wait.h"
#include "platform/prompt_service.h"

namespace vm {

namespace {

// The size is passed explicitly, so the whole string converts and does not stop at a null byte
// inside it.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// reason ends the sentence when it is known: ": the server answered 404 Not Found.".
void ShowFailedDownload(const std::string& url, const LinkServices& services,
                        const std::string& reason = {}) {
    // The URL is shown through EncodeBlanks, the same form that is handed to Download.
    QString text =
        QStringLiteral("The file could not be downloaded from ") + FromUtf8(EncodeBlanks(url));
    if (!reason.empty())
        text += QStringLiteral(": ") + FromUtf8(reason) + QLatin1Char('.');
    services.Prompts->ShowMessage(text, QStringLiteral("Download Error"), MessageIcon::Stop);
}

// An unset AnotherInstanceRunning counts as no other instance, so the caller goes on.
bool AnotherInstance(const LinkServices& services) {
    return services.AnotherInstanceRunning && services.AnotherInstanceRunning();
}

} // namespace

bool IsValidURL(const std::string& text) {
    const QUrl url(FromUtf8(text), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

// The file name is taken from the decoded URL and checked before any network access, so a refused
// name never starts a download.
void DownloadAndImportLink(const std::string& url, const LinkServices& services) {
    const std::string decoded = DecodeURL(url);
    const std::string name = LinkFileName(decoded);
    // An empty name gets its own reason, and any other refused name gets the data-folder reason.
    if (!IsSafeLinkFileName(name)) {
        ShowFailedDownload(url, services,
                           name.empty() ? "the link names no file"
                                        : "the link's file name cannot be used in the data folder");
        return;
    }
    const std::filesystem::path path = services.DataFolder / name;
    // An unset Download counts as a failed download. The reason comes from DownloadFailureReason
    // when that is set; otherwise the message ends without one.
    if (!services.Download || !services.Download(EncodeBlanks(url), path, MaxLinkFileBytes)) {
        ShowFailedDownload(url, services,
                           services.DownloadFailureReason ? services.DownloadFailureReason()
                                                          : std::string());
        return;
    }
    std::error_code error;
    // Even after a successful download the file is looked for again. The error_code overload does
    // not throw and gives false on any error, which leads to the message below.
    if (std::filesystem::is_regular_file(path, error)) {
        if (services.ImportTransferFile)
            services.ImportTransferFile(path);
        return;
    }
    // Only the drive letter is uppercased, ASCII only: "e:" becomes "E:".
    std::string drive = services.DataDrive;
    for (char& c : drive)
        c = AsciiUpper(c);
    services.Prompts->ShowMessage(
        QStringLiteral("The downloaded file could not be found. Please check that the folder ") +
            FromUtf8(drive) + QStringLiteral("\\Harrowmere\\Vellumark\\") +
            QStringLiteral(" is not locked or read-only."),
        QStringLiteral("Import Error"), MessageIcon::Exclamation);
}

LinkOutcome HandleLinkArgument(const std::string& commandLine, const LinkServices& services) {
    try {
        const LinkArgument argument = ParseLinkArgument(commandLine);
        if (argument.ArgumentKind == LinkArgument::Kind::WebLink) {
            if (IsValidURL(argument.Text)) {
                // The extension check ignores case. A valid URL that names any other file type is
                // ignored without a message.
                if (EndsWithNoCase(argument.Text, ".vmst"))
                    DownloadAndImportLink(argument.Text, services);
            } else {
                services.Prompts->ShowMessage(
                    QStringLiteral("That hyperlink doesn't seem to point to a real URL. That "
                                   "file can't be downloaded.\r\nThe link pointed to: ") +
                        FromUtf8(argument.Text),
                    QStringLiteral("Download Error"), MessageIcon::Exclamation);
            }
            // For a web link, a second instance ends whether or not anything was downloaded.
            return AnotherInstance(services) ? LinkOutcome::EndInstance : LinkOutcome::Continue;
        }
        // Only a File argument ending in .ics or .vmst is imported, and any other argument
        // continues silently.
        const bool calendar = EndsWithNoCase(argument.Text, ".ics");
        if (argument.ArgumentKind != LinkArgument::Kind::File ||
            (!calendar && !EndsWithNoCase(argument.Text, ".vmst")))
            return LinkOutcome::Continue;
        const std::filesystem::path file(argument.Text);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            return LinkOutcome::Continue;
        // The import callback is chosen by extension: .ics goes to the calendar import and
        // everything else here goes to the transfer import.
        const auto& import = calendar ? services.ImportCalendarFile : services.ImportTransferFile;
        if (import)
            import(file);
        if (!AnotherInstance(services))
            return LinkOutcome::Continue;
        // The second instance shows no list; it stays a moment so its messages are seen.
        WaitWhileEventsRun(static_cast<double>(services.SecondInstanceWait.count()));
        return LinkOutcome::EndInstance;
    } catch (const std::exception&) {
        return LinkOutcome::Continue;
    }
}

bool OpenLink(const QString& address) {
    const std::string text = address.toStdString();
    // The text is checked by IsOpenableLink first, so an address it refuses never reaches the
    // desktop handler.
    if (!IsOpenableLink(text))
        return false;
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace vm
