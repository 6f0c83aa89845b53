/*
 * Lays out the calendar printout as a list of PrintOps (fills, lines and texts) in a PrintDocument
 * rather than drawing it. LayOutCalendar takes the orientation and font size from perPage, then
 * for each month sets the painter's page and has CalendarPainter draw the month into its slot
 * rectangle. The painter appends every op to document.Ops tagged with the current page. Each day
 * cell fetches its projects through ProjectsDueOn, and each bar takes its colours from the subject
 * colour through BarColoursFor. Coordinates are twips of the printable area.
 */
#include "core/print/calendar_printout.h"

#include "core/dates/day_number.h"
#include "core/list/day_entries.h"
#include "core/print/print_rules.h"
#include "core/store/colour.h"
#include "core/store/store_state.h"
#include "core/text/utf8_text.h"

#include <algorithm>

namespace vm {

// Any count other than 2 or 4 gets the one-month setting.
CalendarPageSetting CalendarPageSettingFor(std::int32_t monthsPerPage) {
    switch (monthsPerPage) {
    case 2:
        return {false, 8};
    case 4:
        return {true, 6};
    default:
        return {true, 10};
    }
}

PrintRect MonthSlotRect(std::int32_t width, std::int32_t height, std::int32_t slot,
                        std::int32_t perPage) {
    // Entry perPage + slot - 1 puts one month at entry 0, two months at entries 1 to 2 and four
    // months at entries 3 to 6. Other perPage values land on whatever entry the clamp to 0 to 6
    // gives.
    const std::size_t entry = static_cast<std::size_t>(std::clamp(perPage + slot - 1, 0, 6));
    const PageRegion& e = PageRegions[entry];
    // The region's percentages are multiplied in 64 bits and truncated: 25% of 12000 gives 3000.
    const auto scale = [](std::int32_t percent, std::int32_t size) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(percent) * size / 100);
    };
    return {scale(e.Left, width), scale(e.Top, height), scale(e.Width, width),
            scale(e.Height, height)};
}

BarColours BarColoursFor(Colour subjectColour) {
    const bool dark = ColourBrightness(subjectColour) < 300;
    const auto lighten = [](std::int32_t c) {
        // Maps 0 to 64 and 255 to 64 + 191 = 255, so bar channels stay within 64 to 255.
        return 64 + (3 * c) / 4;
    };
    const Colour bar =
        Rgb(lighten(subjectColour.Red), lighten(subjectColour.Green), lighten(subjectColour.Blue));
    const auto subjectText = [dark](std::int32_t c) {
        // c × 0.8, or 255 − (255 − c) × 0.7, in tenths so that halves round to even
        return dark ? RoundHalfEven(2550 - 7 * (255 - c), 10) : RoundHalfEven(8 * c, 10);
    };
    BarColours colours;
    colours.Bar = bar;
    colours.Title = dark ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    colours.Subject = Rgb(subjectText(bar.Red), subjectText(bar.Green), subjectText(bar.Blue));
    return colours;
}

namespace {

constexpr Colour Black = Rgb(0, 0, 0);
constexpr int Sunday = 0;
constexpr int Saturday = 6;

// The column of a weekday (0 Sunday to 6 Saturday) in weeks that start on firstWeekday.
std::int32_t ColumnOf(int weekday, int firstWeekday) {
    // Adding 7 keeps the result non-negative: Sunday in Monday-first weeks gives column 6.
    return (weekday - firstWeekday + 7) % 7;
}

} // namespace

std::int32_t PrintedWeekRows(std::int32_t firstDay, int firstWeekday) {
    const CivilDate date = DateOfDayNumber(firstDay);
    // The leading empty cells plus the month's days. A 31-day month starting on Saturday in
    // Sunday-first weeks gives 6 + 31 = 37 cells, so 6 rows; a 28-day month starting on the first
    // weekday gives 4 rows, raised to 5.
    const std::int32_t cells =
        ColumnOf(WeekdayOf(firstDay), firstWeekday) + DaysInMonth(date.Year, date.Month);
    return std::max(5, (cells + 6) / 7);
}

namespace {

class CalendarPainter {
public:
    CalendarPainter(const StoreState& state, const TextMeasure& measure,
                    const std::array<std::string, 7>& weekdayNames, std::int32_t basePoints,
                    int firstWeekday, PrintDocument& document)
        : m_state(state), m_measure(measure), m_weekdays(weekdayNames), m_s(basePoints),
          m_firstWeekday(firstWeekday), m_document(document) {}

    void SetPage(std::int32_t page) { m_page = page; }

    void PrintMonth(std::int32_t firstDay, const PrintRect& r) {
        const std::int32_t cw = r.Width / 7;
        // The title row is one sixth of the slot: the month title sits in its upper half and the
        // weekday strip in its lower half.
        const std::int32_t rh = r.Height / 6;
        // The week rows share the five rows' height below the title row, so a month of six
        // weeks keeps the size of the others.
        const std::int32_t weeks = PrintedWeekRows(firstDay, m_firstWeekday);
        // For example, rh of 1000 and 6 weeks gives rows of 5000 / 6 = 833.
        const std::int32_t wh = 5 * rh / weeks;
        const std::int32_t titlePoints = m_s * 2 + 4;
        const std::int32_t b = m_measure.Height(titlePoints);

        FillBand(r.Left, r.Top + rh / 2, r.Width, rh / 2, DayStripColour);
        for (const int weekend : {Sunday, Saturday})
            FillBand(r.Left + ColumnOf(weekend, m_firstWeekday) * cw, r.Top + rh, cw, weeks * wh,
                     WeekendColour);
        // The column lines run to the slot's bottom, which may lie slightly below the last week
        // row because of integer division.
        for (std::int32_t i = 0; i <= 7; ++i)
            Line(r.Left + i * cw, r.Top + rh, r.Left + i * cw, r.Top + r.Height);
        for (std::int32_t i = 0; i <= weeks; ++i)
            Line(r.Left, r.Top + rh + wh * i, r.Left + r.Width, r.Top + rh + wh * i);
        Line(r.Left, r.Top + rh / 2, r.Left + r.Width, r.Top + rh / 2);
        Line(r.Left, r.Top + rh / 2, r.Left, r.Top + rh);
        Line(r.Left + r.Width, r.Top + rh / 2, r.Left + r.Width, r.Top + rh);

        const CivilDate date = DateOfDayNumber(firstDay);
        const std::string title = MonthTitle(firstDay);
        const std::int32_t t = m_measure.Width(title, titlePoints);
        // Centred across the slot, with the baseline of the text 2/5 of the way down the title
        // row.
        Text(r.Left + (r.Width - t) / 2, r.Top + (2 * rh) / 5 - b, titlePoints, Black, title);

        const std::int32_t namePoints = m_s * 2;
        const std::int32_t a = m_measure.Height(namePoints);
        for (int weekday = 0; weekday < 7; ++weekday) {
            const std::string name =
                FirstCharacters(m_weekdays[static_cast<std::size_t>(weekday)], 3);
            const std::int32_t w = m_measure.Width(name, namePoints);
            const std::int32_t column = ColumnOf(weekday, m_firstWeekday);
            Text(r.Left + column * cw + (cw - w) / 2, r.Top + (9 * rh) / 10 - a, namePoints, Black,
                 name);
        }

        std::int32_t row = 0;
        // Walks day by day until the month changes, starting a new row each time a day lands in
        // column 0 after the first day.
        for (std::int32_t d = firstDay; DateOfDayNumber(d).Month == date.Month; ++d) {
            const std::int32_t column = ColumnOf(WeekdayOf(d), m_firstWeekday);
            if (column == 0 && d != firstDay)
                ++row;
            PrintDay(d, {r.Left + column * cw, r.Top + rh + wh * row, cw, wh});
        }
    }

private:
    void PrintDay(std::int32_t day, const PrintRect& c) {
        const std::int32_t a = m_measure.Height(m_s);
        // Delivered projects are not printed.
        const std::vector<DayEntry> entries = ProjectsDueOn(m_state, day, false);
        Text(c.Left + RoundHalfEven(c.Width, 100), c.Top + RoundHalfEven(2 * c.Height, 100),
             m_s + 2, Black, std::to_string(DateOfDayNumber(day).Day));
        if (entries.empty())
            return;
        const auto n = static_cast<std::int32_t>(entries.size());
        // The bars split 90% of the cell height, less one text line, evenly and start one text
        // line below a tenth of the height. With a height of 1000, text of 200 and 2 entries, h =
        // 350 and o = 300, so the bars fill 300 to 1000.
        const std::int32_t h = RoundHalfEven(9LL * c.Height - 10LL * a, 10) / n;
        const std::int32_t o = RoundHalfEven(c.Height + 10LL * a, 10);
        for (std::int32_t i = 0; i < n; ++i) {
            const DayEntry& entry = entries[static_cast<std::size_t>(i)];
            const std::int32_t y = c.Top + o + i * h;
            const BarColours colours = BarColoursFor(entry.Colour);
            FillBand(c.Left, y, c.Width, h, colours.Bar);
            // A bar too short for text gets only a dividing line.
            if (h < a) {
                Line(c.Left, y, c.Left + c.Width, y);
                continue;
            }
            const double room = c.Width * 0.95;
            Text(c.Left + RoundHalfEven(5LL * c.Width, 100), y + RoundHalfEven(5LL * h, 100), m_s,
                 colours.Title, Shortened(entry.Title, room));
            // The subject appears only when the bar holds more than two text lines. It is
            // right-aligned at 95% of the width and rests on the bar's bottom.
            if (2 * a < h) {
                const std::string subject = Shortened(entry.Subject, room);
                const std::int32_t width = m_measure.Width(subject, m_s);
                Text(c.Left + RoundHalfEven(95LL * c.Width, 100) - width,
                     c.Top + o + (i + 1) * h - a, m_s, colours.Subject, subject);
            }
        }
        // The cell's bottom and sides are drawn again after the bars, because the bars cover them.
        // Empty cells returned earlier and skip this.
        Line(c.Left, c.Top + c.Height, c.Left + c.Width, c.Top + c.Height);
        Line(c.Left, c.Top, c.Left, c.Top + c.Height);
        Line(c.Left + c.Width, c.Top, c.Left + c.Width, c.Top + c.Height);
    }

    std::string Shortened(std::string text, double room) const {
        // Texts are measured at the base size, within 95% of the cell width.
        return ShortenToWidth(std::move(text), room,
                              [this](std::string_view part) { return m_measure.Width(part, m_s); });
    }

    void FillBand(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                  Colour colour) {
        // Negative sizes add no fill.
        if (width < 0 || height < 0)
            return;
        Add({PrintOp::Kind::Fill, m_page, left, top, left + width, top + height, 0, colour, {}});
    }

    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        Add({PrintOp::Kind::Line, m_page, x1, y1, x2, y2, 0, Black, {}});
    }

    void Text(std::int32_t x, std::int32_t y, std::int32_t points, Colour colour,
              std::string text) {
        // Empty texts add no op.
        if (!text.empty())
            Add({PrintOp::Kind::Text, m_page, x, y, x, y, points, colour, std::move(text)});
    }

    void Add(PrintOp op) { m_document.Ops.push_back(std::move(op)); }

    const StoreState& m_state;
    const TextMeasure& m_measure;
    const std::array<std::string, 7>& m_weekdays;
    std::int32_t m_s;
    int m_firstWeekday;
    PrintDocument& m_document;
    std::int32_t m_page = 0;
};

} // namespace

PrintDocument LayOutCalendar(const StoreState& state, const std::vector<std::int32_t>& months,
                             std::int32_t perPage, std::int32_t width, std::int32_t height,
                             const std::array<std::string, 7>& weekdayNames,
                             const TextMeasure& measure, int firstWeekday) {
    const CalendarPageSetting setting = CalendarPageSettingFor(perPage);
    PrintDocument document;
    document.Landscape = setting.Landscape;
    // A first weekday outside 0 to 6 is clamped into that range.
    CalendarPainter painter(state, measure, weekdayNames, setting.BasePoints,
                            std::clamp(firstWeekday, 0, 6), document);
    const auto count = static_cast<std::int32_t>(months.size());
    for (std::int32_t i = 0; i < count; ++i) {
        // Month i goes on page i / perPage in slot i % perPage; with 4 a page, month 5 goes on
        // page 1 in slot 1.
        painter.SetPage(i / perPage);
        painter.PrintMonth(months[static_cast<std::size_t>(i)],
                           MonthSlotRect(width, height, i % perPage, perPage));
    }
    document.Pages = PagesNeeded(count, perPage);
    return document;
}

} // namespace vm
