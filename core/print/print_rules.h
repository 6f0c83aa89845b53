#pragma once

#include "core/store/colour.h"
#include "core/store/records.h"
#include "core/store/settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vm {

struct StoreState;

// How strongly subject colours are darkened on the printed list.
enum class Darkness : std::int32_t { Normal = 0, Darkish = 1, Dark = 2 };

// The darkness the print options start on: Dark when some subject colour is very light
// (red + green + blue above 700), Darkish when the lightest is above 550, else Normal.
Darkness SuggestDarkness(const std::vector<SubjectRecord>& subjects);

// The colour a list line is printed in: each byte divided by 1.2 (Darkish) or 1.5 (Dark),
// rounded to the nearest whole number, halves to even.
Colour DarkenColour(Colour colour, Darkness darkness);

// The relative luminance of a colour (0 black to 1 white), from its sRGB bytes made linear.
double RelativeLuminance(Colour colour);
// How far text of this colour stands out from white paper: (1.05) / (luminance + 0.05),
// from 1 (white) to 21 (black).
double ContrastOnWhite(Colour colour);
// The least contrast a printed line keeps against the paper.
inline constexpr double ReadableContrast = 4.5;
// The colour itself when it is readable on white paper; otherwise the lightest colour of the
// same hue (its three bytes scaled down alike) that is.
Colour ReadableOnPaper(Colour colour);

// Replaces day by the first day of its month and appends it to months unless present.
void AddMonth(std::vector<std::int32_t>& months, std::int32_t& day);

// The first days of the months that hold a project the calendar printout shows (not
// Delivered, subject not hidden), ascending; with includeEmpties also every month between
// the first and the last.
std::vector<std::int32_t> MonthsToPrint(const StoreState& state, bool includeEmpties);

// The months-per-page choices in the order the print options list them.
inline constexpr std::array<MonthsPerPageChoice, 3> MonthsPerPageChoices = {
    MonthsPerPageChoice::One, MonthsPerPageChoice::Two, MonthsPerPageChoice::Four};
// The months a calendar page holds for a choice: 1, 2 or 4.
std::int32_t MonthCountOf(MonthsPerPageChoice choice);

// Pages for months at perPage a page (a part-filled last page counts).
std::int32_t PagesNeeded(std::int32_t months, std::int32_t perPage);
// "One page will be required" or "<n> pages will be required".
std::string PageEstimateText(std::int32_t pages);

// Printouts longer than this are confirmed first.
inline constexpr std::int32_t PagesAskedAbout = 24;
std::string ManyPagesQuestion(std::int32_t pages);

// Whole-number n / d (d > 0, n >= 0) rounded to the nearest, halves to the even neighbour.
std::int32_t RoundHalfEven(std::int64_t n, std::int64_t d);

} // namespace vm
