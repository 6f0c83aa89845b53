#pragma once

#include "core/store/records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// New IDs are handed out from 0 to MaxRoutineProjectID, wrapping to 0 after it.
inline constexpr std::int32_t MaxRoutineProjectID = 32767;

// The lists a store keeps in its four data files, as the files hold them: what a save
// writes and a load reads, and what two stores merge when they are synchronised.
struct StoreLists {
    std::int32_t NextProjectID = 1;
    std::vector<ProjectRecord> Projects; // with their recurrences
    std::vector<SubjectRecord> Subjects; // in file order
    std::vector<std::string> Delivered;  // the lines of Completed.txt, without line ends
};

// The decoded texts of the four files; nothing for a file that is missing.
struct StoreTexts {
    std::optional<std::string> Projects;
    std::optional<std::string> Recurring;
    std::optional<std::string> Subjects;
    std::optional<std::string> Completed;

    bool operator==(const StoreTexts&) const = default;
};

// Which files stopped reading at a damaged line: the entries before it were read.
struct StoreDamage {
    bool Projects = false;
    bool Recurring = false;
    bool Subjects = false;
    bool Completed = false;

    bool Any() const { return Projects || Recurring || Subjects || Completed; }
};

struct ParsedStore {
    StoreLists Lists;
    StoreDamage Damage;
};

// Reads the four texts; a missing file reads as an empty list.
ParsedStore ParseStoreTexts(const StoreTexts& texts);
// The four files' texts, byte for byte what SaveProjects and SaveSubjects write for them.
StoreTexts StoreTextsOf(const StoreLists& lists);

// ---- The files one by one, shared with the store's own load and save ----

// One project line of Projects.txt and Completed.txt, without its line end, and back
// (nothing for a line that is not seven fields with numbers and quoted texts in place).
std::string ProjectLine(const ProjectRecord& project);
std::optional<ProjectRecord> ParseProjectLine(std::string_view line);

// Whether a project is written to Projects.txt: delivered, removed and demonstration
// projects are not.
bool IsStoredProject(const ProjectRecord& project);

std::string ProjectsFileText(std::int32_t nextProjectID,
                             const std::vector<ProjectRecord>& projects);
std::string RecurringFileText(const std::vector<ProjectRecord>& projects);
std::string SubjectsFileText(const std::vector<SubjectRecord>& subjects);
std::string CompletedFileText(const std::vector<std::string>& lines);

// Projects.txt read from text. HasHeader is false for a text without any line (nothing to
// load); DamagedLine is the index of the first line that could not be read.
struct ProjectsRead {
    bool HasHeader = false;
    bool HeaderDamaged = false; // then nothing was read
    std::int32_t NextProjectID = 1;
    std::vector<ProjectRecord> Projects;
    std::optional<std::size_t> DamagedLine;
};
ProjectsRead ReadProjectsText(std::string_view text);

// Sets the recurrences that the text of "Recuring projects.txt" lists; Applied counts the
// lines read before a damaged one.
struct RecurrencesRead {
    std::size_t Applied = 0;
    std::optional<std::size_t> DamagedLine;
};
RecurrencesRead ApplyRecurrencesText(std::string_view text, std::vector<ProjectRecord>& projects);

struct SubjectsRead {
    std::vector<SubjectRecord> Subjects;
    std::optional<std::size_t> DamagedLine;
};
SubjectsRead ReadSubjectsText(std::string_view text);

// Completed.txt: every non-blank line must be a project line.
struct CompletedRead {
    std::vector<std::string> Lines;
    std::optional<std::size_t> DamagedLine;
};
CompletedRead ReadCompletedText(std::string_view text);

} // namespace vm
