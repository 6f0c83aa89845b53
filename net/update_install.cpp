#include "net/update_install.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "core/command_line.h"
#include "core/files/posix_file.h"
#include "core/update/download_limits.h"
#include "core/update/update_package.h"
#include "core/update/update_signature.h"
#include "core/update/update_statement.h"
#include "net/update_check.h"
#include "net/update_progress_window.h"
#include "platform/prompt_service.h"

#ifndef VELLUMARK_RELEASE_PUBLIC_KEY
#define VELLUMARK_RELEASE_PUBLIC_KEY ""
#endif

namespace vm {

namespace {

const QString UpdateErrorText =
    QStringLiteral("There was an error processing the new program for installation.");

// The information window of one installation step, created when first needed.
class Progress {
public:
    explicit Progress(const InstallServices& services) : m_services(services) {}
    void Show(const QString& text) {
        if (m_services.ShowProgress) {
            m_services.ShowProgress(text);
            return;
        }
        if (!m_window)
            m_window = std::make_unique<UpdateProgressWindow>();
        m_window->ShowText(text);
    }

private:
    const InstallServices& m_services;
    std::unique_ptr<UpdateProgressWindow> m_window;
};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return file.parent_path() / (file.filename().string() + suffix);
}

void RemoveQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

void WaitLettingEventsRun(std::chrono::milliseconds wait) {
    if (wait.count() <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    loop.exec();
}

bool StartProgram(const InstallServices& services, const std::filesystem::path& program,
                  const QStringList& arguments) {
    const QString path = QString::fromStdString(program.string());
    if (services.StartProcess)
        return services.StartProcess(path, arguments);
    return QProcess::startDetached(path, arguments);
}

// The arguments that are no step of the hand-over (a data drive, a link, a file), each
// whole, so that the program started at the end of the hand-over runs as the user started it.
QStringList PassedOnArguments(const std::vector<std::string>& arguments) {
    QStringList passed;
    for (const std::string& argument : arguments) {
        const std::vector<std::string> one{argument};
        if (!UpdateOption(one) && !HasOption(one, "copy") && !HasOption(one, "delupd"))
            passed.append(QString::fromStdString(argument));
    }
    return passed;
}

// Gives the unpacked file the running program's permissions, so that it can be started.
bool MakeExecutableLike(const std::filesystem::path& file, const std::filesystem::path& program) {
    std::error_code error;
    const auto permissions = std::filesystem::status(program, error).permissions();
    if (error)
        return false;
    std::filesystem::permissions(file, permissions | std::filesystem::perms::owner_exec, error);
    return !error;
}

// Copies source over target by way of a temporary file in target's folder and a rename, so
// that target is never half-written and a running target does not block the copy.
std::error_code ReplaceFile(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
    const std::filesystem::path temporary = WithSuffix(target, ".replacing");
    std::error_code error;
    std::filesystem::remove(temporary, error);
    if (std::filesystem::copy_file(source, temporary, error); !error)
        std::filesystem::rename(temporary, target, error);
    if (error)
        RemoveQuietly(temporary);
    return error;
}

// The signed statement must name the version the chosen item announced; without an item (an
// "update:" argument) only a version newer than the running one is taken.
bool IsAnnouncedVersion(const std::filesystem::path& file, const std::filesystem::path& sig,
                        const PublicKey& key, const std::optional<UpdateVersion>& announced,
                        const InstallServices& services) {
    if (announced)
        return CheckUpdateStatement(file, sig, key, *announced) == StatementCheck::Good;
    const auto text = ReadFileBounded(sig, MaxSignatureFileBytes);
    const auto statement = text ? ReadSignedStatement(*text, key) : std::nullopt;
    return statement && VersionValue(statement->Version) > VersionValue(services.Running) &&
           CheckUpdateStatement(file, sig, key, statement->Version) == StatementCheck::Good;
}

bool ExtractAndVerify(const std::string& url, const std::optional<UpdateVersion>& announced,
                      const InstallServices& services, const std::filesystem::path& base) {
    const auto dld = WithSuffix(base, ".dld");
    const auto eec = WithSuffix(base, ".eec");
    const auto sig = WithSuffix(base, ".sig");
    const auto part = WithSuffix(base, ".new.part");
    const auto newFile = WithSuffix(base, ".new");
    // A new file is only ever named ".new" once its signature has verified.
    RemoveQuietly(newFile);
    const auto key = PublicKeyFromHex(services.PublicKeyHex);
    const bool ok = key && services.Download(url + ".sig", sig, MaxSignatureFileBytes) &&
                    Descramble(dld, eec) && Unpack(eec, part) &&
                    IsAnnouncedVersion(part, sig, *key, announced, services) &&
                    MakeExecutableLike(part, services.ProgramFile);
    std::error_code error;
    if (ok)
        std::filesystem::rename(part, newFile, error);
    for (const auto& file : {dld, eec, sig, part})
        RemoveQuietly(file);
    return ok && !error;
}

bool IsPackaged(const InstallServices& services) {
    return services.PackagedProgram ? services.PackagedProgram()
                                    : IsPackagedProgramFolder(services.ProgramFile.parent_path());
}

// A program the package manager installed is its to replace: every road to an install ends
// here, with a message, before anything is downloaded or written beside the program.
bool RefusePackagedInstall(const InstallServices& services) {
    if (!IsPackaged(services))
        return false;
    services.Prompts->ShowMessage(
        QStringLiteral("This copy of Vellumark was installed by your system's package manager, "
                       "so its updates come through the package manager. Nothing has been "
                       "downloaded or changed."),
        QStringLiteral("Update"), MessageIcon::Information);
    return true;
}

// "copy": this process is the new file; it puts itself in the program's place.
void RunCopyStep(const std::vector<std::string>& arguments, const InstallServices& services,
                 Progress& progress) {
    progress.Show(QStringLiteral("Vellumark is currently being updated.\r\n"
                                 "This will take about ten seconds."));
    WaitLettingEventsRun(services.HandOverWait);
    const std::filesystem::path source = services.ProgramFile;
    const std::string own = OwnFileName(source);
    const std::filesystem::path target = source.parent_path() / own.substr(0, own.size() - 4);
    std::error_code error = ReplaceFile(source, target);
    if (!error &&
        !StartProgram(services, target,
                      QStringList{QStringLiteral("delupd")} + PassedOnArguments(arguments)))
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error)
        services.Prompts->ShowMessage(
            QStringLiteral("The new software could not be installed. Error ") +
                QString::number(error.value()) + QStringLiteral("\r\n") +
                QString::fromStdString(source.string()) + QStringLiteral("\r\n") +
                QString::fromStdString(target.string()),
            QStringLiteral("Installation Error"), MessageIcon::Stop);
}

} // namespace

std::string_view ReleasePublicKeyHex() {
    return VELLUMARK_RELEASE_PUBLIC_KEY;
}

std::filesystem::path RunningProgramFile() {
    // The kernel's link keeps the path's bytes as they are; Qt's path is text, which loses a
    // folder whose name is not UTF-8 (and then comes back empty).
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && file.is_absolute())
        return file;
    return std::filesystem::path(
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toStdString());
}

bool InstallUpdate(const std::string& url, const std::optional<UpdateVersion>& announced,
                   const InstallServices& services) {
    if (!services.ProgramFile.is_absolute()) {
        // Without its own path the program would write the update beside whatever folder
        // it was started from.
        services.Prompts->ShowMessage(
            QStringLiteral("The update cannot be installed, because the program's own file "
                           "could not be found."),
            QStringLiteral("Update Error"), MessageIcon::Stop);
        return false;
    }
    if (RefusePackagedInstall(services))
        return false;
    Progress progress(services);
    progress.Show(QStringLiteral("Downloading update.This may take a couple of minutes..."));
    const std::filesystem::path base =
        services.ProgramFile.parent_path() / OwnFileName(services.ProgramFile);
    if (!services.Download(url, WithSuffix(base, ".dld"), MaxProgramFileBytes)) {
        RemoveQuietly(WithSuffix(base, ".dld"));
        services.Prompts->ShowMessage(
            QStringLiteral("The software download failed. If you would like to try downloading "
                           "it again, go to the Options dialogue and click on Check Now in the "
                           "Online Updates section.\r\nIf that does not work, please check the "
                           "website for the latest version, by following the link in the about "
                           "box."),
            QStringLiteral("Download Error"), MessageIcon::Stop);
        return false;
    }
    progress.Show(QStringLiteral("Extracting update..."));
    if (!ExtractAndVerify(url, announced, services, base)) {
        services.Prompts->ShowMessage(UpdateErrorText, QStringLiteral("Update Error"),
                                      MessageIcon::Stop);
        return false;
    }
    services.Prompts->ShowMessage(QStringLiteral("The new version of Vellumark has been "
                                                 "downloaded. To begin using it please restart "
                                                 "Vellumark."),
                                  QStringLiteral("Download Complete"), MessageIcon::Information);
    return true;
}

UpdateOptionsResult HandleUpdateOptions(const std::vector<std::string>& arguments,
                                        const InstallServices& services) {
    const std::filesystem::path folder = services.ProgramFile.parent_path();
    const std::string own = OwnFileName(services.ProgramFile);
    const std::filesystem::path newFile = folder / (own + ".new");
    Progress progress(services);

    if (const auto url = UpdateOption(arguments);
        url && InstallUpdate(*url, std::nullopt, services))
        return UpdateOptionsResult::EndProcess;

    // The hand-over's files lie beside the program: without its path there are none to
    // find, and nothing may be removed from the working folder instead.
    if (!services.ProgramFile.is_absolute())
        return UpdateOptionsResult::Continue;

    // Only a file named like a new program may put itself in the program's place.
    if (HasOption(arguments, "copy") && own.size() > 4 &&
        own.compare(own.size() - 4, 4, ".new") == 0) {
        if (!RefusePackagedInstall(services))
            RunCopyStep(arguments, services, progress);
        return UpdateOptionsResult::EndProcess;
    }

    const bool deleteUpdate = HasOption(arguments, "delupd");
    if (deleteUpdate) {
        WaitLettingEventsRun(services.HandOverWait);
        RemoveQuietly(newFile);
        RemoveQuietly(folder / "VM Update Info.ini");
    }

    std::error_code error;
    if (!deleteUpdate && std::filesystem::exists(newFile, error) && !IsPackaged(services) &&
        !(services.AnotherInstanceRunning && services.AnotherInstanceRunning()) &&
        StartProgram(services, newFile,
                     QStringList{QStringLiteral("copy")} + PassedOnArguments(arguments)))
        return UpdateOptionsResult::EndProcess;
    return UpdateOptionsResult::Continue;
}

} // namespace vm
