#pragma once

#include "core/print/print_page.h"
#include "core/print/print_rules.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vm {

struct StoreState;

struct ListPrintOptions {
    bool UseColours = true;
    bool IncludeNotes = false;
    vm::Darkness Darkness = vm::Darkness::Normal;
    bool IncludeDaysToGo = true;
    bool IncludeWeighting = true;
};

// The measures of the printed list on a printable area of width × height twips.
struct ListPageMeasures {
    std::int32_t ProjectPoints = 0; // width \ 900
    std::int32_t NotesPoints = 0;   // width \ 1050
    std::int32_t Pitch = 0;         // 25 twips a point of the project size
    std::int32_t LinesPerPage = 0;  // (height - 600) \ pitch
};
ListPageMeasures ListMeasures(std::int32_t width, std::int32_t height);

inline constexpr std::int32_t ListLeft = 300;
inline constexpr std::int32_t NotesLeft = 450;
inline constexpr std::int32_t ListTop = 300;

// " (Today)", " (Tomorrow)", " (Yesterday)", " (5 Days Ago)", " (7 Days)".
std::string DaysToGoPrintText(std::int32_t daysToGo);

// One project's line: title, " for ", subject, " on ", the due date, then the weighting
// and the days to go as the options ask.
std::string ListLineText(const ProjectRecord& project, const ListPrintOptions& options,
                         const std::string& dueDateText);

// The room a project's line has on a printable area of this width: from its left edge to as
// far from the right edge.
inline std::int32_t ListLineRoom(std::int32_t width) {
    return width - 2 * ListLeft;
}

// The project's line as ListLineText gives it, or, when it is wider than room (as width
// measures it), with its title cut and ended by "…" so that the subject, the date and the
// days to go stay on the line; a subject too long even then is cut the same way.
std::string FittedListLine(const ProjectRecord& project, const ListPrintOptions& options,
                           const std::string& dueDateText, double room,
                           const std::function<std::int32_t(std::string_view)>& width);

// The colour a project's line is printed in: the subject's colour darkened as the options
// ask, and darker still when that would be too light to read on white paper.
Colour ListLineColour(Colour subjectColour, vm::Darkness darkness);

// The list as the column shows it (counted from today), one line a project with its notes
// below, broken into pages. shortDate writes a day number in the short date format; measure
// gives the printer's text widths.
PrintDocument LayOutList(StoreState& state, const ListPrintOptions& options, std::int32_t width,
                         std::int32_t height, std::int32_t today,
                         const std::function<std::string(std::int32_t day)>& shortDate,
                         const TextMeasure& measure);

} // namespace vm
