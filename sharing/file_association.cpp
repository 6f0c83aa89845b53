/*
 * Registers the program with the freedesktop desktop as the handler of its transfer files and
 * links, and takes that back. AssociateFiles writes three files under the user's data and config
 * folders: a MIME package, a hidden desktop entry and mimeapps.list. The user's earlier defaults
 * are encoded into the desktop entry under RecordKey. DisassociateFiles decodes them to restore
 * mimeapps.list before removing the entry and the package. Failures come back as text meant for
 * the user, and nothing comes back on success.
 */
#include "sharing/file_association.h"

#include "core/desktop/desktop_entry.h"
#include "core/desktop/drive_table.h"
#include "core/desktop/mimeapps_list.h"
#include "core/desktop/xdg_folders.h"
#include "core/files/file_error.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "platform/prompt_service.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <system_error>
#include <vector>

namespace vm {

namespace {

// Where the entry keeps what the defaults were before, so that removing the association
// can put them back.
constexpr const char* RecordKey = "X-Vellumark-Earlier-Defaults";

// Declares the transfer type as a subclass of text/plain matched by *.vmst, so files are
// recognised by their extension.
const char* const MimePackageText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-vellumark-transfer\">\n"
    "    <comment>Vellumark subject transfer file</comment>\n"
    "    <sub-class-of type=\"text/plain\"/>\n"
    "    <generic-icon name=\"text-x-generic\"/>\n"
    "    <glob pattern=\"*.vmst\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

// Calendar files appear in the entry's MimeType list but are not among the types made default
// here.
const std::vector<std::string>& OwnTypes() {
    static const std::vector<std::string> types{TransferMimeType, LinkMimeType};
    return types;
}

std::string FailureText(const std::string& action, const FileError& error) {
    return action + ". " + ErrorDetails(error);
}

// Missing parent folders are created first. A failure to create them is ignored here and surfaces
// as the failed write.
std::optional<std::string> WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (const auto error = WriteFileAtomically(file, text))
        return FailureText("The file " + file.string() + " could not be written", *error);
    return std::nullopt;
}

// Removing a file that does not exist is not an error, so disassociating twice succeeds.
std::optional<std::string> RemoveFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error)
        return FailureText("The file " + file.string() + " could not be removed",
                           FileErrorFromErrno(error.value()));
    return std::nullopt;
}

// The contents of a file; empty when it does not exist. Nothing when it exists but cannot
// be read (errno set).
std::optional<std::string> ReadIfPresent(const std::filesystem::path& file, bool& exists) {
    // An error while checking existence counts as the file being absent.
    std::error_code ignored;
    exists = std::filesystem::exists(file, ignored);
    if (!exists)
        return std::string();
    return ReadFileBytes(file);
}

// Runs one of the desktop's cache tools on folder, when it is installed. Their caches only
// speed up look-ups; a failure leaves the files themselves correct.
void RunDesktopTool(const char* tool, const std::filesystem::path& folder) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty())
        return;
    // Standard output is discarded and errors pass through to this process. Once the tool has
    // started, the call waits at most 30 seconds.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {QString::fromStdString(folder.string())});
    if (process.waitForStarted())
        process.waitForFinished(30000);
}

void RefreshDesktopCaches(const AssociationFiles& files) {
    // update-mime-database is given the mime folder, two levels above the package file.
    // update-desktop-database is given the applications folder.
    RunDesktopTool("update-mime-database", files.MimePackage.parent_path().parent_path());
    RunDesktopTool("update-desktop-database", files.DesktopEntry.parent_path());
}

// The record of the earlier defaults in the entry of an earlier association, if any.
std::optional<DefaultsRecord> EarlierRecord(const AssociationFiles& files) {
    // An absent or unreadable entry, a missing key or a record that fails to decode all give
    // nothing.
    const auto entry = ReadFileBytes(files.DesktopEntry);
    if (!entry)
        return std::nullopt;
    const auto value = KeyFileValue(*entry, "Desktop Entry", RecordKey);
    return value ? DecodeDefaultsRecord(*value) : std::nullopt;
}

} // namespace

AssociationFiles AssociationFilesNow() {
    // For a data home D the files are D/mime/packages/vellumark.xml and D/applications/<desktop
    // id>, with mimeapps.list in the config home.
    const auto data = UserDataHome();
    return {data / "mime" / "packages" / "vellumark.xml",
            data / "applications" / AssociationDesktopId, UserConfigHome() / "mimeapps.list"};
}

std::string AssociationCommandLine(const std::filesystem::path& program,
                                   const std::string& dataDrive) {
    // Only the first character of dataDrive is used, and "C" when it is empty. For "E" the line is
    // the program, then "dir:E", then the %u field code.
    const std::string letter = dataDrive.empty() ? std::string("C") : dataDrive.substr(0, 1);
    return ExecProgram(program) + " dir:" + letter + " %u";
}

// The Exec value is escaped for desktop entry strings. The record travels as an extra key in the
// same group.
std::string AssociationEntryText(const std::filesystem::path& program, const std::string& dataDrive,
                                 const std::string& defaultsRecord) {
    // Hidden from the menus: the packaged entry is the one the menus show.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vellumark\n"
           "Comment=Import subject transfer files, vellink: links and calendar files into "
           "Vellumark\n"
           "Exec=" +
           EscapeEntryString(AssociationCommandLine(program, dataDrive)) +
           "\n"
           "Icon=org.vellumark.Vellumark\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" +
           std::string(TransferMimeType) + ";" + LinkMimeType + ";" + CalendarMimeType +
           ";\n"
           "" +
           RecordKey + "=" + defaultsRecord + "\n";
}

std::optional<std::string> AssociateFiles(const std::filesystem::path& program,
                                          const std::string& dataDrive) {
    // Nothing is written when ExecProgramProblem objects to the program's path.
    if (const auto problem = ExecProgramProblem(program))
        return "Vellumark cannot be set to open subject transfer files from the folder " +
               program.parent_path().string() + ", because " + *problem +
               ". Move Vellumark to another folder and try again.";
    const auto files = AssociationFilesNow();
    bool listExists = false;
    auto list = ReadIfPresent(files.MimeappsList, listExists);
    // The message is built from the errno left by the failed read.
    if (!list)
        return FailureText("The file " + files.MimeappsList.string() + " could not be read",
                           FileErrorFromErrno(errno));
    // Associating again: what the user had before the first time is what stays recorded.
    if (const auto earlier = EarlierRecord(files)) {
        *list = RestoreDefaultApplications(*list, *earlier, AssociationDesktopId);
        // Restoring first means the new record describes the state before the first association. A
        // list that the first association created and that restoring empties is treated as absent,
        // so the new record again marks it as created.
        listExists = listExists && !(earlier->FileCreated && list->empty());
    }
    const auto change = SetDefaultApplications(*list, listExists, OwnTypes(), AssociationDesktopId);
    // The package, the entry and the list are written in that order. A failure on the first two
    // returns before the list is touched and without refreshing the caches.
    if (auto error = WriteFile(files.MimePackage, MimePackageText))
        return error;
    if (auto error = WriteFile(
            files.DesktopEntry,
            AssociationEntryText(program, dataDrive, EncodeDefaultsRecord(change.Record))))
        return error;
    // A failed list write is returned only after the caches have been refreshed.
    auto error = WriteFile(files.MimeappsList, change.Text);
    RefreshDesktopCaches(files);
    return error;
}

std::optional<std::string> DisassociateFiles() {
    const auto files = AssociationFilesNow();
    std::optional<std::string> failure;
    // Without a readable record nothing was known before: only the program's own lines go.
    DefaultsRecord record;
    // Both of the program's types are listed with no earlier default.
    record.Earlier = {{TransferMimeType, std::nullopt}, {LinkMimeType, std::nullopt}};
    if (auto earlier = EarlierRecord(files))
        record = std::move(*earlier);

    bool listExists = false;
    if (const auto list = ReadIfPresent(files.MimeappsList, listExists); !list) {
        failure = FailureText("The file " + files.MimeappsList.string() + " could not be read",
                              FileErrorFromErrno(errno));
    } else if (listExists) {
        const std::string restored =
            RestoreDefaultApplications(*list, record, AssociationDesktopId);
        // A list the association had created is removed rather than left empty.
        if (restored.empty() && record.FileCreated)
            failure = RemoveFile(files.MimeappsList);
        else if (restored != *list)
            failure = WriteFile(files.MimeappsList, restored);
    }
    // The entry goes last, so a failure above leaves its record for another try.
    if (!failure)
        failure = RemoveFile(files.DesktopEntry);
    // The package is removed even after an earlier failure, but that failure is the one returned.
    if (auto error = RemoveFile(files.MimePackage); error && !failure)
        failure = error;
    RefreshDesktopCaches(files);
    return failure;
}

// Only the desktop entry's non-empty Exec key decides; mimeapps.list is not consulted.
bool FilesAssociated() {
    const auto entry = ReadFileBytes(AssociationFilesNow().DesktopEntry);
    if (!entry)
        return false;
    const auto exec = KeyFileValue(*entry, "Desktop Entry", "Exec");
    return exec && !exec->empty();
}

// The drive of the program's folder decides. An unknown drive or any type other than Fixed gives
// false.
bool ProgramOnFixedDrive(const DriveTable& drives, const std::filesystem::path& program) {
    const Drive* drive = drives.Find(drives.DriveOfPath(program.parent_path()));
    return drive != nullptr && drive->Type == DriveType::Fixed;
}

// Declining leaves every file unchanged. A failed association is shown as an error message.
void OfferAssociation(PromptService& prompts, const DriveTable& drives,
                      const std::filesystem::path& program, const std::string& dataDrive) {
    if (!ProgramOnFixedDrive(drives, program))
        return;
    if (!prompts.AskYesNo(QStringLiteral("Would you like to associate subject transfer files with "
                                         "Vellumark?\r\nIf you do, you will be able to double "
                                         "click on a vmst subject transfer file to import it."),
                          QStringLiteral("Set File Association?"), MessageIcon::Question))
        return;
    if (const auto error = AssociateFiles(program, dataDrive))
        prompts.ShowMessage(QString::fromStdString(*error), QStringLiteral("Error"),
                            MessageIcon::Stop);
}

} // namespace vm
