/*
 * Supplies the building blocks of a synchronisation between the data folder and a store on the
 * backup drive. A StoreSide, made by ThisComputer or BackupDrive, carries a side's folder, whether
 * it is the backup drive, and the words of its messages. Reading and writing go through
 * ReadSideText and WriteSideText. On the backup side these use the no-follow readers and writers,
 * and reads are limited by BackupFileSizeLimit. On this computer, writes are atomic.
 * CopyToOtherSide and MergeFileOnBothSides combine these helpers and report their failures to the
 * user, with a beep and the information window, before returning false.
 */
#include "sharing/sync_side.h"

#include <cerrno>
#include <chrono>
#include <system_error>

#include "core/backup/backup_sync_rules.h"
#include "core/backup/list_files.h"
#include "core/files/backup_copy.h"
#include "core/files/no_follow_file.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"

namespace vm {

namespace fs = std::filesystem;

namespace {

QString Details(const FileError& error) {
    return QString::fromStdString(ErrorDetails(error));
}

} // namespace

// The view's explicit length is passed, so the text need not be null-terminated.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

InfoLevel InfoOnTop(const SharingContext& context) {
    return InfoLevelOf(context.State.Settings.InfoOnTop);
}

double NowSerial(const SharingContext& context) {
    // The system time is moved to the filesystem clock and its precision, so it sits on the same
    // scale as file times before becoming a date serial.
    return DateSerialOfFileTime(std::chrono::time_point_cast<fs::file_time_type::duration>(
        std::chrono::file_clock::from_sys(CurrentTime(context))));
}

// The recurring-project file follows the projects file, and only when the side copied from
// has one; otherwise the other side's file stays as it is.
std::optional<FileError> CopyRecurringFile(SharingContext& context, const fs::path& fromFolder,
                                           const fs::path& toFolder) {
    const fs::path source = FindFileNoCase(fromFolder, RecurringFileName);
    const fs::path target = FindFileNoCase(toFolder, RecurringFileName);
    // Only the data folder's own files may be links; those of the backup drive never are
    // followed.
    const fs::path dataFolder = (context.State.DataFolder / "").lexically_normal();
    for (const fs::path* file : {&source, &target})
        if ((file->parent_path() / "").lexically_normal() != dataFolder &&
            EntryKindOf(*file) == EntryKind::Link)
            return FileErrorFromErrno(ELOOP);
    std::error_code error;
    // A missing or non-regular source means there is nothing to copy, and the target keeps its
    // file. This is not a failure.
    if (!fs::is_regular_file(source, error))
        return std::nullopt;
    return CopyOverKeepingReplaced(source, target, CurrentTime(context));
}

// A failure is heard and read: what could not be done, and the system's reason.
void ReportSyncFailure(SharingContext& context, const QString& what, const FileError& error) {
    SoundBeep(context);
    Inform(context, what + QStringLiteral(" ") + Details(error), InfoOnTop(context));
}

StoreSide ThisComputer(const SharingContext& context) {
    // The words describe a file arriving here. For example, label "Subjects" gives "Got Subjects
    // from backup drive." and, on a failed read, "Could not read Subjects."
    return {context.State.DataFolder,
            false,
            QString(),
            QStringLiteral("get"),
            QStringLiteral("Got"),
            QStringLiteral(" from backup drive."),
            QStringLiteral(" had changed here and on the backup drive. This computer's copy is "
                           "kept as \""),
            QStringLiteral("\" in the data folder.")};
}

StoreSide BackupDrive(const fs::path& store) {
    return {store,
            true,
            QStringLiteral(" on the backup drive"),
            QStringLiteral("copy"),
            QStringLiteral("Copied"),
            QStringLiteral(" to backup drive."),
            QStringLiteral(" had changed here and on the backup drive. The backup drive's copy "
                           "is kept there as \""),
            QStringLiteral("\".")};
}

QString CouldNotReadText(const QString& what, const StoreSide& side) {
    return QStringLiteral("Could not read ") + what + side.Where + QStringLiteral(".");
}

QString CouldNotBringText(const QString& what, const StoreSide& to) {
    return QStringLiteral("Could not ") + to.Verb + QStringLiteral(" ") + what + to.Toward;
}

QString BroughtText(const QString& what, const StoreSide& to) {
    return to.Done + QStringLiteral(" ") + what + to.Toward;
}

QString KeptCopyText(const fs::path& kept) {
    // Only the last folder and the file name are kept: ".../store/Replaced/a.txt" gives
    // "Replaced/a.txt".
    return QString::fromStdString(kept.parent_path().filename().string() + "/" +
                                  kept.filename().string());
}

QString LinkRefusedText(const fs::path& path) {
    return QStringLiteral("\"") + QString::fromStdString(path.filename().string()) +
           QStringLiteral("\" on the backup drive is a symbolic link. Links on a backup drive are "
                          "never followed: it was left alone and nothing was read or written "
                          "through it.");
}

// The text of a file on one side: empty for a missing file, nothing (the user told) for one
// that cannot be read; on the backup drive a link is refused.
std::optional<std::string> ReadSideText(SharingContext& context, const fs::path& file,
                                        const StoreSide& side, const QString& label) {
    const auto kind = EntryKindOf(file);
    // An unknown kind (an empty optional) is not treated as missing. It also skips the link check
    // and falls through to the read, which reports any failure.
    if (kind && *kind == EntryKind::Missing)
        return std::string();
    if (side.Backup && kind && *kind == EntryKind::Link) {
        SoundBeep(context);
        Inform(context, LinkRefusedText(file), InfoOnTop(context));
        return std::nullopt;
    }
    // errno is cleared so that a stale value from an earlier call is not shown as this read's
    // reason. If the reader leaves it at 0, EIO is reported instead.
    errno = 0;
    auto text = side.Backup ? ReadTextNoFollow(file, BackupFileSizeLimit) : ReadText(file);
    if (!text)
        ReportSyncFailure(context, CouldNotReadText(label, side),
                          FileErrorFromErrno(errno != 0 ? errno : EIO));
    // On failure the user has already been told, so callers only return.
    return text;
}

std::optional<FileError> WriteSideText(SharingContext& context, const fs::path& file,
                                       const StoreSide& side, const std::string& bytes) {
    if (side.Backup)
        return ReplaceFileNoFollow(file, bytes, fs::path(), CurrentTime(context));
    return WriteFileAtomically(file, bytes);
}

bool CopyToOtherSide(SharingContext& context, const fs::path& source, const StoreSide& from,
                     const fs::path& target, const StoreSide& to, const QString& label) {
    const auto text = ReadSideText(context, source, from, label);
    if (!text)
        return false;
    if (auto failed = WriteSideText(context, target, to, *text)) {
        ReportSyncFailure(context, CouldNotBringText(label, to), *failed);
        return false;
    }
    std::error_code ignored;
    // The source's modification time is copied only if it could be read. A failure to set it is
    // ignored, because the copy itself succeeded.
    const auto modified = fs::last_write_time(source, ignored);
    if (!ignored)
        fs::last_write_time(target, modified, ignored);
    return true;
}

bool MergeFileOnBothSides(SharingContext& context, const StoreSide& local, const StoreSide& backup,
                          std::string_view fileName, const QString& label, const TextMerge& merge,
                          const TextsAgree& alreadyMerged) {
    const std::filesystem::path localFile = FindFileNoCase(local.Folder, fileName);
    const std::filesystem::path backupFile = FindFileNoCase(backup.Folder, fileName);
    // Both sides are read before anything is written, so an unreadable side stops the merge with
    // neither file changed.
    const auto localText = ReadSideText(context, localFile, local, label);
    const auto backupText = ReadSideText(context, backupFile, backup, label);
    if (!localText || !backupText)
        return false;
    const std::string merged = merge(*localText, *backupText);
    bool done = true;
    // Each side is compared and written on its own, and a write failure on one does not stop the
    // other. For example, if local already holds the merged text and backup does not, only the
    // backup file is written.
    for (const auto& [file, side, text] :
         {std::tuple{localFile, local, *localText}, std::tuple{backupFile, backup, *backupText}}) {
        if (alreadyMerged ? alreadyMerged(text, merged) : text == merged)
            continue;
        if (auto failed = WriteSideText(context, file, side, merged)) {
            ReportSyncFailure(context, CouldNotBringText(label, side), *failed);
            done = false;
        }
    }
    return done;
}

} // namespace vm
