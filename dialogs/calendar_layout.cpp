/*
 * Lays out the stacked project bars of one day cell and chooses a title colour that reads on each
 * bar's colour.
 */
#include "dialogs/calendar_layout.h"

namespace vm {

std::vector<DayBar> DayBars(const std::vector<DayEntry>& entries) {
    std::vector<DayBar> bars;
    if (entries.empty())
        return bars;
    const auto count = static_cast<std::int32_t>(entries.size());
    // Integer division splits the 630-twip stack evenly: 3 entries give 210 each, and 4 give 157
    // each with 2 twips left unused at the bottom.
    const std::int32_t height = DayBarsHeight / count;
    const bool titled = entries.size() <= MostTitledBars;
    bars.reserve(entries.size());
    for (std::int32_t i = 0; i < count; ++i) {
        DayBar bar;
        bar.Top = DayBarsTop + i * height;
        bar.Height = height;
        bar.Colour = entries[static_cast<std::size_t>(i)].Colour;
        bar.TitleShown = titled;
        bar.TitleColour = TitleColourOn(bar.Colour);
        // From four bars on, titles are hidden and a line marks each bar's lowest row: for i = 0
        // and height 157 it lies at 345 - 15 + 157 = 487.
        if (!titled)
            bar.SeparatorY = DayBarsTop - 15 + (i + 1) * height;
        bars.push_back(bar);
    }
    return bars;
}

Colour TitleColourOn(Colour colour) {
    return ColourBrightness(colour) < 300 ? WhiteText : BlackText;
}

} // namespace vm
