/*
 * Holds the colour and page-count rules for printouts. Subject colours are darkened by exact
 * integer scaling with half-even rounding, then scaled towards black by a binary search until
 * their contrast on white reaches ReadableContrast. MonthsToPrint collects the first days of the
 * months the calendar shows, optionally filling the gaps, and the rest turn month counts into page
 * counts and prompt texts.
 */
#include "core/print/print_rules.h"

#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "core/store/store_state.h"

#include <algorithm>
#include <cmath>

namespace vm {

// A very light colour anywhere gives Dark whatever its position, and a later Darkish sum never
// lowers it; sums of 600 and 720 give Dark.
Darkness SuggestDarkness(const std::vector<SubjectRecord>& subjects) {
    Darkness result = Darkness::Normal;
    for (const auto& subject : subjects) {
        const std::int32_t sum = subject.Colour.Red + subject.Colour.Green + subject.Colour.Blue;
        if (sum > 700)
            result = Darkness::Dark;
        else if (sum > 550 && result != Darkness::Dark)
            result = Darkness::Darkish;
    }
    return result;
}

std::int32_t RoundHalfEven(std::int64_t n, std::int64_t d) {
    // The magnitude is rounded and the sign restored, so -45 / 6 rounds like 45 / 6, to -8.
    const bool negative = n < 0;
    if (negative)
        n = -n;
    std::int64_t q = n / d;
    const std::int64_t twiceRest = 2 * (n % d);
    // Rounds up when the remainder is over half, or exactly half with an odd quotient: 45 / 6 =
    // 7.5 gives 8, while 15 / 6 = 2.5 gives 2.
    if (twiceRest > d || (twiceRest == d && q % 2 == 1))
        ++q;
    return static_cast<std::int32_t>(negative ? -q : q);
}

Colour DarkenColour(Colour colour, Darkness darkness) {
    // c / 1.2 is 5c / 6 and c / 1.5 is 2c / 3: whole numbers keep the halves exact.
    std::int64_t times = 1;
    std::int64_t divisor = 1;
    if (darkness == Darkness::Darkish) {
        times = 5;
        divisor = 6;
    } else if (darkness == Darkness::Dark) {
        times = 2;
        divisor = 3;
    }
    const auto darken = [&](std::uint8_t c) {
        return RoundHalfEven(c * times, divisor);
    };
    return Rgb(darken(colour.Red), darken(colour.Green), darken(colour.Blue));
}

double RelativeLuminance(Colour colour) {
    const auto linear = [](std::uint8_t byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) +
           0.0722 * linear(colour.Blue);
}

double ContrastOnWhite(Colour colour) {
    // White has luminance 1, hence the 1 + 0.05 on top; black, at 0, gives the top contrast of 21.
    return 1.05 / (RelativeLuminance(colour) + 0.05);
}

Colour ReadableOnPaper(Colour colour) {
    if (ContrastOnWhite(colour) >= ReadableContrast)
        return colour;
    // The largest scale, in thousandths, whose rounded bytes are readable; black (scale 0)
    // always is. Luminance grows with the scale, so a binary search finds it.
    const auto scaled = [&colour](std::int32_t thousandths) {
        return Rgb(RoundHalfEven(static_cast<std::int64_t>(colour.Red) * thousandths, 1000),
                   RoundHalfEven(static_cast<std::int64_t>(colour.Green) * thousandths, 1000),
                   RoundHalfEven(static_cast<std::int64_t>(colour.Blue) * thousandths, 1000));
    };
    // Invariant: scale readable passes and scale unreadable fails; 1000 is the colour itself,
    // which failed the check above.
    std::int32_t readable = 0;
    std::int32_t unreadable = 1000;
    while (unreadable - readable > 1) {
        const std::int32_t middle = (readable + unreadable) / 2;
        if (ContrastOnWhite(scaled(middle)) >= ReadableContrast)
            readable = middle;
        else
            unreadable = middle;
    }
    return scaled(readable);
}

void AddMonth(std::vector<std::int32_t>& months, std::int32_t& day) {
    // Steps back to the 1st of the month: on day-of-month 17, day moves back 16 days; the caller's
    // day is changed.
    day -= DateOfDayNumber(day).Day - 1;
    if (std::find(months.begin(), months.end(), day) == months.end())
        months.push_back(day);
}

std::vector<std::int32_t> MonthsToPrint(const StoreState& state, bool includeEmpties) {
    std::vector<std::int32_t> months;
    for (const auto& project : state.ProjectList) {
        if (project.Class == ProjectClass::Delivered || FindSubject(state, project.Subject).Hidden)
            continue;
        std::int32_t day = project.DueDate;
        AddMonth(months, day);
    }
    std::sort(months.begin(), months.end());
    if (months.size() > 1 && includeEmpties) {
        const std::int32_t last = months.back();
        // Walks month by month from the first, adding each step's first day unless it is present,
        // until c reaches the last; January and April add February and March, and April is found
        // already there.
        for (std::int32_t c = months.front(); last > c;) {
            c = AddOneMonth(c);
            std::int32_t day = c;
            AddMonth(months, day);
        }
        // New months were appended after the last one, so the list is sorted again.
        std::sort(months.begin(), months.end());
    }
    return months;
}

std::int32_t MonthCountOf(MonthsPerPageChoice choice) {
    switch (choice) {
    case MonthsPerPageChoice::Two:
        return 2;
    case MonthsPerPageChoice::Four:
        return 4;
    default:
        return 1;
    }
}

std::int32_t PagesNeeded(std::int32_t months, std::int32_t perPage) {
    // For 5 months at 4 a page: 5 / 4 = 1, plus one part-filled page, gives 2.
    return months / perPage + (months % perPage != 0 ? 1 : 0);
}

std::string PageEstimateText(std::int32_t pages) {
    if (pages == 1)
        return "One page will be required";
    return std::to_string(pages) + " pages will be required";
}

std::string ManyPagesQuestion(std::int32_t pages) {
    return "This printout will take " + std::to_string(pages) +
           " pages. Do you want to print all of them?";
}

} // namespace vm
