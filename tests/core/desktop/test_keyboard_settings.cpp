#include "core/desktop/keyboard_settings.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(KeyboardSettings, RoundTripWithTheDefaultForAMissingFile) {
    test::TempStore store;
    EXPECT_EQ(LoadKeyboardSettings(store.Folder()).AddProjectShortcut, "Super+Shift+A");
    for (const char* keys : {"Ctrl+Alt+P", ""}) {
        ASSERT_FALSE(SaveKeyboardSettings(store.Folder(), {keys}));
        EXPECT_EQ(store.Read("Keyboard Settings.txt"), std::string("AddProject=") + keys + "\r\n");
        EXPECT_EQ(LoadKeyboardSettings(store.Folder()).AddProjectShortcut, keys);
    }
}

TEST(KeyboardSettings, WhatCannotBeReadKeepsTheDefault) {
    const struct {
        const char* Text;
        const char* Shortcut;
    } cases[] = {
        {"AddProject=Super+F9\n", "Super+F9"},
        {"AddProject=\r\n", ""},
        {"AddProject=Super+Shift+\xc3\xa4\n", "Super+Shift+A"},
        {"AddProject=Ctrl A\n", "Super+Shift+A"},
        {"Other=Ctrl+B\nnonsense\n", "Super+Shift+A"},
        {"", "Super+Shift+A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseKeyboardSettings(c.Text).AddProjectShortcut, c.Shortcut) << c.Text;
}

TEST(KeyboardSettings, AFolderThatIsNoFullPathIsRefused) {
    EXPECT_TRUE(SaveKeyboardSettings("relative/folder", {}));
    EXPECT_EQ(LoadKeyboardSettings("relative/folder"), KeyboardSettings{});
}

} // namespace
} // namespace vm
