#include "sharing/startup_shortcut.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vm {
namespace {

// Points XDG_CONFIG_HOME at a folder of the test for its lifetime.
struct ConfigHome : test::ScopedEnv {
    explicit ConfigHome(const std::filesystem::path& folder)
        : test::ScopedEnv("XDG_CONFIG_HOME", folder.c_str()) {}
};

TEST(StartupShortcut, StartsTheProgramOnItsDataDriveFromTheDriveRoot) {
    test::TempStore store;
    ConfigHome config(store.Root() / "config");
    ASSERT_FALSE(CreateStartupShortcut("/opt/Vellumark 1/vellumark", "E:", "/media/sam/STICK"));

    const auto path = store.Root() / "config" / "autostart" / "Vellumark.desktop";
    EXPECT_EQ(ShortcutPath(), path);
    const std::string entry = test::ReadBytes(path);
    EXPECT_NE(entry.find("\nExec=\"/opt/Vellumark 1/vellumark\" Dir:E:\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nPath=/media/sam/STICK\n"), std::string::npos) << entry;
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
}

TEST(StartupShortcut, QuotesWhatTheDesktopWouldOtherwiseRead) {
    const std::string entry = StartupEntryText("/home/a$b/100%/\"x\"/vm", "F:", "/mnt/f");
    // $ and " escaped inside the quotes, % doubled (and the program handed to env, since
    // GLib looks it up before it reads "%%"), then the entry's own backslash escaping.
    EXPECT_NE(entry.find("Exec=env \"/home/a\\\\$b/100%%/\\\\\"x\\\\\"/vm\" Dir:F:\n"),
              std::string::npos)
        << entry;
}

// A path the desktop cannot start never reaches the entry: no entry, and the folder named.
TEST(StartupShortcut, AProgramPathNoEntryCanHoldIsRefusedWithItsFolder) {
    test::TempStore store;
    ConfigHome config(store.Root() / "config");
    const auto latin1 = CreateStartupShortcut("/home/sam/Fran\xE7"
                                              "ais/vellumark",
                                              "C:", "/home/sam");
    ASSERT_TRUE(latin1);
    EXPECT_NE(latin1->find("/home/sam/Fran\xE7"
                           "ais,"),
              std::string::npos)
        << *latin1;
    EXPECT_NE(latin1->find("not UTF-8"), std::string::npos) << *latin1;
    const auto empty = CreateStartupShortcut("", "C:", "/home/sam");
    ASSERT_TRUE(empty);
    EXPECT_NE(empty->find("could not be found"), std::string::npos) << *empty;
    EXPECT_FALSE(StartupShortcutExists());
}

// The options dialog's check box: the entry's presence is the setting.
TEST(StartupShortcut, RemovingTheEntryTurnsTheSettingOff) {
    test::TempStore store;
    ConfigHome config(store.Root() / "config");
    EXPECT_FALSE(StartupShortcutExists());
    EXPECT_FALSE(RemoveStartupShortcut()); // nothing to remove is no failure
    ASSERT_FALSE(CreateStartupShortcut("/usr/bin/vellumark", "C:", "/home/sam/.local/share"));
    EXPECT_TRUE(StartupShortcutExists());
    // Another entry of the user's in the same folder stays.
    test::WriteBytes(store.Root() / "config" / "autostart" / "other.desktop", "[Desktop Entry]\n");
    EXPECT_FALSE(RemoveStartupShortcut());
    EXPECT_FALSE(StartupShortcutExists());
    EXPECT_TRUE(std::filesystem::exists(store.Root() / "config" / "autostart" / "other.desktop"));
}

TEST(StartupShortcut, AFailureIsReportedWithItsMessage) {
    test::TempStore store;
    test::WriteBytes(store.Root() / "config", "a file where the folder should be");
    ConfigHome config(store.Root() / "config");
    EXPECT_EQ(CreateStartupShortcut("/usr/bin/vellumark", "C:", "/home/sam/.local/share"),
              "An error occurred during the creation of the shortcut");
}

TEST(StartupShortcut, RemovingTakesTheEntryAwayAndNothingElse) {
    test::TempStore store;
    ConfigHome config(store.Root() / "config");
    EXPECT_FALSE(StartupShortcutExists());
    EXPECT_FALSE(RemoveStartupShortcut()); // nothing to remove is no failure
    ASSERT_FALSE(CreateStartupShortcut("/usr/bin/vellumark", "C:", "/home/sam/.local/share"));
    const auto other = store.Root() / "config" / "autostart" / "other.desktop";
    test::WriteBytes(other, "[Desktop Entry]\n");
    EXPECT_TRUE(StartupShortcutExists());

    EXPECT_FALSE(RemoveStartupShortcut());
    EXPECT_FALSE(StartupShortcutExists());
    EXPECT_FALSE(std::filesystem::exists(ShortcutPath()));
    EXPECT_TRUE(std::filesystem::exists(other));
}

} // namespace
} // namespace vm
