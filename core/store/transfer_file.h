#pragma once

#include "core/app_state.h"
#include "core/store/records.h"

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

// The contents of a transfer file: the subject line and the project lines in file order.
struct TransferFile {
    std::string SubjectName;
    std::int32_t Colour = 0;
    std::vector<ProjectRecord> Projects; // ID and Subject as the lines give them
};

// The bytes of a transfer file for state.SubjectList[subjectIndex] under exportName: the
// subject line, then every project of that subject that is not Delivered.
std::string TransferFileText(const AppState& state, std::size_t subjectIndex,
                             std::string_view exportName);

// Reads and checks a whole transfer file; nothing when any line of it is unsound.
std::optional<TransferFile> ParseTransferFile(std::string_view text);

enum class TransferReadError { NotFound, Unreadable };

struct TransferRead {
    std::optional<TransferFile> File;
    TransferReadError Error = TransferReadError::Unreadable; // when File is empty
};

TransferRead ReadTransferFile(const std::filesystem::path& file);

// The first project with this title, subject and due date (exact comparisons), or nothing.
std::optional<std::size_t> FindProject(const AppState& state, std::string_view title,
                                       std::string_view subject, std::int32_t dueDate);

struct ImportSummary {
    std::int32_t Added = 0;
    std::int32_t Read = 0;
    bool SubjectAdded = false;
};

// Adds a checked transfer file to the lists: the subject when the user has none of that
// name, and every project the user does not have yet (a Delivered one is imported again).
ImportSummary AddTransferFile(AppState& state, const TransferFile& file);

// A chosen export path with ".vmst" appended unless it already ends so (case-sensitive).
std::string WithTransferExtension(std::string path);

} // namespace vm
