#pragma once

#include "core/files/file_error.h"
#include "sharing/sharing_context.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// One of the two stores of a synchronisation with the backup drive, and the words its
// messages use: shared by the steps that copy a file and those that merge the lists.
struct StoreSide {
    std::filesystem::path Folder;
    bool Backup = false; // the backup drive: a link there is refused, never followed
    QString Where;       // after what could not be read: "" or " on the backup drive"
    // For a file arriving here: "Could not <Verb> X<Toward>", "<Done> X<Toward>".
    QString Verb;
    QString Done;
    QString Toward;
    // When both sides had changed: "X<KeptBefore><kept copy><KeptAfter>".
    QString KeptBefore;
    QString KeptAfter;
};

StoreSide ThisComputer(const SharingContext& context);
StoreSide BackupDrive(const std::filesystem::path& store);

// "Could not read X.", "Could not read X on the backup drive."
QString CouldNotReadText(const QString& what, const StoreSide& side);
// "Could not copy X to backup drive.", "Could not get X from backup drive."
QString CouldNotBringText(const QString& what, const StoreSide& to);
// "Copied X to backup drive.", "Got X from backup drive."
QString BroughtText(const QString& what, const StoreSide& to);
// A kept copy as "Replaced/<name>".
QString KeptCopyText(const std::filesystem::path& kept);
// That a name on the backup drive is a link, which is never followed.
QString LinkRefusedText(const std::filesystem::path& path);

// A failure is heard and read: what could not be done, and the system's reason.
void ReportSyncFailure(SharingContext& context, const QString& what, const FileError& error);

QString FromUtf8(std::string_view text);
InfoLevel InfoOnTop(const SharingContext& context);
// Now as a date serial, for comparing with file times.
double NowSerial(const SharingContext& context);

// The recurring-project file follows the projects file, and only when the side copied from
// has one; otherwise the other side's file stays as it is.
std::optional<FileError> CopyRecurringFile(SharingContext& context,
                                           const std::filesystem::path& fromFolder,
                                           const std::filesystem::path& toFolder);

// The text of a file on one side: empty for a missing file, nothing (the user told) for one
// that cannot be read; on the backup drive a link is refused. label names the file in the
// messages.
std::optional<std::string> ReadSideText(SharingContext& context, const std::filesystem::path& file,
                                        const StoreSide& side, const QString& label);
// Replaces a file of one side with bytes; on the backup drive a link there is not followed.
std::optional<FileError> WriteSideText(SharingContext& context, const std::filesystem::path& file,
                                       const StoreSide& side, const std::string& bytes);

// Copies a file that only one side has to the other side, keeping its time, so that the next
// comparison sees the two equal rather than the copy as the newer. False (the user told)
// when it could not be read or written.
bool CopyToOtherSide(SharingContext& context, const std::filesystem::path& source,
                     const StoreSide& from, const std::filesystem::path& target,
                     const StoreSide& to, const QString& label);

// A file that each store keeps as the union of what both hold (merged, never replaced): both
// sides end with merge(local text, backup text), a missing file read as empty. A side already
// holding it (alreadyMerged(side's text, merged); bytes compared when none is given) is left
// alone. False when a side could not be read or written; the user has been told.
using TextMerge = std::function<std::string(const std::string& local, const std::string& backup)>;
using TextsAgree = std::function<bool(const std::string& side, const std::string& merged)>;
bool MergeFileOnBothSides(SharingContext& context, const StoreSide& local, const StoreSide& backup,
                          std::string_view fileName, const QString& label, const TextMerge& merge,
                          const TextsAgree& alreadyMerged = {});

} // namespace vm
