/*
 * Checks the list's text helpers against tables of inputs and expected strings. TimeRemainingText
 * is run under each TimeFormat and WeeksThreshold, NotesTipText shortens notes into a one-line
 * tip, and WeightText covers weightings and their negative markers.
 */
#include "core/list/list_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace vm {
namespace {

struct TimeCase {
    std::uint8_t TimeFormat;
    std::uint8_t WeeksThreshold;
    std::int32_t Days;
    const char* Expected;
};

TEST(ListTextsTest, TimeRemainingText) {
    // Format 0 always counts days. Format 1 switches to weeks and days once seven or more days
    // remain or are late. Format 2 shows whole weeks from the threshold on, so 20 days gives 2
    // weeks and 255 gives 36. Below the switch point each format uses the day forms, with 1
    // singular and 0 as Today.
    const TimeCase cases[] = {
        {0, 14, 0, "Today"},       {0, 14, 1, "1 Day"},           {0, 14, -1, "1 day late"},
        {0, 14, 5, "5 Days"},      {0, 14, -3, "3 days late"},    {0, 14, 100, "100 Days"},
        {1, 14, 6, "6 Days"},      {1, 14, -6, "6 days late"},    {1, 14, 7, "1 W  0 D"},
        {1, 14, 15, "2 W  1 D"},   {1, 14, -15, "2 W  1 D late"}, {1, 14, -7, "1 W  0 D late"},
        {1, 14, -1, "1 day late"}, {1, 14, 1, "1 Day"},           {1, 14, 0, "Today"},
        {2, 14, 13, "13 Days"},    {2, 14, 14, "2 Weeks"},        {2, 14, 20, "2 Weeks"},
        {2, 14, 1, "1 Day"},       {2, 14, -14, "2 weeks late"},  {2, 14, -13, "13 days late"},
        {2, 255, 254, "254 Days"}, {2, 255, 255, "36 Weeks"},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.TimeFormat = static_cast<TimeFormat>(c.TimeFormat); // in the enum's order
        settings.WeeksThreshold = c.WeeksThreshold;
        EXPECT_EQ(TimeRemainingText(c.Days, settings), c.Expected)
            << "format " << int{c.TimeFormat} << ", " << c.Days << " days";
    }
}

TEST(ListTextsTest, TimeRemainingTextOfExtremeValues) {
    Settings settings;
    settings.TimeFormat = TimeFormat::Days;
    // The magnitude 2147483648 does not fit in int32, yet it is printed in full. Since 2147483648
    // = 7 × 306783378 + 2, the weeks form reads 306783378 W 2 D.
    EXPECT_EQ(TimeRemainingText(INT32_MIN, settings), "2147483648 days late");
    settings.TimeFormat = TimeFormat::WeeksAndDays;
    EXPECT_EQ(TimeRemainingText(INT32_MIN, settings), "306783378 W  2 D late");
}

struct NotesCase {
    std::string Notes;
    std::string Expected;
};

TEST(ListTextsTest, NotesTipText) {
    const std::string thirty(30, 'a');
    const std::string forty(40, 'b');
    const std::string eAcute = "\xC3\xA9";
    std::string fifteenAccents;
    for (int i = 0; i < 15; ++i)
        fifteenAccents += eAcute;
    std::string thirtyAccents = fifteenAccents + fifteenAccents;

    // A '|' ends the tip wherever it comes, and so does the first blank with at least 30
    // characters before it; the cut text gets '...'. Text with neither, such as the forty letters,
    // comes back unchanged.
    const NotesCase cases[] = {
        {"", ""},
        {"Read chapter 4|Then summarise", "Read chapter 4..."},
        {"|starts with a break", "..."},
        {forty, forty},
        {"short notes with blanks", "short notes with blanks"},
        // A blank at position 30 does not stop; the one at 31 does.
        {std::string(29, 'x') + " " + "y z", std::string(29, 'x') + " y..."},
        {thirty + " and more", thirty + "..."},
        {thirty + "|later", thirty + "..."},
        {thirty + "abc def", thirty + "abc..."},
        // Positions count characters: fifteen two-byte letters put the blank at 16.
        {fifteenAccents + " abc", fifteenAccents + " abc"},
        {thirtyAccents + " abc", thirtyAccents + "..."},
        {thirtyAccents + "|", thirtyAccents + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesTipText(c.Notes), c.Expected) << c.Notes;
}

TEST(ListTextsTest, NotesTipTextCountsBrokenBytesAsCharacters) {
    // Lone lead and continuation bytes each count as one character.
    const std::string broken = std::string(29, '\xC3') + "\x80" + " tail";
    // The last lead byte and the continuation byte make one character, leaving 29 before the
    // blank, so nothing is cut.
    EXPECT_EQ(NotesTipText(broken), std::string(29, '\xC3') + "\x80" + " tail");
    const std::string truncatedSequence = std::string(30, 'a') + "\xE2\x82";
    // A sequence left unfinished at the end, with no blank or '|', keeps the text whole.
    EXPECT_EQ(NotesTipText(truncatedSequence), truncatedSequence);
    const std::string lone = std::string(30, '\x80') + " x";
    // Thirty lone continuation bytes put the blank at character 30, so the tip is cut there.
    EXPECT_EQ(NotesTipText(lone), std::string(30, '\x80') + "...");
}

TEST(ListTextsTest, WeightText) {
    const struct {
        std::int32_t Weighting;
        const char* Expected;
    } cases[] = {{-2, " "}, {-1, "?"}, {-5, "?"}, {0, "0%"}, {35, "35%"}, {100, "100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(WeightText(c.Weighting), c.Expected) << c.Weighting;
}

} // namespace
} // namespace vm
