/*
 * Lays out the printed project list as text operations across pages. ListMeasures derives text
 * sizes, a line pitch and a page length from the printable area. LayOutList refreshes the display
 * order and gives each displayed project a running line number, a coloured line shortened to the
 * width by FittedListLine, and optionally its notes below. ListPlacer maps each line number to a
 * page and height, and grows the page count as it goes.
 */
#include "core/print/list_printout.h"

#include "core/list/display_order.h"
#include "core/list/list_texts.h"
#include "core/store/data_files.h"
#include "core/store/store_state.h"
#include "core/text/stored_text.h"
#include "core/text/utf8_text.h"

#include <algorithm>

namespace vm {

// For a 9000 × 12600 twip area this gives ProjectPoints 10, NotesPoints 8 (9000 / 1050 truncated),
// Pitch 250 and LinesPerPage 12000 / 250 = 48.
ListPageMeasures ListMeasures(std::int32_t width, std::int32_t height) {
    ListPageMeasures measures;
    // A printable area too small for the sizes still gets readable, whole pages.
    measures.ProjectPoints = std::max(1, width / 900);
    measures.NotesPoints = std::max(1, width / 1050);
    measures.Pitch = 25 * measures.ProjectPoints;
    measures.LinesPerPage = std::max(1, (height - 600) / measures.Pitch);
    return measures;
}

std::string DaysToGoPrintText(std::int32_t daysToGo) {
    switch (daysToGo) {
    case 0:
        return " (Today)";
    case 1:
        return " (Tomorrow)";
    case -1:
        return " (Yesterday)";
    default:
        break;
    }
    // Negating in 64 bits keeps the most negative 32-bit value from overflowing; -12 gives " (12
    // Days Ago)".
    if (daysToGo < -1)
        return " (" + std::to_string(-static_cast<std::int64_t>(daysToGo)) + " Days Ago)";
    return " (" + std::to_string(daysToGo) + " Days)";
}

std::string ListLineText(const ProjectRecord& project, const ListPrintOptions& options,
                         const std::string& dueDateText) {
    std::string line = project.Title + " for " + project.Subject + " on " + dueDateText;
    if (options.IncludeWeighting) {
        const std::string weight = WeightText(project.Weighting);
        if (!weight.empty() && weight != " ")
            line += " (" + weight + ")";
    }
    if (options.IncludeDaysToGo)
        line += DaysToGoPrintText(project.DaysToGo);
    return line;
}

namespace {

constexpr std::string_view Ellipsis = "\u2026";

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the two-byte "é" counts
// once.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    return count;
}

// The longest start of text that, ended by "…", still fits (a shorter start never fits
// worse); "…" alone when nothing does.
std::string CutWithEllipsis(const std::string& text,
                            const std::function<bool(const std::string&)>& fits) {
    // Invariant: cut(shortest) fits and cut(longest) does not. A 10-character title that fits up
    // to 6 tries 5 (fits), 7 (fails) and 6 (fits), then returns cut(6).
    std::size_t shortest = 0;
    std::size_t longest = CharacterCount(text); // known not to fit whole
    const auto cut = [&text](std::size_t count) {
        std::string start = FirstCharacters(text, count);
        while (!start.empty() && start.back() == ' ')
            start.pop_back();
        return start + std::string(Ellipsis);
    };
    // When even the bare ellipsis is too wide, no count can fit, so the bare ellipsis is returned
    // as it is.
    if (!fits(cut(0)))
        return cut(0);
    while (longest - shortest > 1) {
        const std::size_t middle = (shortest + longest) / 2;
        if (fits(cut(middle)))
            shortest = middle;
        else
            longest = middle;
    }
    return cut(shortest);
}

} // namespace

std::string FittedListLine(const ProjectRecord& project, const ListPrintOptions& options,
                           const std::string& dueDateText, double room,
                           const std::function<std::int32_t(std::string_view)>& width) {
    const std::string whole = ListLineText(project, options, dueDateText);
    if (width(whole) <= room)
        return whole;
    ProjectRecord shortened = project;
    const auto lineFits = [&] {
        return width(ListLineText(shortened, options, dueDateText)) <= room;
    };
    // Cuts a field of `shortened` in place, trying each candidate in the whole line.
    const auto cutField = [&](std::string& field) {
        // The predicate writes each candidate into the field so that the whole line is measured
        // with it; original is kept because field changes during the search.
        const std::string original = field;
        field = CutWithEllipsis(original, [&](const std::string& candidate) {
            field = candidate;
            return lineFits();
        });
    };
    cutField(shortened.Title);
    // If the line is still too wide after the title cut, the title is down to the bare ellipsis;
    // only then is the subject cut.
    if (!lineFits())
        cutField(shortened.Subject);
    // With both fields at the bare ellipsis the line can still be wider than room; it is returned
    // anyway.
    return ListLineText(shortened, options, dueDateText);
}

Colour ListLineColour(Colour subjectColour, vm::Darkness darkness) {
    return ReadableOnPaper(DarkenColour(subjectColour, darkness));
}

namespace {

// Places the lines: line L is on page L \ d at 300 + pitch × (L mod d).
class ListPlacer {
public:
    ListPlacer(PrintDocument& document, const ListPageMeasures& measures)
        : m_document(document), m_measures(measures) {}

    void Print(std::int32_t line, std::int32_t left, std::int32_t points, Colour colour,
               std::string text) {
        if (text.empty())
            return; // an empty notes line only takes its place
        PrintOp op;
        op.OpKind = PrintOp::Kind::Text;
        op.Page = line / m_measures.LinesPerPage;
        op.X = left;
        op.Y = ListTop + m_measures.Pitch * (line % m_measures.LinesPerPage);
        op.Points = points;
        op.Colour = colour;
        op.Text = std::move(text);
        // Only printed text raises Pages, so empty notes lines at the very end add no page.
        m_document.Pages = std::max(m_document.Pages, op.Page + 1);
        m_document.Ops.push_back(std::move(op));
    }

private:
    PrintDocument& m_document;
    const ListPageMeasures& m_measures;
};

} // namespace

PrintDocument LayOutList(StoreState& state, const ListPrintOptions& options, std::int32_t width,
                         std::int32_t height, std::int32_t today,
                         const std::function<std::string(std::int32_t day)>& shortDate,
                         const TextMeasure& measure) {
    // The order is rebuilt for today before DisplayCount and DisplayOrder are read, which is why
    // state is non-const.
    RefreshDisplayOrder(state, today);
    const ListPageMeasures measures = ListMeasures(width, height);
    PrintDocument document;
    ListPlacer placer(document, measures);
    constexpr Colour black = Rgb(0, 0, 0);
    const auto projectWidth = [&measure, &measures](std::string_view text) {
        return measure.Width(text, measures.ProjectPoints);
    };

    std::int32_t line = 0;
    if (options.IncludeDaysToGo)
        placer.Print(line++, ListLeft, measures.ProjectPoints, black,
                     "Printed on " + shortDate(today));

    for (std::int32_t i = 0; i < state.DisplayCount; ++i) {
        const ProjectRecord& project = state.ProjectList[static_cast<std::size_t>(
            state.DisplayOrder[static_cast<std::size_t>(i)])];
        const Colour colour =
            options.UseColours
                ? ListLineColour(FindSubject(state, project.Subject).Colour, options.Darkness)
                : black;
        placer.Print(line, ListLeft, measures.ProjectPoints, colour,
                     FittedListLine(project, options, shortDate(project.DueDate),
                                    ListLineRoom(width), projectWidth));
        if (options.IncludeNotes) {
            const std::string notes = DecodeNotes(project.Notes);
            if (!notes.empty()) {
                ++line;
                std::string current;
                for (std::size_t k = 0; k < notes.size(); ++k) {
                    // A carriage return ends a notes line, and a line feed just after it is
                    // skipped, so "a\r\nb" gives "a" and "b"; a lone line feed stays in the text.
                    if (notes[k] == '\r') {
                        placer.Print(line++, NotesLeft, measures.NotesPoints, colour, current);
                        current.clear();
                        if (k + 1 < notes.size() && notes[k + 1] == '\n')
                            ++k;
                    } else {
                        current += notes[k];
                    }
                }
                // Prints the text after the last carriage return; notes ending in one leave this
                // line empty, so it is counted but prints nothing.
                placer.Print(line, NotesLeft, measures.NotesPoints, colour, current);
            }
        }
        ++line;
    }
    return document;
}

} // namespace vm
