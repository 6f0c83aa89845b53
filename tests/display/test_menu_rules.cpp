/*
 * Calls the menu rule functions directly with plain values: menu placement in twips, the caption
 * of the view switch, the update tick counter, the day-change check, the view stored at exit,
 * access keys, and arrow-key movement over entries. Each test checks a table of cases against one
 * function, naming the case in any failure. The expected numbers match the ones the menu bar tests
 * see through the widgets.
 */
#include "display/menu_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vm {
namespace {

// Only the work width and the maximised height are set; the other measures keep their defaults.
ScreenMeasures MenuScreen() {
    ScreenMeasures screen;
    screen.FullScreenWorkWidth = 1280 * 15; // 19200
    screen.MaximisedHeight = 1000 * 15;     // 15000
    return screen;
}

// MX and MY are the menu's preferred top-left, below the bar. AltY is the bar's top, used when the
// menu does not fit below. X and Y are the expected place.
struct PlacementCase {
    const char* Name;
    std::int32_t MX, MY, AltY;
    std::int32_t X, Y;
};

// Menus are 2700 wide and 4020 high. 16500 + 2700 = 19200 and 10980 + 4020 = 15000, so that case
// fits exactly and is kept. 14880 + 4020 passes 15000, so that menu opens at 14565 − 4020. 18540 +
// 2700 passes 19200, so that menu moves to 16500. AltY is ignored whenever the menu fits below.
TEST(MenuPlacement, StaysOnTheScreen) {
    const std::vector<PlacementCase> cases = {
        {"fits below the bar", 1000, 5000, 4685, 1000, 5000},
        {"exactly fits both edges", 16500, 10980, 10665, 16500, 10980},
        {"near the bottom opens above the bar", 3480, 14880, 14565, 3480, 14565 - 4020},
        {"at the right edge is flush with it", 18540, 315, 0, 19200 - 2700, 315},
        {"bottom right corner", 18540, 14880, 14565, 19200 - 2700, 14565 - 4020},
    };
    for (const PlacementCase& c : cases) {
        const TwipPoint place = MenuPlacement(c.MX, c.MY, c.AltY, MenuScreen());
        EXPECT_EQ(place.X, c.X) << c.Name;
        EXPECT_EQ(place.Y, c.Y) << c.Name;
    }
}

TEST(ViewSwitchCaption, NamesTheOtherView) {
    EXPECT_EQ(ViewSwitchCaption(ViewMode::Normal), QStringLiteral(" Display by Due Dates"));
    EXPECT_EQ(ViewSwitchCaption(ViewMode::DueDates), QStringLiteral(" Display Normally"));
}

// The ticks (counted from 0) on which the backup is synchronised.
std::vector<int> SyncTicks(SyncMode syncMode, int ticks) {
    std::vector<int> synced;
    int counter = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        const UpdateTickDecision decision = DecideUpdateTick(counter, syncMode);
        if (decision.Synchronise)
            synced.push_back(tick);
        counter = decision.NextCounter;
        EXPECT_GE(counter, 0);
        EXPECT_LE(counter, 8);
    }
    return synced;
}

// Starting from a counter of 0, the 90-second mode synchronises on ticks 0, 9, 18 and 27 of 28.
// The other two modes never do.
TEST(DecideUpdateTick, SynchronisesOnTheFirstAndEveryNinthTickInModeTwo) {
    EXPECT_EQ(SyncTicks(SyncMode::Every90Seconds, 28), (std::vector<int>{0, 9, 18, 27}));
    EXPECT_TRUE(SyncTicks(SyncMode::StartAndExit, 28).empty());
    EXPECT_TRUE(SyncTicks(SyncMode::Never, 28).empty());
}

// The second argument is the time of the last build. Any time on the same date, earlier or later,
// is no change, and any other date is a change.
TEST(DayHasChanged, ComparesTheDayNotTheTime) {
    const QDateTime evening(QDate(2024, 3, 10), QTime(23, 59, 50));
    struct Case {
        QDateTime Now;
        bool Changed;
    };
    const std::vector<Case> cases = {
        {QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)), false},
        {QDateTime(QDate(2024, 3, 10), QTime(8, 0)), false},
        {QDateTime(QDate(2024, 3, 11), QTime(0, 0, 10)), true},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 0)), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayHasChanged(c.Now, evening), c.Changed) << c.Now.toString().toStdString();
    // No build yet: rebuild.
    EXPECT_TRUE(DayHasChanged(evening, QDateTime()));
}

// With no default view, the view at exit is stored. With a default view set, the stored LastView
// is returned unchanged, whatever the current view.
TEST(LastViewAtExit, StoresTheViewOnlyWhenStartingInTheLastView) {
    constexpr ViewMode Normal = ViewMode::Normal, DueDates = ViewMode::DueDates;
    struct Case {
        std::optional<vm::ViewMode> DefaultView; // nothing: the last view
        vm::ViewMode LastView;
        vm::ViewMode ViewMode;
        vm::ViewMode Expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, Normal, DueDates, DueDates}, {std::nullopt, DueDates, Normal, Normal},
        {Normal, Normal, DueDates, Normal},         {DueDates, Normal, DueDates, Normal},
        {DueDates, DueDates, Normal, DueDates},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.DefaultView = c.DefaultView;
        settings.LastView = c.LastView;
        EXPECT_EQ(LastViewAtExit(settings, c.ViewMode), c.Expected)
            << (c.DefaultView ? static_cast<int>(*c.DefaultView) : 2) << " "
            << static_cast<int>(c.ViewMode);
    }
}

// Each entry's access key is a letter found in its caption in both views. No two entries share a
// key, ignoring case, and lookup works in either case. A letter of no entry gives -1, and an index
// past the last entry gives a null character.
TEST(MenuAccessKeys, EachEntryHasALetterOfItsCaptionAndNoTwoShareOne) {
    std::set<char16_t> seen;
    for (int index = 0; index < MenuEntryCount; ++index) {
        const QChar key = MenuAccessKey(index);
        ASSERT_TRUE(key.isLetter()) << index;
        EXPECT_TRUE(seen.insert(key.toCaseFolded().unicode()).second) << index;
        for (const ViewMode view : {ViewMode::Normal, ViewMode::DueDates}) {
            const QString caption = MenuEntryCaption(index, view);
            const int position = AccessKeyPosition(index, caption);
            ASSERT_GE(position, 0) << caption.toStdString();
            EXPECT_EQ(caption.at(position), key) << caption.toStdString();
        }
        EXPECT_EQ(EntryOfAccessKey(key.toLower()), index);
        EXPECT_EQ(EntryOfAccessKey(key.toUpper()), index);
    }
    EXPECT_EQ(EntryOfAccessKey(QChar(u'q')), -1);
    EXPECT_EQ(MenuAccessKey(MenuEntryCount), QChar());
}

// Underlined is the caption from the access key to its end. The key need not be the first letter
// of the caption, as entries 12 and 2 show.
TEST(MenuAccessKeys, TheUnderlinedLetters) {
    struct Case {
        int Index;
        ViewMode View;
        const char* Underlined; // the caption from its access key on
    };
    const Case cases[] = {
        {9, ViewMode::Normal, "Calendar..."},
        {11, ViewMode::Normal, "Feeds..."},
        {12, ViewMode::Normal, "xport Calendar File..."},
        {2, ViewMode::Normal, "y..."},
        {3, ViewMode::Normal, "Backup Drive Now"},
        {4, ViewMode::Normal, "Display by Due Dates"},
        {4, ViewMode::DueDates, "Display Normally"},
    };
    for (const Case& c : cases) {
        const QString caption = MenuEntryCaption(c.Index, c.View);
        EXPECT_EQ(caption.mid(AccessKeyPosition(c.Index, caption)),
                  QString::fromLatin1(c.Underlined))
            << c.Index;
    }
}

// Cases are traced over the listed order. From none (-1), a step forward gives the first available
// entry, 9, and a step back gives the last, 5. From the unavailable entry 4, a forward step passes
// over 2 and lands on 1. With nothing available the result is -1.
TEST(MenuKeys, ArrowsGoOverUnavailableEntriesAndWrapRound) {
    // Top to bottom: 9 3 4 2 1 6 8 7 11 12 0 5 10.
    const std::set<int> available = {9, 3, 1, 0, 5};
    const auto isAvailable = [&](int index) {
        return available.count(index) > 0;
    };
    struct Case {
        int From;
        int Step;
        int To;
    };
    const Case cases[] = {
        {-1, 1, 9},                        // first from none
        {-1, -1, 5},                       // last from none
        {9, 1, 3},   {3, 1, 1},            // 4 and 2 are passed over
        {1, 1, 0},   {0, 1, 5}, {5, 1, 9}, // wraps round to the top
        {9, -1, 5},                        // and to the bottom
        {1, -1, 3},  {4, 1, 1}, // from an unavailable entry: the next available one below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextMenuEntry(c.From, c.Step, isAvailable), c.To) << c.From << " " << c.Step;
    EXPECT_EQ(NextMenuEntry(9, 1, [](int) { return false; }), -1);
}

} // namespace
} // namespace vm
