#pragma once

#include "core/print/print_page.h"

#include <array>
#include <cstdint>
#include <string>

namespace vm {

struct StoreState;

struct PrintRect {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const PrintRect&) const = default;
};

// Orientation and base font size for 1, 2 or 4 months a page: landscape 10 pt, portrait
// 8 pt, landscape 6 pt.
struct CalendarPageSetting {
    bool Landscape = true;
    std::int32_t BasePoints = 10;
};
CalendarPageSetting CalendarPageSettingFor(std::int32_t monthsPerPage);

// The place of month slot (0 to perPage - 1) on a printable area of width × height twips.
PrintRect MonthSlotRect(std::int32_t width, std::int32_t height, std::int32_t slot,
                        std::int32_t perPage);

// The colours of a project's bar in a day cell.
struct BarColours {
    Colour Bar;     // each byte c of the subject colour as 64 + 3c \ 4
    Colour Title;   // black, or white on a dark subject colour
    Colour Subject; // the bar a little darker, or lighter on a dark subject colour
};
BarColours BarColoursFor(Colour subjectColour);

inline constexpr Colour DayStripColour = Rgb(224, 232, 240);
inline constexpr Colour WeekendColour = Rgb(240, 248, 255);

// The week rows a month is printed with: five, or six for a month that spans six weeks when
// they start on firstWeekday (0 Sunday to 6 Saturday).
std::int32_t PrintedWeekRows(std::int32_t firstDay, int firstWeekday);

// The calendar printout of months (first days) at perPage a page on a printable area of
// width × height twips (already turned to the page's orientation). weekdayNames holds the
// names from Sunday to Saturday in the user's language; the weeks start on firstWeekday
// (0 Sunday to 6 Saturday).
PrintDocument LayOutCalendar(const StoreState& state, const std::vector<std::int32_t>& months,
                             std::int32_t perPage, std::int32_t width, std::int32_t height,
                             const std::array<std::string, 7>& weekdayNames,
                             const TextMeasure& measure, int firstWeekday = 0);

} // namespace vm
