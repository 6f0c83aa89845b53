/*
 * Tests the two settings files. "Portable Settings" holds one byte per field in bytes 1 to 23,
 * then the list position as left, top and docked bytes. "Local Settings" holds a synchronisation
 * byte and a backup drive letter. LoadSettings fills AppState from both files, rewrites a short
 * portable file completed with defaults, and reports which change notes to show. SaveSettings
 * writes the one file chosen by SettingsFile and returns an optional error. ConvertOldSettings
 * splits an old single "Settings" file into the two files. Every fixture starts with a Local
 * Settings file of {0,'A'} in a temporary store.
 */
#include "core/store/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_store.h"

namespace vm {
namespace {

using test::TempStore;

// Casts each value to char, so values 128 to 255 become single bytes with those values and tests
// can compare whole files as strings.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Bytes 1 to 23 as a fresh Settings holds them.
const std::string DefaultFields =
    Bytes({230, 96, 96, 64, 200, 64, 1, 1, 14, 1, 0, 1, 2, 5, 1, 255, 1, 14, 2, 0, 0, 0, 6});

// Gives each test a temporary store whose AppState points at its folder. Portable() and Local()
// read the files as they stand after the call under test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { store.Write("Local Settings", Bytes({0, 'A'})); }

    std::string Portable() const { return store.Read("Portable Settings"); }
    std::string Local() const { return store.Read("Local Settings"); }
    AppState& State() { return store.State(); }

    TempStore store;
};

// Loading a 7-byte file rewrites it as 27 bytes: the 7 given bytes, default bytes 8 to 23, then
// {255,0,1,0}. Fields are read from the completed bytes, so byte 7 value 0 becomes InfoWindowOn.
// Byte 24 value 255 with docked byte 1 puts the list at FullScreenWorkWidth - PanelWidth. A file
// this short asks for the changes help, shown modally.
TEST_F(SettingsFileTest, SevenByteFileIsCompletedWithDefaults) {
    store.Write("Portable Settings", Bytes({10, 20, 30, 40, 50, 60, 0}));
    const SettingsLoadNotes notes = LoadSettings(State());

    EXPECT_EQ(Portable(),
              Bytes({10, 20, 30, 40, 50, 60, 0}) + DefaultFields.substr(7) + Bytes({255, 0, 1, 0}));
    const Settings& s = State().Settings;
    EXPECT_EQ(s.AlertRed, 10);
    EXPECT_EQ(s.AlertGreen, 20);
    EXPECT_EQ(s.AlertBlue, 30);
    EXPECT_EQ(s.CompleteRed, 40);
    EXPECT_EQ(s.CompleteGreen, 50);
    EXPECT_EQ(s.CompleteBlue, 60);
    EXPECT_EQ(s.InfoWindowOn, 0);
    EXPECT_EQ(s.FlashDueDays, 14);
    EXPECT_EQ(s.ViewBarTop, 255);
    EXPECT_EQ(s.TimeFormat, TimeFormat::WeeksAndDays);
    EXPECT_EQ(s.WeeksThreshold, 14);
    EXPECT_EQ(s.SlideWaitSeconds, 6);
    EXPECT_TRUE(s.ListDocked);
    EXPECT_EQ(s.ListLeft, State().Screen.FullScreenWorkWidth - PanelWidth);
    EXPECT_EQ(s.ListTop, 0);
    EXPECT_EQ(State().ViewMode, ViewMode::Normal);
    EXPECT_TRUE(notes.ShowChangesHelp);
    EXPECT_TRUE(notes.ShowChangesHelpModal);
    EXPECT_FALSE(notes.WriteError);
}

// The rows trace the file length against the two notes. A length of 18 gives both flags. A length
// of 19 or 20 gives only the modal flag. A length of 21 or more gives neither.
TEST_F(SettingsFileTest, ChangesHelpFollowsTheFileLength) {
    const struct {
        std::size_t Length;
        bool Help, Modal;
    } cases[] = {{18, true, true},
                 {19, false, true},
                 {20, false, true},
                 {21, false, false},
                 {26, false, false}};
    for (const auto& c : cases) {
        store.Write("Portable Settings", (DefaultFields + Bytes({255, 0, 1})).substr(0, c.Length));
        const SettingsLoadNotes notes = LoadSettings(State());
        EXPECT_EQ(notes.ShowChangesHelp, c.Help) << c.Length;
        EXPECT_EQ(notes.ShowChangesHelpModal, c.Modal) << c.Length;
    }
}

// Any length from 0 to 40 loads without a write error. Files of 26 bytes or more are left
// untouched. Shorter ones become 27 bytes, keeping at most their first 23 bytes, so given bytes 24
// and 25 are replaced by the defaults {255,0,1,0}. AppState is rebuilt each round so that no
// earlier load leaks into the next. Whatever the length, AlertRed and SlideWaitSeconds come from
// bytes 1 and 23 of the file as it now stands.
TEST_F(SettingsFileTest, EveryShortOrLongLengthLoads) {
    std::string pattern;
    for (int i = 0; i < 40; ++i)
        pattern += static_cast<char>(i * 7 + 3);
    for (std::size_t length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        const std::string original = pattern.substr(0, length);
        store.Write("Portable Settings", original);
        State() = AppState{};
        State().DataFolder = store.Folder();
        const SettingsLoadNotes notes = LoadSettings(State());
        EXPECT_FALSE(notes.WriteError);

        const std::string now = Portable();
        if (length >= 26) {
            EXPECT_EQ(now, original);
        } else {
            ASSERT_EQ(now.size(), 27u);
            const std::size_t kept = std::min<std::size_t>(length, 23);
            EXPECT_EQ(now.substr(0, kept), original.substr(0, kept));
            EXPECT_EQ(now.substr(kept, 23 - kept), DefaultFields.substr(kept));
            EXPECT_EQ(now.substr(23), Bytes({255, 0, 1, 0}));
            EXPECT_TRUE(State().Settings.ListDocked);
        }
        EXPECT_EQ(State().Settings.AlertRed, static_cast<std::uint8_t>(now[0]));
        EXPECT_EQ(State().Settings.SlideWaitSeconds, static_cast<std::uint8_t>(now[22]));
    }
}

// A left byte of 128 places the list near half the free width, within one stored step (range/255)
// because of rounding. A 26-byte file is not rewritten.
TEST_F(SettingsFileTest, UndockedListAtHalfWidthAndTop) {
    store.Write("Portable Settings", DefaultFields + Bytes({128, 0, 0}));
    LoadSettings(State());
    const Settings& s = State().Settings;
    const std::int32_t range = State().Screen.FullScreenWorkWidth - BarWidth;
    EXPECT_FALSE(s.ListDocked);
    EXPECT_NEAR(s.ListLeft, range / 2, range / 255);
    EXPECT_EQ(s.ListTop, 0);
    EXPECT_EQ(Portable().size(), 26u);
}

// Left is scaled over FullScreenWorkWidth - BarWidth and top over MaximisedHeight - MenuBarHeight.
// For example, 51/255 gives exactly a fifth of each. Top 100 rounds to nearest as
// (height*100+127)/255. A left byte of 255 reads as docked even when the docked byte is 0. A
// docked byte of 1 puts the list at FullScreenWorkWidth - PanelWidth with top 0, whatever left and
// top hold.
TEST_F(SettingsFileTest, ListPositionFromTheFile) {
    const ScreenMeasures screen = State().Screen;
    const std::int32_t width = screen.FullScreenWorkWidth - BarWidth;
    const std::int32_t height = screen.MaximisedHeight - MenuBarHeight;
    const struct {
        int Left, Top, Docked;
        bool ExpectDocked;
        std::int32_t ExpectLeft, ExpectTop;
    } cases[] = {
        {0, 0, 0, false, 0, 0},
        {0, 255, 0, false, 0, height},
        {51, 51, 0, false, width / 5, height / 5},
        {255, 100, 0, true, width, (height * 100 + 127) / 255}, // near the edge: docked
        {10, 200, 1, true, screen.FullScreenWorkWidth - PanelWidth, 0},
    };
    for (const auto& c : cases) {
        store.Write("Portable Settings", DefaultFields + Bytes({c.Left, c.Top, c.Docked}));
        LoadSettings(State());
        const Settings& s = State().Settings;
        EXPECT_EQ(s.ListDocked, c.ExpectDocked) << c.Left << "," << c.Top;
        EXPECT_EQ(s.ListLeft, c.ExpectLeft) << c.Left << "," << c.Top;
        EXPECT_EQ(s.ListTop, c.ExpectTop) << c.Left << "," << c.Top;
    }
}

// File indices 18 and 19 hold the default view and the last view. A default view of 2 defers to
// the last view, and 0 or 1 choose Normal or DueDates directly. When the deciding byte is out of
// range (default 7, or default 2 with last 9), ViewMode keeps the DueDates it was given
// beforehand.
TEST_F(SettingsFileTest, ViewModeFromDefaultAndLastView) {
    const struct {
        int DefaultView, LastView;
        ViewMode Expected;
    } cases[] = {{2, 1, ViewMode::DueDates}, {2, 0, ViewMode::Normal},
                 {0, 1, ViewMode::Normal},   {1, 0, ViewMode::DueDates},
                 {2, 9, ViewMode::DueDates}, {7, 0, ViewMode::DueDates}};
    for (const auto& c : cases) {
        std::string file = DefaultFields + Bytes({255, 0, 1});
        file[18] = static_cast<char>(c.DefaultView);
        file[19] = static_cast<char>(c.LastView);
        store.Write("Portable Settings", file);
        State().ViewMode = ViewMode::DueDates; // invalid stored views leave it as it was
        LoadSettings(State());
        EXPECT_EQ(State().ViewMode, c.Expected) << c.DefaultView << "," << c.LastView;
    }
}

// An 18-byte file ends before both view bytes, so ViewMode is not touched.
TEST_F(SettingsFileTest, ViewModeUnchangedWhenTheViewsAreMissing) {
    store.Write("Portable Settings", DefaultFields.substr(0, 18));
    State().ViewMode = ViewMode::DueDates;
    LoadSettings(State());
    EXPECT_EQ(State().ViewMode, ViewMode::DueDates);
}

// Local byte 1 sets the synchronisation mode and byte 2 the backup drive. A missing drive reads as
// 'A', an empty file also gives SyncMode::Never, and bytes after the second are ignored. Both
// fields are preset to other values first, so each expectation proves the load set them.
TEST_F(SettingsFileTest, LocalSettingsAndItsShortForms) {
    store.Write("Portable Settings", DefaultFields + Bytes({255, 0, 1}));
    const struct {
        std::string File;
        vm::SyncMode SyncMode;
        char BackupDrive;
    } cases[] = {{Bytes({2, 'F'}), SyncMode::Every90Seconds, 'F'},
                 {Bytes({1}), SyncMode::StartAndExit, 'A'},
                 {"", SyncMode::Never, 'A'},
                 {Bytes({2, 'G', 9, 9}), SyncMode::Every90Seconds, 'G'}};
    for (const auto& c : cases) {
        store.Write("Local Settings", c.File);
        State().Settings.SyncMode =
            c.SyncMode == SyncMode::Never ? SyncMode::StartAndExit : SyncMode::Never;
        State().Settings.BackupDrive = 'Z';
        LoadSettings(State());
        EXPECT_EQ(State().Settings.SyncMode, c.SyncMode) << c.File.size();
        EXPECT_EQ(State().Settings.BackupDrive, c.BackupDrive) << c.File.size();
        EXPECT_EQ(Local(), c.File); // reading never writes it
    }
}

// Position is 1-based in Portable Settings: 17 is the time format, 19 the default view, 20 the
// last view and 21 months per page. Each value is loaded, both files are emptied, and each file is
// saved again. Every value must come back as the identical byte, with nothing normalised away.
TEST_F(SettingsFileTest, TypedBytesSurviveLoadAndSave) {
    // Every known value of the synchronisation, time format, views and months per page.
    const struct {
        std::size_t Position; // in Portable Settings; 0 for byte 1 of Local Settings
        std::vector<int> Values;
    } cases[] = {{0, {0, 1, 2}}, {17, {0, 1, 2}}, {19, {0, 1, 2}}, {20, {0, 1}}, {21, {0, 1, 2}}};
    for (const auto& c : cases) {
        for (int value : c.Values) {
            std::string portable = DefaultFields + Bytes({255, 0, 1});
            std::string local = Bytes({0, 'A'});
            (c.Position == 0 ? local[0] : portable[c.Position - 1]) = static_cast<char>(value);
            store.Write("Portable Settings", portable);
            store.Write("Local Settings", local);
            LoadSettings(State());
            store.Write("Portable Settings", "");
            store.Write("Local Settings", "");
            ASSERT_FALSE(SaveSettings(State(), SettingsFile::Local));
            ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable));
            EXPECT_EQ(Local(), local) << c.Position << ": " << value;
            EXPECT_EQ(Portable(), portable) << c.Position << ": " << value;
        }
    }
}

// Out-of-range bytes are mapped as shown: synchronisation 3 reads as Every90Seconds, time format 9
// as Days, default view 7 as no default, last view 5 as Normal and months per page 40 as One.
TEST_F(SettingsFileTest, DamagedTypedBytesReadAsTheirNearestChoice) {
    std::string portable = DefaultFields + Bytes({255, 0, 1});
    portable[16] = 9;  // time format
    portable[18] = 7;  // default view
    portable[19] = 5;  // last view
    portable[20] = 40; // months per page
    store.Write("Portable Settings", portable);
    store.Write("Local Settings", Bytes({3, 'A'}));
    LoadSettings(State());
    const Settings& s = State().Settings;
    EXPECT_EQ(s.SyncMode, SyncMode::Every90Seconds);
    EXPECT_EQ(s.TimeFormat, TimeFormat::Days);
    EXPECT_EQ(s.DefaultView, std::nullopt);
    EXPECT_EQ(s.LastView, ViewMode::Normal);
    EXPECT_EQ(s.MonthsPerPage, MonthsPerPageChoice::One);
}

// Saving Local rewrites bytes 1 and 2 and keeps the extra third byte (42), leaving Portable as it
// was. Saving Portable writes FlashDueDays at index 8 and leaves Local alone, even though SyncMode
// has changed in memory.
TEST_F(SettingsFileTest, LocalAndPortableAreWrittenSeparately) {
    const std::string portable = DefaultFields + Bytes({255, 0, 1, 0});
    store.Write("Portable Settings", portable);
    store.Write("Local Settings", Bytes({0, 'A', 42}));
    State().Settings.SyncMode = SyncMode::Every90Seconds;
    State().Settings.BackupDrive = 'K';
    State().Settings.FlashDueDays = 3;

    ASSERT_FALSE(SaveSettings(State(), SettingsFile::Local));
    EXPECT_EQ(Local(), Bytes({2, 'K', 42}));
    EXPECT_EQ(Portable(), portable);

    State().Settings.SyncMode = SyncMode::Never;
    ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable));
    EXPECT_EQ(Local(), Bytes({2, 'K', 42}));
    EXPECT_EQ(static_cast<int>(Portable()[8]), 3);
    // A value outside the enumeration writes nothing and says so.
    EXPECT_TRUE(SaveSettings(State(), static_cast<SettingsFile>(7)));
    EXPECT_EQ(Local(), Bytes({2, 'K', 42}));
}

// Saving over a 30-byte file writes the 23 field bytes and the three position bytes, and keeps
// bytes 27 to 30. The other fields hold their fresh values, so the result is DefaultFields with
// only the four changed bytes. A docked list at the full free width stores {255,0,1}.
TEST_F(SettingsFileTest, SaveWritesEveryFieldAndKeepsLaterBytes) {
    store.Write("Portable Settings", std::string(30, '\x77'));
    Settings& s = State().Settings;
    s.AlertRed = 1;
    s.CompleteBlue = 2;
    s.WeeksThreshold = 30;
    s.SlideWaitSeconds = 45;
    s.ListDocked = true;
    s.ListLeft = State().Screen.FullScreenWorkWidth - BarWidth;
    s.ListTop = 0;
    ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable));

    std::string expected = DefaultFields;
    expected[0] = 1;
    expected[5] = 2;
    expected[17] = 30;
    expected[22] = 45;
    EXPECT_EQ(Portable(), expected + Bytes({255, 0, 1}) + std::string(4, '\x77'));
}

// When the file is missing, it is created with the 26 bytes that SaveSettings writes. The trailing
// fourth byte that loading appends is not added.
TEST_F(SettingsFileTest, SaveCreatesAMissingFile) {
    SetPortableDefaults(State());
    ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable));
    EXPECT_EQ(Portable(), DefaultFields + Bytes({255, 0, 1}));
}

// With 510 twips of free width, the stored byte is Left/2 rounded half to even. So 1 gives 0
// (0.5), 3 gives 2 (1.5), 5 gives 2 (2.5), 7 gives 4 (3.5) and 509 gives 254 (254.5).
TEST_F(SettingsFileTest, PositionRoundsHalvesToEven) {
    // A free width of 510 twips makes each stored step exactly two twips.
    State().Screen.FullScreenWorkWidth = BarWidth + 510;
    const struct {
        std::int32_t Left;
        int Stored;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {509, 254}, {510, 255}};
    for (const auto& c : cases) {
        State().Settings.ListLeft = c.Left;
        State().Settings.ListTop = 0;
        ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable)) << c.Left;
        EXPECT_EQ(static_cast<std::uint8_t>(Portable()[23]), c.Stored) << c.Left;
    }
}

// Writing runs in order. A left value outside 0..width fails with error 6 after the 23 field
// bytes, leaving byte 24 onward as it was. A top value outside 0..height fails after the left byte
// (0 here) has also been written.
TEST_F(SettingsFileTest, PositionOutOfRangeStopsTheWriting) {
    const std::string before(26, '\x05');
    const std::int32_t width = State().Screen.FullScreenWorkWidth - BarWidth;
    const std::int32_t height = State().Screen.MaximisedHeight - MenuBarHeight;
    const struct {
        std::int32_t Left, Top;
        std::size_t Written; // bytes that changed from before
    } cases[] = {{-400, 0, 23}, {width + 100, 0, 23}, {0, -1000, 24}, {0, height + 200, 24}};
    for (const auto& c : cases) {
        store.Write("Portable Settings", before);
        State().Settings.ListLeft = c.Left;
        State().Settings.ListTop = c.Top;
        State().Settings.ListDocked = false;
        const auto error = SaveSettings(State(), SettingsFile::Portable);
        ASSERT_TRUE(error) << c.Left << "," << c.Top;
        EXPECT_EQ(error->Number, 6);
        EXPECT_FALSE(error->Description.empty());
        const std::string now = Portable();
        EXPECT_EQ(now.substr(0, 23), DefaultFields);
        EXPECT_EQ(now.substr(c.Written), before.substr(c.Written)) << c.Left << "," << c.Top;
        if (c.Written == 24) {
            EXPECT_EQ(now[23], 0);
        }
    }
}

// When FullScreenWorkWidth equals BarWidth, the free width is zero and saving fails. The new file
// then holds only the 23 field bytes.
TEST_F(SettingsFileTest, ZeroRangeIsAnError) {
    State().Screen.FullScreenWorkWidth = BarWidth;
    const auto error = SaveSettings(State(), SettingsFile::Portable);
    ASSERT_TRUE(error);
    EXPECT_NE(error->Number, 0);
    EXPECT_EQ(Portable(), DefaultFields);
}

// The whole screen height differs from the maximised height, so using the wrong height would show
// up. After a save and load, each coordinate lies within about half a stored step, plus one for
// rounding. Saving again produces identical bytes, so the value does not drift over repeated
// cycles.
TEST_F(SettingsFileTest, ListPositionSurvivesSaveAndLoad) {
    // A screen whose whole height differs from the maximised height.
    State().Screen = ScreenMeasures{1600 * 15, 860 * 15, 1680 * 15, 900 * 15};
    const std::int32_t width = State().Screen.FullScreenWorkWidth - BarWidth;
    const std::int32_t height = State().Screen.MaximisedHeight - MenuBarHeight;
    const struct {
        std::int32_t Left, Top;
    } cases[] = {{0, 0}, {1000, 2000}, {7777, 5555}, {width / 2, height}, {width - 6000, 13}};
    for (const auto& c : cases) {
        Settings& s = State().Settings;
        s.ListLeft = c.Left;
        s.ListTop = c.Top;
        s.ListDocked = false;
        ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable));
        const std::string saved = Portable();
        s.ListLeft = -1;
        s.ListTop = -1;
        LoadSettings(State());
        EXPECT_FALSE(s.ListDocked);
        EXPECT_NEAR(s.ListLeft, c.Left, width / 510 + 1);
        EXPECT_NEAR(s.ListTop, c.Top, height / 510 + 1);
        // Saving the loaded place again stores the same fractions: no creeping.
        ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable));
        EXPECT_EQ(Portable(), saved);
    }
}

// The old file's first two bytes become Local Settings, and its next six become portable bytes 1
// to 6. The remaining portable bytes are defaults plus the docked position {255,0,1}. The old file
// is deleted, and a fresh AppState reloads the same values.
TEST_F(SettingsFileTest, OldSettingsAreConverted) {
    store.Write("Settings", Bytes({1, 'F', 10, 20, 30, 40, 50, 60}));
    std::optional<FileError> error;
    ASSERT_TRUE(ConvertOldSettings(State(), &error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(store.Exists("Settings"));
    EXPECT_EQ(Local(), Bytes({1, 'F'}));
    std::string expected = DefaultFields;
    for (int i = 0; i < 6; ++i)
        expected[static_cast<std::size_t>(i)] = static_cast<char>(10 * (i + 1));
    EXPECT_EQ(Portable(), expected + Bytes({255, 0, 1}));

    AppState reloaded;
    reloaded.DataFolder = store.Folder();
    LoadSettings(reloaded);
    EXPECT_EQ(reloaded.Settings.SyncMode, SyncMode::StartAndExit);
    EXPECT_EQ(reloaded.Settings.BackupDrive, 'F');
    EXPECT_EQ(reloaded.Settings.CompleteBlue, 60);
    EXPECT_TRUE(reloaded.Settings.ListDocked);
}

// With no old file, ConvertOldSettings returns false and creates no portable file.
TEST_F(SettingsFileTest, NoOldSettingsNothingChanges) {
    EXPECT_FALSE(ConvertOldSettings(State()));
    EXPECT_FALSE(store.Exists("Portable Settings"));
}

// A 3-byte old file supplies only AlertRed. AlertGreen keeps its default of 96, and the old file
// is still removed.
TEST_F(SettingsFileTest, ShortOldSettingsKeepWhatTheyLack) {
    store.Write("Settings", Bytes({2, 'D', 9}));
    ASSERT_TRUE(ConvertOldSettings(State()));
    EXPECT_EQ(State().Settings.AlertRed, 9);
    EXPECT_EQ(State().Settings.AlertGreen, 96);
    EXPECT_FALSE(store.Exists("Settings"));
}

// An existing file whose name differs only in case is rewritten in place, and no second, properly
// cased file appears.
TEST_F(SettingsFileTest, FileNamesMatchWithoutCase) {
    store.Write("portable settings", DefaultFields + Bytes({255, 0, 1}));
    State().Settings.FlashDueDays = 9;
    ASSERT_FALSE(SaveSettings(State(), SettingsFile::Portable));
    EXPECT_FALSE(store.Exists("Portable Settings"));
    EXPECT_EQ(static_cast<int>(store.Read("portable settings")[8]), 9);
}

// Only portable fields are reset, so SyncMode keeps Every90Seconds. The list is docked at
// FullScreenWorkWidth - BarWidth with top 0.
TEST_F(SettingsFileTest, PortableDefaults) {
    Settings& s = State().Settings;
    s.SyncMode = SyncMode::Every90Seconds;
    s.FlashDueDays = 1;
    s.TimeFormat = TimeFormat::Days;
    s.ListDocked = false;
    s.ListTop = 500;
    SetPortableDefaults(State());
    EXPECT_EQ(s.SyncMode, SyncMode::Every90Seconds); // a local setting
    EXPECT_EQ(s.FlashDueDays, 14);
    EXPECT_EQ(s.TimeFormat, TimeFormat::WeeksAndDays);
    EXPECT_TRUE(s.ListDocked);
    EXPECT_EQ(s.ListLeft, State().Screen.FullScreenWorkWidth - BarWidth);
    EXPECT_EQ(s.ListTop, 0);
}

// Seconds are clamped to 0..255, so -5 stores 0 and 300 stores 255.
TEST(SetSlideWaitTest, KeepsTheValueInAByte) {
    AppState state;
    const struct {
        int Seconds, Expected;
    } cases[] = {{10, 10}, {0, 0}, {-5, 0}, {255, 255}, {300, 255}};
    for (const auto& c : cases) {
        SetSlideWait(state, c.Seconds);
        EXPECT_EQ(state.Settings.SlideWaitSeconds, c.Expected) << c.Seconds;
    }
}

} // namespace
} // namespace vm
