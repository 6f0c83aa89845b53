/*
 * Stores the backup store record as one line of three quoted fields and reads it back, and loads,
 * saves or removes its file in the data folder. Parsing is strict: anything other than exactly
 * three quoted fields with a single letter first gives nothing.
 */
#include "core/store/backup_store_record.h"

#include "core/files/text_file.h"
#include "core/text/ascii_text.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vm {

std::string FormatBackupStoreRecord(const BackupStoreRecord& record) {
    // The drive letter is written as a one-character quoted field, and the line ends in CR LF.
    return QuotedPlainText(std::string(1, record.Letter)) + "," + QuotedPlainText(record.StoreID) +
           "," + QuotedPlainText(record.RefusedStoreID) + "\r\n";
}

std::optional<BackupStoreRecord> ParseBackupStoreRecord(std::string_view text) {
    LineReader reader(text);
    std::string_view line;
    // Only the first line is read; empty text gives nothing.
    if (!reader.Next(line))
        return std::nullopt;
    const auto fields = SplitFields(line);
    if (!fields || fields->size() != 3 ||
        !std::all_of(fields->begin(), fields->end(), [](const Field& f) { return f.Quoted; }))
        return std::nullopt;
    const std::string& letter = (*fields)[0].Text;
    // A lower-case letter is accepted and stored in upper case, so "e" reads as 'E'; a digit is
    // refused.
    if (letter.size() != 1 || AsciiUpper(letter[0]) < 'A' || AsciiUpper(letter[0]) > 'Z')
        return std::nullopt;
    return BackupStoreRecord{AsciiUpper(letter[0]), (*fields)[1].Text, (*fields)[2].Text};
}

std::optional<BackupStoreRecord> LoadBackupStoreRecord(const std::filesystem::path& dataFolder) {
    const auto text = ReadText(FindFileNoCase(dataFolder, BackupStoreFileName));
    // A missing or unreadable file and text that does not parse both give nothing.
    return text ? ParseBackupStoreRecord(*text) : std::nullopt;
}

std::optional<FileError> SaveBackupStoreRecord(const std::filesystem::path& dataFolder,
                                               const BackupStoreRecord& record) {
    return WriteFileAtomically(FindFileNoCase(dataFolder, BackupStoreFileName),
                               FormatBackupStoreRecord(record));
}

std::optional<FileError> ForgetBackupStoreRecord(const std::filesystem::path& dataFolder) {
    std::error_code error;
    // With an error_code, removing a file that does not exist sets no error, so forgetting twice
    // is not a failure.
    std::filesystem::remove(FindFileNoCase(dataFolder, BackupStoreFileName), error);
    if (error)
        return FileErrorFromErrno(error.value());
    return std::nullopt;
}

} // namespace vm
