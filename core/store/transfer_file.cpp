#include "core/store/transfer_file.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "core/store/data_files.h"
#include "core/text/ascii_text.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"
#include "core/text/text_file.h"

namespace vm {

namespace {

// Due dates the platform's dates can hold: 1 January 100 to 31 December 9999.
constexpr std::int32_t FirstDueDate = -657434;
constexpr std::int32_t LastDueDate = 2958465;
// The project dialog accepts weightings up to this size either way.
constexpr std::int32_t WeightingLimit = 32768;
constexpr std::int32_t LargestColour = 0xFFFFFF;

// Lines end in CRLF and are split there, so a CR is never left to count as blank.
bool IsBlankLine(std::string_view line) {
    return IsBlank(line, SpaceAndTab);
}

// Stored texts never hold control characters; a file with them is not a transfer file.
bool IsStoredText(const FieldView& field) {
    return field.Quoted && std::none_of(field.Text.begin(), field.Text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 && c != '\t';
           });
}

std::optional<TransferFile> ParseSubjectLine(std::string_view line) {
    FieldView f[2];
    if (SplitFieldViews(line, f, 2) != 2 || !IsStoredText(f[0]))
        return std::nullopt;
    const auto colour = ParseInteger(f[1]);
    if (!colour || *colour < 0 || *colour > LargestColour)
        return std::nullopt;
    TransferFile file;
    file.SubjectName = f[0].Text;
    file.Colour = *colour;
    return file;
}

// A project line of the stored form whose values are also in the ranges a transfer file
// may carry.
std::optional<ProjectRecord> ParseTransferredProject(std::string_view line) {
    auto project = ParseProjectLine(line);
    // The stored form already checked that the three texts were quoted.
    const auto clean = [](const std::string& text) {
        return IsStoredText(FieldView{text, true});
    };
    if (!project || !clean(project->Title) || !clean(project->Subject) || !clean(project->Notes))
        return std::nullopt;
    if (project->DueDate < FirstDueDate || project->DueDate > LastDueDate ||
        project->Class < ClassNormal || project->Class > ClassDelivered ||
        project->Weighting < -WeightingLimit || project->Weighting > WeightingLimit)
        return std::nullopt;
    return project;
}

// The duplicate rule looks up the first project with a title, subject and due date; the
// key keeps the lengths so that no two different triples share it.
std::string ProjectKey(std::string_view title, std::string_view subject, std::int32_t dueDate) {
    std::string key = std::to_string(title.size());
    key += ':';
    key += title;
    key += std::to_string(subject.size());
    key += ':';
    key += subject;
    key += std::to_string(dueDate);
    return key;
}

} // namespace

std::string TransferFileText(const AppState& state, std::size_t subjectIndex,
                             std::string_view exportName) {
    const SubjectRecord& subject = state.SubjectList.at(subjectIndex);
    std::string text = QuotedStoredText(exportName) + "," + std::to_string(subject.Colour);
    text += StoredLineEnd;
    for (const ProjectRecord& project : state.ProjectList) {
        if (project.Subject != subject.Name || project.Class == ClassDelivered ||
            project.Demonstration)
            continue;
        ProjectRecord exported = project;
        exported.Subject = std::string(exportName);
        text += ProjectLine(exported);
        text += StoredLineEnd;
    }
    return text;
}

std::optional<TransferFile> ParseTransferFile(std::string_view text) {
    LineReader reader(text, false);
    std::string_view line;
    bool haveSubject = false;
    while (reader.Next(line)) {
        if (!IsBlankLine(line)) {
            haveSubject = true;
            break;
        }
    }
    if (!haveSubject)
        return std::nullopt;
    auto file = ParseSubjectLine(line);
    if (!file)
        return std::nullopt;
    while (reader.Next(line)) {
        if (IsBlankLine(line))
            continue;
        if (file->Projects.size() == MaxTransferProjects)
            return std::nullopt;
        auto project = ParseTransferredProject(line);
        if (!project)
            return std::nullopt;
        file->Projects.push_back(std::move(*project));
    }
    return file;
}

TransferRead ReadTransferFile(const std::filesystem::path& file) {
    TransferRead result;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        if (!error || error == std::errc::no_such_file_or_directory ||
            error == std::errc::not_a_directory)
            result.Error = TransferReadError::NotFound;
        return result;
    }
    if (!std::filesystem::is_regular_file(status) ||
        std::filesystem::file_size(file, error) > MaxTransferFileBytes || error)
        return result;
    const auto text = ReadText(file);
    if (!text)
        return result;
    result.File = ParseTransferFile(*text);
    return result;
}

std::optional<std::size_t> FindProject(const AppState& state, std::string_view title,
                                       std::string_view subject, std::int32_t dueDate) {
    const auto& projects = state.ProjectList;
    const auto found = std::find_if(projects.begin(), projects.end(), [&](const ProjectRecord& p) {
        return p.Title == title && p.Subject == subject && p.DueDate == dueDate;
    });
    if (found == projects.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - projects.begin());
}

ImportSummary AddTransferFile(AppState& state, const TransferFile& file) {
    ImportSummary summary;
    const bool known =
        std::any_of(state.SubjectList.begin(), state.SubjectList.end(),
                    [&](const SubjectRecord& subject) { return subject.Name == file.SubjectName; });
    if (!known) {
        state.SubjectList.push_back(SubjectRecord{file.SubjectName, file.Colour, false});
        summary.SubjectAdded = true;
    }

    // FindProject for every line at once; lines added by this import count as well.
    std::unordered_map<std::string, std::size_t> firstProject;
    firstProject.reserve(state.ProjectList.size() + file.Projects.size());
    for (std::size_t i = 0; i < state.ProjectList.size(); ++i) {
        const ProjectRecord& p = state.ProjectList[i];
        firstProject.try_emplace(ProjectKey(p.Title, p.Subject, p.DueDate), i);
    }

    // New projects take free IDs by the same rule as the project dialog.
    std::unordered_set<std::int32_t> taken;
    taken.reserve(state.ProjectList.size() + file.Projects.size());
    for (const ProjectRecord& project : state.ProjectList)
        taken.insert(project.ID);

    for (const ProjectRecord& line : file.Projects) {
        ++summary.Read;
        const std::string key = ProjectKey(line.Title, line.Subject, line.DueDate);
        const auto found = firstProject.find(key);
        if (found != firstProject.end() && state.ProjectList[found->second].Class != ClassDelivered)
            continue;
        ProjectRecord project;
        // A Delivered line goes straight to the history and leaves NextProjectID as it was.
        const std::int32_t next = state.NextProjectID;
        project.ID = TakeFreeProjectID(state, taken);
        if (line.Class == ClassDelivered)
            state.NextProjectID = next;
        else
            taken.insert(project.ID);
        project.Title = line.Title;
        project.Subject = line.Subject;
        project.DueDate = line.DueDate;
        project.Class = line.Class;
        project.Weighting = line.Weighting;
        project.Notes = line.Notes;
        state.ProjectList.push_back(std::move(project));
        firstProject.try_emplace(key, state.ProjectList.size() - 1);
        ++summary.Added;
    }
    return summary;
}

std::string WithTransferExtension(std::string path) {
    if (!path.ends_with(TransferFileExtension))
        path += TransferFileExtension;
    return path;
}

} // namespace vm
