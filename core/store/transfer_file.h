#pragma once

#include "core/store/records.h"
#include "core/store/store_state.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

inline constexpr std::string_view TransferFileExtension = ".vmst";

// One subject's projects, shared between users. A file beyond these limits is not one that
// the program wrote, and reading it would only tie up the program.
inline constexpr std::size_t MaxTransferProjects = 10000;
inline constexpr std::uintmax_t MaxTransferFileBytes = 16 * 1024 * 1024;
// The longest texts a student writes, in characters: a subject name or a project's title,
// and a project's notes. A longer one would only keep the windows busy drawing it.
inline constexpr std::size_t MaxTitleCharacters = 1000;
inline constexpr std::size_t MaxNotesCharacters = 100000;

// The contents of a transfer file: the subject line and the project lines in file order.
struct TransferFile {
    std::string SubjectName;
    vm::Colour Colour;
    std::vector<ProjectRecord> Projects; // ID and Subject as the lines give them
};

// The bytes of a transfer file for state.SubjectList[subjectIndex] under exportName: the
// subject line, then every project of that subject that is not Delivered.
std::string TransferFileText(const StoreState& state, std::size_t subjectIndex,
                             std::string_view exportName);

// Reads and checks a whole transfer file; nothing when any line of it is unsound.
std::optional<TransferFile> ParseTransferFile(std::string_view text);

// Why a file is not read as a transfer file.
enum class TransferReadError {
    NotFound,
    Unreadable,      // not a regular file, or reading it failed
    TooLarge,        // more than MaxTransferFileBytes
    NotTransferFile, // a line that is not a subject or project line (Line)
    TooManyProjects, // more than MaxTransferProjects
    NameTooLong,     // the subject name (Line), or a project's title, beyond MaxTitleCharacters
    TitleTooLong,
    NotesTooLong, // beyond MaxNotesCharacters
};

struct TransferRead {
    std::optional<TransferFile> File;
    TransferReadError Error = TransferReadError::Unreadable; // when File is empty
    std::size_t Line = 0; // the line at fault, counted from 1, for the errors of one line
};

// ParseTransferFile with the reason a file is refused.
TransferRead ParseTransferFileChecked(std::string_view text);

// Why the file was refused, as the end of a sentence: "the file is not a subject transfer
// file (line 3 is not a project line)".
std::string TransferErrorText(const TransferRead& read);

TransferRead ReadTransferFile(const std::filesystem::path& file);

// The first project with this title, subject and due date (exact comparisons), or nothing.
std::optional<std::size_t> FindProject(const StoreState& state, std::string_view title,
                                       std::string_view subject, std::int32_t dueDate);

struct ImportSummary {
    std::int32_t Added = 0;
    std::int32_t Read = 0;
    bool SubjectAdded = false;
};

// Adds a checked transfer file to the lists: the subject when the user has none of that
// name, and every project the user does not have yet (a Delivered one is imported again).
ImportSummary AddTransferFile(StoreState& state, const TransferFile& file);

// A chosen export path with ".vmst" appended unless it already ends so (case-sensitive).
std::string WithTransferExtension(std::string path);

} // namespace vm
