/*
 * Builds six fixed projects, with IDs 1 to 6 and due dates in 2027, for the calendar writer tests
 * and the sample programs, so tests can find each one again through ProjectUid.
 */
#pragma once

#include "core/dates/day_number.h"
#include "core/store/records.h"

#include <vector>

namespace vm::test {

// Projects with the texts a calendar must escape (commas, semicolons, long
// lines, non-ASCII), notes over several lines, a recurring one and two that are not open.
inline std::vector<ProjectRecord> SampleProjects() {
    // Sets only the fields a calendar uses; the class stays Normal and the recurrence Never unless
    // a case passes others.
    auto project = [](std::int32_t id, const char* title, std::int32_t due, const char* subject,
                      const char* notes, ProjectClass classValue = ProjectClass::Normal,
                      RecurrenceKind recurrence = RecurrenceKind::Never) {
        ProjectRecord p;
        p.ID = id;
        p.Title = title;
        p.DueDate = due;
        p.Subject = subject;
        p.Notes = notes;
        p.Class = classValue;
        p.Recurrence = recurrence;
        return p;
    };
    // A '|' in notes separates note lines, which the writer turns into line breaks. Projects 4 and
    // 5 are Complete and Delivered, so a written calendar holds four of the six. Projects 2 and 6
    // are the only Chemistry ones.
    return {
        project(1, "Essay 2, first draft; 2,000 words", DayNumber(2027, 3, 15), "History",
                "Sources: library|Ask Ms Ørsted, room 4; bring notes"),
        project(2, "Lab report", DayNumber(2027, 3, 31), "Chemistry", ""),
        project(3, "Vocabulary quiz", DayNumber(2027, 3, 4), "Français", "Chapitre 3",
                ProjectClass::Important, RecurrenceKind::Weekly),
        project(4, "Handed in already", DayNumber(2027, 3, 20), "History", "",
                ProjectClass::Complete),
        project(5, "Delivered already", DayNumber(2027, 3, 21), "History", "",
                ProjectClass::Delivered),
        project(6,
                "A very long title that goes on well beyond the seventy-five octets a calendar "
                "line may hold",
                DayNumber(2027, 12, 31), "Chemistry", "One|Two|Three"),
    };
}

} // namespace vm::test
