/*
 * Turns a project's numbers and notes into the short texts the list shows: the time remaining, a
 * tooltip cut from the notes, a weighting, and a history line. Each function depends only on its
 * arguments, and TimeRemainingText also on the settings' time format.
 */
#include "core/list/list_texts.h"

#include <cstdlib>

#include "core/store/records.h"

namespace vm {

std::string TimeRemainingText(std::int32_t daysToGo, const Settings& settings) {
    // Widened before llabs so that the most negative int32 has a magnitude that fits.
    const std::int64_t d = daysToGo;
    const std::int64_t magnitude = std::llabs(d);
    if (d == 0)
        return "Today";
    // An overdue project says how late it is rather than showing a negative count.
    const bool late = d < 0;
    if (magnitude == 1)
        return late ? "1 day late" : "1 Day";
    const std::string count = std::to_string(magnitude);
    // Up to 6 days falls through to plain days; 15 gives "2 W  1 D" and 15 late gives "2 W  1 D
    // late".
    if (settings.TimeFormat == TimeFormat::WeeksAndDays && magnitude > 6) {
        const std::string weeks =
            std::to_string(magnitude / 7) + " W  " + std::to_string(magnitude % 7) + " D";
        return late ? weeks + " late" : weeks;
    }
    // Integer division drops the leftover days: 20 with a threshold of 14 gives "2 Weeks".
    if (settings.TimeFormat == TimeFormat::WeeksFromThreshold &&
        magnitude >= settings.WeeksThreshold)
        return std::to_string(magnitude / 7) + (late ? " weeks late" : " Weeks");
    return count + (late ? " days late" : " Days");
}

namespace {

// Bytes in the UTF-8 sequence that starts at text[at]; a byte that does not start a
// complete sequence counts as a character of its own.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Lead bytes F0 to F4 start four bytes, E0 to EF three, and C2 to DF two. F5 to FF,
    // continuation bytes, C0, C1 and ASCII each stand alone.
    if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else if (lead >= 0xE0)
        length = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2)
        length = 2;
    // A sequence cut short by the end of the text counts as one character.
    if (at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

} // namespace

std::string NotesTipText(std::string_view notes) {
    // Counting characters rather than bytes makes a multibyte letter take one position. For
    // example, "Read ch 4|then" gives "Read ch 4...".
    std::size_t position = 1; // in characters, counted from 1
    for (std::size_t at = 0; at < notes.size(); ++position) {
        const char c = notes[at];
        if (c == '|' || (c == ' ' && position >= 31))
            return std::string(notes.substr(0, at)) + "...";
        at += CharacterLength(notes, at);
    }
    return std::string(notes);
}

std::string WeightText(std::int32_t weighting) {
    // The blank marker is tested before the negative check; any other negative value shows "?".
    if (weighting == WeightingBlank)
        return " ";
    if (weighting < 0)
        return "?";
    return std::to_string(weighting) + "%";
}

std::string HistoryLineText(const ProjectRecord& entry, std::string_view dateText) {
    std::string text = entry.Title + " for " + entry.Subject + " on ";
    text += dateText;
    // A negative weighting other than WeightingUnknown adds no brackets.
    if (entry.Weighting >= 0)
        text += " (" + WeightText(entry.Weighting) + ")";
    else if (entry.Weighting == WeightingUnknown)
        text += " (?)";
    return text;
}

} // namespace vm
