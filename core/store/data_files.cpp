#include "core/store/data_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <numeric>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/files/backup_copy.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/store/data_folder.h"
#include "core/store/lists_loaded.h"
#include "core/text/ascii_text.h"
#include "core/text/case_fold.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"

namespace vm {

namespace {

// An earlier copy (named prefix...extension) of file with the same contents, or nothing.
std::filesystem::path FindIdenticalCopy(const std::filesystem::path& file,
                                        const std::string& prefix, const std::string& extension) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return {};
    std::string contents;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(extension) ||
            entry.file_size(error) != size || error)
            continue;
        if (contents.empty())
            contents = ReadFileBytes(file).value_or("");
        if (ReadFileBytes(entry.path()).value_or("") == contents)
            return entry.path();
    }
    return {};
}

// Copies a damaged file beside itself, "Projects (damaged 2026-12-12 21-06-57).txt", so
// that the lines that could not be read survive the next save. A copy is complete or
// absent: a partial one (a full disk) is removed. Empty, with error set, when that failed.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file,
                                      std::optional<FileError>* error = nullptr) {
    const std::string stamp = LocalStamp(std::chrono::system_clock::now());
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    // A reload of the same damaged file must not pile up identical copies.
    if (auto existing = FindIdenticalCopy(file, stem + " (damaged ", extension); !existing.empty())
        return existing;
    const auto numbered = [&](int number) {
        return stem + " (damaged " + stamp + (number > 1 ? " " + std::to_string(number) : "") +
               ")" + extension;
    };
    std::filesystem::path copy;
    const auto failed = CopyToFreeName(file, file.parent_path(), numbered, 100, copy);
    if (failed && error != nullptr)
        *error = failed;
    return failed ? std::filesystem::path{} : copy;
}

DamagedFile Damaged(const std::filesystem::path& file, std::size_t lineIndex,
                    std::size_t entriesKept, const LoadOptions& options) {
    return DamagedFile{file, lineIndex + 1, entriesKept,
                       options.KeepDamagedCopy ? KeepDamagedCopy(file) : std::filesystem::path{}};
}

// A file that read whole once the NUL bytes padding its end were cut off.
DamagedFile Repaired(const std::filesystem::path& file, std::size_t entries,
                     const LoadOptions& options) {
    DamagedFile repaired = Damaged(file, 0, entries, options);
    repaired.LineNumber = 0;
    repaired.OnlyPaddingCut = true;
    return repaired;
}

std::string RepairedFileText(const DamagedFile& repaired) {
    std::string text = "The file \"" + repaired.File.filename().string() +
                       "\" ended in empty bytes, as a drive removed during a save leaves them, "
                       "and was repaired: ";
    if (repaired.EntriesKept == 0)
        text += "it held no entries, and nothing was lost.";
    else if (repaired.EntriesKept == 1)
        text += "its 1 entry was loaded.";
    else
        text += "all " + std::to_string(repaired.EntriesKept) + " entries in it were loaded.";
    if (repaired.KeptCopy.empty())
        text += " No copy of the file as it was could be kept, so it is not saved over until a "
                "copy can be made: make room on its drive, and the next save keeps a copy first.";
    else
        text += " The file as it was is kept as \"" + repaired.KeptCopy.filename().string() +
                "\" in the same folder.";
    return text;
}

// Remembers a damaged file that no copy could be kept of, so that no save replaces it;
// a file that loaded whole, or whose copy exists, may be saved again.
void NoteDamage(StoreState& state, const std::filesystem::path& file, const LoadResult& result,
                const LoadOptions& options) {
    if (!options.KeepDamagedCopy)
        return;
    if (result.Damage && result.Damage->KeptCopy.empty())
        state.DamagedWithoutCopy.insert(file);
    else
        state.DamagedWithoutCopy.erase(file);
}

// Before a save replaces file: a damaged file without a kept copy is copied first, and
// while that fails the save is refused, so that its unread lines are not lost.
std::optional<FileError> CheckSafeToReplace(StoreState& state, const std::filesystem::path& file) {
    if (state.DamagedWithoutCopy.count(file) == 0)
        return std::nullopt;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        state.DamagedWithoutCopy.erase(file);
        return std::nullopt;
    }
    std::optional<FileError> failed;
    if (!KeepDamagedCopy(file, &failed).empty()) {
        state.DamagedWithoutCopy.erase(file);
        return std::nullopt;
    }
    FileError error = failed.value_or(FileErrorFromErrno(EIO));
    error.Description += ". \"" + file.filename().string() +
                         "\" is damaged and no copy of it could be kept, so it is not saved "
                         "over. Make room on its drive; the next save keeps a copy first";
    return error;
}

// ---- Subject order ----

// The order test of the subject sort: the first unequal pair of case-folded characters
// decides; a name that is the beginning of another counts as equal to it.
bool NameGreater(const std::u32string& a, const std::u32string& b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < shorter; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i];
    }
    return false;
}

bool IsPrefix(const std::u32string& prefix, const std::u32string& text) {
    return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

// "Equal" (one name the beginning of the other) is an equivalence, and so the order a
// strict weak order, unless some name is the beginning of two names that are not equal to
// each other ("Art" with "Art History" and "Art Theory"). Only then can the exchange sort
// end in an order that a stable sort would not produce.
bool EqualityIsTransitive(const std::vector<std::u32string>& keys) {
    std::vector<const std::u32string*> sorted;
    sorted.reserve(keys.size());
    for (const auto& key : keys)
        sorted.push_back(&key);
    std::sort(sorted.begin(), sorted.end(),
              [](const std::u32string* a, const std::u32string* b) { return *a < *b; });
    // The names that are beginnings of the current one, shortest first.
    std::vector<const std::u32string*> chain;
    for (const auto* key : sorted) {
        const bool previousIsPrefix = chain.empty() || IsPrefix(*chain.back(), *key);
        while (!chain.empty() && !IsPrefix(*chain.back(), *key))
            chain.pop_back();
        if (!previousIsPrefix && !chain.empty())
            return false;
        chain.push_back(key);
    }
    return true;
}

// ---- Hidden flags across a reload ----

void KeepHiddenFlags(const std::vector<SubjectRecord>& before, std::vector<SubjectRecord>& after) {
    std::unordered_map<std::string, bool> hidden;
    for (const auto& subject : before)
        hidden.try_emplace(subject.Name, subject.Hidden);
    for (auto& subject : after) {
        if (const auto found = hidden.find(subject.Name); found != hidden.end())
            subject.Hidden = found->second;
    }
}

} // namespace

// ---- Loading ----

namespace {

// Reads the data file name of the store's folder and hands its text to read, which takes in
// what it can and tells where the file is damaged and how many entries came before that;
// the result says whether the file was opened and how it was damaged or repaired. A missing
// file, or a folder that is not usable, is read as nothing and leaves the state as it was.
template <typename ReadText>
LoadResult LoadDataFile(StoreState& state, std::string_view name, const LoadOptions& options,
                        ReadText read) {
    if (CheckDataFolder(state.DataFolder))
        return {};
    const auto file = FindFileNoCase(state.DataFolder, name);
    bool padded = false;
    const auto text = ReadDataText(file, padded);
    LoadResult result;
    if (!text)
        return result;
    result.Opened = true;

    const auto [damagedLine, entriesKept] = read(*text);
    if (damagedLine)
        result.Damage = Damaged(file, *damagedLine, entriesKept, options);
    else if (padded)
        result.Damage = Repaired(file, entriesKept, options);
    NoteDamage(state, file, result, options);
    return result;
}

using ReadOutcome = std::pair<std::optional<std::size_t>, std::size_t>;

} // namespace

LoadResult LoadSubjects(StoreState& state, const LoadOptions& options) {
    return LoadDataFile(state, SubjectsFileName, options, [&state](const std::string& text) {
        SubjectsRead read = ReadSubjectsText(text);
        const ReadOutcome outcome{read.DamagedLine, read.Subjects.size()};
        KeepHiddenFlags(state.SubjectList, read.Subjects);
        SortSubjects(read.Subjects);
        state.SubjectList = std::move(read.Subjects);
        return outcome;
    });
}

LoadResult LoadProjects(StoreState& state, const LoadOptions& options) {
    bool loaded = false;
    LoadResult result =
        LoadDataFile(state, ProjectsFileName, options, [&state, &loaded](const std::string& text) {
            ProjectsRead read = ReadProjectsText(text);
            const ReadOutcome outcome{read.DamagedLine, read.Projects.size()};
            // No first line: nothing to load, and nothing to lose. A damaged first line:
            // likewise.
            if (read.HasHeader && !read.HeaderDamaged) {
                state.NextProjectID = read.NextProjectID;
                state.ProjectList = std::move(read.Projects);
                loaded = true;
            }
            return outcome;
        });
    if (!loaded)
        return result;
    const LoadResult recurrences = LoadRecurrences(state, options);
    if (!result.Damage)
        result.Damage = recurrences.Damage;
    return result;
}

LoadResult LoadRecurrences(StoreState& state, const LoadOptions& options) {
    return LoadDataFile(state, RecurringFileName, options, [&state](const std::string& text) {
        const RecurrencesRead read = ApplyRecurrencesText(text, state.ProjectList);
        return ReadOutcome{read.DamagedLine, read.Applied};
    });
}

// ---- Saving ----

std::optional<FileError> SaveProjects(StoreState& state) {
    if (auto unloaded = RefuseUnloadedLists(state))
        return unloaded;
    if (auto invalid = CheckDataFolder(state.DataFolder))
        return invalid;
    const auto& folder = state.DataFolder;
    const auto projectsFile = FindFileNoCase(folder, ProjectsFileName);
    const auto recurringFile = FindFileNoCase(folder, RecurringFileName);
    for (const auto& file : {projectsFile, recurringFile})
        if (auto unsafe = CheckSafeToReplace(state, file))
            return unsafe;

    // The history is appended before Projects.txt loses the delivered projects, so that a
    // failure or a crash in between can repeat a history line but never lose a project.
    std::string history;
    std::vector<std::size_t> delivered;
    for (std::size_t i = 0; i < state.ProjectList.size(); ++i) {
        const auto& project = state.ProjectList[i];
        if (project.Class == ProjectClass::Delivered && !project.Archived &&
            !project.Demonstration) {
            history += ProjectLine(project);
            history += StoredLineEnd;
            delivered.push_back(i);
        }
    }
    if (!history.empty()) {
        if (auto error = AppendToFile(FindFileNoCase(folder, CompletedFileName), history))
            return error;
        for (const std::size_t i : delivered)
            state.ProjectList[i].Archived = true;
    }

    if (auto error = WriteFileAtomically(projectsFile,
                                         ProjectsFileText(state.NextProjectID, state.ProjectList)))
        return error;
    return WriteFileAtomically(recurringFile, RecurringFileText(state.ProjectList));
}

std::optional<FileError> SaveSubjects(StoreState& state) {
    if (auto unloaded = RefuseUnloadedLists(state))
        return unloaded;
    if (auto invalid = CheckDataFolder(state.DataFolder))
        return invalid;
    const auto file = FindFileNoCase(state.DataFolder, SubjectsFileName);
    if (auto unsafe = CheckSafeToReplace(state, file))
        return unsafe;
    return WriteFileAtomically(file, SubjectsFileText(state.SubjectList));
}

std::string SaveProjectsErrorText(const FileError& error) {
    return "Unable to save projects due to :" + ErrorDetails(error);
}

std::string SaveSubjectsErrorText(const FileError& error) {
    return "Error saving subjects. " + ErrorDetails(error);
}

std::string DamagedFileText(const DamagedFile& damage) {
    if (damage.OnlyPaddingCut)
        return RepairedFileText(damage);
    std::string text = "The file \"" + damage.File.filename().string() +
                       "\" is damaged and could not be read from line " +
                       std::to_string(damage.LineNumber) + " on. ";
    if (damage.EntriesKept == 0)
        text += "Nothing was loaded from it.";
    else if (damage.EntriesKept == 1)
        text += "The 1 entry before that line was loaded.";
    else
        text +=
            "The " + std::to_string(damage.EntriesKept) + " entries before that line were loaded.";
    if (damage.KeptCopy.empty())
        text += " No copy of the file could be kept, so it is not saved over until a copy can "
                "be made: make room on its drive, and the next save keeps a copy first.";
    else
        text += " The whole file as it was is kept as \"" + damage.KeptCopy.filename().string() +
                "\" in the same folder.";
    return text;
}

// ---- Lists ----

void SortSubjects(std::vector<SubjectRecord>& subjects) {
    std::vector<std::u32string> keys;
    keys.reserve(subjects.size());
    for (const auto& subject : subjects)
        keys.push_back(FoldedCodePoints(subject.Name));

    std::vector<std::size_t> order(subjects.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (EqualityIsTransitive(keys)) {
        // The exchange sort never swaps equal neighbours, so on a strict weak order its
        // result is the stable sorted order.
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
            return NameGreater(keys[b], keys[a]);
        });
    } else {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (std::size_t i = 1; i < order.size(); ++i) {
                if (NameGreater(keys[order[i - 1]], keys[order[i]])) {
                    std::swap(order[i - 1], order[i]);
                    exchanged = true;
                }
            }
        }
    }

    std::vector<SubjectRecord> sorted;
    sorted.reserve(subjects.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(subjects[i]));
    subjects = std::move(sorted);
}

SubjectRecord FindSubject(const StoreState& state, std::string_view name) {
    for (const auto& subject : state.SubjectList) {
        if (subject.Name == name)
            return subject;
    }
    return SubjectRecord{"None", Rgb(128, 128, 128), false};
}

std::int32_t FindProjectByID(const StoreState& state, std::int32_t id) {
    for (std::size_t i = 0; i < state.ProjectList.size(); ++i) {
        if (state.ProjectList[i].ID == id)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t TakeFreeProjectID(StoreState& state, const std::unordered_set<std::int32_t>& taken) {
    return TakeFreeProjectID(state.NextProjectID, taken);
}

std::int32_t TakeFreeProjectID(std::int32_t& next, const std::unordered_set<std::int32_t>& taken) {
    auto advance = [&next] {
        next = next >= MaxRoutineProjectID ? 0 : next + 1;
    };
    for (int attempt = 0; attempt <= MaxRoutineProjectID + 1 && taken.count(next) != 0; ++attempt)
        advance();
    if (taken.count(next) != 0) {
        // Every ID from 0 to 32767 is in use: go on above them.
        next = MaxRoutineProjectID + 1;
        while (taken.count(next) != 0)
            ++next;
    }
    const std::int32_t id = next;
    advance();
    return id;
}

void RepairProjectIDs(StoreState& state) {
    auto& projects = state.ProjectList;
    if (projects.size() < 2)
        return;

    RenumberDuplicateProjectIDs(projects, state.NextProjectID);
}

void RenumberDuplicateProjectIDs(std::vector<ProjectRecord>& projects, std::int32_t& nextProjectID,
                                 const std::function<void(std::size_t, std::int32_t)>& renumbered) {
    std::unordered_set<std::int32_t> taken;
    taken.reserve(projects.size() * 2);
    for (const auto& project : projects)
        taken.insert(project.ID);

    std::unordered_set<std::int32_t> seen;
    seen.reserve(projects.size() * 2);
    for (std::size_t i = 0; i < projects.size(); ++i) {
        ProjectRecord& project = projects[i];
        if (seen.insert(project.ID).second)
            continue;
        const std::int32_t old = project.ID;
        project.ID = TakeFreeProjectID(nextProjectID, taken);
        taken.insert(project.ID);
        seen.insert(project.ID);
        if (renumbered)
            renumbered(i, old);
    }
}

} // namespace vm
