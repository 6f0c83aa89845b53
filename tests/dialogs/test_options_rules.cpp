/*
 * Checks the options dialog's rules as plain functions, with no window shown. Each test feeds a
 * table of typed text or changed fields through one rule and compares the result row by row. The
 * rules covered are the rewrite a box applies when it loses the focus, the numbers read at OK,
 * whether the update settings must be written, and how the fields move into Settings. The drive
 * tests build a DriveTable from DriveSources, pass free space through a DriveProbe, and check the
 * backup drive list and its labels.
 */
#include "dialogs/options_drives.h"
#include "dialogs/options_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_store.h"

namespace vm {

// Lets googletest print a DriveEntry as its quoted Text when a vector comparison fails. It sits in
// namespace vm so that argument-dependent lookup finds it for vm::DriveEntry.
void PrintTo(const DriveEntry& entry, std::ostream* out) {
    *out << '"' << entry.Text << '"';
}

namespace {

// One row: the text as typed, and the text the box must show after its rule has run.
struct TextCase {
    std::string Typed;
    std::string Expected;
};

TEST(OptionsRules, BoxesLosingTheFocus) {
    struct Case {
        const char* Box;
        // Every rule shares one signature, string_view in and string out, so each one can sit in
        // the same table.
        std::string (*Rule)(std::string_view);
        std::vector<TextCase> Cases;
    };
    const std::vector<Case> boxes = {
        {"DueDays",
         DueDaysText,
         {{"14", "14"}, {"75", "60"}, {"-1", "0"}, {"7.9", "7"}, {"abc", "0"}, {"9e99", "60"}}},
        {"txtSlideProjectsWait",
         SlideWaitText,
         {{"0", "1"},
          {"0.5", "1"},
          {"abc", "6"},
          {"", "6"},
          {"12x", "6"},
          {"61", "60"},
          {"5", "5"},
          {" 7 ", " 7 "}}},
        {"UpdateDaysTxt",
         UpdateDaysText,
         {{"30", "30"},
          {"400", "365"},
          {"-3", "0"},
          {"abc", "0"},
          {"12.5", "12.5"},
          {"030", "0"},
          {"7 days", "0"}}},
        {"URLTxt",
         UpdateURLText,
         {{"updates.example.org/vm", "http://updates.example.org/vm"},
          {"http://a.example/vm", "http://a.example/vm"},
          {"https://a.example/vm", "https://a.example/vm"},
          {"HTTPS://A.example/vm", "HTTPS://A.example/vm"},
          {"file:///srv/vm", "file:///srv/vm"},
          {"ftp://a.example/vm", "ftp://a.example/vm"},
          {"file://srv/vm", "http://file://srv/vm"},
          {"", "http://"}}},
    };
    // The streamed message names the box and the typed text, so a failing row can be found in the
    // table.
    for (const Case& box : boxes)
        for (const TextCase& c : box.Cases)
            EXPECT_EQ(box.Rule(c.Typed), c.Expected) << box.Box << " typed \"" << c.Typed << '"';
}

// The same text is read three ways. Weeks round half to even, so 6.5 gives 6 and 7.5 gives 8, and
// are raised to at least 6. The port falls back to 80 for 0, negative, unreadable or over-65535
// input. "1e400" lies beyond the range of a double, yet the flash seconds and the weeks still
// clamp it to 255 while the port falls back to 80.
TEST(OptionsRules, NumbersTakenAtOK) {
    struct Case {
        std::string Typed;
        int FlashSeconds; // whole part, 0 to 255
        int Weeks;        // rounded, 6 to 255
        int Port;         // whole part, 80 unless 1 to 65535
    };
    const std::vector<Case> cases = {
        {"300", 255, 255, 300},
        {"3", 3, 6, 3},
        {"0", 0, 6, 80},
        {"70000", 255, 255, 80},
        {"text", 0, 6, 80},
        {"-4", 0, 6, 80},
        {"12.9", 12, 13, 12},
        {"6.5", 6, 6, 6},
        {"7.5", 7, 8, 7},
        {"8080", 255, 255, 8080},
        {"65535", 255, 255, 65535},
        {"1e400", 255, 255, 80},
    };
    // Each row is checked against all three readers, and the typed text is streamed so a failure
    // names its row.
    for (const Case& c : cases) {
        EXPECT_EQ(WholeNumberWithin(c.Typed, 0, 255), c.FlashSeconds) << c.Typed;
        EXPECT_EQ(WeeksThresholdOf(c.Typed), c.Weeks) << c.Typed;
        EXPECT_EQ(ProxyPortOf(c.Typed), c.Port) << c.Typed;
    }
}

// ApplyUpdateFields reports whether the update settings must be written. Every case starts from
// fields that match the stored settings and changes exactly one thing. MustSaveUpdate, set by a
// click on the pre-release box, forces true on its own.
TEST(OptionsRules, UpdateFileIsWrittenOnlyWhenSomethingChanged) {
    AppState state;
    UpdateSettings stored;
    stored.UpdateURL = "https://updates.example.org/vm";
    // The baseline fields mirror the stored settings, so applying them unchanged has to report
    // false.
    const OptionsFields same = FieldsFromSettings(state, stored, false);

    struct Case {
        const char* What;
        void (*Change)(OptionsFields&, UpdateSettings&);
        bool Changed;
    };
    const std::vector<Case> cases = {
        {"nothing", [](OptionsFields&, UpdateSettings&) {}, false},
        {"a click on the pre-release box",
         [](OptionsFields& f, UpdateSettings&) { f.MustSaveUpdate = true; }, true},
        {"the days", [](OptionsFields& f, UpdateSettings&) { f.UpdateDays = "45"; }, true},
        {"the mode", [](OptionsFields& f, UpdateSettings&) { f.UpdateMode = 2; }, true},
        {"the pre-release box",
         [](OptionsFields& f, UpdateSettings&) { f.IncludePreRelease = true; }, true},
        // Leaving the address box stored the address in memory already.
        {"the address, taken when its box lost the focus",
         [](OptionsFields& f, UpdateSettings& s) {
             // The address box's focus-loss rule has already copied the address into the settings
             // in memory. The change can therefore only be seen against the stored URL, which is
             // passed separately as the second argument.
             f.UpdateURL = "http://mirror.example.org/vm";
             s.UpdateURL = f.UpdateURL;
         },
         true},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so one case's change cannot leak into the next.
        OptionsFields fields = same;
        UpdateSettings settings = stored;
        c.Change(fields, settings);
        EXPECT_EQ(ApplyUpdateFields(fields, stored.UpdateURL, settings), c.Changed) << c.What;
    }

    OptionsFields typed = same;
    typed.UpdateDays = "400";
    typed.UpdateURL = "mirror.example.org/vm";
    UpdateSettings settings = stored;
    ASSERT_TRUE(ApplyUpdateFields(typed, stored.UpdateURL, settings));
    EXPECT_EQ(settings.UpdateDays, 365);
    EXPECT_EQ(settings.UpdateURL, "http://mirror.example.org/vm");
}

// ApplySettingsFields writes the fields into state.Settings through their limits. The drive letter
// is upper-cased, and "only important messages" is stored inverted as ShowAllMessages 0. The
// numbers clamp: 99 due days to 60, 300 flash seconds to 255, 3 weeks to 6, and a slide wait of 0
// to 1.
TEST(OptionsRules, SettingsTakeTheFieldsWithTheirLimits) {
    AppState state;
    state.Settings.InfoOnTop = 2;
    // A stored InfoOnTop level of 2 shows as a ticked box. The box carries no level, only ticked
    // or not.
    OptionsFields f = FieldsFromSettings(state, {}, false);
    EXPECT_TRUE(f.InfoOnTop);
    f.BackupDrive = 'e';
    f.OnlyImportantMessages = true;
    f.DueDays = "99";
    f.FlashBaseSeconds = "300";
    f.WeeksThreshold = "3";
    f.SlideWaitSeconds = "0";
    ApplySettingsFields(f, state);
    const Settings& s = state.Settings;
    EXPECT_EQ(s.BackupDrive, 'E');
    EXPECT_EQ(s.ShowAllMessages, 0);
    EXPECT_EQ(s.InfoOnTop, 2) << "a ticked box keeps the stored level";
    EXPECT_EQ(s.FlashDueDays, 60);
    EXPECT_EQ(s.FlashBaseSeconds, 255);
    EXPECT_EQ(s.WeeksThreshold, 6);
    EXPECT_EQ(s.SlideWaitSeconds, 1);

    // Unticking writes level 0.
    f.InfoOnTop = false;
    ApplySettingsFields(f, state);
    EXPECT_EQ(state.Settings.InfoOnTop, 0);
}

// The drive variable lists "letter=path" entries, some with a ":type", separated by semicolons. F
// is a cdrom and G has no free space, so both are left out even though their folders exist. A, H
// and K point at folders that were never created, so they are listed as "not ready". C is added as
// the home folder from UserDataHome.
TEST(OptionsDrives, FullAndCdDrivesAreLeftOut) {
    test::TempStore store;
    const auto root = store.Root();
    for (const char* folder : {"disk", "stick", "cd", "full"})
        std::filesystem::create_directory(root / folder);
    DriveSources sources;
    sources.UserDataHome = root / "home";
    std::filesystem::create_directory(sources.UserDataHome);
    sources.DrivesVariable =
        "A=" + (root / "gone-floppy").string() + ";D=" + (root / "disk").string() +
        ":fixed;E=" + (root / "stick").string() + ";F=" + (root / "cd").string() +
        ":cdrom;G=" + (root / "full").string() + ";H=" + (root / "gone-share").string() +
        ":network;K=" + (root / "gone-stick").string();
    const DriveTable drives = DriveTable::Build(sources);
    DriveProbe probe;
    // G is the only letter reported with 0 bytes free; every other letter gets 1u << 30, which is
    // 1 GiB.
    probe.FreeSpace = [](char letter) -> std::optional<std::uint64_t> {
        return letter == 'G' ? 0 : 1u << 30;
    };
    const auto folder = [&](const char* name) {
        return (root / name).string();
    };
    // The entries come in letter order, with the home folder's C placed between A and D.
    const std::vector<DriveEntry> expected = {
        {'A', "gone-floppy (" + folder("gone-floppy") + ", not ready)"},
        {'C', "Home folder (" + folder("home") + ")"},
        {'D', "disk (" + folder("disk") + ")"},
        {'E', "stick (" + folder("stick") + ")"},
        {'H', "gone-share (" + folder("gone-share") + ", not ready)"},
        {'K', "gone-stick (" + folder("gone-stick") + ", not ready)"},
    };
    EXPECT_EQ(BackupDriveEntries(drives, probe), expected);
}

// An entry shows the volume name, or the drive type's generic name when the volume name is empty.
// The root follows in parentheses, and ", not ready" goes inside them. The C entry under HOME
// reads "Home folder" whatever its volume name is, with the HOME prefix shown as ~.
TEST(OptionsDrives, EntryTextIsTheVolumesNameAndFolder) {
    struct Case {
        char Letter;
        DriveType Type;
        std::string Volume;
        std::string Root;
        bool Ready;
        std::string Expected;
    };
    // Sets HOME for this test's scope, so the ~ abbreviation has a known prefix.
    test::ScopedEnv home("HOME", "/home/student");
    const std::vector<Case> cases = {
        {'E', DriveType::Removable, "STICK", "/media/student/STICK", true,
         "STICK (/media/student/STICK)"},
        {'E', DriveType::Removable, "STICK", "/media/student/STICK", false,
         "STICK (/media/student/STICK, not ready)"},
        {'E', DriveType::Removable, "", "/", true, "Removable Storage (/)"},
        {'D', DriveType::Fixed, "", "/", true, "Hard Disk (/)"},
        {'N', DriveType::Network, "", "/", false, "Network Volume (/, not ready)"},
        {'C', DriveType::Fixed, "ROOTFS", "/home/student/.local/share", true,
         "Home folder (~/.local/share)"},
    };
    for (const Case& c : cases) {
        Drive drive;
        drive.Letter = c.Letter;
        drive.Type = c.Type;
        drive.VolumeName = c.Volume;
        drive.Root = c.Root;
        EXPECT_EQ(DriveEntryText(drive, c.Ready), c.Expected) << c.Expected;
    }
}

// Both 'A' and '\0' count as no choice. D is found among the mounts through its remembered root
// and named by that mount's folder. E's remembered root is not mounted, so it is named from the
// remembered record and marked as not plugged in. Q is unknown and is shown only by its letter.
TEST(OptionsDrives, CurrentBackupDriveNamesTheVolume) {
    test::ScopedEnv home("HOME", "/home/student");
    DriveSources sources;
    sources.UserDataHome = "/home/student/.local/share";
    sources.UserName = "student";
    sources.Mounts = {{"/dev/sdb1", "/media/student/STICK", "vfat"}};
    sources.Remembered = {{'D', "", "", "/media/student/STICK", 46000},
                          {'E', "2222-BBBB", "", "/media/student/OTHER", 46000}};
    const DriveTable drives = DriveTable::Build(sources);
    // The remembered D must reach the table before any text is checked against it.
    ASSERT_NE(drives.Find('D'), nullptr);
    const std::vector<std::pair<char, std::string>> cases = {
        {'A', "No backup drive chosen"},
        {'\0', "No backup drive chosen"},
        {'C', "Current backup drive is Home folder (~/.local/share)"},
        {'D', "Current backup drive is STICK (/media/student/STICK)"},
        {'E', "Current backup drive is OTHER (/media/student/OTHER), not plugged in"},
        {'Q', "Current backup drive is Q:, not plugged in"},
    };
    for (const auto& [letter, text] : cases)
        EXPECT_EQ(CurrentBackupDriveText(drives, letter), text) << text;
}

} // namespace
} // namespace vm
