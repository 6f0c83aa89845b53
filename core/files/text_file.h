#pragma once

#include "core/files/file_error.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Reads a text file as lines. The bytes are taken as UTF-16 after a byte order mark, as
// UTF-8 when they are valid UTF-8 and as Windows-1252 otherwise (stores from older
// versions); either way the lines come back as UTF-8. CR LF, LF and CR alone each end a
// line; a final line end does not start an empty line.
// Returns nothing when the file cannot be opened or read.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file);

// The same bytes decoded as one text, not yet split into lines.
std::optional<std::string> ReadText(const std::filesystem::path& file);

// ReadText for a data file, which may end in NUL bytes after its last line: a FAT drive
// pulled out while a file on it was written has the file's new length on record but zeros
// where the last clusters were not written yet. When the text before them ends with a line
// end, the NUL bytes are cut off and paddingCut is set; NUL bytes after a cut line, or a file
// of nothing else, are kept, so that the line they stand in reads as damaged.
std::optional<std::string> ReadDataText(const std::filesystem::path& file, bool& paddingCut);

// Walks the lines of a text without copying them: CR LF and LF end a line, and so does CR
// alone (files from old Mac editors) unless crAloneEndsLine is false (transfer files, which
// the program writes itself, keep refusing a stray CR). A final line end does not start an
// empty line.
class LineReader {
public:
    explicit LineReader(std::string_view text, bool crAloneEndsLine = true);
    bool Next(std::string_view& line);

private:
    std::string_view m_text;
    std::size_t m_position = 0;
    bool m_crAloneEndsLine = true;
};

// The "Name=Value" lines of the small settings files the program writes for itself: take
// is called with each line's name and value (split at the first "="), in file order; a line
// without "=" is passed over.
template <typename Take> void ForEachNameValue(std::string_view text, Take take) {
    LineReader lines(text);
    for (std::string_view line; lines.Next(line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            take(line.substr(0, equals), line.substr(equals + 1));
    }
}

// Converts text that is not valid UTF-8 from Windows-1252; valid UTF-8 is returned as is.
std::string DecodeStoredText(std::string_view bytes);

// The file a save of path replaces: path itself, or the file its symbolic link names
// (followed through links), so that a save through a link keeps the link.
std::filesystem::path SaveTarget(const std::filesystem::path& path);

// Writes a whole file so that it is never seen half-written: the bytes go to a temporary
// file in the same folder, are flushed to disk and renamed over the old file. On failure
// the old file is untouched and the temporary file is removed. A symbolic link is saved
// through: the temporary file goes beside the link's target and replaces the target; a link
// that another user planted in a shared folder is refused (CheckLinkMayBeFollowed).
std::optional<FileError> WriteFileAtomically(const std::filesystem::path& file,
                                             std::string_view bytes);

// Appends bytes to a file (creating it when missing) and flushes them to disk.
std::optional<FileError> AppendToFile(const std::filesystem::path& file, std::string_view bytes);

// The path of the file in folder whose name equals name without regard to case; when there
// is none, folder / name with the given spelling (so a new file is created with it).
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name);

} // namespace vm
