#pragma once

#include "core/dates/typed_day.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// What a whole line typed in the project name box says about the other fields:
// "Essay 2 history fri 20%" is the title "Essay 2", the subject History, due on Friday,
// weighted 20%. Only the words at the end are read, from the last one back, and each field
// once: the first word that fills nothing, or a field already filled, ends the reading and
// it and everything before it stay the title. The first word is always the title's.
struct QuickEntry {
    std::string Title;
    std::optional<std::string> Subject; // the stored subject's name as it is spelled there
    std::optional<std::int32_t> DueDate;
    std::optional<std::int32_t> Weighting; // 0 to 100
    // A word that begins the names of several subjects: it is named, not chosen, and stays
    // in the title. Candidates are in the subject list's order.
    std::string AmbiguousWord;
    std::vector<std::string> AmbiguousSubjects;

    // True when the line fills anything besides the title, or names an ambiguous word.
    bool FillsAnything() const { return Subject || DueDate || Weighting || !AmbiguousWord.empty(); }
    bool operator==(const QuickEntry&) const = default;
};

// Reads the line against the existing subjects' names and the date words of the locale,
// days counted from today. A subject word is a subject's whole name (several words for a
// name of several) or a beginning of one name only, of two characters or more, compared after
// FoldCase; a whole name wins over a date, a date over a beginning. A date is what
// ReadTypedDay accepts from the last one to three words, the longest first, though a date of
// several words needs a word with a letter in it and a lone number is never a date ("Essay 2",
// "Unit 3 12"). A weighting is a whole number from 0 to 100 with "%" ("20%").
QuickEntry ReadQuickEntry(std::string_view line, const std::vector<std::string>& subjects,
                          const DateWords& words, std::int32_t today);

} // namespace vm
