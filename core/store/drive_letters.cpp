/*
 * Turns remembered volumes into lines of four quoted fields and a day number, and back again, and
 * loads and saves them through the drive letters file of a folder. Parsing skips any line that is
 * not five fields with a one-letter quoted first field, three more quoted ones and an integer, and
 * keeps only the first line for each letter. Saving creates the folder first, then replaces the
 * file in one atomic write.
 */
#include "core/store/drive_letters.h"

#include "core/files/text_file.h"
#include "core/text/ascii_text.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace vm {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string FormatDriveLettersFile(const std::vector<RememberedVolume>& volumes) {
    std::string text;
    for (const RememberedVolume& volume : volumes)
        text += QuotedPlainText(std::string(1, volume.Letter)) + "," +
                QuotedPlainText(volume.Uuid) + "," + QuotedPlainText(volume.Label) + "," +
                QuotedPlainText(volume.MountPoint) + "," + std::to_string(volume.LastSeen) + "\r\n";
    return text;
}

std::vector<RememberedVolume> ParseDriveLettersFile(std::string_view text) {
    std::vector<RememberedVolume> volumes;
    std::set<char> letters;
    LineReader reader(text);
    std::string_view line;
    while (reader.Next(line)) {
        const auto fields = SplitFields(line);
        if (!fields || fields->size() != 5)
            continue;
        const auto& f = *fields;
        if (!f[0].Quoted || f[0].Text.size() != 1 || !IsLetter(f[0].Text[0]) || !f[1].Quoted ||
            !f[2].Quoted || !f[3].Quoted)
            continue;
        const auto lastSeen = ParseInteger(f[4]);
        if (!lastSeen)
            continue;
        RememberedVolume volume{AsciiUpper(f[0].Text[0]), f[1].Text, f[2].Text, f[3].Text,
                                *lastSeen};
        // Letters are compared after upper-casing, so a line for "e" that follows one for "E" is
        // dropped.
        if (letters.insert(volume.Letter).second)
            volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::vector<RememberedVolume> LoadDriveLetters(const std::filesystem::path& folder) {
    const auto text = ReadText(FindFileNoCase(folder, DriveLettersFileName));
    return text ? ParseDriveLettersFile(*text) : std::vector<RememberedVolume>{};
}

std::optional<FileError> SaveDriveLetters(const std::filesystem::path& folder,
                                          const std::vector<RememberedVolume>& volumes) {
    std::error_code error;
    // create_directories reports no error when the folder already exists, so only a real failure
    // returns its errno here.
    std::filesystem::create_directories(folder, error);
    if (error)
        return FileErrorFromErrno(error.value());
    return WriteFileAtomically(FindFileNoCase(folder, DriveLettersFileName),
                               FormatDriveLettersFile(volumes));
}

} // namespace vm
