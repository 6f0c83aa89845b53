#pragma once

#include "core/files/file_error.h"
#include "core/store/store_lists.h"
#include "core/store/store_state.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vm {

inline constexpr std::string_view ProjectsFileName = "Projects.txt";
inline constexpr std::string_view SubjectsFileName = "Subjects.txt";
inline constexpr std::string_view CompletedFileName = "Completed.txt";
inline constexpr std::string_view RecurringFileName = "Recuring projects.txt";

// A data file that stopped loading at a damaged line. The entries before that line were
// kept, and the file as it was is kept beside it (KeptCopy) before any save can replace it.
struct DamagedFile {
    std::filesystem::path File;
    std::size_t LineNumber = 0;     // counted from 1
    std::size_t EntriesKept = 0;    // entries read before the damaged line
    std::filesystem::path KeptCopy; // empty when no copy could be made
    // Nothing was damaged but NUL bytes at the end, which were left out (LineNumber 0): every
    // entry was loaded, and the user is told the file was repaired.
    bool OnlyPaddingCut = false;
};

struct LoadResult {
    bool Opened = false;
    std::optional<DamagedFile> Damage;
};

struct LoadOptions {
    // A reader that must not change any file (the --list command) sets this false.
    bool KeepDamagedCopy = true;
};

LoadResult LoadSubjects(StoreState& state, const LoadOptions& options = {});
LoadResult LoadProjects(StoreState& state, const LoadOptions& options = {}); // and recurrences
LoadResult LoadRecurrences(StoreState& state, const LoadOptions& options = {});

std::optional<FileError> SaveProjects(StoreState& state);
// Both refuse a data folder that is not a full path, and refuse to replace a damaged file
// of which no copy could be kept (they try to keep one first).
std::optional<FileError> SaveSubjects(StoreState& state);

// "Unable to save projects due to :Error 28 No space left on device", and the same for subjects.
std::string SaveProjectsErrorText(const FileError& error);
std::string SaveSubjectsErrorText(const FileError& error);
// What the user is told once about a damaged (or repaired) file.
std::string DamagedFileText(const DamagedFile& damage);

void SortSubjects(std::vector<SubjectRecord>& subjects);
SubjectRecord FindSubject(const StoreState& state, std::string_view name);
std::int32_t FindProjectByID(const StoreState& state, std::int32_t id);
void RepairProjectIDs(StoreState& state);

// The ID a new project takes: NextProjectID, or the first after it that taken lacks, going
// round 0..32767 and above that range only when all of it is in use. NextProjectID moves on
// past the ID given. The project dialog, the import and the repair all take IDs this way.
std::int32_t TakeFreeProjectID(StoreState& state, const std::unordered_set<std::int32_t>& taken);
// The same for a NextProjectID kept elsewhere (a list being merged).
std::int32_t TakeFreeProjectID(std::int32_t& nextProjectID,
                               const std::unordered_set<std::int32_t>& taken);

// Gives every project whose ID an earlier one carries already a free ID, never one that
// another project carries (that would make a new duplicate). renumbered, when given, hears of
// each: its place in projects and its old ID.
void RenumberDuplicateProjectIDs(
    std::vector<ProjectRecord>& projects, std::int32_t& nextProjectID,
    const std::function<void(std::size_t, std::int32_t)>& renumbered = nullptr);

} // namespace vm
