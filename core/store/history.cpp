#include "core/store/history.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unordered_set>

#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "core/store/data_folder.h"
#include "core/text/ascii_text.h"
#include "core/text/stored_text.h"

namespace vm {

namespace {

std::filesystem::path HistoryFile(const StoreState& state) {
    return FindFileNoCase(state.DataFolder, CompletedFileName);
}

bool SameEntry(const ProjectRecord& a, const ProjectRecord& b) {
    return a.ID == b.ID && a.Title == b.Title && a.Subject == b.Subject && a.DueDate == b.DueDate &&
           a.Class == b.Class && a.Weighting == b.Weighting && a.Notes == b.Notes;
}

// The history without the first line that holds entry; nothing when no line does.
std::optional<std::string> HistoryWithout(std::string_view text, const ProjectRecord& entry) {
    std::string kept;
    kept.reserve(text.size());
    bool removed = false;
    LineReader reader(text);
    for (std::string_view line; reader.Next(line);) {
        if (IsBlank(line, BlanksAndCr))
            continue;
        if (!removed) {
            if (const auto parsed = ParseProjectLine(line); parsed && SameEntry(*parsed, entry)) {
                removed = true;
                continue;
            }
        }
        // Every other line is kept as it stands, whether or not it reads as a project.
        kept += line;
        kept += StoredLineEnd;
    }
    if (!removed)
        return std::nullopt;
    return kept;
}

} // namespace

HistoryRead ReadHistory(const StoreState& state) {
    HistoryRead result;
    if (auto invalid = CheckDataFolder(state.DataFolder)) {
        result.Error = std::move(invalid);
        return result;
    }
    const auto file = HistoryFile(state);
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        return result;
    errno = 0;
    const auto text = ReadText(file);
    if (!text) {
        result.Error = FileErrorFromErrno(errno != 0 ? errno : EIO);
        return result;
    }
    LineReader reader(*text);
    std::size_t lineNumber = 0;
    for (std::string_view line; reader.Next(line);) {
        ++lineNumber;
        if (IsBlank(line, BlanksAndCr))
            continue;
        auto entry = ParseProjectLine(line);
        if (!entry) {
            // Shown only in part, the history could be rewritten without its unread lines.
            result.Entries.clear();
            result.Error = FileError{EIO, "\"" + file.filename().string() +
                                              "\" is damaged and could not be read at line " +
                                              std::to_string(lineNumber)};
            return result;
        }
        result.Entries.push_back(std::move(*entry));
    }
    return result;
}

void SortHistory(std::vector<ProjectRecord>& entries) {
    // The same order as the exchange sort of neighbours that are out of date order: a
    // stable sort, which does not take quadratic time on a long history.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const ProjectRecord& a, const ProjectRecord& b) { return a.DueDate < b.DueDate; });
}

RestoreResult RestoreFromHistory(StoreState& state, const ProjectRecord& entry) {
    RestoreResult result;
    if (auto invalid = CheckDataFolder(state.DataFolder)) {
        result.Error = std::move(invalid);
        return result;
    }

    ProjectRecord project = entry;
    project.Class = ProjectClass::Normal;
    project.Recurrence = RecurrenceKind::Never;
    project.Archived = false;
    project.DaysToGo = 0;

    // Two projects on one ID would let an edit land on the wrong one.
    const std::int32_t nextBefore = state.NextProjectID;
    std::unordered_set<std::int32_t> taken;
    taken.reserve(state.ProjectList.size() * 2);
    for (const auto& other : state.ProjectList)
        taken.insert(other.ID);
    if (taken.count(project.ID) != 0) {
        project.ID = TakeFreeProjectID(state, taken);
        result.NewID = true;
    }
    result.ID = project.ID;

    state.ProjectList.push_back(project);
    if (auto error = SaveProjects(state)) {
        state.ProjectList.pop_back();
        state.NextProjectID = nextBefore;
        result.Error = std::move(error);
        return result;
    }

    // Read afresh: the save may just have appended newly delivered projects.
    const auto file = HistoryFile(state);
    errno = 0;
    const auto text = ReadText(file);
    if (!text) {
        result.Outcome = RestoreOutcome::StillInHistory;
        result.Error = FileErrorFromErrno(errno != 0 ? errno : EIO);
        return result;
    }
    if (const auto rest = HistoryWithout(*text, entry)) {
        if (auto error = WriteFileAtomically(file, *rest)) {
            result.Outcome = RestoreOutcome::StillInHistory;
            result.Error = std::move(error);
            return result;
        }
    }
    result.Outcome = RestoreOutcome::Restored;
    return result;
}

std::optional<FileError> DeleteHistory(const StoreState& state) {
    if (auto invalid = CheckDataFolder(state.DataFolder))
        return invalid;
    return WriteFileAtomically(HistoryFile(state), "");
}

} // namespace vm
