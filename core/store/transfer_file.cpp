/*
 * Writes and reads subject transfer files: one line with the subject's quoted name and colour,
 * then one stored project line per project. ReadTransferFile checks the file's kind and size
 * before ParseTransferFileChecked reads it line by line. ParseTransferSubjectLine and
 * ParseTransferredProject each refuse a line with a TransferReadError, and the first refused line
 * ends the read with its line number for TransferErrorText. AddTransferFile merges a checked file
 * into StoreState. It adds the subject if the name is new, skips projects already held by title,
 * subject and due date, and gives new ones free IDs.
 */
#include "core/store/transfer_file.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "core/text/ascii_text.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"
#include "core/text/utf8_text.h"

namespace vm {

namespace {

// Due dates the platform's dates can hold: 1 January 100 to 31 December 9999.
constexpr std::int32_t FirstDueDate = -657434;
constexpr std::int32_t LastDueDate = 2958465;
// The project dialog accepts weightings up to this size either way.
constexpr std::int32_t WeightingLimit = 32768;
// A subject line's colour must lie in 0..LargestColour, so any value with a top byte set is
// refused.
constexpr std::int32_t LargestColour = 0xFFFFFF;

// Lines end in CRLF and are split there, so a CR is never left to count as blank.
bool IsBlankTransferLine(std::string_view line) {
    // Blank means only spaces and tabs, or nothing at all.
    return IsBlank(line, SpaceAndTab);
}

// Stored texts never hold control characters; a file with them is not a transfer file.
bool IsStoredText(const FieldView& field) {
    // The cast to unsigned char keeps UTF-8 bytes of 0x80 and above from reading as negative and
    // counting as control characters. A tab is the one control character allowed.
    return field.Quoted && std::none_of(field.Text.begin(), field.Text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 && c != '\t';
           });
}

// Returning {} yields no value with the default error NotTransferFile, so every shape or range
// fault reads as "not a transfer file".
template <typename T> struct LineRead {
    std::optional<T> Value;
    TransferReadError Error = TransferReadError::NotTransferFile;
};

// The line must have exactly two fields, with a quoted clean name first. The name's length is
// checked before the colour, so an overlong name reports NameTooLong even when the colour is also
// bad.
LineRead<TransferFile> ParseTransferSubjectLine(std::string_view line) {
    FieldView f[2];
    if (SplitFieldViews(line, f, 2) != 2 || !IsStoredText(f[0]))
        return {};
    if (CharacterCount(f[0].Text) > MaxTitleCharacters)
        return {std::nullopt, TransferReadError::NameTooLong};
    const auto colour = ParseInteger(f[1]);
    if (!colour || *colour < 0 || *colour > LargestColour)
        return {};
    TransferFile file;
    file.SubjectName = f[0].Text;
    file.Colour = Colour::FromStored(*colour);
    return {std::move(file)};
}

// A project line of the stored form whose values are also in the ranges a transfer file
// may carry.
LineRead<ProjectRecord> ParseTransferredProject(std::string_view line) {
    // Shape and ranges are checked before lengths, so a line that is both malformed and too long
    // reports NotTransferFile, not a length error.
    auto project = ParseProjectLine(line);
    // The stored form already checked that the three texts were quoted.
    const auto clean = [](const std::string& text) {
        return IsStoredText(FieldView{text, true});
    };
    if (!project || !clean(project->Title) || !clean(project->Subject) || !clean(project->Notes))
        return {};
    // The Class test relies on the enum's order from Normal to Delivered. The weighting bounds are
    // inclusive, -32768 to 32768.
    if (project->DueDate < FirstDueDate || project->DueDate > LastDueDate ||
        project->Class < ProjectClass::Normal || project->Class > ProjectClass::Delivered ||
        project->Weighting < -WeightingLimit || project->Weighting > WeightingLimit)
        return {};
    if (CharacterCount(project->Title) > MaxTitleCharacters)
        return {std::nullopt, TransferReadError::TitleTooLong};
    if (CharacterCount(project->Subject) > MaxTitleCharacters)
        return {std::nullopt, TransferReadError::NameTooLong};
    if (CharacterCount(project->Notes) > MaxNotesCharacters)
        return {std::nullopt, TransferReadError::NotesTooLong};
    return {std::move(project)};
}

// "1,000"
std::string WithThousands(std::size_t number) {
    // Commas go in from the right, so earlier positions stay valid. For 1234567, the size is 7: a
    // comma at 4 gives "1234,567", a comma at 1 gives "1,234,567", then at becomes 1 and the loop
    // stops.
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// The duplicate rule looks up the first project with a title, subject and due date; the
// key keeps the lengths so that no two different triples share it.
std::string ProjectKey(std::string_view title, std::string_view subject, std::int32_t dueDate) {
    // Without the lengths, "ab"+"c" and "a"+"bc" would share the key "abc". With them, the keys
    // are "2:ab1:c…" and "1:a2:bc…". The subject's length prefix also marks where the due date
    // starts.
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

std::string TransferFileText(const StoreState& state, std::size_t subjectIndex,
                             std::string_view exportName) {
    // at() throws std::out_of_range for an index beyond SubjectList.
    const SubjectRecord& subject = state.SubjectList.at(subjectIndex);
    // The colour as shown: a top byte left in the subjects file by damage would give a
    // number that no transfer file may hold.
    std::string text =
        QuotedStoredText(exportName) + "," + std::to_string(subject.Colour.Shown().Stored());
    text += StoredLineEnd;
    // Projects are matched to the subject by exact name. Each copy is written under exportName, so
    // the receiver files it under the name on the first line.
    for (const ProjectRecord& project : state.ProjectList) {
        if (project.Subject != subject.Name || project.Class == ProjectClass::Delivered ||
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
    // The reason for a refusal is dropped; only whether the file was read remains.
    return ParseTransferFileChecked(text).File;
}

TransferRead ParseTransferFileChecked(std::string_view text) {
    TransferRead result;
    result.Error = TransferReadError::NotTransferFile;
    LineReader reader(text, false);
    std::string_view line;
    std::size_t number = 0;
    bool haveSubject = false;
    // Leading blank lines are skipped. number counts every line, blank ones too, so Line matches
    // the file's own numbering from 1.
    while (reader.Next(line)) {
        ++number;
        if (!IsBlankTransferLine(line)) {
            haveSubject = true;
            break;
        }
    }
    // An empty text leaves Line at 0, so the message names no line. A text of only blank lines
    // gives the count of its lines.
    result.Line = number;
    if (!haveSubject)
        return result;
    auto subject = ParseTransferSubjectLine(line);
    if (!subject.Value) {
        result.Error = subject.Error;
        return result;
    }
    TransferFile file = std::move(*subject.Value);
    while (reader.Next(line)) {
        ++number;
        if (IsBlankTransferLine(line))
            continue;
        result.Line = number;
        if (file.Projects.size() == MaxTransferProjects) {
            result.Error = TransferReadError::TooManyProjects;
            return result;
        }
        auto project = ParseTransferredProject(line);
        if (!project.Value) {
            result.Error = project.Error;
            return result;
        }
        file.Projects.push_back(std::move(*project.Value));
    }
    // On success Line goes back to 0. Error keeps NotTransferFile, but it only counts when File is
    // empty.
    result.File = std::move(file);
    result.Line = 0;
    return result;
}

std::string TransferErrorText(const TransferRead& read) {
    const std::string line = std::to_string(read.Line);
    switch (read.Error) {
    case TransferReadError::NotFound:
        return "the file could not be found";
    case TransferReadError::Unreadable:
        return "the file could not be read";
    case TransferReadError::TooLarge:
        // With MaxTransferFileBytes at 16 × 1024 × 1024, this reads "larger than 16 MB".
        return "the file is larger than " + std::to_string(MaxTransferFileBytes / (1024 * 1024)) +
               " MB";
    case TransferReadError::NotTransferFile:
        return read.Line == 0
                   ? "the file is not a subject transfer file"
                   : "the file is not a subject transfer file (line " + line + " cannot be read)";
    case TransferReadError::TooManyProjects:
        // WithThousands gives "more than 10,000 projects".
        return "the file holds more than " + WithThousands(MaxTransferProjects) + " projects";
    case TransferReadError::NameTooLong:
        return "the subject name on line " + line + " is longer than " +
               WithThousands(MaxTitleCharacters) + " characters";
    case TransferReadError::TitleTooLong:
        return "the title on line " + line + " is longer than " +
               WithThousands(MaxTitleCharacters) + " characters";
    case TransferReadError::NotesTooLong:
        return "the notes on line " + line + " are longer than " +
               WithThousands(MaxNotesCharacters) + " characters";
    }
    return {};
}

TransferRead ReadTransferFile(const std::filesystem::path& file) {
    TransferRead result;
    std::error_code error;
    // The error_code forms do not throw. Only "no such file" or "not a directory", or no error at
    // all, count as NotFound; other failures such as a denied lookup leave the default Unreadable.
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        if (!error || error == std::errc::no_such_file_or_directory ||
            error == std::errc::not_a_directory)
            result.Error = TransferReadError::NotFound;
        return result;
    }
    if (!std::filesystem::is_regular_file(status))
        return result;
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return result;
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (size > MaxTransferFileBytes) {
        result.Error = TransferReadError::TooLarge;
        return result;
    }
    const auto text = ReadText(file);
    if (!text)
        return result;
    return ParseTransferFileChecked(*text);
}

std::optional<std::size_t> FindProject(const StoreState& state, std::string_view title,
                                       std::string_view subject, std::int32_t dueDate) {
    const auto& projects = state.ProjectList;
    // A linear search in list order, so the lowest index wins among equal projects.
    const auto found = std::find_if(projects.begin(), projects.end(), [&](const ProjectRecord& p) {
        return p.Title == title && p.Subject == subject && p.DueDate == dueDate;
    });
    if (found == projects.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - projects.begin());
}

ImportSummary AddTransferFile(StoreState& state, const TransferFile& file) {
    ImportSummary summary;
    const bool known =
        std::any_of(state.SubjectList.begin(), state.SubjectList.end(),
                    [&](const SubjectRecord& subject) { return subject.Name == file.SubjectName; });
    // An existing subject of that name keeps its own colour. Only a new one takes the file's
    // colour.
    if (!known) {
        state.SubjectList.push_back(SubjectRecord{file.SubjectName, file.Colour, false});
        summary.SubjectAdded = true;
    }

    // FindProject for every line at once; lines added by this import count as well.
    std::unordered_map<std::string, std::size_t> firstProject;
    // try_emplace keeps the first index per key, the same project that FindProject would return.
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
        // Only the first match decides. A line is skipped when that project is active, and added
        // when there is no match or the match is Delivered.
        if (found != firstProject.end() &&
            state.ProjectList[found->second].Class != ProjectClass::Delivered)
            continue;
        ProjectRecord project;
        // A Delivered line goes straight to the history and leaves NextProjectID as it was.
        const std::int32_t next = state.NextProjectID;
        // Besides restoring NextProjectID, a Delivered line's ID is not added to taken.
        project.ID = TakeFreeProjectID(state, taken);
        if (line.Class == ProjectClass::Delivered)
            state.NextProjectID = next;
        else
            taken.insert(project.ID);
        // Fields are copied one by one, so fields not named here, Demonstration among them, keep
        // their default values.
        project.Title = line.Title;
        project.Subject = line.Subject;
        project.DueDate = line.DueDate;
        project.Class = line.Class;
        project.Weighting = line.Weighting;
        project.Notes = line.Notes;
        state.ProjectList.push_back(std::move(project));
        // This makes a later identical line in the same file count as a duplicate. Of two
        // identical non-Delivered lines, the first is added and the second skipped.
        firstProject.try_emplace(key, state.ProjectList.size() - 1);
        ++summary.Added;
    }
    return summary;
}

std::string WithTransferExtension(std::string path) {
    // The match is case-sensitive: "notes.VMST" becomes "notes.VMST.vmst".
    if (!path.ends_with(TransferFileExtension))
        path += TransferFileExtension;
    return path;
}

} // namespace vm
