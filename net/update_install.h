#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/update/update_info.h"

namespace vm {

class PromptService;

// The release public key this build carries (64 hex digits; empty when the build was
// configured without VELLUMARK_RELEASE_PUBLIC_KEY, which refuses every update).
std::string_view ReleasePublicKeyHex();

// The running program file, with symbolic links resolved.
std::filesystem::path RunningProgramFile();

// What installing an update needs from the rest of the program.
struct InstallServices {
    PromptService* Prompts = nullptr;
    // Fetches a URL into a file of at most limit bytes; true on success
    // (Downloader::DownloadToFile).
    std::function<bool(const std::string& url, const std::filesystem::path& path,
                       std::uintmax_t limit)>
        Download;
    // The update files are named after this file and stand beside it.
    std::filesystem::path ProgramFile;
    // The key a new program file's signature must verify against.
    std::string PublicKeyHex{ReleasePublicKeyHex()};
    // Shows a progress text in the centred information window; empty: the program's own.
    std::function<void(const QString& text)> ShowProgress;
    // Whether the program was installed by the system's package manager, which alone may
    // replace it; empty: IsPackagedProgramFolder of ProgramFile's folder.
    std::function<bool()> PackagedProgram;
    // Whether another instance of the program runs; unset counts as none.
    std::function<bool()> AnotherInstanceRunning;
    // The hand-over steps wait this long, letting events run, before they replace or delete
    // a program file.
    std::chrono::milliseconds HandOverWait{5000};
    // Starts a program in the background; empty: QProcess::startDetached.
    std::function<bool(const QString& program, const QStringList& arguments)> StartProcess;
    UpdateVersion Running = RunningVersion();
};

// Downloads the update file at url and its signed statement (url + ".sig"), descrambles and
// unpacks it, and keeps it as the own file name + ".new" beside the program only when the
// statement verifies, names this file and platform, and names the announced version (without
// one: a version newer than the running one). True when the new file is in place and the
// program must end now; false after a failure that was reported to the user, and for a
// program the package manager installed, which is told and never replaced.
bool InstallUpdate(const std::string& url, const std::optional<UpdateVersion>& announced,
                   const InstallServices& services);

enum class UpdateOptionsResult { Continue, EndProcess };

// The update steps of the command line ("update:", "copy", "delupd") and the hand-over to a
// waiting ".new" file. Run first thing at start-up, before the data store is read.
UpdateOptionsResult HandleUpdateOptions(const std::vector<std::string>& arguments,
                                        const InstallServices& services);

} // namespace vm
